#include "game/player/objects/effects/RZNoise.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

TEST(RZNoiseTest, ZeroAtEveryIntegerAndRepeatingEvery256)
{
    for (double x : {-300.0, -5.0, -1.0, 0.0, 1.0, 2.0, 7.0, 255.0, 256.0, 4000.0}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(noise1(x), 0.0);
    }
    double largest = 0.0;
    for (double x = -3.0; x < 3.0; x += 0.037) {
        SCOPED_TRACE(x);
        const double value = noise1(x);
        EXPECT_NEAR(noise1(x + 256.0), value, 1e-9);
        EXPECT_NEAR(noise1(x - 512.0), value, 1e-9);
        EXPECT_LE(std::fabs(value), 1.0);
        largest = std::max(largest, std::fabs(value));
    }
    // Gradients of 1/256 steps: the noise is not flat everywhere.
    EXPECT_GT(largest, 0.0);
}

TEST(RZNoiseTest, SmoothBetweenLatticePoints)
{
    // Each gradient is at most 1 in size, so the slope is bounded: no jump between close points,
    // also across an integer where two gradients meet.
    for (double x = -2.0; x < 2.0; x += 0.01) {
        SCOPED_TRACE(x);
        EXPECT_LE(std::fabs(noise1(x + 1e-4) - noise1(x)), 5e-4);
    }
}

TEST(RZNoiseTest, ArgumentsOutsideTheTablesGiveDefinedValues)
{
    EXPECT_EQ(noise1(std::numeric_limits<double>::quiet_NaN()), 0.0);
    EXPECT_EQ(noise1(std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_EQ(noise1(-std::numeric_limits<double>::infinity()), 0.0);
    // Far arguments keep the period instead of overflowing the lattice index.
    EXPECT_NEAR(noise1(256.0 * 1e9 + 0.25), noise1(0.25), 1e-6);
    EXPECT_NEAR(noise1(-256.0 * 1e9 + 0.25), noise1(0.25), 1e-6);
    EXPECT_TRUE(std::isfinite(noise1(1e300)));
}

} // namespace
