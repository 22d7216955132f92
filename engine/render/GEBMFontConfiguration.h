#pragma once
// One parsed bitmap-font description file (".fnt", the text form of the BMFont format): where
// each glyph lies in the font image, how far the pen moves after it, and how pairs of glyphs are
// kerned. A process-wide cache keyed by the file name makes each file parsed once.
//
// The file is read line by line; a line's kind is decided by its first characters ("info face",
// "common lineHeight", "page id", "chars c", "char", "kerning first", in that order) and any
// other line is ignored. Fields are found by their "name=" anywhere in the line and read up to
// the next blank; a missing or unreadable field reads as 0, and numbers that do not fit their
// field saturate at its limits. A label draws from one image, page 0's (or the one page the file
// names), so a font with a glyph ("page=") on any other page is refused with a log line; pages
// declared but left empty do no harm.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/GEGeometry.h"
#include "engine/base/GEObject.h"

namespace ge {

// One glyph: its character id (a UTF-16 code unit in practice), its rectangle in the font image
// and its offsets and advance, all in pixels.
struct _BMFontDef {
    unsigned int charID = 0;
    GERect rect;
    short xOffset = 0;
    short yOffset = 0;
    short xAdvance = 0;
};

// Spacing around each glyph in the font image, from the info line.
struct _BMFontPadding {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Key of a kerning pair: first in the high 16 bits, second in the low 16 bits. Computed on
// unsigned values, so a negative first is simply cut to its bits.
inline unsigned int geBMFontKerningKey(unsigned int first, unsigned int second)
{
    return (first << 16) | (second & 0xFFFF);
}

class GEBMFontConfiguration : public GEObject {
public:
    GEBMFontConfiguration();
    ~GEBMFontConfiguration() override;

    // A parsed configuration of the file (found through the file utilities), autoreleased; null
    // when the file cannot be read.
    static GEBMFontConfiguration* create(const char* FNTfile);
    // A configuration of text given as the contents of the file FNTfile (the image name of a page
    // line is resolved next to FNTfile). For data already in memory.
    static GEBMFontConfiguration* createWithString(const std::string& contents, const char* FNTfile);

    bool initWithFNTfile(const char* FNTfile);
    bool initWithString(const std::string& contents, const char* FNTfile);

    // Reads and parses the file; the character set, or null when the file cannot be read.
    const std::unordered_set<unsigned int>* parseConfigFile(const char* controlFile);
    // Parses the contents of a file; the character set.
    const std::unordered_set<unsigned int>* parseConfigString(const std::string& contents, const char* controlFile);

    // One line kind each.
    void parseInfoArguments(const std::string& line);
    void parseCommonArguments(const std::string& line);
    bool parseImageFileName(const std::string& line, const char* fntFile);
    void parseCharacterDefinition(const std::string& line, _BMFontDef* characterDefinition);
    void parseKerningEntry(const std::string& line);
    void purgeFontDefDictionary();
    void purgeKerningDictionary();

    // The glyph of a character id, or null. When a file defines an id twice, the later line wins.
    const _BMFontDef* fontDefForCharacter(unsigned int charID) const;
    // The amount of the kerning pair with this key (geBMFontKerningKey), or 0. When a file
    // defines a pair twice, the later line wins.
    int kerningAmountForKey(unsigned int key) const;

    int getCommonHeight() const { return m_nCommonHeight; }
    const _BMFontPadding& getPadding() const { return m_tPadding; }
    // Full path of the font image.
    const std::string& getAtlasName() const { return m_sAtlasName; }
    void setAtlasName(const std::string& atlasName) { m_sAtlasName = atlasName; }
    const std::unordered_set<unsigned int>& getCharacterSet() const { return m_characterSet; }
    // Every glyph line read, in file order (an id defined twice is there twice).
    const std::vector<_BMFontDef>& getFontDefinitions() const { return m_fontDefinitions; }
    size_t getKerningCount() const { return m_kerning.size(); }

private:
    // The glyph lines in file order, and for each id the index of its latest line.
    std::vector<_BMFontDef> m_fontDefinitions;
    std::unordered_map<unsigned int, size_t> m_fontDefIndex;
    int m_nCommonHeight;
    _BMFontPadding m_tPadding;
    std::string m_sAtlasName;
    std::unordered_map<unsigned int, int> m_kerning;
    std::unordered_set<unsigned int> m_characterSet;
};

// The cached configuration of a .fnt file (keyed by the name exactly as passed), parsed on first
// request; null when it cannot be made.
GEBMFontConfiguration* FNTConfigLoadFile(const char* file);
// Empties and destroys the cache.
void FNTConfigRemoveCache();

} // namespace ge
