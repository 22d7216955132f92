#pragma once
// Checks a game description before anything is written, and works out where each picture goes.
// The first fault found is reported as one line naming the entry ("RZModelObjectAssetUnit 10023
// "Bee": attribute "Asset" refers to 4999, which names no model").
#include <map>
#include <set>
#include <string>

#include "tools/samplegen/AtlasPacker.h"
#include "tools/samplegen/GameData.h"

namespace samplegen {

// The layout of 1136 x 640 points in which every screen element must lie.
constexpr float kDesignWidth = 1136;
constexpr float kDesignHeight = 640;

struct MediaPlan {
    // The atlas model and the sprites on its sheet.
    Id atlasId = 0;
    AtlasLayout atlas;
    // Sprites whose picture is a file of its own ("data/images/RZModelSprite_ID%d.png").
    std::set<Id> ownFiles;
};

bool validate(const Game& game, MediaPlan& plan, std::string& error);

} // namespace samplegen
