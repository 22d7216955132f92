#pragma once
// A row of equal-sized tiles cut from one texture laid out as a grid, drawn from a texture atlas
// of its own with one draw call. The program "ShaderPositionTexture_uColor" tints every texel with
// one colour uniform (the displayed colour and opacity) instead of per-vertex colours. Subclasses
// fill the atlas's quads in updateAtlasValues (GELabelAtlas: one tile per character).
#include "engine/nodes/GENodeRGBA.h"
#include "engine/render/GETextureProtocol.h"

namespace ge {

class GETexture2D;
class GETextureAtlas;

class GEAtlasNode : public GENodeRGBA, public GETextureProtocol {
public:
    GEAtlasNode();
    ~GEAtlasNode() override;

    static GEAtlasNode* create(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                               unsigned int itemsToRender);

    // Tiles of tileWidth x tileHeight points; an atlas with room for itemsToRender quads. False
    // (logged) when the texture is null or the atlas cannot be made.
    virtual bool initWithTileFile(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                                  unsigned int itemsToRender);
    virtual bool initWithTexture(GETexture2D* texture, unsigned int tileWidth, unsigned int tileHeight,
                                 unsigned int itemsToRender);

    void draw() override;

    void setOpacity(unsigned char opacity) override;
    // The colour as set; with opacity modify RGB the node itself holds it premultiplied by the
    // displayed opacity.
    const _geColor3B& getColor() const override;
    void setColor(const _geColor3B& color) override;
    void setOpacityModifyRGB(bool isOpacityModifyRGB) override;
    bool isOpacityModifyRGB() const override { return m_bIsOpacityModifyRGB; }

    virtual GETextureAtlas* getTextureAtlas() const { return m_pTextureAtlas; }
    virtual void setTextureAtlas(GETextureAtlas* textureAtlas);
    _geBlendFunc getBlendFunc() const override { return m_tBlendFunc; }
    void setBlendFunc(_geBlendFunc blendFunc) override { m_tBlendFunc = blendFunc; }
    virtual unsigned int getQuadsToDraw() const { return m_uQuadsToDraw; }
    virtual void setQuadsToDraw(unsigned int quadsToDraw) { m_uQuadsToDraw = quadsToDraw; }
    // Writes the quads; nothing in the atlas node itself.
    virtual void updateAtlasValues() {}
    GETexture2D* getTexture() const override;
    void setTexture(GETexture2D* texture) override;

    // Tile sizes in pixels rather than points.
    void setIgnoreContentScaleFactor(bool ignoreContentScaleFactor);
    bool isIgnoreContentScaleFactor() const { return m_bIgnoreContentScaleFactor; }

    unsigned int getItemsPerRow() const { return m_uItemsPerRow; }
    unsigned int getItemsPerColumn() const { return m_uItemsPerColumn; }
    unsigned int getItemWidth() const { return m_uItemWidth; }
    unsigned int getItemHeight() const { return m_uItemHeight; }

protected:
    // Whole tiles across and down the texture; 0 when a tile is wider (or higher) than the
    // texture or has no size.
    void calculateMaxItems();
    void updateBlendFunc();
    void updateOpacityModifyRGB();

    unsigned int m_uItemsPerRow;
    unsigned int m_uItemsPerColumn;
    unsigned int m_uItemWidth;
    unsigned int m_uItemHeight;
    _geColor3B m_tColorUnmodified;
    GETextureAtlas* m_pTextureAtlas;
    bool m_bIsOpacityModifyRGB;
    _geBlendFunc m_tBlendFunc;
    unsigned int m_uQuadsToDraw;
    int m_nUniformColor;
    bool m_bIgnoreContentScaleFactor;
};

} // namespace ge
