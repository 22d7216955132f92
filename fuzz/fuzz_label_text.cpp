// Lays arbitrary bytes out as label text with a small bitmap font, through the same arithmetic
// the label uses (no GL needed): UTF-8 to UTF-16, placing glyphs, breaking lines to a width in
// both modes, placing again and aligning. The first byte picks the width and the mode; the rest
// is the text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/GEAutoreleasePool.h"
#include "engine/render/GEBMFontConfiguration.h"
#include "engine/render/GEBMFontLayout.h"
#include "engine/render/GEUnicode.h"
#include "host/system/Log.h"

namespace {

// Glyphs of several widths (one wider than every width tried), a blank, and kerning pairs, one
// with the "no glyph before" id.
const char* const kFont = "common lineHeight=20 base=16\n"
                          "page id=0 file=\"font.png\"\n"
                          "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5\n"
                          "char id=97 x=0 y=0 width=10 height=16 xoffset=0 yoffset=2 xadvance=10\n"
                          "char id=98 x=10 y=0 width=14 height=16 xoffset=-2 yoffset=0 xadvance=11\n"
                          "char id=87 x=30 y=0 width=40 height=16 xoffset=1 yoffset=0 xadvance=42\n"
                          "char id=77 x=0 y=20 width=300 height=16 xoffset=0 yoffset=0 xadvance=300\n"
                          "char id=233 x=80 y=0 width=9 height=16 xoffset=0 yoffset=0 xadvance=9\n"
                          "char id=65535 x=90 y=0 width=9 height=9 xoffset=0 yoffset=0 xadvance=9\n"
                          "char id=10 x=0 y=0 width=5 height=5 xoffset=0 yoffset=0 xadvance=5\n"
                          "kerning first=97 second=98 amount=-3\n"
                          "kerning first=65535 second=97 amount=4\n"
                          "kerning first=98 second=97 amount=-20\n";

// Units that are not white space, in order: wrapping only adds line breaks and drops blanks.
std::u16string ink(const std::u16string& text)
{
    std::u16string out;
    for (char16_t unit : text) {
        if (!ge::isspace_unicode(unit))
            out.push_back(unit);
    }
    return out;
}

void boxesFrom(const ge::GEBMFontPlacement& placement, size_t length, std::vector<ge::GEBMFontGlyphBox>& boxes)
{
    boxes.assign(length, ge::GEBMFontGlyphBox());
    for (const ge::GEBMFontGlyphPlacement& glyph : placement.glyphs) {
        if (glyph.index >= length)
            __builtin_trap(); // every glyph belongs to a position of the text
        boxes[glyph.index].present = true;
        boxes[glyph.index].x = glyph.position.x;
        boxes[glyph.index].width = glyph.rect.size.width;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ge::GEBMFontConfiguration* font = [] {
        host::setLogSink([](host::LogStream, const std::string&) {});
        auto* configuration = new ge::GEBMFontConfiguration();
        configuration->initWithString(kFont, "font.fnt");
        ge::GEPoolManager::sharedPoolManager()->pop();
        return configuration;
    }();
    if (size == 0)
        return 0;
    const uint8_t control = data[0];
    const char* text = reinterpret_cast<const char*>(data + 1);
    const int length = static_cast<int>(size - 1);

    // Counting and converting agree, and the converted text has no 0 unit inside.
    int count = -1;
    std::unique_ptr<char16_t[]> converted(ge::ge_utf8_to_utf16(text, length, &count));
    if (count != ge::ge_utf8_strlen(text, length) || converted[count] != 0 || ge::ge_wcslen(converted.get()) > count)
        __builtin_trap();
    std::u16string units;
    ge::geUTF8ToUTF16(text, static_cast<size_t>(length), units);
    if (units != std::u16string(converted.get(), static_cast<size_t>(count)))
        __builtin_trap();

    static const float widths[] = {-1.0f, 0.5f, 10.0f, 35.0f, 100.0f, 1.0e9f};
    const float width = widths[(control & 0x7) % 6];
    const bool withoutSpaces = (control & 0x8) != 0;
    const float scaleX = (control & 0x10) ? 2.0f : 1.0f;
    const auto alignment = static_cast<ge::GETextAlignment>(((control >> 5) & 0x3) % 3);

    ge::GEBMFontPlacement placement;
    std::vector<ge::GEBMFontGlyphBox> boxes;
    ge::geBMFontPlaceGlyphs(font, units, ge::GEPointZero, 1.0f, placement);
    boxesFrom(placement, units.size(), boxes);

    std::u16string laidOut = units;
    if (width > 0.0f) {
        ge::geBMFontWrapText(units, boxes, scaleX, width, withoutSpaces, laidOut);
        if (ink(laidOut) != ink(units))
            __builtin_trap(); // no character lost or made up
        ge::geBMFontPlaceGlyphs(font, laidOut, ge::GEPointZero, 1.0f, placement);
        boxesFrom(placement, laidOut.size(), boxes);
    }
    std::vector<float> shifts;
    ge::geBMFontLineShifts(laidOut, boxes, alignment, placement.contentSize.width, shifts);
    if (shifts.size() != laidOut.size())
        __builtin_trap();
    return 0;
}
