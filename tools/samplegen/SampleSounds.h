#pragma once
// The sample game's music and sound effects, synthesised: three looping pieces of about twenty
// seconds (menu, run, victory), a short game-over jingle, and effects under a second.
#include "tools/samplegen/Synth.h"

namespace samplegen::sounds {

AudioClip menuTheme();
AudioClip runTheme();
AudioClip victoryTheme();
AudioClip gameOverJingle();

AudioClip jump();
AudioClip land();
AudioClip shoot();
AudioClip coin();
AudioClip gem();
AudioClip powerUp();
AudioClip powerDown();
AudioClip squish();
AudioClip alert();
AudioClip defeat();
AudioClip sawLoop();
AudioClip buzzLoop();
AudioClip unlock();
AudioClip denied();
AudioClip cashRegister();
AudioClip explosion();
AudioClip bell();
AudioClip fanfare();
AudioClip whoosh();

} // namespace samplegen::sounds
