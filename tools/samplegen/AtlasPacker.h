#pragma once
// Places the sprites of an atlas on one sheet: tallest first in shelves, on the smallest sheet of
// power-of-two sides (up to the limit) where all fit. Each sprite keeps `padding` pixels free on
// every side, which the generator fills by extruding the sprite's border.
#include <map>
#include <string>
#include <vector>

#include "tools/samplegen/GameData.h"

namespace samplegen {

struct AtlasPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct AtlasLayout {
    int width = 0;
    int height = 0;
    std::map<Id, AtlasPlacement> placements;
};

struct AtlasItem {
    Id id = 0;
    int width = 0;
    int height = 0;
    // How messages name the sprite ("RZModelSprite 1304 "Tree"").
    std::string label;
};

// False with error naming the sprite when its picture has no size or cannot fit a sheet of at
// most maxWidth x maxHeight pixels even alone, with its padding.
bool fitsAtlas(const AtlasItem& item, int maxWidth, int maxHeight, int padding, std::string& error);

// False with error naming the sprite when one cannot fit even alone, or all do not fit together.
bool packAtlas(std::vector<AtlasItem> items, int maxWidth, int maxHeight, int padding, AtlasLayout& layout,
               std::string& error);

} // namespace samplegen
