#include "game/player/objects/effects/GEParallaxScrollNode.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/base/GEArray.h"
#include "engine/math/kmMat4.h"
#include "engine/math/kmVec.h"
#include "engine/nodes/GEDirector.h"
#include "engine/platform/GEGLFunctions.h"
#include "engine/render/GESprite.h"
#include "game/player/objects/effects/GEParallaxScrollOffset.h"

namespace ge {

namespace {

// The node's extent along each axis. A mirrored node (negative scale) covers as much as an
// unmirrored one, so every length below is taken from the scale's magnitude.
GESize scaledSize(const GENode* node)
{
    const GESize& size = node->getContentSize();
    return GESize(size.width * std::fabs(node->getScaleX()), size.height * std::fabs(node->getScaleY()));
}

// The jump of a child that left the scroll area on one axis: opposite to its movement, by the
// scroll offset; 0 when it has not left.
float wrapJump(float moved, float position, float extent, float limit, float scrollOffset)
{
    if (moved < 0.0f && position + extent < 0.0f)
        return std::fabs(scrollOffset);
    if (moved > 0.0f && position > limit)
        return -std::fabs(scrollOffset);
    return 0.0f;
}

// --- Covered rows ----------------------------------------------------------------------------
// Window pixels are counted as the rasterizer counts them, by their centres. Positions worked
// out here and the driver's own differ by far less than the margin, so a pixel counts as painted
// opaque only when its centre lies the margin inside a band, and as possibly drawn when it lies
// within the margin outside a quad.
constexpr float kCentreMargin = 0.05f;

struct PixelSpan {
    int first; // inclusive
    int last;  // inclusive; the span is empty when last < first
    bool empty() const { return last < first; }
};

// A whole pixel position, held far inside int's range (a quad can lie far off the window).
int pixelIndex(float position)
{
    constexpr float kFar = 1.0e8f;
    return static_cast<int>(std::clamp(position, -kFar, kFar));
}

PixelSpan centresInside(float from, float to)
{
    return {pixelIndex(std::ceil(from + kCentreMargin - 0.5f)), pixelIndex(std::floor(to - kCentreMargin - 0.5f))};
}

PixelSpan centresNear(float from, float to)
{
    return {pixelIndex(std::ceil(from - kCentreMargin - 0.5f)), pixelIndex(std::floor(to + kCentreMargin - 0.5f))};
}

// Window pixels: the columns and rows a quad may draw, or those a band surely paints opaque.
struct PixelRect {
    PixelSpan columns;
    PixelSpan rows;
};

// A childless sprite drawn as an upright rectangle in the window: the pixels its quad may draw
// and, when it has one, the band of its bottom rows it paints opaque.
struct WindowPlacement {
    PixelRect drawn;
    PixelRect opaque;
    bool hasOpaque = false;
};

// The matrix that takes the node's coordinates to clip space, from its parent's.
kmMat4 nodeToClip(const kmMat4& parentToClip, GENode* node)
{
    kmMat4 toParent;
    CGAffineToGL(node->nodeToParentTransform(), toParent.mat);
    kmMat4 toClip;
    kmMat4Multiply(&toClip, &parentToClip, &toParent);
    return toClip;
}

bool placeInWindow(GESprite* sprite, const kmMat4& parentToClip, const int viewport[4], WindowPlacement& placement)
{
    if (!sprite->isVisible() || sprite->getChildrenCount() > 0 || sprite->getGrid() ||
        sprite->hasCamera() || sprite->getVertexZ() != 0.0f || sprite->getBatchNode())
        return false;
    const kmMat4 toClip = nodeToClip(parentToClip, sprite);
    const _geV3F_C4B_T2F_Quad& quad = sprite->getQuad();
    auto toWindow = [&](const _geVertex3F& vertex, float raise, GEPoint& window) {
        const kmVec4 local{vertex.x, vertex.y + raise, vertex.z, 1.0f};
        kmVec4 clip;
        kmVec4Transform(&clip, &local, &toClip);
        if (!(clip.w > 0.0f))
            return false;
        window.x = float(viewport[0]) + (clip.x / clip.w + 1.0f) * 0.5f * float(viewport[2]);
        window.y = float(viewport[1]) + (clip.y / clip.w + 1.0f) * 0.5f * float(viewport[3]);
        return std::isfinite(window.x) && std::isfinite(window.y);
    };
    GEPoint bl, br, tl, tr;
    if (!toWindow(quad.bl.vertices, 0.0f, bl) || !toWindow(quad.br.vertices, 0.0f, br) ||
        !toWindow(quad.tl.vertices, 0.0f, tl) || !toWindow(quad.tr.vertices, 0.0f, tr))
        return false;
    // Neither turned, sheared nor upside down: the quad is a rectangle with its bottom edge below.
    constexpr float kSquare = 1e-3f;
    if (std::fabs(bl.x - tl.x) > kSquare || std::fabs(br.x - tr.x) > kSquare || std::fabs(bl.y - br.y) > kSquare ||
        std::fabs(tl.y - tr.y) > kSquare || !(tl.y > bl.y))
        return false;
    const float left = std::min(bl.x, br.x);
    const float right = std::max(bl.x, br.x);
    placement.drawn = {centresNear(left, right), centresNear(std::min(bl.y, br.y), std::max(tl.y, tr.y))};
    placement.hasOpaque = false;
    const float opaqueHeight = sprite->opaqueHeightFromBottom();
    GEPoint bandTop;
    if (opaqueHeight > 0.0f && toWindow(quad.bl.vertices, opaqueHeight, bandTop)) {
        placement.opaque = {centresInside(left, right), centresInside(std::max(bl.y, br.y), bandTop.y)};
        placement.hasOpaque = !placement.opaque.columns.empty() && !placement.opaque.rows.empty();
    }
    return true;
}

// The lowest row, from the bottom of what a quad draws, where the bands stop covering all of its
// columns: every row below it is painted opaque by them.
int firstUncoveredRow(const PixelRect& drawn, const std::vector<PixelRect>& bands)
{
    std::vector<const PixelRect*> across;
    int row = drawn.rows.first;
    while (row <= drawn.rows.last) {
        across.clear();
        for (const PixelRect& band : bands) {
            if (band.rows.first <= row && row <= band.rows.last && band.columns.last >= drawn.columns.first &&
                band.columns.first <= drawn.columns.last)
                across.push_back(&band);
        }
        std::sort(across.begin(), across.end(),
                  [](const PixelRect* a, const PixelRect* b) { return a->columns.first < b->columns.first; });
        int nextColumn = drawn.columns.first;
        int coveredTo = INT_MAX;
        for (const PixelRect* band : across) {
            if (band->columns.first > nextColumn || nextColumn > drawn.columns.last)
                break;
            nextColumn = std::max(nextColumn, band->columns.last + 1);
            coveredTo = std::min(coveredTo, band->rows.last);
        }
        if (nextColumn <= drawn.columns.last)
            return row;
        row = coveredTo + 1;
    }
    return row;
}

} // namespace

GEParallaxScrollNode* GEParallaxScrollNode::create()
{
    auto* node = new GEParallaxScrollNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

GEParallaxScrollNode::GEParallaxScrollNode() : m_fSpritesAngle(0.0f) {}

GEParallaxScrollNode::~GEParallaxScrollNode() = default;

bool GEParallaxScrollNode::init()
{
    if (!GELayer::init())
        return false;
    m_pScrollOffsets.set(GEArray::create());
    m_obScrollSize = GEDirector::sharedDirector()->getWinSize();
    setAnchorPoint(GEPoint(0.0f, 0.0f));
    m_fSpritesAngle = 0.0f;
    return true;
}

void GEParallaxScrollNode::addChild(GESprite* sprite, int zOrder, const GEPoint& ratio, const GEPoint& position,
                                    const GEPoint& scrollOffset, const GEPoint& relativeVelocity)
{
    if (!sprite || !m_pScrollOffsets)
        return;
    const GESize size = scaledSize(sprite);
    const GEPoint centre(position.x + size.width * 0.5f, position.y + size.height * 0.5f);
    GEParallaxScrollOffset* record =
        GEParallaxScrollOffset::scrollWithNode(sprite, ratio, centre, scrollOffset, relativeVelocity);
    if (!record)
        return;
    m_pScrollOffsets->addObject(record);
    sprite->setAnchorPoint(GEPoint(0.5f, 0.5f));
    sprite->setRotation(m_fSpritesAngle);
    GELayer::addChild(sprite, zOrder);
}

void GEParallaxScrollNode::addInfiniteScrollWithObjects(GEArray* sprites, int zOrder, const GEPoint& ratio,
                                                        const GEPoint& position, const GEPoint& direction,
                                                        const GEPoint& relativeVelocity, const GEPoint& gap)
{
    if (!sprites)
        return;
    // Every sprite jumps by the length of the whole row when it wraps.
    GEPoint scrollOffset(0.0f, 0.0f);
    for (GEObject* object : *sprites) {
        const GESize size = scaledSize(static_cast<GENode*>(object));
        scrollOffset.x += size.width + gap.x * direction.x;
        scrollOffset.y += size.height + gap.y * direction.y;
    }
    GEPoint current = position;
    for (GEObject* object : *sprites) {
        auto* sprite = static_cast<GESprite*>(object);
        const GESize size = scaledSize(sprite);
        addChild(sprite, zOrder, ratio, current, scrollOffset, relativeVelocity);
        current.x += direction.x * (gap.x + size.width);
        current.y += direction.y * (gap.y + size.height);
    }
}

void GEParallaxScrollNode::updateWithVelocity(const GEPoint& velocity, float time)
{
    if (!m_pScrollOffsets)
        return;
    const GEPoint scaled(velocity.x * 32.0f, velocity.y * 32.0f);
    for (GEObject* object : *m_pScrollOffsets) {
        auto* record = static_cast<GEParallaxScrollOffset*>(object);
        GENode* child = record->getChild();
        if (!child)
            continue;
        const GEPoint& relative = record->getRelVelocity();
        const GEPoint& ratio = record->getRatio();
        const GEPoint moved(time * (scaled.x + relative.x * 32.0f) * ratio.x,
                            time * (scaled.y + relative.y * 32.0f) * ratio.y);
        // A movement that is no number would leave the sprite nowhere: it stays where it is.
        if (!std::isfinite(moved.x) || !std::isfinite(moved.y))
            continue;
        GEPoint position(child->getPositionX() + moved.x, child->getPositionY() + moved.y);
        const GESize size = scaledSize(child);
        const GEPoint& scrollOffset = record->getScrollOffset();
        position.x += wrapJump(moved.x, position.x, size.width, m_obScrollSize.width, scrollOffset.x);
        position.y += wrapJump(moved.y, position.y, size.height, m_obScrollSize.height, scrollOffset.y);
        child->setPosition(position);
    }
}

void GEParallaxScrollNode::coverEachOther(const std::vector<Stacked>& stack)
{
    GLint viewport[4] = {0, 0, 0, 0};
    gl.GetIntegerv(GL_VIEWPORT, viewport);
    for (const Stacked& stacked : stack) {
        if (stacked.node)
            stacked.node->m_covers.clear();
    }
    if (viewport[2] <= 0 || viewport[3] <= 0)
        return;
    const int viewportTop = viewport[1] + viewport[3];

    // Every sprite of the stack in the order it is drawn.
    struct Drawn {
        GEParallaxScrollNode* node;
        GESprite* sprite;
        WindowPlacement placement;
    };
    std::vector<Drawn> drawn;
    for (const Stacked& stacked : stack) {
        GEParallaxScrollNode* node = stacked.node;
        if (!node || !node->isVisible() || node->getGrid() || node->hasCamera() || node->getVertexZ() != 0.0f ||
            !node->m_pChildren)
            continue;
        node->m_viewportLeft = viewport[0];
        node->m_viewportWidth = viewport[2];
        node->m_viewportTop = viewportTop;
        node->m_uCoverFrame = GEDirector::sharedDirector()->getTotalFrames();
        const kmMat4 childrenToClip = nodeToClip(stacked.parentToClip, node);
        // The visit draws the children in this order.
        node->sortAllChildren();
        for (GEObject* object : *node->m_pChildren) {
            Drawn entry{node, dynamic_cast<GESprite*>(object), {}};
            if (entry.sprite && placeInWindow(entry.sprite, childrenToClip, viewport, entry.placement))
                drawn.push_back(entry);
        }
    }

    // From the front sprite back: each sprite's rows are checked against the opaque bands of the
    // sprites drawn after it.
    std::vector<PixelRect> bands;
    for (size_t i = drawn.size(); i-- > 0;) {
        const Drawn& entry = drawn[i];
        PixelRect rect = entry.placement.drawn;
        rect.columns.first = std::max(rect.columns.first, viewport[0]);
        rect.columns.last = std::min(rect.columns.last, viewport[0] + viewport[2] - 1);
        rect.rows.first = std::max(rect.rows.first, viewport[1]);
        rect.rows.last = std::min(rect.rows.last, viewportTop - 1);
        if (rect.columns.empty() || rect.rows.empty())
            continue;
        if (!bands.empty()) {
            const int firstRow = firstUncoveredRow(rect, bands);
            if (firstRow > rect.rows.first)
                entry.node->m_covers.push_back({entry.sprite, firstRow});
        }
        if (entry.placement.hasOpaque)
            bands.push_back(entry.placement.opaque);
    }
}

void GEParallaxScrollNode::visit()
{
    if (m_uCoverFrame != GEDirector::sharedDirector()->getTotalFrames())
        m_covers.clear();
    GELayer::visit();
    // Covers hold for the visit they were worked out for only.
    m_lastCovers.swap(m_covers);
    m_covers.clear();
}

const GEParallaxScrollNode::Cover* GEParallaxScrollNode::coverOf(const GENode* child) const
{
    for (const Cover& cover : m_covers) {
        if (cover.child == child)
            return &cover;
    }
    return nullptr;
}

void GEParallaxScrollNode::visitChild(GENode* child)
{
    const Cover* cover = coverOf(child);
    if (!cover) {
        child->visit();
        return;
    }
    GLint saved[4] = {0, 0, 0, 0};
    gl.GetIntegerv(GL_SCISSOR_BOX, saved);
    const bool scissoring = gl.IsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    // The rows from the first one drawn up, within the viewport and the scissor box already set.
    int left = m_viewportLeft;
    int right = m_viewportLeft + m_viewportWidth;
    int bottom = cover->firstRow;
    int top = m_viewportTop;
    if (scissoring) {
        left = std::max(left, saved[0]);
        right = std::min(right, saved[0] + saved[2]);
        bottom = std::max(bottom, saved[1]);
        top = std::min(top, saved[1] + saved[3]);
    }
    // A child covered whole is still visited (its visit keeps the node's own bookkeeping), under
    // an empty box.
    if (!scissoring)
        gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(left, bottom, std::max(0, right - left), std::max(0, top - bottom));
    child->visit();
    gl.Scissor(saved[0], saved[1], saved[2], saved[3]);
    if (!scissoring)
        gl.Disable(GL_SCISSOR_TEST);
}

int GEParallaxScrollNode::coveredRowsOf(const GENode* child) const
{
    for (const Cover& cover : m_lastCovers) {
        if (cover.child == child)
            return cover.firstRow;
    }
    return 0;
}

} // namespace ge
