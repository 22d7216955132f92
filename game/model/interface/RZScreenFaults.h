#pragma once
// What is wrong with a game's screens, said once when they are loaded rather than when a player
// happens to meet it: a button whose "Action" the screen holding it does not bind (a tap on it
// does nothing), and a game field without the game-over or the pause screen it opens. The screens
// and the actions each binds are those of RZScreenRoles.h, the list the data-format reference
// gives and the sample game's generator checks against.
#include <string>
#include <vector>

// The lines, in the order of the screens' models and their children; empty for a game whose
// screens are sound.
std::vector<std::string> rzScreenFaults();

// Logs each of rzScreenFaults() once (RZModelController::reportOnce).
void rzReportScreenFaults();
