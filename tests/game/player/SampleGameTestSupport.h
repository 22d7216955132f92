#pragma once
// SampleGameTest: the fixture of the tests that play the generated sample game in-process, on a
// PlayerTest's headless view and manual clock. The data is the sample game's (the build generates
// it before the tests); the progress stays in the test's own folder. launch() takes the shell's
// launch road (the saved progress, the five first data files, the engine application), and the
// frame helpers run the director until a screen or a condition is there.
#include <functional>
#include <memory>
#include <string>

#include "engine/base/GEGeometry.h"
#include "game/player/RZPAppDelegate.h"
#include "game/player/screens/RZPScreen.h"
#include "tests/game/player/PlayerTestSupport.h"

class RZModelAssetPowerup;

namespace playertest {

// Design points of the sample game's buttons, as its description places them.
namespace samplebuttons {
inline const ge::GEPoint kPlay(960, 340);
inline const ge::GEPoint kContinue(960, 235);
inline const ge::GEPoint kInfo(498, 60);
inline const ge::GEPoint kSound(794, 60);
inline const ge::GEPoint kPause(1088, 594);
inline const ge::GEPoint kResume(568, 390);
inline const ge::GEPoint kPauseHome(668, 270);
inline const ge::GEPoint kRetry(568, 210);
inline const ge::GEPoint kJump(1058, 96);
} // namespace samplebuttons

class SampleGameTest : public PlayerTest {
protected:
    static const std::string kGame;
    // Every run is seeded, as --seed seeds the program: the level sections, spawns and loading
    // frames are the same at each run, so a fault shows every time or never. With this seed the
    // runner's jumps rise past a platform during the jump tests.
    static constexpr unsigned int kSeed = 1;

    void SetUp() override;
    void TearDown() override;

    // The shell's launch; false (with a test failure) when the application refuses to start.
    bool launch();

    // Runs frames until the condition holds (checked after each frame); false after `limit` frames.
    bool runUntil(const std::function<bool()>& condition, int limit);

    // The loaded game's power-up asset of the type ("kPowerupInvincibility", ...), or null.
    static RZModelAssetPowerup* powerupOfType(const std::string& type);

    template <typename Screen>
    Screen* inCharge()
    {
        return ge::geDynamicCast<Screen>(RZPScreen::getRunningScreen());
    }

    // Runs frames until a screen of the class is in charge (at most `limit`); null when none came.
    template <typename Screen>
    Screen* waitFor(int limit = 600)
    {
        Screen* found = nullptr;
        runUntil([&] { return (found = inCharge<Screen>()) != nullptr; }, limit);
        return found;
    }

    std::unique_ptr<RZPAppDelegate> application;
};

} // namespace playertest
