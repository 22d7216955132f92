// quorvel-fontgen: renders a bitmap font (a .fnt description and its page PNG) from a TrueType
// font at one pixel size, for a set of characters, with the font's kerning pairs.
//
//   quorvel-fontgen --font DejaVuSans.ttf --size 32 --out fonts/Body
//                   [--chars TEXT] [--range FIRST-LAST]... [--page-width 256] [--spacing 2]
//
// writes fonts/Body.fnt and fonts/Body.png. Without --chars or --range the characters are the
// printable ASCII ones (32 to 126).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/image/PngWriter.h"
#include "tools/fontgen/BitmapFontGenerator.h"

namespace {

// Printed for --help, an unknown option, a missing value and missing required options. --help
// exits with 0 and the others with 2.
void usage()
{
    std::fprintf(stderr,
                 "usage: quorvel-fontgen --font FILE.ttf --size PIXELS --out PATH/NAME\n"
                 "                       [--chars TEXT] [--range FIRST-LAST]... [--page-width PIXELS] "
                 "[--spacing PIXELS]\n"
                 "writes PATH/NAME.fnt and PATH/NAME.png; the characters default to 32-126\n");
}

bool parseNumber(const char* text, long minimum, long maximum, int& value)
{
    char* end = nullptr;
    // Base 10, and the whole text must be the number: "12px" stops at 'p' and is rejected, as is
    // any value outside minimum..maximum. value is left unchanged on failure.
    long number = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || number < minimum || number > maximum)
        return false;
    value = int(number);
    return true;
}

// "FIRST-LAST", decimal or 0x hexadecimal.
bool parseRange(const std::string& text, std::vector<uint32_t>& characters)
{
    // The search starts at index 1, so a '-' in the first position is not taken as the separator.
    size_t dash = text.find('-', 1);
    if (dash == std::string::npos)
        return false;
    char* end = nullptr;
    std::string firstText = text.substr(0, dash);
    std::string lastText = text.substr(dash + 1);
    // Base 0 lets strtoul accept a 0x prefix, so "0x41-0x5A" appends the 26 code points 65 to 90.
    unsigned long first = std::strtoul(firstText.c_str(), &end, 0);
    if (end == firstText.c_str() || *end != '\0')
        return false;
    unsigned long last = std::strtoul(lastText.c_str(), &end, 0);
    // last is at most 0x10FFFF, so the inclusive loop below cannot wrap. Equal ends add a single
    // code point.
    if (end == lastText.c_str() || *end != '\0' || first > last || last > 0x10FFFF)
        return false;
    for (unsigned long code = first; code <= last; code++)
        characters.push_back(uint32_t(code));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    fontgen::Options options;
    std::string out;
    bool charactersGiven = false;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        }
        // Every option except --help takes the next argument as its value, so an option given last
        // has none.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "quorvel-fontgen: %s needs a value\n", arg.c_str());
            usage();
            return 2;
        }
        const char* value = argv[++i];
        bool ok = true;
        if (arg == "--font") {
            options.fontFile = value;
        } else if (arg == "--size") {
            ok = parseNumber(value, 1, 1024, options.pixelSize);
        } else if (arg == "--out") {
            out = value;
        } else if (arg == "--chars") {
            // --chars and --range append to the same list, so they can be repeated and combined,
            // and generate drops the duplicates. An empty --chars still counts as given, which
            // keeps the default characters out.
            ok = fontgen::decodeUTF8(value, options.characters);
            charactersGiven = true;
        } else if (arg == "--range") {
            ok = parseRange(value, options.characters);
            charactersGiven = true;
        } else if (arg == "--page-width") {
            ok = parseNumber(value, 1, 8192, options.pageWidth);
        } else if (arg == "--spacing") {
            ok = parseNumber(value, 0, 64, options.spacing);
        } else {
            std::fprintf(stderr, "quorvel-fontgen: unknown option %s\n", arg.c_str());
            usage();
            return 2;
        }
        if (!ok) {
            std::fprintf(stderr, "quorvel-fontgen: bad value for %s: %s\n", arg.c_str(), value);
            return 2;
        }
    }
    if (options.fontFile.empty() || out.empty()) {
        usage();
        return 2;
    }
    // The printable ASCII codes 32 to 126 (95 characters), used only when neither --chars nor
    // --range appeared.
    if (!charactersGiven) {
        for (uint32_t code = 32; code <= 126; code++)
            options.characters.push_back(code);
    }

    std::filesystem::path base(out);
    // The .fnt names its page by file name only: with --out fonts/Body it refers to Body.png,
    // which is written next to it.
    options.pageFileName = base.filename().string() + ".png";

    fontgen::BitmapFont font;
    std::string error;
    if (!fontgen::generate(options, font, error)) {
        std::fprintf(stderr, "quorvel-fontgen: %s\n", error.c_str());
        return 1;
    }
    // Characters without a glyph are reported but do not fail the run.
    for (uint32_t code : font.missing)
        std::fprintf(stderr, "quorvel-fontgen: the font has no glyph for U+%04X; left out\n", unsigned(code));

    std::error_code ignored;
    // Errors are ignored here, because a folder that cannot be made shows up below as a failed
    // write.
    if (base.has_parent_path())
        std::filesystem::create_directories(base.parent_path(), ignored);
    std::string pngPath = out + ".png";
    std::string fntPath = out + ".fnt";
    // The PNG is written first, so if the .fnt then fails, the PNG stays on disk.
    if (!host::PngWriter::writeFile(pngPath, font.pixels.data(), size_t(font.pageWidth), size_t(font.pageHeight))) {
        std::fprintf(stderr, "quorvel-fontgen: cannot write %s\n", pngPath.c_str());
        return 1;
    }
    std::ofstream fnt(fntPath, std::ios::binary | std::ios::trunc);
    fnt << fontgen::describe(font);
    // Closing flushes the text, so checking the stream after close also catches a failed final
    // write.
    fnt.close();
    if (!fnt) {
        std::fprintf(stderr, "quorvel-fontgen: cannot write %s\n", fntPath.c_str());
        return 1;
    }
    std::printf("quorvel-fontgen: %zu glyphs, %zu kerning pairs, page %dx%d: %s, %s\n", font.glyphs.size(),
                font.kernings.size(), font.pageWidth, font.pageHeight, fntPath.c_str(), pngPath.c_str());
    return 0;
}
