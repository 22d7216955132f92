/*
 * Runs the generated sample game inside the test process. SetUp stops early when the base fixture
 * skipped or failed, and otherwise requires the generated data and points the resource root at it.
 * launch() resets the saved settings, loads the five starting data files, builds the seeded
 * application and starts it. runUntil() then advances frames until a condition holds.
 * powerupOfType() searches the loaded power-up models by type.
 */
#include "tests/game/player/SampleGameTestSupport.h"

#include <filesystem>

#include "engine/audio/MusicFacade.h"
#include "engine/audio/PlatformMusicFacade.h"
#include "engine/base/GEArray.h"
#include "engine/base/GEFileUtils.h"
#include "game/model/RZModelController.h"
#include "game/model/actors/RZModelAssetPowerup.h"
#include "game/player/RZPSettingsController.h"
#include "host/storage/Folders.h"

namespace playertest {

const std::string SampleGameTest::kGame = QUORVEL_SAMPLE_GAME_DIR;

void SampleGameTest::SetUp()
{
    PlayerTest::SetUp();
    // A skipped or fatally failed base setup leaves no player environment, so nothing below may
    // run.
    if (IsSkipped() || HasFatalFailure())
        return;
    // The build generates the sample game before it builds the tests.
    ASSERT_TRUE(std::filesystem::exists(kGame + "/data/RZModelGeneralSettings.0.attributes.xml"))
        << "the build generated no sample game in " << kGame;
    host::setResourceRoot(kGame);
    ge::GEFileUtils::purgeFileUtils();
}

void SampleGameTest::TearDown()
{
    // The application is destroyed before the base fixture tears down the player environment it
    // was built on.
    application.reset();
    PlayerTest::TearDown();
    // The music started by the screens closes its device.
    ge::MusicFacade::end();
}

bool SampleGameTest::launch()
{
    RZPSettingsController::resetShared();
    RZPSettingsController::shared()->load();
    RZModelController* models = RZModelController::shared();
    models->clean();
    for (const char* file : {"data/RZModelGeneralSettings.0.attributes.xml", "data/RZModelFont.0.attributes.xml",
                             "data/RZModelScreen.0.attributes.xml", "data/RZModelObjectLabel.0.attributes.xml"})
        models->loadDataForClass(std::string(file), RZModelControllerDataTypeAttributes);
    models->loadDataForClass(std::string("data/RZModelScreen.0.connections.xml"), RZModelControllerDataTypeConnections);
    application = std::make_unique<RZPAppDelegate>();
    // The seed must be set before launching, because launching already draws from it.
    application->setRandomSeed(kSeed);
    const bool started = application->applicationDidFinishLaunching();
    EXPECT_TRUE(started) << "the application did not finish launching";
    // The loading screen loads every data file again from the start.
    models->clean();
    return started;
}

bool SampleGameTest::runUntil(const std::function<bool()>& condition, int limit)
{
    // The condition is tested only after a frame, so even an already true condition costs one
    // frame. A limit of 0 or less returns false without running any frame.
    for (int i = 0; i < limit; i++) {
        frame();
        if (condition())
            return true;
    }
    return false;
}

RZModelAssetPowerup* SampleGameTest::powerupOfType(const std::string& type)
{
    ge::GEArray* assets = RZModelController::shared()->getModelArray("RZModelAssetPowerup");
    // A null array, when no power-up was loaded, skips the loop and yields null.
    for (unsigned int i = 0; assets && i < assets->count(); i++) {
        // Entries that are not power-ups cast to null and are skipped. The first entry whose type
        // matches is returned.
        auto* asset = ge::geDynamicCast<RZModelAssetPowerup>(assets->objectAtIndex(i));
        if (asset && asset->powerupType().m_sString == type)
            return asset;
    }
    return nullptr;
}

} // namespace playertest
