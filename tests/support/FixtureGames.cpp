/*
 * Builds a runnable copy of a fixture game by copying its folder and then following its media.txt
 * line by line. A "picture" line opens an in-memory RGBA canvas, and the canvas before it is first
 * written out as a PNG. A "rect" line fills a clipped rectangle on the open canvas. A "font" line
 * copies a .fnt file and its .png from the fonts fixtures. The one Picture value is the state
 * shared by the loop and its helpers: paint needs it open, finish writes it and resets it, and a
 * last finish after the loop writes the final canvas.
 */
#include "tests/support/FixtureGames.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "host/image/PngWriter.h"

namespace testsupport {

namespace {

namespace fs = std::filesystem;

// A picture being painted.
struct Picture {
    // An empty path means no picture is open, which is how finish and paint tell the two states
    // apart.
    fs::path path;
    int width = 0;
    int height = 0;
    // Holds width times height times 4 bytes, row by row, and is zeroed when the picture opens.
    std::vector<unsigned char> rgba;
};

// Returns true without writing when no picture is open, so the first picture line and a recipe
// with no pictures both pass through.
bool finish(Picture& picture, std::string& error)
{
    if (picture.path.empty())
        return true;
    std::error_code made;
    // The directory error is not checked here; a folder that cannot be made shows up as the
    // writeFile failure below.
    fs::create_directories(picture.path.parent_path(), made);
    if (!host::PngWriter::writeFile(picture.path.string(), picture.rgba.data(), size_t(picture.width),
                                    size_t(picture.height))) {
        error = "cannot write " + picture.path.string();
        return false;
    }
    // The reset closes the picture, so a rect line that comes before the next picture line is
    // refused.
    picture = Picture();
    return true;
}

// "rect X Y W H RRGGBBAA": clipped to the picture.
bool paint(Picture& picture, std::istringstream& words, std::string& error)
{
    int x = 0, y = 0, w = 0, h = 0;
    std::string colour;
    // The colour must be exactly eight characters, as in the rect line format.
    if (picture.path.empty() || !(words >> x >> y >> w >> h >> colour) || colour.size() != 8) {
        error = "a rect line needs a picture and X Y W H RRGGBBAA";
        return false;
    }
    // For example, "FF000080" gives the bytes FF, 00, 00 and 80 in R, G, B, A order.
    const uint32_t value = uint32_t(std::stoul(colour, nullptr, 16));
    const unsigned char bytes[4] = {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
                                    static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
    // Bounds are clamped to the canvas: x = -2 and w = 5 on a 10-wide picture paint columns 0 to
    // 2, and a zero or negative width or height paints nothing.
    for (int row = std::max(0, y); row < std::min(picture.height, y + h); row++)
        for (int column = std::max(0, x); column < std::min(picture.width, x + w); column++)
            for (int k = 0; k < 4; k++)
                picture.rgba[(size_t(row) * size_t(picture.width) + size_t(column)) * 4 + size_t(k)] = bytes[k];
    return true;
}

} // namespace

bool assembleFixtureGame(const std::string& name, const fs::path& folder, std::string& error)
{
    const fs::path fixtures = QUORVEL_FIXTURES_DIR;
    const fs::path source = fixtures / "games" / name;
    std::error_code copied;
    fs::create_directories(folder, copied);
    // Overwriting lets the same folder be assembled again; only this copy's error code is checked,
    // since it replaces the one from create_directories.
    fs::copy(source, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing, copied);
    if (copied) {
        error = "cannot copy " + source.string() + ": " + copied.message();
        return false;
    }
    // The recipe is not part of the assembled game, so its copy is removed; a failed removal is
    // ignored.
    fs::remove(folder / "media.txt", copied);
    std::ifstream recipe(source / "media.txt");
    if (!recipe) {
        error = "cannot read " + (source / "media.txt").string();
        return false;
    }
    Picture picture;
    std::string line;
    while (std::getline(recipe, line)) {
        std::istringstream words(line);
        std::string what;
        // The first word is non-empty when extraction succeeds, so what[0] is in range; blank
        // lines and lines starting with # are skipped.
        if (!(words >> what) || what[0] == '#')
            continue;
        if (what == "picture") {
            if (!finish(picture, error))
                return false;
            std::string path;
            if (!(words >> path >> picture.width >> picture.height) || picture.width <= 0 || picture.height <= 0) {
                error = "a picture line needs PATH W H: " + line;
                return false;
            }
            // Paths in the recipe are relative to the destination folder.
            picture.path = folder / path;
            picture.rgba.assign(size_t(picture.width) * size_t(picture.height) * 4, 0);
        } else if (what == "rect") {
            if (!paint(picture, words, error))
                return false;
        } else if (what == "font") {
            std::string path;
            std::string font;
            if (!(words >> path >> font)) {
                error = "a font line needs PATH NAME: " + line;
                return false;
            }
            const fs::path target = folder / path;
            fs::create_directories(target.parent_path(), copied);
            // The .png goes next to the target under the font's own name, whatever name the target
            // gives the .fnt; it is copied only when the .fnt copy succeeded, and the check below
            // covers both copies.
            fs::copy_file(fixtures / "fonts" / (font + ".fnt"), target, fs::copy_options::overwrite_existing, copied);
            if (!copied)
                fs::copy_file(fixtures / "fonts" / (font + ".png"), target.parent_path() / (font + ".png"),
                              fs::copy_options::overwrite_existing, copied);
            if (copied) {
                error = "cannot copy the font " + font + ": " + copied.message();
                return false;
            }
        } else {
            error = "unknown line in media.txt: " + line;
            return false;
        }
    }
    // Writes the last open picture, which no later picture line would flush.
    return finish(picture, error);
}

} // namespace testsupport
