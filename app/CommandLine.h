#pragma once
// The quorvel program's command line. Anything it cannot take (an unknown option, a missing or
// empty value, a frame count that is not a whole number in range, a screenshot target that is
// not a regular file or a new name) is refused with a message, and the program then shows its
// usage and exits with status 2.
#include <cstdio>
#include <string>
#include <vector>

namespace app {

// A touch that goes down at a point of the view (surface pixels, origin top left) before the
// frame and is lifted before the next one: how a run without a player is scripted.
struct ScriptedTap {
    float x = 0;
    float y = 0;
    long frame = 0;
};

struct CommandLine {
    static constexpr int kDefaultWidth = 960;
    static constexpr int kDefaultHeight = 640;
    // Either side of --size lies in this range.
    static constexpr int kMinimumSide = 64;
    static constexpr int kMaximumSide = 8192;

    std::string resources;
    std::string dataDir;
    bool headless = false;
    // -1: not given.
    long frames = -1;
    std::string screenshot;
    // In the order given.
    std::vector<ScriptedTap> taps;
    // --seed: every random choice of the run follows it; without it the run seeds from the clock.
    bool seeded = false;
    unsigned int seed = 0;
    // --size: the view's size in pixels, headless or in a window.
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    bool help = false;
};

// The usage text.
void printUsage(std::FILE* out);

// "X,Y@FRAME": whole pixels (0 to 99999) and a whole frame number. False for anything else.
bool parseTap(const std::string& text, ScriptedTap& tap);

// "WxH": two whole numbers of pixels from kMinimumSide to kMaximumSide. False for anything else.
bool parseSize(const std::string& text, int& width, int& height);

// Reads argv[1..argc-1] into commandLine. False with the reason in error ("--frames takes a
// number of frames from 0 to 9223372036854775807, not '-3'").
bool parseCommandLine(int argc, const char* const* argv, CommandLine& commandLine, std::string& error);

// The data folder of a command line without --data-dir, as the environment names it
// ($QUORVEL_DATA_DIR, else $XDG_DATA_HOME/quorvel, else ~/.local/share/quorvel): false, with the
// reason in error, where --data-dir would refuse it (a regular file, or a name under one).
bool checkDataFolderOfEnvironment(std::string& error);

} // namespace app
