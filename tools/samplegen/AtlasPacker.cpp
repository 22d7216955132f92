/*
 * Checks each sprite alone against the sheet limit, sorts them tallest first, then tries sheets of
 * growing power-of-two size and keeps the first on which the shelf packer places every sprite.
 * Each placement is the sprite's picture rectangle, inset by the padding inside its cell.
 */
#include "tools/samplegen/AtlasPacker.h"

#include <algorithm>

namespace samplegen {

namespace {

// Packs left to right in rows whose height is their tallest cell; a sprite that would pass the
// right edge starts a new row. For example, width 256, padding 2 and pictures 100x60, 100x50,
// 60x40 give cells 104x64, 104x54, 64x44, which land at (2,2), (106,2) and, after a wrap, (2,66).
bool packShelves(const std::vector<AtlasItem>& items, int width, int height, int padding, AtlasLayout& layout)
{
    // Cleared so that a failed earlier attempt leaves no placements behind.
    layout.placements.clear();
    int x = 0;
    int y = 0;
    int shelfHeight = 0;
    for (const AtlasItem& item : items) {
        int cellWidth = item.width + 2 * padding;
        int cellHeight = item.height + 2 * padding;
        if (x + cellWidth > width) {
            y += shelfHeight;
            x = 0;
            shelfHeight = 0;
        }
        if (cellWidth > width || y + cellHeight > height)
            return false;
        layout.placements[item.id] = {x + padding, y + padding, item.width, item.height};
        x += cellWidth;
        shelfHeight = std::max(shelfHeight, cellHeight);
    }
    layout.width = width;
    layout.height = height;
    return true;
}

} // namespace

bool fitsAtlas(const AtlasItem& item, int maxWidth, int maxHeight, int padding, std::string& error)
{
    const std::string label = item.label.empty() ? "RZModelSprite " + std::to_string(item.id) : item.label;
    if (item.width <= 0 || item.height <= 0) {
        error = label + ": its picture has no size";
        return false;
    }
    if (item.width + 2 * padding > maxWidth || item.height + 2 * padding > maxHeight) {
        error = label + ": its picture of " + std::to_string(item.width) + " x " + std::to_string(item.height) +
                " pixels does not fit the atlas of at most " + std::to_string(maxWidth) + " x " +
                std::to_string(maxHeight) + " pixels (padding " + std::to_string(padding) +
                "): draw it smaller (a screen element may show it larger with its \"Scale\")";
        return false;
    }
    return true;
}

bool packAtlas(std::vector<AtlasItem> items, int maxWidth, int maxHeight, int padding, AtlasLayout& layout,
               std::string& error)
{
    for (const AtlasItem& item : items)
        if (!fitsAtlas(item, maxWidth, maxHeight, padding, error))
            return false;
    // Breaking ties by id makes the order, and so the layout, independent of the input order.
    std::sort(items.begin(), items.end(), [](const AtlasItem& a, const AtlasItem& b) {
        if (a.height != b.height)
            return a.height > b.height;
        if (a.width != b.width)
            return a.width > b.width;
        return a.id < b.id;
    });
    // The width is the height or twice it: 256x256, 512x256, 512x512, 1024x512 and so on, up to
    // the limits.
    for (int height = 256; height <= maxHeight; height *= 2) {
        for (int width = height; width <= std::min(maxWidth, height * 2); width *= 2)
            if (packShelves(items, width, height, padding, layout))
                return true;
    }
    error = "the " + std::to_string(items.size()) + " atlas sprites do not fit together on one sheet of at most " +
            std::to_string(maxWidth) + " x " + std::to_string(maxHeight) + " pixels";
    return false;
}

} // namespace samplegen
