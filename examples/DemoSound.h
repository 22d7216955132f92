#pragma once
// DEMO, TO BE REPLACED (with DemoScene): the sound of the demo scene until the game's own sound
// models play the sample game's files. A short blip through the effect engine on every click and
// a looping background tune through the music facade, both generated as WAV files into the cache
// folder at start.
namespace examples {

// Writes the demo's sound files (once) and starts the background tune. False when the files
// cannot be written; a missing sound device only makes the demo silent.
bool startDemoSound();
void playDemoBlip();
void pauseDemoSound();
void resumeDemoSound();
// Stops everything and ends both audio engines (at program end).
void endDemoSound();

} // namespace examples
