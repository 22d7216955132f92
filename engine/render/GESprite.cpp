/*
 * Draws a node as one quad, textured or plain-coloured, either by itself from client-side arrays
 * or, when a sprite batch node owns it, as a quad in the batch's texture atlas that the batch
 * draws. Texture rects and sprite frames go through setTextureRect, which sets content size,
 * texture coordinates and the trimmed region's offset. Unbatched sprites get local corner
 * positions at once, while batched ones are marked dirty and updateTransform later writes
 * batch-space corners into the atlas. Transform setters mark batched sprites dirty, and colour
 * setters rewrite all four vertex colours. The opacity queries cache their answers, so drawing can
 * skip blending or empty quads.
 */
#include "engine/render/GESprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/math/kmGL.h"
#include "engine/nodes/GEDirector.h"
#include "engine/platform/GEGLFunctions.h"
#include "engine/render/GEAnimation.h"
#include "engine/render/GEAnimationCache.h"
#include "engine/render/GEGLProgram.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GEShaderCache.h"
#include "engine/render/GESpriteBatchNode.h"
#include "engine/render/GESpriteFrame.h"
#include "engine/render/GESpriteFrameCache.h"
#include "engine/render/GETexture2D.h"
#include "engine/render/GETextureAtlas.h"
#include "engine/render/GETextureCache.h"
#include "host/system/Log.h"

namespace ge {

namespace {

// Read from the director on every call, never cached, so a changed scale applies to the next
// conversion.
float contentScaleFactor()
{
    return GEDirector::sharedDirector()->getContentScaleFactor();
}

GERect rectInPixels(const GERect& rect)
{
    float scale = contentScaleFactor();
    // Example: scale 2 turns the point rect (10, 20, 30, 40) into the pixel rect (20, 40, 60, 80).
    return GERect(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale, rect.size.height * scale);
}

// Two-phase construction: on init failure the new object is released, so it is not leaked; on
// success it is autoreleased. Callers give the template arguments explicitly so that Args comes
// from the member-pointer type rather than from conflicting deduction off the arguments.
template <typename Sprite, typename... Args>
Sprite* createSprite(bool (Sprite::*init)(Args...), Args... args)
{
    auto* sprite = new Sprite();
    if (!(sprite->*init)(args...)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

} // namespace

// --- Creation -----------------------------------------------------------------------------------

GESprite* GESprite::create()
{
    auto* sprite = new GESprite();
    if (!sprite->init()) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

GESprite* GESprite::create(const char* fileName)
{
    return createSprite<GESprite, const char*>(&GESprite::initWithFile, fileName);
}

GESprite* GESprite::create(const char* fileName, const GERect& rect)
{
    return createSprite<GESprite, const char*, const GERect&>(&GESprite::initWithFile, fileName, rect);
}

GESprite* GESprite::createWithTexture(GETexture2D* texture)
{
    return createSprite<GESprite, GETexture2D*>(&GESprite::initWithTexture, texture);
}

GESprite* GESprite::createWithTexture(GETexture2D* texture, const GERect& rect)
{
    return createSprite<GESprite, GETexture2D*, const GERect&>(&GESprite::initWithTexture, texture, rect);
}

GESprite* GESprite::createWithSpriteFrame(GESpriteFrame* spriteFrame)
{
    // A null frame returns before anything is allocated.
    if (!spriteFrame)
        return nullptr;
    return createSprite<GESprite, GESpriteFrame*>(&GESprite::initWithSpriteFrame, spriteFrame);
}

GESprite* GESprite::createWithSpriteFrameName(const char* spriteFrameName)
{
    GESpriteFrame* frame = GESpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(spriteFrameName);
    if (!frame) {
        // Substitutes "(null)" so that a null name is never passed to %s.
        host::platformLog("engine: no sprite frame named %s", spriteFrameName ? spriteFrameName : "(null)");
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

// The blend function and opacity-modifies-RGB default to the premultiplied case; initWithTexture
// sets them again and does the real setup.
GESprite::GESprite()
    : m_pobTextureAtlas(nullptr), m_uAtlasIndex(kGESpriteIndexNotInitialized), m_pobBatchNode(nullptr),
      m_bDirty(false), m_bRecursiveDirty(false), m_bHasChildren(false), m_bShouldBeHidden(false),
      m_transformToBatch(GEAffineTransformIdentity), m_sBlendFunc(kGEBlendFuncPremultiplied), m_pobTexture(nullptr),
      m_obRect(), m_bRectRotated(false), m_obOffsetPosition(), m_obUnflippedOffsetPositionFromCenter(), m_sQuad(),
      m_bOpacityModifyRGB(true)
{
}

GESprite::~GESprite()
{
    // Drops the reference taken in setTexture.
    GE_SAFE_RELEASE(m_pobTexture);
}

bool GESprite::init()
{
    // setTexture(nullptr) picks the PositionColor program, so an empty sprite draws an untextured,
    // coloured quad.
    return initWithTexture(nullptr, GERectZero);
}

bool GESprite::initWithTexture(GETexture2D* texture)
{
    // Unlike init(), a null texture fails here instead of giving an untextured sprite.
    if (!texture)
        return false;
    GESize size = texture->getContentSize();
    return initWithTexture(texture, GERect(0.0f, 0.0f, size.width, size.height));
}

bool GESprite::initWithTexture(GETexture2D* texture, const GERect& rect)
{
    return initWithTexture(texture, rect, false);
}

bool GESprite::initWithTexture(GETexture2D* texture, const GERect& rect, bool rotated)
{
    if (!GENodeRGBA::init())
        return false;
    // Every field is reset, so calling init again restarts the sprite. The batch node is cleared
    // first because setTexture returns early while batched. The texture must be set before the
    // rect, since texture coordinates need its pixel size. setBatchNode(nullptr) comes last and
    // lays out the unbatched corners.
    m_pobBatchNode = nullptr;
    m_bRecursiveDirty = false;
    setDirty(false);
    m_bOpacityModifyRGB = true;
    m_sBlendFunc = kGEBlendFuncPremultiplied;

    setAnchorPoint(GEPoint(0.5f, 0.5f));
    m_obOffsetPosition = GEPointZero;
    m_bHasChildren = false;

    // White vertex colours leave the sampled texel unchanged when the shader multiplies by them.
    std::memset(&m_sQuad, 0, sizeof m_sQuad);
    const _geColor4B white = {255, 255, 255, 255};
    m_sQuad.bl.colors = white;
    m_sQuad.br.colors = white;
    m_sQuad.tl.colors = white;
    m_sQuad.tr.colors = white;

    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    setBatchNode(nullptr);
    return true;
}

bool GESprite::initWithSpriteFrame(GESpriteFrame* spriteFrame)
{
    if (!spriteFrame)
        return false;
    // The frame's rect is applied first; setDisplayFrame then adds the frame's offset, rotation
    // and original size. The result of the init is returned even though the frame is applied
    // either way.
    bool ok = initWithTexture(spriteFrame->getTexture(), spriteFrame->getRect());
    setDisplayFrame(spriteFrame);
    return ok;
}

bool GESprite::initWithSpriteFrameName(const char* spriteFrameName)
{
    GESpriteFrame* frame = GESpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(spriteFrameName);
    // An unknown name gives a null frame, so this returns false.
    return initWithSpriteFrame(frame);
}

bool GESprite::initWithFile(const char* fileName)
{
    // Loads the image through the shared texture cache; the whole image becomes the rect.
    GETexture2D* texture = GETextureCache::sharedTextureCache()->addImage(fileName);
    if (!texture)
        return false;
    GESize size = texture->getContentSize();
    return initWithTexture(texture, GERect(0.0f, 0.0f, size.width, size.height));
}

bool GESprite::initWithFile(const char* fileName, const GERect& rect)
{
    GETexture2D* texture = GETextureCache::sharedTextureCache()->addImage(fileName);
    if (!texture)
        return false;
    return initWithTexture(texture, rect);
}

// --- Texture, rect and frame --------------------------------------------------------------------

void GESprite::setTexture(GETexture2D* texture)
{
    GEShaderCache* shaders = GEShaderCache::sharedShaderCache();
    // The program follows whether there is a texture, and it is set even while batched. A batched
    // sprite keeps its old texture member, because it samples the atlas texture instead.
    setShaderProgram(shaders->programForKey(texture ? kGEShader_PositionTextureColor : kGEShader_PositionColor));
    if (m_pobBatchNode)
        return;
    if (texture == m_pobTexture)
        return;
    // The new texture is retained before the old one is released.
    GE_SAFE_RETAIN(texture);
    GE_SAFE_RELEASE(m_pobTexture);
    m_pobTexture = texture;
    updateBlendFunc();
}

void GESprite::updateBlendFunc()
{
    // A texture with premultiplied alpha gets premultiplied blending and opacity-scaled RGB; any
    // other texture, or none, gets straight blending.
    if (m_pobTexture && m_pobTexture->hasPremultipliedAlpha()) {
        m_sBlendFunc = kGEBlendFuncPremultiplied;
        setOpacityModifyRGB(true);
    } else {
        m_sBlendFunc = kGEBlendFuncStraight;
        setOpacityModifyRGB(false);
    }
}

void GESprite::setTextureRect(const GERect& rect)
{
    setTextureRect(rect, false, rect.size);
}

void GESprite::setTextureRect(const GERect& rect, bool rotated, const GESize& untrimmedSize)
{
    // Stored first because setTextureCoords reads it.
    m_bRectRotated = rotated;
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    setTextureCoords(rect);

    const GESize& size = getContentSize();
    // Centres the trimmed rect inside the untrimmed size and adds the frame offset. Example:
    // untrimmed 100x80, rect 60x40 and offset (5, -3) give (25, 17).
    m_obOffsetPosition.x = m_obUnflippedOffsetPositionFromCenter.x + (size.width - m_obRect.size.width) / 2.0f;
    m_obOffsetPosition.y = m_obUnflippedOffsetPositionFromCenter.y + (size.height - m_obRect.size.height) / 2.0f;

    // Batched corners are computed later in updateTransform; unbatched corners are written now.
    if (m_pobBatchNode)
        setDirty(true);
    else
        setQuadPositionsUnbatched();
}

void GESprite::setQuadPositionsUnbatched()
{
    // Node-space corners with no transform applied.
    float x1 = m_obOffsetPosition.x;
    float y1 = m_obOffsetPosition.y;
    float x2 = x1 + m_obRect.size.width;
    float y2 = y1 + m_obRect.size.height;
    m_sQuad.bl.vertices = _geVertex3F{x1, y1, 0.0f};
    m_sQuad.br.vertices = _geVertex3F{x2, y1, 0.0f};
    m_sQuad.tl.vertices = _geVertex3F{x1, y2, 0.0f};
    m_sQuad.tr.vertices = _geVertex3F{x2, y2, 0.0f};
}

void GESprite::setTextureCoords(const GERect& rect)
{
    GERect pixels = rectInPixels(rect);
    // A batched sprite samples the atlas texture, not its own texture member.
    GETexture2D* texture = m_pobBatchNode ? (m_pobTextureAtlas ? m_pobTextureAtlas->getTexture() : nullptr)
                                          : m_pobTexture;
    if (!texture)
        return;
    auto atlasWidth = static_cast<float>(texture->getPixelsWide());
    auto atlasHeight = static_cast<float>(texture->getPixelsHigh());
    // A zero-sized texture leaves the coordinates as they were instead of dividing by zero.
    if (atlasWidth <= 0.0f || atlasHeight <= 0.0f)
        return;

    if (m_bRectRotated) {
        // Stored a quarter turn round: the region's width runs along v.
        float left = pixels.origin.x / atlasWidth;
        // Example: the pixel rect (10, 20, 30, 40) in a 256x256 texture spans u 10/256..50/256 and
        // v 20/256..50/256.
        float right = (pixels.origin.x + pixels.size.height) / atlasWidth;
        float top = pixels.origin.y / atlasHeight;
        float bottom = (pixels.origin.y + pixels.size.width) / atlasHeight;
        m_sQuad.bl.texCoords = _geTex2F{left, top};
        m_sQuad.br.texCoords = _geTex2F{left, bottom};
        m_sQuad.tl.texCoords = _geTex2F{right, top};
        m_sQuad.tr.texCoords = _geTex2F{right, bottom};
    } else {
        // v grows downward, so the top edge uses origin.y. Example: rect (0, 0, 64, 32) in 128x128
        // puts bl at (0, 0.25) and tr at (0.5, 0).
        float left = pixels.origin.x / atlasWidth;
        float right = (pixels.origin.x + pixels.size.width) / atlasWidth;
        float top = pixels.origin.y / atlasHeight;
        float bottom = (pixels.origin.y + pixels.size.height) / atlasHeight;
        m_sQuad.bl.texCoords = _geTex2F{left, bottom};
        m_sQuad.br.texCoords = _geTex2F{right, bottom};
        m_sQuad.tl.texCoords = _geTex2F{left, top};
        m_sQuad.tr.texCoords = _geTex2F{right, top};
    }
}

void GESprite::setDisplayFrame(GESpriteFrame* frame)
{
    if (!frame)
        return;
    // Must be set before setTextureRect, which adds it into the offset position.
    m_obUnflippedOffsetPositionFromCenter = frame->getOffset();
    GETexture2D* newTexture = frame->getTexture();
    if (newTexture != m_pobTexture)
        setTexture(newTexture);
    m_bRectRotated = frame->isRotated();
    setTextureRect(frame->getRect(), m_bRectRotated, frame->getOriginalSize());
}

bool GESprite::isFrameDisplayed(GESpriteFrame* frame)
{
    // Only rect, texture GL name and offset are compared; rotation and original size are not. A
    // missing texture counts as name 0.
    if (!frame)
        return false;
    GETexture2D* frameTexture = frame->getTexture();
    GLuint frameName = frameTexture ? frameTexture->getName() : 0;
    GLuint ownName = m_pobTexture ? m_pobTexture->getName() : 0;
    return frame->getRect().equals(m_obRect) && frameName == ownName &&
           frame->getOffset().equals(m_obUnflippedOffsetPositionFromCenter);
}

GESpriteFrame* GESprite::displayFrame()
{
    float scale = contentScaleFactor();
    const GESize& size = getContentSize();
    // A new autoreleased frame on every call, with rect, offset and size scaled by the content
    // scale factor.
    return GESpriteFrame::createWithTexture(m_pobTexture, rectInPixels(m_obRect), m_bRectRotated,
                                            m_obUnflippedOffsetPositionFromCenter * scale,
                                            GESize(size.width * scale, size.height * scale));
}

void GESprite::setDisplayFrameWithAnimationName(const char* animationName, int frameIndex)
{
    GEAnimation* animation = GEAnimationCache::sharedAnimationCache()->animationByName(animationName);
    // A missing animation, a negative or out-of-range index, or a non-animation-frame entry all
    // leave the sprite unchanged.
    if (!animation || frameIndex < 0)
        return;
    GEArray* frames = animation->getFrames();
    if (!frames || static_cast<unsigned int>(frameIndex) >= frames->count())
        return;
    auto* frame = geDynamicCast<GEAnimationFrame>(frames->objectAtIndex(static_cast<unsigned int>(frameIndex)));
    if (frame)
        setDisplayFrame(frame->getSpriteFrame());
}

void GESprite::setDisplayFrameObject(GEObject* spriteFrame)
{
    // An object that is not a sprite frame casts to null, which setDisplayFrame ignores.
    setDisplayFrame(geDynamicCast<GESpriteFrame>(spriteFrame));
}

GEObject* GESprite::displayFrameObject()
{
    return displayFrame();
}

// --- Batch membership ---------------------------------------------------------------------------

void GESprite::setBatchNode(GESpriteBatchNode* batchNode)
{
    m_pobBatchNode = batchNode;
    // Leaving a batch resets the atlas index, drops the atlas, clears the dirty flags and restores
    // local corners. Joining takes the batch's atlas and an identity transform, but the atlas
    // index is not assigned here.
    if (!batchNode) {
        m_uAtlasIndex = kGESpriteIndexNotInitialized;
        m_pobTextureAtlas = nullptr;
        m_bRecursiveDirty = false;
        setDirty(false);
        setQuadPositionsUnbatched();
    } else {
        m_transformToBatch = GEAffineTransformIdentity;
        m_pobTextureAtlas = batchNode->getTextureAtlas();
    }
}

void GESprite::markDirtyForBatch()
{
    // m_bRecursiveDirty stops repeated marking until updateTransform clears it; children are
    // marked only once addChild has set m_bHasChildren.
    if (m_pobBatchNode && !m_bRecursiveDirty) {
        m_bRecursiveDirty = true;
        setDirty(true);
        if (m_bHasChildren)
            setDirtyRecursively(true);
    }
}

void GESprite::setDirtyRecursively(bool value)
{
    m_bRecursiveDirty = value;
    setDirty(value);
    if (m_bHasChildren && m_pChildren) {
        for (GEObject* object : *m_pChildren) {
            if (auto* child = dynamic_cast<GESprite*>(object))
                child->setDirtyRecursively(true);
        }
    }
}

void GESprite::setScaleX(float scaleX)
{
    // Each transform setter calls the base first, then marks a batched sprite so that its next
    // updateTransform rewrites its atlas quad.
    GENode::setScaleX(scaleX);
    markDirtyForBatch();
}

void GESprite::setScaleY(float scaleY)
{
    GENode::setScaleY(scaleY);
    markDirtyForBatch();
}

void GESprite::setScale(float scale)
{
    GENode::setScale(scale);
    markDirtyForBatch();
}

void GESprite::setPosition(const GEPoint& position)
{
    GENode::setPosition(position);
    markDirtyForBatch();
}

void GESprite::setSkewX(float skewX)
{
    GENode::setSkewX(skewX);
    markDirtyForBatch();
}

void GESprite::setSkewY(float skewY)
{
    GENode::setSkewY(skewY);
    markDirtyForBatch();
}

void GESprite::setAnchorPoint(const GEPoint& anchorPoint)
{
    GENode::setAnchorPoint(anchorPoint);
    markDirtyForBatch();
}

void GESprite::setVisible(bool visible)
{
    GENode::setVisible(visible);
    markDirtyForBatch();
}

void GESprite::setRotation(float rotation)
{
    GENode::setRotation(rotation);
    markDirtyForBatch();
}

void GESprite::setRotationX(float rotationX)
{
    GENode::setRotationX(rotationX);
    markDirtyForBatch();
}

void GESprite::setRotationY(float rotationY)
{
    GENode::setRotationY(rotationY);
    markDirtyForBatch();
}

void GESprite::setVertexZ(float vertexZ)
{
    GENode::setVertexZ(vertexZ);
    markDirtyForBatch();
}

void GESprite::ignoreAnchorPointForPosition(bool ignore)
{
    GENode::ignoreAnchorPointForPosition(ignore);
}

// --- Children -----------------------------------------------------------------------------------

void GESprite::addChild(GENode* child, int zOrder, int tag)
{
    if (!child)
        return;
    // A batched sprite accepts only sprites the batch can append; anything else is logged and
    // dropped. The child enters the atlas before it enters the node tree.
    if (m_pobBatchNode) {
        auto* sprite = dynamic_cast<GESprite*>(child);
        if (!sprite || !m_pobBatchNode->canAppend(sprite)) {
            host::platformLog("engine: a batched sprite takes only sprites of its batch's texture as children");
            return;
        }
        if (!m_pobBatchNode->appendChild(sprite))
            return;
        // Passes the reorder flag up towards the batch node.
        if (!m_bReorderChildDirty)
            setReorderChildDirtyRecursively();
    }
    GENode::addChild(child, zOrder, tag);
    m_bHasChildren = true;
}

void GESprite::removeChild(GENode* child, bool cleanup)
{
    if (!child)
        return;
    if (m_pobBatchNode) {
        if (auto* sprite = dynamic_cast<GESprite*>(child)) {
            // Only children of this same batch are taken out of the atlas before leaving the tree.
            if (sprite->getBatchNode() == m_pobBatchNode)
                m_pobBatchNode->removeSpriteFromAtlas(sprite);
        }
    }
    GENode::removeChild(child, cleanup);
}

void GESprite::removeAllChildrenWithCleanup(bool cleanup)
{
    // Done before the base call, while m_pChildren still lists the children.
    if (m_pobBatchNode && m_pChildren) {
        for (GEObject* object : *m_pChildren) {
            auto* sprite = dynamic_cast<GESprite*>(object);
            if (sprite && sprite->getBatchNode() == m_pobBatchNode)
                m_pobBatchNode->removeSpriteFromAtlas(sprite);
        }
    }
    GENode::removeAllChildrenWithCleanup(cleanup);
    m_bHasChildren = false;
}

void GESprite::reorderChild(GENode* child, int zOrder)
{
    // Reordering to the same z order does nothing.
    if (!child || zOrder == child->getZOrder())
        return;
    // The batch is told to reorder its atlas once, when this sprite first becomes reorder-dirty.
    if (m_pobBatchNode && !m_bReorderChildDirty) {
        setReorderChildDirtyRecursively();
        m_pobBatchNode->reorderBatch(true);
    }
    GENode::reorderChild(child, zOrder);
}

void GESprite::sortAllChildren()
{
    // Sorts only when flagged; a batched sprite then also sorts each child's children.
    if (!m_bReorderChildDirty)
        return;
    GENode::sortAllChildren();
    m_bReorderChildDirty = false;
    if (m_pobBatchNode && m_pChildren) {
        for (GEObject* object : *m_pChildren)
            static_cast<GENode*>(object)->sortAllChildren();
    }
}

void GESprite::setReorderChildDirtyRecursively()
{
    // Stops at a sprite already flagged, so repeated calls end quickly. Otherwise it flags each
    // sprite ancestor below the batch node, and each of them walks on up from itself.
    if (m_bReorderChildDirty)
        return;
    m_bReorderChildDirty = true;
    GENode* node = m_pParent;
    while (node && node != static_cast<GENode*>(m_pobBatchNode)) {
        if (auto* sprite = dynamic_cast<GESprite*>(node))
            sprite->setReorderChildDirtyRecursively();
        node = node->getParent();
    }
}

// --- Quads ----------------------------------------------------------------------------------------

void GESprite::updateTransform()
{
    if (isDirty()) {
        // Null when the parent is the batch node itself or not a sprite; the node transform is
        // then taken as relative to the batch.
        auto* parentSprite = m_pParent != static_cast<GENode*>(m_pobBatchNode) ? dynamic_cast<GESprite*>(m_pParent)
                                                                             : nullptr;
        // Hidden quads collapse to the origin, covering no pixels but keeping their atlas slot;
        // m_bShouldBeHidden lets child sprites hide too when they update.
        if (!m_bVisible || (parentSprite && parentSprite->m_bShouldBeHidden)) {
            m_sQuad.br.vertices = m_sQuad.tl.vertices = m_sQuad.tr.vertices = m_sQuad.bl.vertices =
                _geVertex3F{0.0f, 0.0f, 0.0f};
            m_bShouldBeHidden = true;
        } else {
            m_bShouldBeHidden = false;
            if (!parentSprite)
                m_transformToBatch = nodeToParentTransform();
            else
                m_transformToBatch = GEAffineTransformConcat(nodeToParentTransform(), parentSprite->m_transformToBatch);

            const GEAffineTransform& t = m_transformToBatch;
            float x1 = m_obOffsetPosition.x;
            float y1 = m_obOffsetPosition.y;
            float x2 = x1 + m_obRect.size.width;
            float y2 = y1 + m_obRect.size.height;
            float z = m_fVertexZ;
            // x' = a·x + c·y + tx and y' = b·x + d·y + ty; for example, identity with tx = 10 maps
            // (0, 0) to (10, 0).
            auto corner = [&t, z](float x, float y) {
                return _geVertex3F{t.a * x + t.c * y + t.tx, t.b * x + t.d * y + t.ty, z};
            };
            m_sQuad.bl.vertices = corner(x1, y1);
            m_sQuad.br.vertices = corner(x2, y1);
            m_sQuad.tl.vertices = corner(x1, y2);
            m_sQuad.tr.vertices = corner(x2, y2);
        }
        // The quad is written at this sprite's atlas index, and the dirty flags are cleared after.
        if (m_pobTextureAtlas)
            m_pobTextureAtlas->updateQuad(&m_sQuad, m_uAtlasIndex);
        m_bRecursiveDirty = false;
        setDirty(false);
    }
    GENode::updateTransform();
}

// --- Colour ---------------------------------------------------------------------------------------

void GESprite::updateColor()
{
    // Built from the displayed colour and opacity, which already include what the parent passes
    // down.
    _geColor4B color4 = {m_displayedColor.r, m_displayedColor.g, m_displayedColor.b, m_displayedOpacity};
    if (m_bOpacityModifyRGB) {
        // Example: colour (200, 100, 50) at opacity 128 gives a factor of about 0.502 and,
        // truncated, (100, 50, 25).
        float factor = static_cast<float>(m_displayedOpacity) / 255.0f;
        color4.r = static_cast<unsigned char>(static_cast<float>(color4.r) * factor);
        color4.g = static_cast<unsigned char>(static_cast<float>(color4.g) * factor);
        color4.b = static_cast<unsigned char>(static_cast<float>(color4.b) * factor);
    }
    m_sQuad.bl.colors = color4;
    m_sQuad.br.colors = color4;
    m_sQuad.tl.colors = color4;
    m_sQuad.tr.colors = color4;

    // A batched sprite with an atlas slot writes to it at once; without one it is marked dirty so
    // that updateTransform writes the quad later.
    if (m_pobBatchNode) {
        if (m_uAtlasIndex != kGESpriteIndexNotInitialized && m_pobTextureAtlas)
            m_pobTextureAtlas->updateQuad(&m_sQuad, m_uAtlasIndex);
        else
            setDirty(true);
    }
}

void GESprite::setOpacity(unsigned char opacity)
{
    GENodeRGBA::setOpacity(opacity);
    updateColor();
}

void GESprite::updateDisplayedOpacity(unsigned char parentOpacity)
{
    GENodeRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void GESprite::setColor(const _geColor3B& color)
{
    GENodeRGBA::setColor(color);
    updateColor();
}

void GESprite::updateDisplayedColor(const _geColor3B& parentColor)
{
    GENodeRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

void GESprite::setOpacityModifyRGB(bool modify)
{
    // Unchanged values skip the colour rewrite.
    if (m_bOpacityModifyRGB == modify)
        return;
    m_bOpacityModifyRGB = modify;
    updateColor();
}

// --- Drawing --------------------------------------------------------------------------------------

bool GESprite::regionIsOpaque(GETexture2D* texture)
{
    if (!texture)
        return false;
    // The cached answer holds while texture pointer, its opaque-texel generation, rotation and
    // rect all match; any change recomputes it.
    if (texture == m_pOpaqueAnswerTexture && texture->opaqueTexelsGeneration() == m_uOpaqueAnswerGeneration &&
        m_bRectRotated == m_bOpaqueAnswerRotated && m_obRect.origin.x == m_obOpaqueAnswerRect.origin.x &&
        m_obRect.origin.y == m_obOpaqueAnswerRect.origin.y && m_obRect.size.width == m_obOpaqueAnswerRect.size.width &&
        m_obRect.size.height == m_obOpaqueAnswerRect.size.height)
        return m_bOpaqueAnswer;
    // The question put to the texture is asked in pixels.
    GERect pixels = rectInPixels(m_obRect);
    // A rotated region lies a quarter turn round in the texture: its width runs along y.
    if (m_bRectRotated)
        std::swap(pixels.size.width, pixels.size.height);
    m_pOpaqueAnswerTexture = texture;
    m_uOpaqueAnswerGeneration = texture->opaqueTexelsGeneration();
    m_obOpaqueAnswerRect = m_obRect;
    m_bOpaqueAnswerRotated = m_bRectRotated;
    m_bOpaqueAnswer = texture->isOpaqueInPixelRect(pixels);
    return m_bOpaqueAnswer;
}

bool GESprite::quadIsOpaque()
{
    // Any vertex alpha below 255 makes the quad translucent, whatever the texture holds.
    if (m_sQuad.bl.colors.a != 255 || m_sQuad.br.colors.a != 255 || m_sQuad.tl.colors.a != 255 ||
        m_sQuad.tr.colors.a != 255)
        return false;
    GETexture2D* texture = m_pobBatchNode ? (m_pobTextureAtlas ? m_pobTextureAtlas->getTexture() : nullptr)
                                          : m_pobTexture;
    return regionIsOpaque(texture);
}

bool GESprite::drawsOpaque()
{
    // Only the alpha blend pair with the built-in textured, coloured program qualifies.
    return geBlendFuncIsAlphaPair(m_sBlendFunc) && m_pShaderProgram &&
           m_pShaderProgram == GEShaderCache::sharedShaderCache()->programForKey(kGEShader_PositionTextureColor) &&
           quadIsOpaque();
}

float GESprite::opaqueHeightFromBottom()
{
    // 0 means no rows are known to be opaque: batched, rotated or textureless sprites, other
    // blends and other programs all give it.
    if (!m_pobTexture || m_pobBatchNode || m_bRectRotated || !geBlendFuncIsAlphaPair(m_sBlendFunc) ||
        m_pShaderProgram != GEShaderCache::sharedShaderCache()->programForKey(kGEShader_PositionTextureColor))
        return 0.0f;
    for (const _geV3F_C4B_T2F* vertex : {&m_sQuad.bl, &m_sQuad.br, &m_sQuad.tl, &m_sQuad.tr}) {
        if (vertex->colors.a != 255)
            return 0.0f;
    }
    // The quad as setTextureCoords lays an unturned region out: the bottom edge samples the
    // region's last rows.
    const _geTex2F& bottomLeft = m_sQuad.bl.texCoords;
    const _geTex2F& topRight = m_sQuad.tr.texCoords;
    // Requires the unrotated layout: bl and tl share u, bl and br share v, br and tr share u, tl
    // and tr share v, with v larger at the bottom.
    if (m_sQuad.tl.texCoords.u != bottomLeft.u || m_sQuad.br.texCoords.v != bottomLeft.v ||
        m_sQuad.br.texCoords.u != topRight.u || m_sQuad.tl.texCoords.v != topRight.v ||
        !(bottomLeft.v > topRight.v) || !(topRight.u > bottomLeft.u))
        return 0.0f;
    // Taken from the unbatched local corners.
    const float quadHeight = m_sQuad.tl.vertices.y - m_sQuad.bl.vertices.y;
    if (!(quadHeight > 0.0f))
        return 0.0f;

    GETexture2D* texture = m_pobTexture;
    // The row count is reused while the texture, its generation and the corner coordinates are
    // unchanged.
    if (texture != m_pOpaqueRowsTexture || texture->opaqueTexelsGeneration() != m_uOpaqueRowsGeneration ||
        bottomLeft.u != m_obOpaqueRowsBottomLeft.u || bottomLeft.v != m_obOpaqueRowsBottomLeft.v ||
        topRight.u != m_obOpaqueRowsTopRight.u || topRight.v != m_obOpaqueRowsTopRight.v) {
        m_pOpaqueRowsTexture = texture;
        m_uOpaqueRowsGeneration = texture->opaqueTexelsGeneration();
        m_obOpaqueRowsBottomLeft = bottomLeft;
        m_obOpaqueRowsTopRight = topRight;
        const float texelsWide = static_cast<float>(texture->getPixelsWide());
        const float texelsHigh = static_cast<float>(texture->getPixelsHigh());
        const float left = bottomLeft.u * texelsWide;
        const float width = (topRight.u - bottomLeft.u) * texelsWide;
        const float bottom = bottomLeft.v * texelsHigh;
        // Example: bl.v 0.5 and tr.v 0.25 in a texture 256 texels high give 64 rows.
        m_fRegionRows = (bottomLeft.v - topRight.v) * texelsHigh;
        // More rows are opaque only if fewer are: the largest count is found by halving. A region
        // taller than its texture (coordinates out of range) counts none.
        int least = 0;
        int most = m_fRegionRows <= texelsHigh ? static_cast<int>(std::floor(m_fRegionRows)) : 0;
        while (least < most) {
            // Rounds up so that least always advances. Example with 64 rows of which 20 are
            // opaque: the tests at 32, 16, 24, 20, 22 and 21 answer no, yes, no, yes, no, no,
            // leaving 20.
            const int rows = (least + most + 1) / 2;
            if (texture->isOpaqueInPixelRect(GERect(left, bottom - float(rows), width, float(rows))))
                least = rows;
            else
                most = rows - 1;
        }
        m_fOpaqueRows = static_cast<float>(least);
    }
    if (!(m_fRegionRows > 0.0f) || m_fOpaqueRows <= 0.0f)
        return 0.0f;
    // Example: a quad 128 high with 20 of 64 rows opaque gives 40; min caps the result at the full
    // height.
    return std::min(quadHeight, quadHeight * m_fOpaqueRows / m_fRegionRows);
}

bool GESprite::drawsNothing()
{
    if (!geBlendFuncIsAlphaPair(m_sBlendFunc) || !m_pShaderProgram)
        return false;
    // Under the premultiplied source factor the RGB must be zero as well; otherwise a zero alpha
    // is enough.
    const bool addsColour = m_sBlendFunc.src == kGEBlendFuncPremultiplied.src;
    for (const _geV3F_C4B_T2F* vertex : {&m_sQuad.bl, &m_sQuad.br, &m_sQuad.tl, &m_sQuad.tr}) {
        const _geColor4B& colour = vertex->colors;
        if (colour.a != 0 || (addsColour && (colour.r != 0 || colour.g != 0 || colour.b != 0)))
            return false;
    }
    GEShaderCache* shaders = GEShaderCache::sharedShaderCache();
    // Only the built-in program that matches the texture state counts, since another program might
    // not use the vertex colour.
    return m_pShaderProgram ==
           shaders->programForKey(m_pobTexture ? kGEShader_PositionTextureColor : kGEShader_PositionColor);
}

void GESprite::drawUnseen(GETexture2D* texture)
{
    // Draws a tiny, fully transparent quad with the given texture at the clip-space origin under
    // identity matrices. The matrices and the array-buffer binding are restored; the program,
    // blend function and bound texture stay as set here.
    GEGLProgram* program = GEShaderCache::sharedShaderCache()->programForKey(kGEShader_PositionTextureColor);
    if (!texture || !program)
        return;
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPushMatrix();
    kmGLLoadIdentity();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPushMatrix();
    kmGLLoadIdentity();
    program->use();
    program->setUniformsForBuiltins();
    geGLBlendFunc(kGEBlendFuncPremultiplied.src, kGEBlendFuncPremultiplied.dst);
    geGLBindTexture2D(texture->getName());
    geGLEnableVertexAttribs(kGEVertexAttribFlag_PosColorTex);
    GLint previousBuffer = 0;
    gl.GetIntegerv(GL_ARRAY_BUFFER_BINDING, &previousBuffer);
    // With no array buffer bound, the attribute pointers below are client memory addresses.
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    // At the middle of clip space, as the sprites' quads are laid out, all of colour zero.
    constexpr float kSide = 0.01f;
    const _geColor4B none{0, 0, 0, 0};
    // The quad's members run tl, bl, tr, br, the order a triangle strip needs.
    const _geV3F_C4B_T2F_Quad quad{{{0, kSide, 0}, none, {0, 0}},
                                   {{0, 0, 0}, none, {0, 1}},
                                   {{kSide, kSide, 0}, none, {1, 0}},
                                   {{kSide, 0, 0}, none, {1, 1}}};
    constexpr GLsizei stride = sizeof(_geV3F_C4B_T2F);
    gl.VertexAttribPointer(kGEVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride, &quad.tl.vertices);
    gl.VertexAttribPointer(kGEVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride, &quad.tl.texCoords);
    gl.VertexAttribPointer(kGEVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, &quad.tl.colors);
    gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl.BindBuffer(GL_ARRAY_BUFFER, GLuint(previousBuffer));
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPopMatrix();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPopMatrix();
}

void GESprite::draw()
{
    // A batched sprite's quad is drawn by its batch node; a quad that would change no pixel
    // (a fully faded sprite) is not drawn at all.
    if (m_pobBatchNode || !m_pShaderProgram || drawsNothing())
        return;
    // The program, blend and texture are all set anew on each draw.
    geGLEnable(m_eGLServerState);
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    // Blending that cannot change a pixel is left off: the driver then neither reads the
    // framebuffer nor keeps what the quad covers whole.
    if (m_pobTexture && drawsOpaque())
        geGLBlendFunc(kGEBlendFuncDisable.src, kGEBlendFuncDisable.dst);
    else
        geGLBlendFunc(m_sBlendFunc.src, m_sBlendFunc.dst);

    // Client-side arrays straight from the quad: geGLEnableVertexAttribs returns to array
    // object 0 first, the only one that may use them.
    if (m_pobTexture) {
        geGLBindTexture2D(m_pobTexture->getName());
        geGLEnableVertexAttribs(kGEVertexAttribFlag_PosColorTex);
    } else {
        geGLBindTexture2D(0);
        geGLEnableVertexAttribs(kGEVertexAttribFlag_Position | kGEVertexAttribFlag_Color);
    }
    constexpr GLsizei stride = sizeof(_geV3F_C4B_T2F);
    // Pointers start at tl with a stride of one vertex, so the four vertices are read in member
    // order as a strip.
    gl.VertexAttribPointer(kGEVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride, &m_sQuad.tl.vertices);
    if (m_pobTexture)
        gl.VertexAttribPointer(kGEVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride, &m_sQuad.tl.texCoords);
    gl.VertexAttribPointer(kGEVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, &m_sQuad.tl.colors);
    gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Counts this draw call in the shared tally.
    g_uNumberOfDraws++;
}

} // namespace ge
