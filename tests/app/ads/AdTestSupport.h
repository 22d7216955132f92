#pragma once
// The fixture of the ad-network tests: the overlay fixture's headless 320 x 240 GL view with a
// running scene that records the touches reaching the game, the ad networks installed over
// simulated networks with a fixed seed on the manual clock, general settings (landscape, phone)
// with a mediation publisher id, and fresh progress. Everything is taken down after each test.
#include <cmath>
#include <map>
#include <string>

#include "app/ads/AdNetworks.h"
#include "app/ads/simulation/SimulatedAdViews.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GEString.h"
#include "game/model/RZModelController.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/player/RZPSettingsController.h"
#include "game/services/RZAdController.h"
#include "host/system/DeviceInfo.h"
#include "tests/app/ui/OverlayTestSupport.h"
#include "tests/support/TestSupport.h"

namespace adtest {

using overlaytest::near;
using overlaytest::Pixel;

inline Pixel pixelOf(const app::ui::OverlayColor& colour)
{
    auto byte = [](float c) { return int(std::lround(c * 255.0f)); };
    return {byte(colour.r), byte(colour.g), byte(colour.b), 255};
}

class AdNetworksTest : public overlaytest::OverlayTest {
protected:
    static constexpr double kLatency = 0.5;
    static constexpr double kVideoSeconds = 3.0;

    void SetUp() override
    {
        OverlayTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        host::setDeviceKind(host::DeviceKind::phone);
        RZModelController::shared()->clean();
        RZPSettingsController::resetShared();
        makeGeneralSettings("pub-1234");
        install(1.0);
    }

    void TearDown() override
    {
        app::purgeAdNetworks();
        RZPSettingsController::resetShared();
        RZModelController::shared()->clean();
        RZModelController::shared()->releaseLoadedModels();
        host::setDeviceKind(host::DeviceKind::unknown);
        OverlayTest::TearDown();
    }

    // Installs the networks afresh with this fill rate (seed 7).
    void install(double fillRate, double latency = kLatency)
    {
        app::purgeAdNetworks();
        app::AdSimulationSettings settings;
        settings.fillRate = fillRate;
        settings.latencySeconds = latency;
        settings.rewardedVideoSeconds = kVideoSeconds;
        settings.seed = 7;
        app::installAdNetworks(settings);
        controller = RZAdController::shared();
    }

    // General settings (landscape unless portrait); an empty publisher id leaves the key out.
    static RZModelGeneralSettings* makeGeneralSettings(const std::string& publisherId, bool portrait = false)
    {
        ge::GEDictionary* entry = ge::GEDictionary::create();
        entry->setObject(ge::GEString::create(std::to_string(RZModelController::nextId())), "id");
        entry->setObject(
            ge::GEString::create(portrait ? "RZPScreenOrientationPortrait" : "RZPScreenOrientationLandscape"),
            "orientation");
        ge::GEDictionary* platform = ge::GEDictionary::create();
        if (!publisherId.empty())
            platform->setObject(ge::GEString::create(publisherId), "heyZap");
        ge::GEDictionary* platforms = ge::GEDictionary::create();
        platforms->setObject(platform, "Apple iOS App Store");
        entry->setObject(platforms, "platformSpecificValues");
        auto* settings = new RZModelGeneralSettings();
        settings->initWithDictionary(entry);
        RZModelController::shared()->addModel(settings);
        settings->autorelease();
        return settings;
    }

    // Enough frames of the manual clock for seconds to pass.
    void wait(double seconds) { frames(int(std::ceil(seconds * 60.0)) + 1); }

    // Draws a frame and reads the pixel at (x, y) from the top left.
    Pixel drawnPixel(int x, int y)
    {
        drawFrame();
        return pixel(x, y);
    }

    // The close button's centre of a full-screen ad over the whole view.
    static constexpr float kCloseX = kWidth - app::ads::AdFullScreenView::kCloseMargin -
                                     app::ads::AdFullScreenView::kCloseSize / 2;
    static constexpr float kCloseY = app::ads::AdFullScreenView::kCloseMargin +
                                     app::ads::AdFullScreenView::kCloseSize / 2;

    // Whether a tap in the middle of the view reaches the game.
    bool tapReachesGame()
    {
        game->forget();
        tap(0, kWidth / 2, kHeight / 3);
        return !game->began.empty();
    }

    RZAdController* controller = nullptr;
};

} // namespace adtest
