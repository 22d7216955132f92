/*
 * Builds a label from a character-map texture: each byte of the text becomes one quad of the
 * node's texture atlas. Each quad is textured with the grid tile numbered by the byte minus the
 * start character and is placed one item width to the right of the previous one. initWithString
 * sizes the atlas to the text. setString stores the text, grows the atlas when needed and calls
 * updateAtlasValues to rewrite the quads. m_uQuadsWritten carries the number of quads written back
 * to setString, which uses it as the number to draw.
 */
#include "engine/render/GELabelAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/nodes/GEDirector.h"
#include "engine/render/GERenderTypes.h"
#include "engine/render/GETexture2D.h"
#include "engine/render/GETextureAtlas.h"
#include "engine/render/GETextureCache.h"
#include "host/system/Log.h"

namespace ge {

GELabelAtlas::GELabelAtlas() : m_uMapStartChar(0), m_uQuadsWritten(0) {}

GELabelAtlas::~GELabelAtlas()
{
    m_sString.clear();
}

GELabelAtlas* GELabelAtlas::create(const char* string, const char* charMapFile, unsigned int itemWidth,
                                   unsigned int itemHeight, unsigned int startCharMap)
{
    auto* label = new GELabelAtlas();
    // initWithString does not release the label when it fails, so the creation reference is
    // dropped here.
    if (!label->initWithString(string, charMapFile, itemWidth, itemHeight, startCharMap)) {
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}

GELabelAtlas* GELabelAtlas::create(const char* string, GETexture2D* texture, unsigned int itemWidth,
                                   unsigned int itemHeight, unsigned int startCharMap)
{
    auto* label = new GELabelAtlas();
    if (!label->initWithString(string, texture, itemWidth, itemHeight, startCharMap)) {
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool GELabelAtlas::initWithString(const char* string, const char* charMapFile, unsigned int itemWidth,
                                  unsigned int itemHeight, unsigned int startCharMap)
{
    GETexture2D* texture = GETextureCache::sharedTextureCache()->addImage(charMapFile);
    if (!texture) {
        host::platformLog("engine: label atlas: cannot load the character map %s", charMapFile ? charMapFile : "(null)");
        return false;
    }
    return initWithString(string, texture, itemWidth, itemHeight, startCharMap);
}

bool GELabelAtlas::initWithString(const char* string, GETexture2D* texture, unsigned int itemWidth,
                                  unsigned int itemHeight, unsigned int startCharMap)
{
    const char* text = string ? string : "";
    // Null counts as empty; the starting capacity is the byte length capped at
    // kGETextureAtlasMaxQuads.
    size_t length = std::min<size_t>(std::strlen(text), kGETextureAtlasMaxQuads);
    if (!GEAtlasNode::initWithTexture(texture, itemWidth, itemHeight, static_cast<unsigned int>(length)))
        return false;
    // Set before setString, since updateAtlasValues subtracts it from every byte.
    m_uMapStartChar = startCharMap;
    setString(text);
    return true;
}

void GELabelAtlas::setString(const char* label)
{
    const char* text = label ? label : "";
    size_t length = std::strlen(text);
    // Capacity only grows here; if the resize fails, updateAtlasValues writes only as many quads
    // as the old capacity holds.
    if (m_pTextureAtlas->getCapacity() < length) {
        unsigned int wanted = static_cast<unsigned int>(std::min<size_t>(length, kGETextureAtlasMaxQuads));
        if (!m_pTextureAtlas->resizeCapacity(wanted))
            host::platformLog("engine: label atlas: cannot grow to %u characters", wanted);
    }
    m_sString.assign(text, length);
    updateAtlasValues();
    // Counts every byte even when fewer quads were written: 5 bytes of 16x24-point items give a
    // size of 80x24.
    setContentSize(GESize(static_cast<float>(length) * static_cast<float>(m_uItemWidth),
                          static_cast<float>(m_uItemHeight)));
    // Quads left over from a longer earlier text stay in the atlas but fall outside this count.
    m_uQuadsToDraw = m_uQuadsWritten;
}

void GELabelAtlas::updateAtlasValues()
{
    m_uQuadsWritten = 0;
    size_t length = m_sString.size();
    GETexture2D* texture = getTexture();
    if (length == 0 || !texture)
        return;
    const float textureWide = static_cast<float>(texture->getPixelsWide());
    const float textureHigh = static_cast<float>(texture->getPixelsHigh());
    // A texture narrower or lower than one tile has no tiles to pick from.
    if (m_uItemsPerRow == 0 || m_uItemsPerColumn == 0 || textureWide <= 0.0f || textureHigh <= 0.0f) {
        host::platformLog("engine: label atlas: the texture holds no whole %ux%u tile; nothing drawn", m_uItemWidth,
                          m_uItemHeight);
        return;
    }

    unsigned int count = static_cast<unsigned int>(std::min<size_t>(length, m_pTextureAtlas->getCapacity()));
    if (count < length)
        host::platformLog("engine: label atlas: only %u of %zu characters fit", count, length);

    // Texture coordinates are measured in texture pixels, so the item size is scaled by the
    // content scale factor; vertex positions stay in points.
    const float scale = m_bIgnoreContentScaleFactor ? 1.0f : GEDirector::sharedDirector()->getContentScaleFactor();
    const float itemWidthInPixels = static_cast<float>(m_uItemWidth) * scale;
    const float itemHeightInPixels = static_cast<float>(m_uItemHeight) * scale;
    const float itemWidth = static_cast<float>(m_uItemWidth);
    const float itemHeight = static_cast<float>(m_uItemHeight);
    const _geColor4B color = {m_displayedColor.r, m_displayedColor.g, m_displayedColor.b, m_displayedOpacity};

    _geV3F_C4B_T2F_Quad* quads = m_pTextureAtlas->getQuads();
    for (unsigned int i = 0; i < count; i++) {
        // The tile number wraps to 0–255. With start character 48, byte 65 is tile 17 and byte 32
        // is (32 - 48) & 0xFF = 240. With 16 items per row, tile 17 is row 1, column 1.
        unsigned int tile = (static_cast<unsigned char>(m_sString[i]) - m_uMapStartChar) & 0xFFu;
        unsigned int row = tile / m_uItemsPerRow;
        unsigned int column = tile % m_uItemsPerRow;

        // Example: 16-point items at scale 2 on a 512-pixel-wide texture step by 32 / 512 =
        // 0.0625, so column 1 spans u from 0.0625 to 0.125.
        float left = static_cast<float>(column) * itemWidthInPixels / textureWide;
        float right = left + itemWidthInPixels / textureWide;
        float top = static_cast<float>(row) * itemHeightInPixels / textureHigh;
        float bottom = top + itemHeightInPixels / textureHigh;

        _geV3F_C4B_T2F_Quad& quad = quads[i];
        quad.tl.texCoords = {left, top};
        quad.tr.texCoords = {right, top};
        quad.bl.texCoords = {left, bottom};
        quad.br.texCoords = {right, bottom};

        float x = static_cast<float>(i) * itemWidth;
        quad.bl.vertices = {x, 0.0f, 0.0f};
        quad.br.vertices = {x + itemWidth, 0.0f, 0.0f};
        quad.tl.vertices = {x, itemHeight, 0.0f};
        quad.tr.vertices = {x + itemWidth, itemHeight, 0.0f};

        quad.tl.colors = color;
        quad.tr.colors = color;
        quad.bl.colors = color;
        quad.br.colors = color;
    }
    // The total quad count is raised to cover what was written and is never lowered here.
    if (m_pTextureAtlas->getTotalQuads() < count)
        m_pTextureAtlas->increaseTotalQuadsWith(count - m_pTextureAtlas->getTotalQuads());
    m_uQuadsWritten = count;
}

} // namespace ge
