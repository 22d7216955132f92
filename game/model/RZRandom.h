#pragma once
// The game's random draws. Every random choice of the game (the variations of the data's values,
// a power-up's appearance, the next level section, the menu's suggested character, the phases of
// flags and trails, the noise tables) comes from this one generator, seeded once as the game
// starts (RZPAppDelegate: the program's --seed, else the clock), so that a seeded run draws the
// same numbers in the same order every time.
//
// The generator is the C library's additive feedback generator (the one behind rand() and
// random(): degree 31, separation 3), so a seed gives the sequence that rand() gives after
// srand() with it; but its state is the game's own: whatever else in the process calls rand()
// (the engine, a library, a test) takes nothing from the game's sequence.
//
// Main thread only, like everything that draws.

// Seeds the generator: the draws that follow are the seed's sequence (a seed of 0 counts as 1).
void rzSeedRandom(unsigned int seed);
// The next draw, uniform in [0, kRZRandomMax].
int rzRandom();
// The next draw reduced to [0, count) (the remainder of rzRandom by count); 0 for a count below 1,
// without drawing.
int rzRandomBelow(int count);

// The largest draw, 2^31 - 1.
constexpr int kRZRandomMax = 2147483647;
