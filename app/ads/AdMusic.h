#pragma once
// The background music around an ad, as both ad delegates keep it: paused while an ad (or its
// sound) is up, resumed after it unless the player has muted the sound.
namespace app::ads {

void pauseMusic();
void resumeMusicUnlessMuted();

} // namespace app::ads
