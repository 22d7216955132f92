#pragma once
// Text drawn from a character map: one tile of a grid texture per byte of an ASCII text, the
// tile chosen by the byte minus the map's start character. The director's statistics (frame
// rate, seconds per frame, draw calls) are three of these.
#include <string>

#include "engine/render/GEAtlasNode.h"
#include "engine/render/GELabelProtocol.h"

namespace ge {

class GELabelAtlas : public GEAtlasNode, public GELabelProtocol {
public:
    GELabelAtlas();
    ~GELabelAtlas() override;

    static GELabelAtlas* create(const char* string, const char* charMapFile, unsigned int itemWidth,
                                unsigned int itemHeight, unsigned int startCharMap);
    static GELabelAtlas* create(const char* string, GETexture2D* texture, unsigned int itemWidth,
                                unsigned int itemHeight, unsigned int startCharMap);

    // Characters of itemWidth x itemHeight points; the tile of byte c is c - startCharMap
    // (counted across the texture's rows). False when the map cannot be loaded.
    bool initWithString(const char* string, const char* charMapFile, unsigned int itemWidth,
                        unsigned int itemHeight, unsigned int startCharMap);
    bool initWithString(const char* string, GETexture2D* texture, unsigned int itemWidth, unsigned int itemHeight,
                        unsigned int startCharMap);

    // Writes one quad per byte of the text.
    void updateAtlasValues() override;
    // Grows the atlas when the text is longer than it holds, then writes the quads. Content size
    // (length x item width, item height); one quad drawn per byte.
    void setString(const char* label) override;
    const char* getString() const override { return m_sString.c_str(); }

    unsigned int getMapStartChar() const { return m_uMapStartChar; }

protected:
    std::string m_sString;
    unsigned int m_uMapStartChar;
    // Quads that updateAtlasValues wrote: fewer than the text's bytes only when the atlas could
    // not hold them or the texture holds no whole tile.
    unsigned int m_uQuadsWritten;
};

} // namespace ge
