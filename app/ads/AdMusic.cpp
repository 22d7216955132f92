/*
 * Pauses and resumes the background music through the music facade, doing nothing when no music
 * engine exists.
 */
#include "app/ads/AdMusic.h"

#include "engine/audio/MusicFacade.h"
#include "game/player/RZPSettingsController.h"

namespace app::ads {

void pauseMusic()
{
    if (ge::Jukebox::MusicFacade* music = ge::Jukebox::MusicFacade::sharedEngine())
        music->pauseBackgroundMusic();
}

void resumeMusicUnlessMuted()
{
    // A muted player's music stays paused after the ad.
    if (RZPSettingsController::shared()->isMuteSound())
        return;
    if (ge::Jukebox::MusicFacade* music = ge::Jukebox::MusicFacade::sharedEngine())
        music->resumeBackgroundMusic();
}

} // namespace app::ads
