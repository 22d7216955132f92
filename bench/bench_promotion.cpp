// The main thread's frames while the cross-promotion interstitial works: the worst and the
// average frame time of a headless 1136 x 640 game view paced at 60 frames a second, with the
// director drawing a scene of 200 sprites and the overlay on top.
//  - BM_Promotion_NoInterstitial: the frames alone (the baseline);
//  - BM_Promotion_SlowFeed: an interstitial whose feed server takes 2 s to answer, then serves a
//    1136 x 640 picture: the frames while it waits, fetches, decodes, counts and fades in;
//  - BM_Promotion_Opening: the same with an immediate answer: the frames around the hand-over
//    (texture upload and building the views on the main thread).
// Counters: worst_ms and mean_ms over the run's frames (wall: the GL driver's threads finish each
// frame within it), worst_cpu_ms (the main thread's CPU), shown_median_ms (the frames with the
// interstitial on screen, which draws two more full-screen layers), frames run, and whether the
// picture was shown. The goal is no frame blocked by the network, by decoding or by the hand-over:
// worst_ms close to the baseline's, or to shown_median_ms once the interstitial shows. GL is Mesa's
// llvmpipe (LP_NUM_THREADS=2 recommended).
#include <algorithm>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/promo/Interstitiel.h"
#include "app/ui/OverlayLayer.h"
#include "bench/support/OverlayStage.h"
#include "host/image/PngWriter.h"
#include "host/net/Reachability.h"
#include "host/services/UrlOpener.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestSupport.h"

namespace {

using benchsupport::OverlayStage;
constexpr int kWidth = OverlayStage::kWidth;
constexpr int kHeight = OverlayStage::kHeight;

std::string picturePng()
{
    std::vector<unsigned char> rgba(size_t(kWidth) * kHeight * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        size_t pixel = i / 4;
        rgba[i] = static_cast<unsigned char>(pixel * 7);
        rgba[i + 1] = static_cast<unsigned char>(pixel / kWidth);
        rgba[i + 2] = static_cast<unsigned char>(pixel % 251);
        rgba[i + 3] = 255;
    }
    std::vector<unsigned char> png;
    host::PngWriter::encode(rgba.data(), kWidth, kHeight, png);
    return std::string(png.begin(), png.end());
}

enum class Scenario { none, slowFeed, opening };

void runScenario(benchmark::State& state, Scenario scenario)
{
    benchsupport::OverlayStage stage(state);
    if (!stage.ready())
        return;
    app::ui::OverlayLayer& overlay = stage.overlay();

    testsupport::LoopbackHttpServer server;
    testsupport::TempDir folder;
    testsupport::HttpReply feed;
    feed.body = "Id:bench;Repeat:1000000;Link:" + server.url("/app") + ";Itunesid:;Image:" + server.url("/pic.png") +
                ";Appname:benchgame;";
    feed.delayMilliseconds = scenario == Scenario::slowFeed ? 2000 : 0;
    server.route(app::promo::Interstitiel::kPhoneFeedPath, feed);
    testsupport::HttpReply picture;
    picture.body = picturePng();
    server.route("/pic.png", picture);

    // Warm-up, not measured: the first frames compile the shaders and upload the sprites.
    stage.clock().stepFrames(30);

    for (auto _ : state) {
        std::shared_ptr<app::promo::Interstitiel> interstitiel;
        if (scenario != Scenario::none) {
            app::promo::InterstitielEnvironment environment;
            environment.reachability = std::make_shared<host::FixedReachability>(host::NetworkStatus::reachableViaWiFi);
            environment.loader = host::makeCurlUrlLoader();
            environment.store = std::make_shared<host::UserDefaultsStore>(folder.str() + "/UserDefaults.plist");
            environment.opener = std::make_shared<host::RecordingUrlOpener>();
            environment.serverUrl = server.url("");
            environment.resourceFolder = folder.str();
            environment.pictureLimits.maxBytes = size_t(16) << 20;
            interstitiel = app::promo::Interstitiel::create({0, 0, float(kWidth), float(kHeight)}, environment);
            overlay.addSubview(interstitiel);
        }
        std::vector<double> frameMs, frameCpuMs, shownMs;
        int afterShown = 0;
        const int limit = scenario == Scenario::slowFeed ? 60 * 6 : 60 * 3;
        for (int frame = 0; frame < limit && afterShown < 60; frame++) {
            frameMs.push_back(stage.timedFrame());
            frameCpuMs.push_back(stage.lastFrameCpuMs());
            if (interstitiel && interstitiel->generalView()) {
                afterShown++;
                shownMs.push_back(frameMs.back());
            }
            if (scenario == Scenario::none && frame >= 150)
                break;
        }
        double worst = *std::max_element(frameMs.begin(), frameMs.end());
        double sum = 0;
        for (double ms : frameMs)
            sum += ms;
        state.counters["worst_ms"] = worst;
        state.counters["worst_cpu_ms"] = *std::max_element(frameCpuMs.begin(), frameCpuMs.end());
        if (!shownMs.empty()) {
            std::sort(shownMs.begin(), shownMs.end());
            state.counters["shown_median_ms"] = shownMs[shownMs.size() / 2];
        }
        state.counters["mean_ms"] = sum / double(frameMs.size());
        state.counters["frames"] = double(frameMs.size());
        state.counters["shown"] = interstitiel && interstitiel->generalView() ? 1 : 0;
        if (interstitiel)
            interstitiel->removeFromSuperview();
        interstitiel.reset();
    }

}

void BM_Promotion_NoInterstitial(benchmark::State& state)
{
    runScenario(state, Scenario::none);
}
void BM_Promotion_SlowFeed(benchmark::State& state)
{
    runScenario(state, Scenario::slowFeed);
}
void BM_Promotion_Opening(benchmark::State& state)
{
    runScenario(state, Scenario::opening);
}

} // namespace

BENCHMARK(BM_Promotion_NoInterstitial)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Promotion_SlowFeed)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Promotion_Opening)->Iterations(1)->Unit(benchmark::kMillisecond);
