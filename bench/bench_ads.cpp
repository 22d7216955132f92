// The main thread's frames while the simulated ads open and play: the worst and the average
// frame time of a headless 1136 x 640 game view paced at 60 frames a second, with the director
// drawing a scene of 200 sprites and the overlay on top.
//  - BM_Ads_None: the frames alone (the baseline);
//  - BM_Ads_InterstitialOpens: the platform's interstitial (loaded beforehand) is asked for inside
//    a frame, opens full screen (labels made and uploaded on the main thread), stays two seconds
//    and is closed;
//  - BM_Ads_RewardedVideo: the mediation client's rewarded video is asked for inside a frame,
//    counts its 3 s down (a new label each second), rewards its target and is closed.
// Counters: worst_ms, p99_ms and mean_ms over the measured frames, and frames. The goal: worst_ms within
// 2 ms of the baseline's. GL is Mesa's llvmpipe (LP_NUM_THREADS=2 recommended).
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/ads/AdNetworks.h"
#include "app/ads/RZAdIAd.h"
#include "app/ads/simulation/SimulatedIAd.h"
#include "app/ads/simulation/SimulatedMediationClient.h"
#include "bench/support/OverlayStage.h"
#include "engine/audio/MusicFacade.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GEString.h"
#include "game/model/RZModelController.h"
#include "game/model/interface/RZModelScreen.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/services/RZAdController.h"
#include "host/system/FrameClock.h"
#include "host/system/MainThreadQueue.h"

namespace {

// General settings with a mediation publisher id, and one screen without ads.
void makeModels()
{
    // The controller first: made later, its default settings would be the newest ones.
    RZModelController::shared();
    ge::GEDictionary* entry = ge::GEDictionary::create();
    entry->setObject(ge::GEString::create(std::to_string(RZModelController::nextId())), "id");
    entry->setObject(ge::GEString::create("RZPScreenOrientationLandscape"), "orientation");
    ge::GEDictionary* platform = ge::GEDictionary::create();
    platform->setObject(ge::GEString::create("bench-publisher"), "heyZap");
    ge::GEDictionary* platforms = ge::GEDictionary::create();
    platforms->setObject(platform, "Apple iOS App Store");
    entry->setObject(platforms, "platformSpecificValues");
    auto* settings = new RZModelGeneralSettings();
    settings->initWithDictionary(entry);
    RZModelController::shared()->addModel(settings);
    settings->release();
    auto* screen = new RZModelScreen("RZPScreenMainMenu");
    RZModelController::shared()->addModel(screen);
    screen->release();
}

class Receiver : public ge::GEObject {
public:
    void rewarded() { rewards++; }
    int rewards = 0;
};

enum class Scenario { none, interstitial, rewarded };

void runScenario(benchmark::State& state, Scenario scenario)
{
    benchsupport::OverlayStage stage(state);
    if (!stage.ready())
        return;
    host::ManualClock& clock = stage.clock();

    makeModels();
    app::AdSimulationSettings settings;
    settings.seed = 1;
    settings.latencySeconds = 0.5;
    settings.rewardedVideoSeconds = 3.0;
    app::installAdNetworks(settings);
    RZAdController* controller = RZAdController::shared();
    controller->initAdNetworks();
    RZAdIAd::shared()->initAdNetork();
    auto* receiver = new Receiver();

    // The game's music stack is up and has been used long before any ad (the ads pause and
    // resume it): its first use sets up the sound engine, which is no ad's cost.
    if (ge::Jukebox::MusicFacade* music = ge::Jukebox::MusicFacade::sharedEngine()) {
        music->pauseBackgroundMusic();
        music->resumeBackgroundMusic();
    }
    // Warm-up, not measured: shaders, sprite uploads, the ads' first loads.
    clock.stepFrames(60);

    // Over every iteration.
    double worst = 0;
    double sum = 0;
    size_t measured = 0;
    std::vector<double> allFrames;
    for (auto _ : state) {
        std::vector<double> frameMs;
        auto frames = [&](int count) {
            for (int i = 0; i < count; i++)
                frameMs.push_back(stage.timedFrame());
        };
        // The screens ask for ads from inside a frame: so do we.
        auto inFrame = [](std::function<void()> task) { host::postToMainThread(std::move(task)); };

        frames(30);
        if (scenario == Scenario::interstitial) {
            inFrame([controller] { controller->showInterstitial("kiAd"); });
            frames(120);
            inFrame([] {
                if (RZAdIAd::shared()->interstitial && RZAdIAd::shared()->interstitial->view())
                    RZAdIAd::shared()->interstitial->view()->close();
            });
            frames(60);
            state.counters["shown"] = RZAdIAd::shared()->interstitial ? 0 : 1;
            // Load the next one for the next iteration.
            RZAdIAd::shared()->interstitialInitialized = false;
            RZAdIAd::shared()->initInterstitial();
            frames(40);
        } else if (scenario == Scenario::rewarded) {
            inFrame([controller, receiver] {
                controller->setTarget(receiver, void_selector(Receiver::rewarded));
                controller->showRewardedVideo();
            });
            frames(3 * 60 + 30);
            inFrame([] {
                if (const auto& video = app::ads::SimulatedMediationClient::shared().adOnScreen())
                    video->close();
            });
            frames(60);
            state.counters["rewards"] = receiver->rewards;
        } else {
            frames(250);
        }
        worst = std::max(worst, *std::max_element(frameMs.begin(), frameMs.end()));
        for (double ms : frameMs)
            sum += ms;
        measured += frameMs.size();
        allFrames.insert(allFrames.end(), frameMs.begin(), frameMs.end());
    }
    // The 99th percentile: the worst frame without the machine's rare hiccups.
    if (!allFrames.empty()) {
        std::sort(allFrames.begin(), allFrames.end());
        state.counters["p99_ms"] = allFrames[std::min(allFrames.size() - 1, allFrames.size() * 99 / 100)];
    }
    state.counters["worst_ms"] = worst;
    state.counters["mean_ms"] = measured ? sum / double(measured) : 0.0;
    state.counters["frames"] = double(measured);

    app::purgeAdNetworks();
    receiver->release();
    RZModelController::shared()->clean();
    RZModelController::shared()->releaseLoadedModels();
}

void BM_Ads_None(benchmark::State& state)
{
    runScenario(state, Scenario::none);
}
void BM_Ads_InterstitialOpens(benchmark::State& state)
{
    runScenario(state, Scenario::interstitial);
}
void BM_Ads_RewardedVideo(benchmark::State& state)
{
    runScenario(state, Scenario::rewarded);
}

} // namespace

BENCHMARK(BM_Ads_None)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ads_InterstitialOpens)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ads_RewardedVideo)->Iterations(3)->Unit(benchmark::kMillisecond);
