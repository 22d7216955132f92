#pragma once
// A texture sheet of sprites, shipped prebuilt as "data/atlases/atlas_ID<id>.plist" and loaded
// into the sprite-frame cache by the loading step. It can also compute a packing of its sprites
// (pack), which the game never needs because its atlases come prebuilt; the authoring side does.
#include <memory>
#include <string>

#include "engine/base/GERetained.h"

#include "game/model/RZModel.h"

class RZModelSprite;

// A node of the atlas packer's binary tree: a rectangle (left, top, right, bottom) and two
// children. A leaf takes one rectangle and becomes an inner node whose children hold the space
// left to the right of it and below it.
class RZSpriteAtlasPackNode {
public:
    // A node of the size, at the origin.
    RZSpriteAtlasPackNode(float width, float height);
    RZSpriteAtlasPackNode(float left, float top, float right, float bottom);

    // Places a rectangle of the node's size: the first leaf, in depth-first order trying the
    // first child before the second, that is large enough. Returns a new node holding the placed
    // rectangle (not part of the tree), or null when nothing fits.
    std::unique_ptr<RZSpriteAtlasPackNode> insert(const RZSpriteAtlasPackNode& node);

    float left() const { return m_fLeft; }
    float top() const { return m_fTop; }
    float right() const { return m_fRight; }
    float bottom() const { return m_fBottom; }
    float width() const { return m_fRight - m_fLeft; }
    float height() const { return m_fBottom - m_fTop; }

private:
    float m_fLeft;
    float m_fTop;
    float m_fRight;
    float m_fBottom;
    std::unique_ptr<RZSpriteAtlasPackNode> m_pFirst;
    std::unique_ptr<RZSpriteAtlasPackNode> m_pSecond;
};

class RZModelAtlas : public RZModel {
public:
    explicit RZModelAtlas(const ge::GEString& name = "");
    ~RZModelAtlas() override;

    // "sprites" only: each id of a sprite model, in order.
    void initConnectionsWithDictionary(ge::GEDictionary* dictionary) override;
    void appendDataKeys(std::vector<const char*>& keys) const override;
    ge::GEDictionary* getConnectionsDictionary() override;

    // Places every member in a sheet of "width" x "height" with "padding" around each: tallest
    // first (members of equal height in no defined order), each into the first free space large
    // enough; a member that does not fit (or whose size is not a finite, non-negative number)
    // stays at (0, 0).
    void pack();
    // Drops the sprite from every registered atlas that holds it and packs those again.
    static void cleanupSprite(RZModelSprite* sprite);

    ge::GEArray* sprites() const { return m_pSprites; }

    // The files the atlas is shipped as: its sheet "data/atlases/atlas_ID<id>.plist" and the
    // picture "data/atlases/atlas_ID<id>.png" beside it.
    std::string sheetFile() const;
    std::string pictureFile() const;
    // Whether the sprite-frame cache holds the frames of the sheet.
    bool isSheetLoaded() const;
    // Says once why the sheet's frames could not be loaded (the sheet or its picture is missing or
    // unreadable), naming the file and what to add; its sprites are not shown.
    void reportSheetNotLoaded() const;
    // The first registered atlas that lists the sprite under "sprites"; null when none does.
    static RZModelAtlas* atlasOf(const RZModelSprite* sprite);

private:
    RZPAttributeFloat* m_pWidth;
    RZPAttributeFloat* m_pHeight;
    RZPAttributeFloat* m_pPadding;
    ge::GERetained<ge::GEArray> m_pSprites;
};
