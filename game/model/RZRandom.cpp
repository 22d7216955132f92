#include "game/model/RZRandom.h"

#include <cstdint>

namespace {

constexpr int kDegree = 31;
constexpr int kSeparation = 3;

// The generator's state: 31 words and the two places of the feedback. Seeded with 1 until the game
// seeds it, like the C library's before its first srand().
struct Generator {
    int32_t words[kDegree] = {};
    int front = 0;
    int rear = 0;

    constexpr explicit Generator(unsigned int seed) { reseed(seed); }

    constexpr void reseed(unsigned int seed)
    {
        // The first word is the seed; each next one the last times 16807 modulo 2^31 - 1 (Schrage's
        // method keeps it within 32 bits); then ten rounds of draws mix the words.
        words[0] = static_cast<int32_t>(seed == 0 ? 1u : seed);
        for (int i = 1; i < kDegree; i++) {
            const int64_t previous = words[i - 1];
            int64_t word = 16807 * (previous % 127773) - 2836 * (previous / 127773);
            if (word < 0)
                word += 2147483647;
            words[i] = static_cast<int32_t>(word);
        }
        front = kSeparation;
        rear = 0;
        for (int i = 0; i < kDegree * 10; i++)
            next();
    }

    constexpr int next()
    {
        const uint32_t sum = static_cast<uint32_t>(words[front]) + static_cast<uint32_t>(words[rear]);
        words[front] = static_cast<int32_t>(sum);
        front = front + 1 == kDegree ? 0 : front + 1;
        rear = rear + 1 == kDegree ? 0 : rear + 1;
        return static_cast<int>(sum >> 1);
    }
};

// Made before the program starts (no other start-up code can draw from it unseeded and unmade).
constinit Generator s_generator(1);

} // namespace

void rzSeedRandom(unsigned int seed)
{
    s_generator.reseed(seed);
}

int rzRandom()
{
    return s_generator.next();
}

int rzRandomBelow(int count)
{
    return count > 0 ? rzRandom() % count : 0;
}
