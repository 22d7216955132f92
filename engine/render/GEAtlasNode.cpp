/*
 * Draws grid-cut tiles as quads from a texture atlas the node owns, tinted by one colour uniform.
 * initWithTexture builds the atlas, then derives the blend function, colour mode and tile counts
 * from its texture. With opacity modify RGB on, setColor and setOpacity keep the node's colour
 * premultiplied by the displayed opacity while m_tColorUnmodified keeps the colour as set. draw
 * binds the program and that colour and draws m_uQuadsToDraw quads from index 0.
 */
#include "engine/render/GEAtlasNode.h"

#include <climits>
#include <cmath>

#include "engine/render/GEGLProgram.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GEShaderCache.h"
#include "engine/render/GETexture2D.h"
#include "engine/render/GETextureAtlas.h"
#include "engine/render/GETextureCache.h"
#include "host/system/Log.h"

namespace ge {

namespace {

// Whole items of itemSize in extent; 0 for an item without size.
unsigned int wholeItems(float extent, unsigned int itemSize)
{
    // The negated test also turns away a NaN extent. Example: extent 100 with item 32 gives
    // floor(3.125) = 3; counts at or above UINT_MAX saturate to it.
    if (itemSize == 0 || !(extent > 0.0f))
        return 0;
    double items = std::floor(static_cast<double>(extent) / itemSize);
    return items >= static_cast<double>(UINT_MAX) ? UINT_MAX : static_cast<unsigned int>(items);
}

} // namespace

GEAtlasNode::GEAtlasNode()
    : m_uItemsPerRow(0), m_uItemsPerColumn(0), m_uItemWidth(0), m_uItemHeight(0), m_tColorUnmodified(geWHITE),
      m_pTextureAtlas(nullptr), m_bIsOpacityModifyRGB(false), m_tBlendFunc(kGEBlendFuncPremultiplied),
      m_uQuadsToDraw(0), m_nUniformColor(-1), m_bIgnoreContentScaleFactor(false)
{
}

GEAtlasNode::~GEAtlasNode()
{
    GE_SAFE_RELEASE(m_pTextureAtlas);
}

GEAtlasNode* GEAtlasNode::create(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                                 unsigned int itemsToRender)
{
    auto* node = new GEAtlasNode();
    if (!node->initWithTileFile(tile, tileWidth, tileHeight, itemsToRender)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool GEAtlasNode::initWithTileFile(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                                   unsigned int itemsToRender)
{
    GETexture2D* texture = GETextureCache::sharedTextureCache()->addImage(tile);
    if (!texture) {
        host::platformLog("engine: atlas node: cannot load %s", tile ? tile : "(null)");
        return false;
    }
    return initWithTexture(texture, tileWidth, tileHeight, itemsToRender);
}

bool GEAtlasNode::initWithTexture(GETexture2D* texture, unsigned int tileWidth, unsigned int tileHeight,
                                  unsigned int itemsToRender)
{
    if (!texture) {
        host::platformLog("engine: atlas node: no texture");
        return false;
    }
    if (!GENodeRGBA::init())
        return false;
    m_uItemWidth = tileWidth;
    m_uItemHeight = tileHeight;
    m_tColorUnmodified = geWHITE;
    m_bIsOpacityModifyRGB = true;
    m_tBlendFunc = kGEBlendFuncPremultiplied;

    // On failure the node keeps its previous atlas, which is only replaced once the new one is
    // ready.
    auto* atlas = new GETextureAtlas();
    if (!atlas->initWithTexture(texture, itemsToRender)) {
        host::platformLog("engine: atlas node: cannot make an atlas of %u quads", itemsToRender);
        atlas->release();
        return false;
    }
    GE_SAFE_RELEASE(m_pTextureAtlas);
    m_pTextureAtlas = atlas;

    // These read the texture through the atlas, so they must follow its assignment: a texture
    // without premultiplied alpha turns the blend to straight and opacity modify RGB off, and
    // calculateMaxItems counts tiles on it.
    updateBlendFunc();
    updateOpacityModifyRGB();
    calculateMaxItems();
    m_uQuadsToDraw = itemsToRender;

    GEGLProgram* program = GEShaderCache::sharedShaderCache()->programForKey(kGEShader_PositionTexture_uColor);
    setShaderProgram(program);
    // -1 when the shader cache returns no program.
    m_nUniformColor = program ? program->getUniformLocationForName("u_color") : -1;
    return true;
}

void GEAtlasNode::calculateMaxItems()
{
    GETexture2D* texture = getTexture();
    // Pixels when the content scale factor is ignored, points otherwise; with no texture the zero
    // size gives zero items both ways.
    GESize size = !texture ? GESizeZero
                  : m_bIgnoreContentScaleFactor ? texture->getContentSizeInPixels()
                                                : texture->getContentSize();
    m_uItemsPerColumn = wholeItems(size.height, m_uItemHeight);
    m_uItemsPerRow = wholeItems(size.width, m_uItemWidth);
}

void GEAtlasNode::draw()
{
    if (!m_pShaderProgram || !m_pTextureAtlas)
        return;
    geGLEnable(m_eGLServerState);
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    geGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    // The displayed 0 to 255 components become 0 to 1 floats: 255 gives 1.0 and 128 about 0.502.
    GLfloat colors[4] = {m_displayedColor.r / 255.0f, m_displayedColor.g / 255.0f, m_displayedColor.b / 255.0f,
                         m_displayedOpacity / 255.0f};
    m_pShaderProgram->setUniformLocationWith4fv(m_nUniformColor, colors, 1);
    m_pTextureAtlas->drawNumberOfQuads(m_uQuadsToDraw, 0);
}

// --- Colour and opacity -------------------------------------------------------------------------

const _geColor3B& GEAtlasNode::getColor() const
{
    // With modify RGB on, the node's own colour is the premultiplied one, so the colour as set is
    // returned instead.
    return m_bIsOpacityModifyRGB ? m_tColorUnmodified : m_realColor;
}

void GEAtlasNode::setColor(const _geColor3B& color)
{
    _geColor3B premultiplied = color;
    m_tColorUnmodified = color;
    if (m_bIsOpacityModifyRGB) {
        // Integer arithmetic truncates: red 200 at opacity 128 gives 25600 / 255 = 100, while
        // m_tColorUnmodified keeps 200.
        premultiplied.r = static_cast<unsigned char>(color.r * m_displayedOpacity / 255);
        premultiplied.g = static_cast<unsigned char>(color.g * m_displayedOpacity / 255);
        premultiplied.b = static_cast<unsigned char>(color.b * m_displayedOpacity / 255);
    }
    GENodeRGBA::setColor(premultiplied);
}

void GEAtlasNode::setOpacity(unsigned char opacity)
{
    // Runs before the setColor below, which premultiplies by m_displayedOpacity.
    GENodeRGBA::setOpacity(opacity);
    // The colour is held premultiplied by the opacity.
    if (m_bIsOpacityModifyRGB)
        setColor(_geColor3B(m_tColorUnmodified));
}

void GEAtlasNode::setOpacityModifyRGB(bool isOpacityModifyRGB)
{
    // Read before the flag changes, so the colour as set, not the premultiplied one, is applied
    // again under the new mode.
    _geColor3B color = getColor();
    m_bIsOpacityModifyRGB = isOpacityModifyRGB;
    setColor(color);
}

// --- Texture ------------------------------------------------------------------------------------

void GEAtlasNode::updateBlendFunc()
{
    GETexture2D* texture = getTexture();
    // Only ever switches to straight; a texture with premultiplied alpha keeps whatever blend is
    // set, including one from setBlendFunc.
    if (!texture || !texture->hasPremultipliedAlpha())
        m_tBlendFunc = kGEBlendFuncStraight;
}

void GEAtlasNode::updateOpacityModifyRGB()
{
    GETexture2D* texture = getTexture();
    m_bIsOpacityModifyRGB = texture && texture->hasPremultipliedAlpha();
}

GETexture2D* GEAtlasNode::getTexture() const
{
    return m_pTextureAtlas ? m_pTextureAtlas->getTexture() : nullptr;
}

void GEAtlasNode::setTexture(GETexture2D* texture)
{
    // Without an atlas there is nowhere to hold the texture, so nothing changes.
    if (!m_pTextureAtlas)
        return;
    m_pTextureAtlas->setTexture(texture);
    updateBlendFunc();
    updateOpacityModifyRGB();
}

void GEAtlasNode::setTextureAtlas(GETextureAtlas* textureAtlas)
{
    // Retaining before releasing keeps the atlas alive when the one already held is passed again.
    GE_SAFE_RETAIN(textureAtlas);
    GE_SAFE_RELEASE(m_pTextureAtlas);
    m_pTextureAtlas = textureAtlas;
}

void GEAtlasNode::setIgnoreContentScaleFactor(bool ignoreContentScaleFactor)
{
    // Only stored; calculateMaxItems reads it the next time it runs.
    m_bIgnoreContentScaleFactor = ignoreContentScaleFactor;
}

} // namespace ge
