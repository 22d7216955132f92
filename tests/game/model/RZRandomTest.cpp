// The game's generator: a seed's sequence is the one the C library's rand() gives for that seed,
// yet the game's draws are its own, whatever else in the process draws.
#include "game/model/RZRandom.h"

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<int> libraryDraws(unsigned int seed, int count)
{
    std::srand(seed);
    std::vector<int> draws;
    for (int i = 0; i < count; i++)
        draws.push_back(std::rand());
    return draws;
}

std::vector<int> gameDraws(unsigned int seed, int count)
{
    rzSeedRandom(seed);
    std::vector<int> draws;
    for (int i = 0; i < count; i++)
        draws.push_back(rzRandom());
    return draws;
}

TEST(RZRandomTest, ASeedGivesTheCLibrarysSequenceForIt)
{
    // 0 counts as 1; seeds at and past 2^31 go in as the library takes them.
    for (unsigned int seed : {0u, 1u, 2u, 7u, 20261214u, 2147483647u, 2147483648u, 4294967295u}) {
        SCOPED_TRACE(seed);
        EXPECT_EQ(gameDraws(seed, 5000), libraryDraws(seed, 5000));
    }
    EXPECT_EQ(gameDraws(0, 50), gameDraws(1, 50));
    EXPECT_NE(gameDraws(1, 50), gameDraws(2, 50));
}

TEST(RZRandomTest, OtherDrawsOfTheProcessTakeNothingFromTheGamesSequence)
{
    const std::vector<int> undisturbed = gameDraws(20261214u, 40);
    rzSeedRandom(20261214u);
    std::vector<int> interleaved;
    std::srand(5);
    for (int i = 0; i < 40; i++) {
        // An engine's or a library's draws between the game's, and a reseed of the library's.
        (void)std::rand();
        (void)random();
        if (i == 20)
            std::srand(99);
        interleaved.push_back(rzRandom());
    }
    EXPECT_EQ(interleaved, undisturbed);
}

TEST(RZRandomTest, DrawsBelowACountStayInItsRange)
{
    rzSeedRandom(3);
    for (int i = 0; i < 2000; i++) {
        const int draw = rzRandom();
        EXPECT_GE(draw, 0);
        EXPECT_LE(draw, kRZRandomMax);
    }
    for (int count : {1, 2, 3, 100, 512}) {
        SCOPED_TRACE(count);
        const std::vector<int> raw = gameDraws(11, 200);
        rzSeedRandom(11);
        for (int draw : raw)
            EXPECT_EQ(rzRandomBelow(count), draw % count);
    }
    // A count below 1 answers 0 and leaves the sequence where it was.
    const int first = gameDraws(11, 1)[0];
    rzSeedRandom(11);
    EXPECT_EQ(rzRandomBelow(0), 0);
    EXPECT_EQ(rzRandomBelow(-4), 0);
    EXPECT_EQ(rzRandom(), first);
}

} // namespace
