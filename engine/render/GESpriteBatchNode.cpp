/*
 * Keeps the descendants array and the atlas quads in step, so that the sprite at position i of the
 * array owns quad i. Adding a sprite appends its whole tree at the end and marks the batch for
 * reordering; removing one deletes its quads and moves every later sprite's index down. At each
 * visit, sortAllChildren runs before draw and walks the tree in drawing order, swapping array
 * entries and quads together until the indices match that order. draw then lets each child refresh
 * its quad and draws the whole atlas with one call, with blending off when every visible quad is
 * opaque.
 */
#include "engine/render/GESpriteBatchNode.h"

#include <algorithm>

#include "engine/math/kmGL.h"
#include "engine/nodes/GEGridBase.h"
#include "engine/render/GEGLProgram.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GEShaderCache.h"
#include "engine/render/GESprite.h"
#include "engine/render/GETexture2D.h"
#include "engine/render/GETextureAtlas.h"
#include "engine/render/GETextureCache.h"
#include "host/system/Log.h"

namespace ge {

namespace {

// Textures are compared by GL name, so two null textures (name 0) count as the same texture.
GLuint textureName(const GETexture2D* texture)
{
    return texture ? texture->getName() : 0;
}

// The sprite and all its descendants.
unsigned int spriteTreeSize(GENode* node)
{
    // Counts every node in the subtree, sprite or not: a sprite with two children, one of which
    // has a child of its own, needs 4 slots.
    unsigned int size = 1;
    if (GEArray* children = node->getChildren()) {
        for (GEObject* object : *children)
            size += spriteTreeSize(static_cast<GENode*>(object));
    }
    return size;
}

} // namespace

// On failure the half-built node is released and null is returned; on success the caller gets an
// autoreleased node.
GESpriteBatchNode* GESpriteBatchNode::createWithTexture(GETexture2D* texture, unsigned int capacity)
{
    auto* batch = new GESpriteBatchNode();
    if (!batch->initWithTexture(texture, capacity)) {
        batch->release();
        return nullptr;
    }
    batch->autorelease();
    return batch;
}

GESpriteBatchNode* GESpriteBatchNode::create(const char* fileImage, unsigned int capacity)
{
    auto* batch = new GESpriteBatchNode();
    if (!batch->initWithFile(fileImage, capacity)) {
        batch->release();
        return nullptr;
    }
    batch->autorelease();
    return batch;
}

// The atlas and the descendants array exist only after a successful initWithTexture, and the other
// methods use them without checking.
GESpriteBatchNode::GESpriteBatchNode()
    : m_pobTextureAtlas(nullptr), m_blendFunc(kGEBlendFuncPremultiplied), m_pobDescendants(nullptr)
{
}

GESpriteBatchNode::~GESpriteBatchNode()
{
    // Sprites that outlive the batch must not keep pointers to it or to its atlas.
    if (m_pobDescendants) {
        for (GEObject* object : *m_pobDescendants)
            static_cast<GESprite*>(object)->setBatchNode(nullptr);
    }
    GE_SAFE_RELEASE(m_pobTextureAtlas);
    GE_SAFE_RELEASE(m_pobDescendants);
}

bool GESpriteBatchNode::init()
{
    // Builds the batch on an empty texture with the default capacity (0 becomes
    // kGEDefaultSpriteBatchCapacity). The reference from new is dropped whichever way init goes.
    auto* texture = new GETexture2D();
    bool ok = initWithTexture(texture, 0);
    texture->release();
    return ok;
}

bool GESpriteBatchNode::initWithFile(const char* fileImage, unsigned int capacity)
{
    GETexture2D* texture = GETextureCache::sharedTextureCache()->addImage(fileImage);
    if (!texture) {
        host::platformLog("engine: sprite batch: cannot load %s", fileImage ? fileImage : "(null)");
        return false;
    }
    return initWithTexture(texture, capacity);
}

bool GESpriteBatchNode::initWithTexture(GETexture2D* texture, unsigned int capacity)
{
    // Reset first because updateBlendFunc can only switch to the straight pair. Without this, a
    // node re-initialised with a premultiplied texture would keep a straight pair from before.
    m_blendFunc = kGEBlendFuncPremultiplied;
    if (capacity == 0)
        capacity = kGEDefaultSpriteBatchCapacity;
    if (capacity > kGETextureAtlasMaxQuads) {
        host::platformLog("engine: sprite batch capacity %u capped at %u", capacity, kGETextureAtlasMaxQuads);
        capacity = kGETextureAtlasMaxQuads;
    }
    // The new atlas is built before the old one is released, so a failed init leaves the previous
    // atlas in place.
    auto* atlas = new GETextureAtlas();
    if (!atlas->initWithTexture(texture, capacity)) {
        atlas->release();
        return false;
    }
    GE_SAFE_RELEASE(m_pobTextureAtlas);
    m_pobTextureAtlas = atlas;
    updateBlendFunc();

    // The children array is made only when missing, but the descendants array is always replaced
    // by an empty one.
    if (!m_pChildren) {
        m_pChildren = new GEArray();
        m_pChildren->initWithCapacity(capacity);
    }
    GE_SAFE_RELEASE(m_pobDescendants);
    m_pobDescendants = new GEArray();
    m_pobDescendants->initWithCapacity(capacity);

    setShaderProgram(GEShaderCache::sharedShaderCache()->programForKey(kGEShader_PositionTextureColor));
    return true;
}

void GESpriteBatchNode::setTextureAtlas(GETextureAtlas* textureAtlas)
{
    if (textureAtlas == m_pobTextureAtlas)
        return;
    // Retains the new atlas before releasing the old one.
    GE_SAFE_RETAIN(textureAtlas);
    GE_SAFE_RELEASE(m_pobTextureAtlas);
    m_pobTextureAtlas = textureAtlas;
}

void GESpriteBatchNode::updateBlendFunc()
{
    GETexture2D* texture = getTexture();
    // Never restores the premultiplied pair. It is set only by initWithTexture or by setBlendFunc.
    if (!texture || !texture->hasPremultipliedAlpha())
        m_blendFunc = kGEBlendFuncStraight;
}

GETexture2D* GESpriteBatchNode::getTexture() const
{
    return m_pobTextureAtlas ? m_pobTextureAtlas->getTexture() : nullptr;
}

void GESpriteBatchNode::setTexture(GETexture2D* texture)
{
    if (!m_pobTextureAtlas)
        return;
    m_pobTextureAtlas->setTexture(texture);
    updateBlendFunc();
}

// --- Children -----------------------------------------------------------------------------------

bool GESpriteBatchNode::canAppend(GESprite* sprite) const
{
    if (!sprite || !m_pobTextureAtlas)
        return false;
    if (textureName(sprite->getTexture()) != textureName(m_pobTextureAtlas->getTexture())) {
        host::platformLog("engine: sprite batch: a sprite of another texture cannot join");
        return false;
    }
    // The whole subtree must fit, not just the sprite, because appendChild gives every sprite
    // descendant its own slot.
    unsigned int needed = spriteTreeSize(sprite);
    if (m_pobDescendants->count() + needed > kGETextureAtlasMaxQuads) {
        host::platformLog("engine: sprite batch: %u more sprites would pass the limit of %u", needed,
                          kGETextureAtlasMaxQuads);
        return false;
    }
    return true;
}

void GESpriteBatchNode::addChild(GENode* child, int zOrder, int tag)
{
    if (!child)
        return;
    auto* sprite = dynamic_cast<GESprite*>(child);
    if (!sprite) {
        host::platformLog("engine: sprite batch: only sprites can be children");
        return;
    }
    if (!canAppend(sprite))
        return;
    // The child joins the node tree first, so its parent and z order are set. If the atlas then
    // has no room, the child is taken out again with cleanup.
    GENode::addChild(child, zOrder, tag);
    if (!appendChild(sprite))
        GENode::removeChild(child, true);
}

void GESpriteBatchNode::increaseAtlasCapacity()
{
    unsigned int capacity = m_pobTextureAtlas->getCapacity();
    // Grows by about a third: 29 becomes 40, and 0 becomes 1. Once capacity reaches
    // kGETextureAtlasMaxQuads, no resize is tried and appendChild refuses the sprite.
    unsigned int quantity = std::min((capacity * 4 + 4) / 3, kGETextureAtlasMaxQuads);
    if (quantity > capacity && !m_pobTextureAtlas->resizeCapacity(quantity))
        host::platformLog("engine: sprite batch: the atlas cannot grow to %u quads", quantity);
}

bool GESpriteBatchNode::appendChild(GESprite* sprite)
{
    // New sprites go at the end whatever their z, so the next sortAllChildren must move them into
    // place.
    m_bReorderChildDirty = true;
    if (m_pobTextureAtlas->getTotalQuads() == m_pobTextureAtlas->getCapacity())
        increaseAtlasCapacity();
    if (m_pobTextureAtlas->getTotalQuads() >= m_pobTextureAtlas->getCapacity())
        return false;

    sprite->setBatchNode(this);
    // The quad inserted now is whatever the sprite held before; being dirty makes its first
    // batched draw recompute the quad in place.
    sprite->setDirty(true);
    m_pobDescendants->addObject(sprite);
    // The new index is the last position in the array, which matches the atlas slot as long as the
    // two have the same count.
    unsigned int index = m_pobDescendants->count() - 1;
    sprite->setAtlasIndex(index);
    m_pobTextureAtlas->insertQuad(&sprite->getQuad(), index);

    if (GEArray* children = sprite->getChildren()) {
        for (GEObject* object : *children) {
            if (auto* child = dynamic_cast<GESprite*>(object))
                appendChild(child);
        }
    }
    return true;
}

void GESpriteBatchNode::removeSpriteFromAtlas(GESprite* sprite)
{
    if (!sprite)
        return;
    // The descendants array may hold the last reference.
    sprite->retain();
    unsigned int atlasIndex = sprite->getAtlasIndex();
    // The range check lets a sprite whose index no longer points into the atlas be removed without
    // touching any quad.
    if (atlasIndex < m_pobTextureAtlas->getTotalQuads())
        m_pobTextureAtlas->removeQuadAtIndex(atlasIndex);
    sprite->setBatchNode(nullptr);

    unsigned int index = m_pobDescendants->indexOfObject(sprite);
    if (index != GE_INVALID_INDEX) {
        m_pobDescendants->removeObjectAtIndex(index);
        // Keeps index == position. Removing index 2 of 5 turns the sprites at 3 and 4 into 2 and
        // 3, matching the shifted quads.
        for (unsigned int i = index; i < m_pobDescendants->count(); i++) {
            auto* other = static_cast<GESprite*>(m_pobDescendants->objectAtIndex(i));
            other->setAtlasIndex(other->getAtlasIndex() - 1);
        }
    }

    if (GEArray* children = sprite->getChildren()) {
        for (GEObject* object : *children) {
            auto* child = dynamic_cast<GESprite*>(object);
            // Only children still in this batch are taken out; a child already detached is
            // skipped.
            if (child && child->getBatchNode() == this)
                removeSpriteFromAtlas(child);
        }
    }
    sprite->release();
}

void GESpriteBatchNode::removeChild(GENode* child, bool cleanup)
{
    if (!child)
        return;
    auto* sprite = dynamic_cast<GESprite*>(child);
    // The sprite leaves the atlas only when it belongs to this batch, but GENode always removes it
    // from the node tree.
    if (sprite && sprite->getBatchNode() == this)
        removeSpriteFromAtlas(sprite);
    GENode::removeChild(child, cleanup);
}

void GESpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup)
{
    // Sprites are detached while the descendants array still holds them, before the node tree lets
    // them go.
    for (GEObject* object : *m_pobDescendants)
        static_cast<GESprite*>(object)->setBatchNode(nullptr);
    GENode::removeAllChildrenWithCleanup(cleanup);
    m_pobDescendants->removeAllObjects();
    m_pobTextureAtlas->removeAllQuads();
}

void GESpriteBatchNode::reorderChild(GENode* child, int zOrder)
{
    // Setting the z a child already has does nothing.
    if (!child || zOrder == child->getZOrder())
        return;
    GENode::reorderChild(child, zOrder);
}

// --- Ordering -----------------------------------------------------------------------------------

void GESpriteBatchNode::sortAllChildren()
{
    if (!m_bReorderChildDirty)
        return;
    // GENode orders the direct children by z; each child then sorts its own. After that, one walk
    // from index 0 gives every sprite the slot of its drawing position.
    GENode::sortAllChildren();
    m_bReorderChildDirty = false;
    if (m_pChildren && m_pChildren->count() > 0) {
        for (GEObject* object : *m_pChildren)
            static_cast<GENode*>(object)->sortAllChildren();
        unsigned int index = 0;
        for (GEObject* object : *m_pChildren)
            updateAtlasIndex(static_cast<GESprite*>(object), &index);
    }
}

void GESpriteBatchNode::swap(unsigned int oldIndex, unsigned int newIndex)
{
    unsigned int count = m_pobDescendants->count();
    // Out-of-range indices are ignored and nothing moves.
    if (oldIndex >= count || newIndex >= count)
        return;
    GEObject** items = m_pobDescendants->data->arr;
    _geV3F_C4B_T2F_Quad* quads = m_pobTextureAtlas->getQuads();
    std::swap(items[oldIndex], items[newIndex]);
    std::swap(quads[oldIndex], quads[newIndex]);
    // Only the sprite moved back to oldIndex is given its new index here; the sprite now at
    // newIndex has already been given its index by the caller.
    static_cast<GESprite*>(items[oldIndex])->setAtlasIndex(oldIndex);
}

void GESpriteBatchNode::updateAtlasIndex(GESprite* sprite, unsigned int* currentIndex)
{
    // Places a sprite at *currentIndex. With the sprite at 3 and *currentIndex 1, positions 1 and
    // 3 are swapped and the sprite that was at 1 is told it is now at 3.
    auto place = [this, currentIndex](GESprite* placed) {
        unsigned int oldIndex = placed->getAtlasIndex();
        placed->setAtlasIndex(*currentIndex);
        placed->setOrderOfArrival(0);
        if (oldIndex != *currentIndex)
            swap(oldIndex, *currentIndex);
        (*currentIndex)++;
    };

    GEArray* children = sprite->getChildren();
    unsigned int count = children ? children->count() : 0;
    if (count == 0) {
        place(sprite);
        return;
    }
    bool needNewIndex = true;
    // The children are already sorted by z, so a first child with z >= 0 means the sprite goes
    // before all of them.
    if (static_cast<GENode*>(children->objectAtIndex(0))->getZOrder() >= 0) {
        place(sprite);
        needNewIndex = false;
    }
    for (GEObject* object : *children) {
        auto* child = static_cast<GESprite*>(object);
        // The sprite goes just before its first child with z >= 0: children at z -1, 0 and 2 give
        // the order -1, sprite, 0, 2.
        if (needNewIndex && child->getZOrder() >= 0) {
            place(sprite);
            needNewIndex = false;
        }
        updateAtlasIndex(child, currentIndex);
    }
    // Every child had negative z, so the sprite goes after all of them.
    if (needNewIndex)
        place(sprite);
}

// --- Drawing ------------------------------------------------------------------------------------

void GESpriteBatchNode::visit()
{
    // Hiding the batch hides every sprite in it, because no child is visited on its own: the
    // single draw covers them all.
    if (!m_bVisible)
        return;
    kmGLPushMatrix();
    bool gridActive = m_pGrid && m_pGrid->isActive();
    if (gridActive) {
        m_pGrid->beforeDraw();
        transformAncestors();
    }
    // Sorting has to come before draw, or the atlas would be drawn in the previous order.
    sortAllChildren();
    transform();
    draw();
    if (gridActive && m_pGrid)
        m_pGrid->afterDraw(this);
    kmGLPopMatrix();
    setOrderOfArrival(0);
}

void GESpriteBatchNode::draw()
{
    // Nothing is drawn without an atlas, a quad or a program.
    if (!m_pobTextureAtlas || m_pobTextureAtlas->getTotalQuads() == 0 || !m_pShaderProgram)
        return;
    geGLEnable(m_eGLServerState);
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    // The children's updateTransform writes the quads of dirty sprites into the atlas before it is
    // drawn.
    if (m_pChildren) {
        for (GEObject* object : *m_pChildren)
            static_cast<GENode*>(object)->updateTransform();
    }
    // When every quad would write its colour unblended, blending is left off: the driver then
    // neither reads the framebuffer nor keeps what the quads cover whole. The node's own pair must
    // be an alpha pair as well, as it is the one drawing.
    if (drawsOpaque())
        geGLBlendFunc(kGEBlendFuncDisable.src, kGEBlendFuncDisable.dst);
    else
        geGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    m_pobTextureAtlas->drawQuads();
}

bool GESpriteBatchNode::drawsOpaque()
{
    // The descendant count must equal the quad count, so that each quad drawn has a sprite to
    // check. The program must be the texture-and-colour one that quadIsOpaque assumes.
    if (!geBlendFuncIsAlphaPair(m_blendFunc) || !m_pobDescendants || m_pobDescendants->count() != m_pobTextureAtlas->getTotalQuads() ||
        m_pShaderProgram != GEShaderCache::sharedShaderCache()->programForKey(kGEShader_PositionTextureColor))
        return false;
    bool drawsAny = false;
    for (GEObject* object : *m_pobDescendants) {
        auto* sprite = static_cast<GESprite*>(object);
        // A hidden sprite's quad is collapsed to a point: it covers nothing.
        if (sprite->shouldBeHidden())
            continue;
        // The batch draws every quad with its own pair and program: only the quads count.
        if (!sprite->quadIsOpaque())
            return false;
        drawsAny = true;
    }
    // False when every sprite is hidden, so an empty-looking batch still blends.
    return drawsAny;
}

} // namespace ge
