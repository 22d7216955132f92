/*
 * Tests the ad simulation's seeded random fills, its clamping of out-of-range settings and its
 * delivery of answers on the frame clock. AdSimulation is a shared singleton, so each test
 * configures it first. TearDown restores the default settings and clears the main-thread queue,
 * which keeps one test's seed and pending answers out of the next. The draws helper pulls a run of
 * fill outcomes from one stream so that whole runs can be compared.
 */
#include "app/ads/simulation/AdSimulation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "host/system/FrameClock.h"
#include "host/system/MainThreadQueue.h"

using app::AdSimulationSettings;
using app::ads::AdSimulation;

namespace {

class AdSimulationTest : public testing::Test {
protected:
    // Clears answers queued by earlier tests so none of them fires during this one.
    void SetUp() override { host::MainThreadQueue::shared().clear(); }
    void TearDown() override
    {
        AdSimulation::shared().configure(AdSimulationSettings());
        host::MainThreadQueue::shared().clear();
    }

    // Draws count fill outcomes in order from one stream of the shared simulation.
    static std::vector<bool> draws(AdSimulation::Stream stream, int count)
    {
        std::vector<bool> outcomes;
        for (int i = 0; i < count; i++)
            outcomes.push_back(AdSimulation::shared().drawFill(stream));
        return outcomes;
    }

    // A manual clock: frames advance only when the test steps them.
    host::ManualClock clock{1000000};
};

TEST_F(AdSimulationTest, TheSameSeedGivesTheSameFillsAndStreamsDoNotDisturbEachOther)
{
    AdSimulationSettings settings;
    settings.fillRate = 0.5;
    settings.seed = 42;
    AdSimulation& simulation = AdSimulation::shared();
    simulation.configure(settings);
    const std::vector<bool> banners = draws(AdSimulation::Stream::platformBanner, 200);
    // Configuring again with the same seed restarts the streams. The 17 draws from another stream
    // in between must not shift the banner stream, so its next 200 match the first run.
    simulation.configure(settings);
    draws(AdSimulation::Stream::mediationInterstitial, 17);
    EXPECT_EQ(draws(AdSimulation::Stream::platformBanner, 200), banners);
    // Roughly the fill rate.
    const long filled = std::count(banners.begin(), banners.end(), true);
    // At rate 0.5, 200 draws fill about 100 times; the 70 to 130 band allows for chance and still
    // catches a rate that is far off.
    EXPECT_GT(filled, 70);
    EXPECT_LT(filled, 130);

    // A different seed must give a different run of 200.
    settings.seed = 43;
    simulation.configure(settings);
    EXPECT_NE(draws(AdSimulation::Stream::platformBanner, 200), banners);
}

TEST_F(AdSimulationTest, FillRatesAtTheEndsAlwaysOrNeverFill)
{
    // 0 and 1 are the ends of the range. -3, 7 and NaN lie outside it and must act like an end: 7
    // always fills, while -3 and NaN never do.
    for (double rate : {0.0, 1.0, -3.0, 7.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(rate);
        AdSimulationSettings settings;
        settings.fillRate = rate;
        AdSimulation::shared().configure(settings);
        const std::vector<bool> outcomes = draws(AdSimulation::Stream::mediationRewarded, 50);
        // Only a rate of at least 1 counts as filling, and NaN >= 1.0 is false, so for NaN all 50
        // draws must be misses.
        const bool fills = rate >= 1.0;
        EXPECT_EQ(std::count(outcomes.begin(), outcomes.end(), fills), 50);
    }
}

TEST_F(AdSimulationTest, AnswersArriveOnTheFrameClockAndAReconfigurationDropsThem)
{
    AdSimulationSettings settings;
    settings.latencySeconds = 0.5;
    AdSimulation& simulation = AdSimulation::shared();
    simulation.configure(settings);
    // At 60 frames a second the 0.5 s latency is 30 frames: after 29 frames no answer has arrived,
    // and after 31 exactly one has.
    clock.start(1.0 / 60.0, [] {});
    int answers = 0;
    simulation.afterLatency([&answers] { answers++; });
    clock.stepFrames(29);
    EXPECT_EQ(answers, 0);
    clock.stepFrames(2);
    EXPECT_EQ(answers, 1);

    simulation.afterLatency([&answers] { answers++; });
    // Configuring again drops the answer still pending, so 60 more frames bring none.
    simulation.configure(settings);
    clock.stepFrames(60);
    EXPECT_EQ(answers, 1);
}

TEST_F(AdSimulationTest, SettingsOutOfRangeAreBroughtIntoRange)
{
    AdSimulationSettings settings;
    settings.fillRate = std::numeric_limits<double>::quiet_NaN();
    settings.latencySeconds = -1.0;
    // A NaN fill rate becomes 0, a negative latency becomes 0, and a video length of 1e12 s is
    // capped at 3600; the seed passes through unchanged.
    settings.rewardedVideoSeconds = 1e12;
    const AdSimulationSettings sane = settings.sanitized();
    EXPECT_EQ(sane.fillRate, 0.0);
    EXPECT_EQ(sane.latencySeconds, 0.0);
    EXPECT_EQ(sane.rewardedVideoSeconds, 3600.0);
    EXPECT_EQ(sane.seed, settings.seed);
    // The defaults suit play: every load fills, half a second late.
    EXPECT_EQ(AdSimulationSettings().fillRate, 1.0);
    EXPECT_EQ(AdSimulationSettings().latencySeconds, 0.5);
}

} // namespace
