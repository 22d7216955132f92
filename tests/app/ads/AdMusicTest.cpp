#include "app/ads/AdMusic.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/ads/RZAdHeyzapDelegate.h"
#include "app/ads/RZAdIAdDelegate.h"
#include "engine/audio/JBAudioManager.h"
#include "engine/audio/MusicFacade.h"
#include "engine/audio/PlatformMusicFacade.h"
#include "host/audio/OpenALDevice.h"
#include "tests/app/ads/AdTestSupport.h"
#include "tests/support/AudioFixtures.h"

namespace {

class AdMusicTest : public adtest::AdNetworksTest {
protected:
    void TearDown() override
    {
        RZAdHeyzapDelegate::cancelPendingRestart();
        ge::MusicFacade::end();
        ge::JBAudioManager::end();
        testsupport::drainMainThread();
        AdNetworksTest::TearDown();
    }

    // The device opens on the loopback device, and is closed again before the scope ends.
    testsupport::LoopbackScope loopback{8000};
    testsupport::TempDir dir;
};

// Both ad delegates keep the music the same way: an ad (or its sound) pauses it, and its end
// resumes it unless the player has muted the sound, in which case it stays paused.
TEST_F(AdMusicTest, AdsPauseTheMusicAndTheirEndsResumeItUnlessMuted)
{
    ASSERT_TRUE(loopback.ok());
    const std::string music = (dir.path() / "music.wav").string();
    ASSERT_TRUE(testsupport::writeSine(music, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 8000));

    RZAdHeyzapDelegate mediation;
    RZAdIAdDelegate iAd;
    const struct {
        const char* event;
        std::function<void()> begin;
        std::function<void()> end;
    } cases[] = {
        {"a mediated ad shown and hidden", [&] { mediation.didShowAdWithTag("default"); },
         [&] { mediation.didHideAdWithTag("default"); }},
        {"a mediated ad's sound", [&] { mediation.willStartAudio(); }, [&] { mediation.didFinishAudio(); }},
        {"an iAd banner's action", [&] { iAd.bannerViewActionShouldBegin(nullptr, false); },
         [&] { iAd.bannerViewActionDidFinish(nullptr); }},
    };
    ge::Jukebox::MusicFacade* facade = ge::Jukebox::MusicFacade::sharedEngine();
    ASSERT_NE(facade, nullptr);
    for (const auto& c : cases) {
        for (bool muted : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.event << (muted ? ", muted" : ""));
            RZPSettingsController::shared()->setMuteSound(muted);
            facade->playBackgroundMusic(music.c_str(), true);
            ASSERT_TRUE(facade->isBackgroundMusicPlaying());
            c.begin();
            EXPECT_FALSE(facade->isBackgroundMusicPlaying());
            c.end();
            EXPECT_EQ(facade->isBackgroundMusicPlaying(), !muted);
            facade->stopBackgroundMusic(true);
        }
    }
    RZPSettingsController::shared()->setMuteSound(false);
}

} // namespace
