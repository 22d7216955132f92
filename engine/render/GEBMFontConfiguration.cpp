#include "engine/render/GEBMFontConfiguration.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <set>

#include "engine/base/GEDictionary.h"
#include "engine/base/GEFileUtils.h"
#include "engine/base/GENumberParsing.h"
#include "engine/base/GEString.h"
#include "host/system/Log.h"

namespace ge {

namespace {

GEDictionary* s_configurations = nullptr;

bool startsWith(const std::string& line, const char* prefix)
{
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}

// The text of the field "name=" (first occurrence in the line) up to the next blank; false when
// the line has no such field.
bool fieldText(const std::string& line, const char* name, std::string& value)
{
    size_t at = line.find(name);
    if (at == std::string::npos)
        return false;
    size_t begin = at + std::strlen(name);
    size_t end = line.find(' ', begin);
    value.assign(line, begin, end == std::string::npos ? std::string::npos : end - begin);
    return true;
}

// A decimal integer as "%d" reads it (leading white space, optional sign, digits), saturating at
// the limits of int64 instead of overflowing; 0 when no digits follow.
int64_t readInteger(const char* text, const char** end = nullptr)
{
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        p++;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        p++;
    }
    const char* digits = p;
    uint64_t magnitude = 0;
    const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    while (*p >= '0' && *p <= '9') {
        unsigned digit = unsigned(*p - '0');
        if (magnitude > (limit - digit) / 10)
            magnitude = limit;
        else
            magnitude = magnitude * 10 + digit;
        p++;
    }
    if (end)
        *end = p == digits ? text : p;
    if (p == digits)
        return 0;
    if (negative)
        return magnitude == uint64_t(INT64_MAX) + 1 ? INT64_MIN : -int64_t(magnitude);
    return int64_t(magnitude);
}

template <typename T>
T clampTo(int64_t value)
{
    if (value < int64_t(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (value > int64_t(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

// The field read as an integer of type T; 0 when the line lacks it.
template <typename T>
T integerField(const std::string& line, const char* name)
{
    std::string value;
    if (!fieldText(line, name, value))
        return 0;
    return clampTo<T>(readInteger(value.c_str()));
}

float floatField(const std::string& line, const char* name)
{
    std::string value;
    if (!fieldText(line, name, value))
        return 0.0f;
    return geParseFloat(value.c_str());
}

} // namespace

// --- Cache --------------------------------------------------------------------------------------

GEBMFontConfiguration* FNTConfigLoadFile(const char* file)
{
    if (!file)
        return nullptr;
    if (!s_configurations)
        s_configurations = new GEDictionary();
    if (auto* cached = static_cast<GEBMFontConfiguration*>(s_configurations->objectForKey(std::string(file))))
        return cached;
    GEBMFontConfiguration* configuration = GEBMFontConfiguration::create(file);
    if (configuration)
        s_configurations->setObject(configuration, std::string(file));
    return configuration;
}

void FNTConfigRemoveCache()
{
    if (!s_configurations)
        return;
    s_configurations->removeAllObjects();
    GE_SAFE_RELEASE_NULL(s_configurations);
}

// --- Configuration ------------------------------------------------------------------------------

GEBMFontConfiguration::GEBMFontConfiguration() : m_nCommonHeight(0) {}

GEBMFontConfiguration::~GEBMFontConfiguration()
{
    purgeFontDefDictionary();
    purgeKerningDictionary();
    m_sAtlasName.clear();
    m_characterSet.clear();
}

GEBMFontConfiguration* GEBMFontConfiguration::create(const char* FNTfile)
{
    auto* configuration = new GEBMFontConfiguration();
    if (!configuration->initWithFNTfile(FNTfile)) {
        configuration->release();
        return nullptr;
    }
    configuration->autorelease();
    return configuration;
}

GEBMFontConfiguration* GEBMFontConfiguration::createWithString(const std::string& contents, const char* FNTfile)
{
    auto* configuration = new GEBMFontConfiguration();
    if (!configuration->initWithString(contents, FNTfile)) {
        configuration->release();
        return nullptr;
    }
    configuration->autorelease();
    return configuration;
}

bool GEBMFontConfiguration::initWithFNTfile(const char* FNTfile)
{
    return parseConfigFile(FNTfile) != nullptr;
}

bool GEBMFontConfiguration::initWithString(const std::string& contents, const char* FNTfile)
{
    return parseConfigString(contents, FNTfile) != nullptr;
}

const std::unordered_set<unsigned int>* GEBMFontConfiguration::parseConfigFile(const char* controlFile)
{
    if (!controlFile) {
        host::platformLog("engine: bitmap font: no file name");
        return nullptr;
    }
    std::string fullPath = GEFileUtils::sharedFileUtils()->fullPathForFilename(controlFile);
    GEString* contents = fullPath.empty() ? nullptr : GEString::createWithContentsOfFile(fullPath.c_str());
    if (!contents) {
        host::platformLog("engine: bitmap font: cannot read %s", controlFile);
        return nullptr;
    }
    // The image is looked for next to the file, wherever the search paths found it.
    return parseConfigString(contents->m_sString, fullPath.c_str());
}

const std::unordered_set<unsigned int>* GEBMFontConfiguration::parseConfigString(const std::string& contents,
                                                                                 const char* controlFile)
{
    size_t position = 0;
    std::string line;
    // Pages the glyphs are drawn from, and the image of page 0 when a page line names it.
    std::set<long long> glyphPages;
    bool pageLines = false;
    long long lastPage = 0;
    std::string pageZeroImage;
    while (position < contents.size()) {
        size_t end = contents.find('\n', position);
        if (end == std::string::npos)
            end = contents.size();
        line.assign(contents, position, end - position);
        position = end + 1;

        // A "\r" left at the end of a line is harmless: every field ends at a blank or reads
        // as a number, which stops before it.
        if (startsWith(line, "info face")) {
            parseInfoArguments(line);
        } else if (startsWith(line, "common lineHeight")) {
            parseCommonArguments(line);
        } else if (startsWith(line, "page id")) {
            if (parseImageFileName(line, controlFile)) {
                pageLines = true;
                lastPage = integerField<long long>(line, "id=");
                if (lastPage == 0)
                    pageZeroImage = m_sAtlasName;
            }
        } else if (startsWith(line, "chars c")) {
            // The glyph count: nothing to keep. Tested before "char" so that it is not a glyph.
        } else if (startsWith(line, "char")) {
            _BMFontDef definition;
            parseCharacterDefinition(line, &definition);
            glyphPages.insert(integerField<long long>(line, "page="));
            m_fontDefIndex[definition.charID] = m_fontDefinitions.size();
            m_fontDefinitions.push_back(definition);
            m_characterSet.insert(definition.charID);
        } else if (startsWith(line, "kerning first")) {
            parseKerningEntry(line);
        }
    }
    // A label draws every glyph from one texture, the image of the font's page: page 0 (glyphs
    // without a page are on it) when the file names its image or names no page at all, else the
    // one page the file names last. Font tools often declare a second, unused page; such a font
    // draws from page 0's image even when the empty page's line comes later. A glyph on any
    // other page would be drawn from the wrong image: that font is refused rather than shown
    // as garbage.
    long long drawnPage = 0;
    if (!pageZeroImage.empty())
        m_sAtlasName = pageZeroImage;
    else if (pageLines)
        drawnPage = lastPage;
    std::set<long long> pages = glyphPages;
    pages.insert(drawnPage);
    if (pages.size() > 1) {
        host::platformLog("engine: bitmap font: %s uses %zu pages; only fonts of one page can be drawn",
                          controlFile ? controlFile : "(memory)", pages.size());
        return nullptr;
    }
    return &m_characterSet;
}

void GEBMFontConfiguration::parseInfoArguments(const std::string& line)
{
    // padding=top,right,bottom,left
    std::string value;
    if (!fieldText(line, "padding=", value))
        return;
    int* fields[4] = {&m_tPadding.top, &m_tPadding.right, &m_tPadding.bottom, &m_tPadding.left};
    const char* p = value.c_str();
    for (int k = 0; k < 4; k++) {
        const char* end = nullptr;
        int64_t number = readInteger(p, &end);
        if (end == p)
            break;
        *fields[k] = clampTo<int>(number);
        if (*end != ',')
            break;
        p = end + 1;
    }
}

void GEBMFontConfiguration::parseCommonArguments(const std::string& line)
{
    // scaleW, scaleH and pages are not used: the image says its own size.
    std::string value;
    if (fieldText(line, "lineHeight=", value))
        m_nCommonHeight = clampTo<int>(readInteger(value.c_str()));
}

bool GEBMFontConfiguration::parseImageFileName(const std::string& line, const char* fntFile)
{
    // page id=0 file="name.png": a later page line replaces an earlier one (page 0's image wins
    // over other pages', see parseConfigString).
    size_t open = line.find('"');
    size_t close = open == std::string::npos ? std::string::npos : line.find('"', open + 1);
    if (close == std::string::npos) {
        host::platformLog("engine: bitmap font: page line without a quoted file name in %s",
                          fntFile ? fntFile : "(memory)");
        return false;
    }
    std::string fileName = line.substr(open + 1, close - open - 1);
    m_sAtlasName = GEFileUtils::sharedFileUtils()->fullPathFromRelativeFile(fileName.c_str(), fntFile);
    return true;
}

void GEBMFontConfiguration::parseCharacterDefinition(const std::string& line, _BMFontDef* characterDefinition)
{
    characterDefinition->charID = integerField<unsigned int>(line, "id=");
    characterDefinition->rect.origin.x = floatField(line, "x=");
    characterDefinition->rect.origin.y = floatField(line, "y=");
    characterDefinition->rect.size.width = floatField(line, "width=");
    characterDefinition->rect.size.height = floatField(line, "height=");
    characterDefinition->xOffset = integerField<short>(line, "xoffset=");
    characterDefinition->yOffset = integerField<short>(line, "yoffset=");
    characterDefinition->xAdvance = integerField<short>(line, "xadvance=");
}

void GEBMFontConfiguration::parseKerningEntry(const std::string& line)
{
    int first = integerField<int>(line, "first=");
    int second = integerField<int>(line, "second=");
    int amount = integerField<int>(line, "amount=");
    m_kerning[geBMFontKerningKey(static_cast<unsigned int>(first), static_cast<unsigned int>(second))] = amount;
}

void GEBMFontConfiguration::purgeFontDefDictionary()
{
    m_fontDefinitions.clear();
    m_fontDefIndex.clear();
}

void GEBMFontConfiguration::purgeKerningDictionary()
{
    m_kerning.clear();
}

const _BMFontDef* GEBMFontConfiguration::fontDefForCharacter(unsigned int charID) const
{
    auto found = m_fontDefIndex.find(charID);
    return found == m_fontDefIndex.end() ? nullptr : &m_fontDefinitions[found->second];
}

int GEBMFontConfiguration::kerningAmountForKey(unsigned int key) const
{
    auto found = m_kerning.find(key);
    return found == m_kerning.end() ? 0 : found->second;
}

} // namespace ge
