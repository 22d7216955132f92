#include "game/player/objects/effects/RZPObjectBackgroundLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/GEArray.h"
#include "engine/nodes/GEDirector.h"
#include "engine/render/GESprite.h"
#include "game/model/RZLog.h"
#include "game/model/RZModelController.h"
#include "game/model/interface/RZModelObjectBackground.h"
#include "game/model/media/RZModelSpriteContainer.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/physics/RZPhysicsUnits.h"
#include "game/player/objects/effects/GEParallaxScrollNode.h"
#include "game/player/objects/effects/GEParallaxScrollOffset.h"

using namespace ge;

namespace {

// More tiles than any screen of the design's width needs: a tile narrower than this share of the
// covered width (a tiny image or scale, or a tiling offset that eats the width) ends the row
// instead of filling memory. A window that shows several design widths allows as many times more.
constexpr unsigned int kMaxTiles = 256;

// How far the probes of boudningRectWidth reach beyond the 1136 points of the layout.
constexpr float kProbeLeft = -1000.0f;
constexpr float kProbeRight = 2136.0f;

// The part of the world a layer must reach across: the design resolution, widened on each side by
// what the window shows beyond it (a window wider or taller than the design's shape under a
// fixed-side policy). Without a director view, the design resolution alone.
GERect coveredArea(const GESize& design)
{
    GEDirector* director = GEDirector::sharedDirector();
    const GEPoint origin = director->getVisibleOrigin();
    const GESize size = director->getVisibleSize();
    if (!(size.width > 0.0f) || !(size.height > 0.0f) || !std::isfinite(origin.x) || !std::isfinite(origin.y) ||
        !std::isfinite(size.width) || !std::isfinite(size.height))
        return GERect(0.0f, 0.0f, design.width, design.height);
    const float left = std::min(0.0f, origin.x);
    const float bottom = std::min(0.0f, origin.y);
    const float right = std::max(design.width, origin.x + size.width);
    const float top = std::max(design.height, origin.y + size.height);
    return GERect(left, bottom, right - left, top - bottom);
}

// Where the segment p-q crosses the segment a-b, when it does.
bool crossing(const GEPoint& p, const GEPoint& q, const GEPoint& a, const GEPoint& b, GEPoint* at)
{
    const GEPoint r = q - p;
    const GEPoint s = b - a;
    const float denominator = r.x * s.y - r.y * s.x;
    if (denominator == 0.0f || !std::isfinite(denominator))
        return false;
    const GEPoint pa = a - p;
    const float t = (pa.x * s.y - pa.y * s.x) / denominator;
    const float u = (pa.x * r.y - pa.y * r.x) / denominator;
    if (!(t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f))
        return false;
    *at = p + r * t;
    return true;
}

} // namespace

RZPObjectBackgroundLayer* RZPObjectBackgroundLayer::create(RZModelObjectBackground* model)
{
    auto* layer = new RZPObjectBackgroundLayer(model);
    layer->autorelease();
    return layer;
}

RZPObjectBackgroundLayer::RZPObjectBackgroundLayer(RZModelObjectBackground* model)
    : m_pBackgroundModel(model)
{
    m_uType = RZPObjectTypeBackgroundLayer;
    m_pParallaxNode.set(GEParallaxScrollNode::create());
    if (!m_pParallaxNode)
        return;
    m_pParallaxNode->setAnchorPoint(GEPoint(0.5f, 0.5f));

    RZModelSpriteContainer* image = model ? model->sprite() : nullptr;
    if (!image)
        return;

    const GESize source = image->sourceSize();
    const GEPoint scale = model->scale(0.0f);
    // A mirrored layer covers the same width as an unmirrored one.
    const GEPoint extent(std::fabs(scale.x), std::fabs(scale.y));
    const float rotation = model->rotation(0.0f);
    const GEPoint origin = model->position(0.0f);
    const float leftReach = boudningRectWidth(-1);
    const float rightReach = boudningRectWidth(1);

    // The row starts one tile beyond the left reach, on the layer's own line through its position.
    GEPoint start(origin.x - (leftReach + source.width * extent.x), origin.y);
    start = start.rotateByAngle(origin, rzRotationToAngle(rotation));
    m_obStartPosition = start;
    setPosition(start);
    setRotation(rotation);

    const float cover = leftReach + rightReach + 3.0f * source.width * extent.x;
    unsigned int maxTiles = kMaxTiles;
    if (auto* settings =
            geDynamicCast<RZModelGeneralSettings>(RZModelController::shared()->getModel("RZModelGeneralSettings"))) {
        const GESize design = settings->designResolution();
        const float widths = design.width > 0.0f ? coveredArea(design).size.width / design.width : 1.0f;
        if (widths > 1.0f && std::isfinite(widths))
            maxTiles = static_cast<unsigned int>(std::min(std::ceil(widths), 1024.0f)) * kMaxTiles;
    }
    const float opacity = std::min(std::max(model->opacity(), 0.0f), 1.0f);
    GEArray* sprites = GEArray::create();
    for (float covered = 0.0f; cover >= covered;) {
        GESprite* sprite = image->getSprite(1.0f);
        if (!sprite)
            break;
        if (sprite->getContentSize().width == 0.0f) {
            sprite->release();
            break;
        }
        sprite->setAnchorPoint(GEPoint(0.5f, 0.5f));
        sprite->setScaleX(scale.x);
        sprite->setScaleY(scale.y);
        sprite->setContentSize(source);
        sprite->setOpacity(static_cast<unsigned char>(opacity * 255.0f));
        sprites->addObject(sprite);
        sprite->release();

        const float step = model->tilingOffset() + sprite->getContentSize().width * extent.x;
        if (!(step > 0.0f) || !std::isfinite(step)) {
            RZLog("[RZPObjectBackgroundLayer] tiles of width %f do not advance: one tile", step);
            break;
        }
        if (sprites->count() >= maxTiles) {
            RZLog("[RZPObjectBackgroundLayer] %u tiles do not cover %f points: the row ends there", maxTiles, cover);
            break;
        }
        covered += step;
    }

    if (model->isFixedImageRotation())
        m_pParallaxNode->setSpritesAngle(-rotation);
    m_pParallaxNode->addInfiniteScrollWithObjects(sprites, 0, GEPoint(model->speed(), 0.0f),
                                                  GEPoint(0.0f, -0.5f * source.height * extent.y), GEPoint(1.0f, 0.0f),
                                                  GEPoint(0.0f, 0.0f),
                                                  GEPoint(model->tilingOffset() * extent.x - 1.0f, 0.0f));
    m_pParallaxNode->setScrollSize(GESize(cover, 0.0f));
    addChild(m_pParallaxNode);
}

RZPObjectBackgroundLayer::~RZPObjectBackgroundLayer() = default;

void RZPObjectBackgroundLayer::update(float dt)
{
    if (m_pParallaxNode && m_pParallaxNode->getChildrenCount() > 0)
        m_pParallaxNode->updateWithVelocity(GEPoint(-1.0f, -1.0f), dt * 0.03125f);
}

void RZPObjectBackgroundLayer::scroll(float a, float b)
{
    if (m_pParallaxNode && m_pParallaxNode->getChildrenCount() > 0)
        m_pParallaxNode->updateWithVelocity(GEPoint(-a, -a), b);
}

void RZPObjectBackgroundLayer::continueScrollOf(RZPObjectBackgroundLayer* previous)
{
    if (!previous || !previous->m_pParallaxNode || !m_pParallaxNode || !previous->getParent() ||
        previous->getParent() != getParent())
        return;
    GEArray* before = previous->m_pParallaxNode->scrollOffsets();
    GEArray* now = m_pParallaxNode->scrollOffsets();
    if (!before || !now || before->count() == 0 || now->count() == 0)
        return;
    // Every tile of a row repeats after one step (its width and the gap): the row looks the same
    // wherever it stands modulo the step.
    auto* first = static_cast<GEParallaxScrollOffset*>(before->objectAtIndex(0));
    const float step = std::fabs(first->getScrollOffset().x) / static_cast<float>(before->count());
    if (!(step > 0.0f) || !std::isfinite(step) || !first->getChild())
        return;
    const float scrolled = first->getChild()->getPositionX() - first->getOrigPosition().x;
    // The old row's origin in this layer's own space: the two rows start in different places.
    const float origin = convertToNodeSpace(previous->convertToWorldSpace(GEPointZero)).x;
    float shift = std::fmod(origin + scrolled, step);
    if (!std::isfinite(shift))
        return;
    // Left, never right: the row starts a whole tile beyond the left edge and reaches two beyond
    // the right one.
    if (shift > 0.0f)
        shift -= step;
    for (GEObject* object : *now) {
        if (GENode* child = static_cast<GEParallaxScrollOffset*>(object)->getChild())
            child->setPositionX(child->getPositionX() + shift);
    }
}

float RZPObjectBackgroundLayer::boudningRectWidth(int direction)
{
    if (!m_pBackgroundModel || direction == 0)
        return 0.0f;
    auto* settings =
        geDynamicCast<RZModelGeneralSettings>(RZModelController::shared()->getModel("RZModelGeneralSettings"));
    if (!settings)
        return 0.0f;
    const GESize design = settings->designResolution();
    const GERect area = coveredArea(design);
    const GEPoint from = m_pBackgroundModel->position(0.0f);
    // The probe reaches as far beyond the covered area as it reaches beyond the design.
    GEPoint to(direction < 0 ? kProbeLeft + area.getMinX() : kProbeRight + (area.getMaxX() - design.width), from.y);
    to = to.rotateByAngle(from, rzRotationToAngle(m_pBackgroundModel->rotation(0.0f)));

    const GEPoint corners[] = {GEPoint(area.getMinX(), area.getMinY()), GEPoint(area.getMinX(), area.getMaxY()),
                               GEPoint(area.getMaxX(), area.getMaxY()), GEPoint(area.getMaxX(), area.getMinY())};
    for (int edge = 0; edge < 4; edge++) {
        GEPoint at;
        if (crossing(from, to, corners[edge], corners[(edge + 1) % 4], &at)) {
            const GEPoint d = at - from;
            return std::sqrt(d.x * d.x + d.y * d.y);
        }
    }
    return 0.0f;
}
