#pragma once
// The bundled sample game, "Meadow Dash": a side-scrolling runner in landscape. Its whole content
// (settings, screens, characters, obstacles, power-ups, level sections, pictures, sounds and
// texts) is described in SampleGame.cpp; changing the game is editing that description.
#include "tools/samplegen/GameData.h"

namespace samplegen {

Game sampleGame();

} // namespace samplegen
