// Feeds arbitrary bytes to the bitmap-font description parser as the contents of a .fnt file,
// then reads what it built the way the label does: glyphs and kerning pairs of every character
// it defined. Only a font of several pages may be refused.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/GEAutoreleasePool.h"
#include "engine/render/GEBMFontConfiguration.h"
#include "host/system/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        host::setLogSink([](host::LogStream, const std::string&) {});
        return true;
    }();
    (void)quiet;

    auto* font = new ge::GEBMFontConfiguration();
    std::string contents(reinterpret_cast<const char*>(data), size);
    if (!font->initWithString(contents, "fonts/fuzz.fnt")) {
        // Text in memory always parses, unless it names more than one page (refused).
        if (contents.find("page") == std::string::npos)
            __builtin_trap();
        font->release();
        return 0;
    }
    unsigned int previous = 0xFFFF;
    volatile float sink = 0.0f;
    for (unsigned int id : font->getCharacterSet()) {
        const ge::_BMFontDef* definition = font->fontDefForCharacter(id);
        if (!definition || definition->charID != id)
            __builtin_trap(); // every id of the character set has its glyph
        sink = sink + definition->rect.size.width + definition->xAdvance +
               static_cast<float>(font->kerningAmountForKey(ge::geBMFontKerningKey(previous, id)));
        previous = id;
    }
    if (font->getCharacterSet().size() > font->getFontDefinitions().size())
        __builtin_trap();
    (void)sink;
    font->release();
    ge::GEPoolManager::sharedPoolManager()->pop();
    return 0;
}
