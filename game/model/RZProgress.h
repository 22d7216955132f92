#pragma once
// What the layers below the player runtime read of the player's progress: the mute switch (a sound
// model plays nothing while it is on), the remove-ads switch (no screen asks for a banner and no
// ad network starts) and the values of the run in progress (the score the services share and
// report). The progress itself is the player runtime's settings controller, a layer above the
// model and the services; it installs its readers here when it is made and takes them away when
// it goes. Without readers every value is that of fresh progress: sound on, ads shown, a run of 0.
//
// Main thread only.
#include <cstdint>
#include <functional>

class RZProgress {
public:
    struct Readers {
        std::function<bool()> isMuteSound;
        std::function<bool()> removeAds;
        std::function<float()> runDistance;
        std::function<int32_t()> runCoins;
    };

    // Installs the readers (empty ones read as fresh progress); an empty Readers removes them.
    static void setReaders(Readers readers);

    static bool isMuteSound();
    static bool removeAds();
    static float runDistance();
    // A distance as the screens show it and the game over counts it: truncated toward zero, kept
    // inside an int, 0 for a value that is not finite.
    static int wholeDistance(float distance);
    static int32_t runCoins();
};
