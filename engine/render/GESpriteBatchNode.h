#pragma once
// Draws all of its descendant sprites with one draw call. Every sprite below it must use its
// texture; each owns one quad slot in the batch's texture atlas, and the slots are kept in
// drawing order: a sprite's atlas index is its position in the descendants array.
//
// The batch never holds more than kGETextureAtlasMaxQuads sprites (16-bit indices): a child that
// would take it past that is refused. When the batch is destroyed, every sprite still in it is
// detached (it becomes a stand-alone sprite), so no sprite keeps a pointer to a dead batch.
#include "engine/nodes/GENode.h"
#include "engine/render/GETextureProtocol.h"

namespace ge {

class GESprite;
class GETexture2D;
class GETextureAtlas;

constexpr unsigned int kGEDefaultSpriteBatchCapacity = 29;

class GESpriteBatchNode : public GENode, public GETextureProtocol {
public:
    static GESpriteBatchNode* createWithTexture(GETexture2D* texture,
                                                unsigned int capacity = kGEDefaultSpriteBatchCapacity);
    static GESpriteBatchNode* create(const char* fileImage, unsigned int capacity = kGEDefaultSpriteBatchCapacity);

    GESpriteBatchNode();
    ~GESpriteBatchNode() override;

    bool init() override;
    bool initWithTexture(GETexture2D* texture, unsigned int capacity);
    bool initWithFile(const char* fileImage, unsigned int capacity);

    GETextureAtlas* getTextureAtlas() const { return m_pobTextureAtlas; }
    void setTextureAtlas(GETextureAtlas* textureAtlas);
    GEArray* getDescendants() const { return m_pobDescendants; }

    GETexture2D* getTexture() const override;
    void setTexture(GETexture2D* texture) override;
    void setBlendFunc(_geBlendFunc blendFunc) override { m_blendFunc = blendFunc; }
    _geBlendFunc getBlendFunc() const override { return m_blendFunc; }

    using GENode::addChild;
    void addChild(GENode* child, int zOrder, int tag) override;
    using GENode::removeChild;
    void removeChild(GENode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(GENode* child, int zOrder) override;
    void sortAllChildren() override;
    void visit() override;
    void draw() override;
    // Whether every quad drawn now would write its colour unblended (each visible sprite's quad
    // opaque, the node's pair an alpha pair, its program the texture-and-colour one), so the
    // draw leaves blending off. False without a visible quad.
    bool drawsOpaque();

    // Whether sprite (with its descendants) may join: a sprite of this batch's texture, and room
    // for its quads within the maximum.
    bool canAppend(GESprite* sprite) const;
    // Gives the sprite and its descendants quad slots at the end; false (sprite left alone) when
    // the atlas cannot grow.
    bool appendChild(GESprite* sprite);
    void removeSpriteFromAtlas(GESprite* sprite);
    void reorderBatch(bool reorder) { m_bReorderChildDirty = reorder; }
    // Gives sprite and its descendants atlas indices from *currentIndex on in drawing order:
    // children with negative z, the sprite, the other children.
    void updateAtlasIndex(GESprite* sprite, unsigned int* currentIndex);
    void increaseAtlasCapacity();

protected:
    void swap(unsigned int oldIndex, unsigned int newIndex);
    void updateBlendFunc();

    GETextureAtlas* m_pobTextureAtlas;
    _geBlendFunc m_blendFunc;
    GEArray* m_pobDescendants;
};

} // namespace ge
