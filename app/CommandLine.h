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
    std::string resources;
    std::string dataDir;
    bool headless = false;
    // -1: not given.
    long frames = -1;
    std::string screenshot;
    // In the order given.
    std::vector<ScriptedTap> taps;
    bool help = false;
};

// The usage text.
void printUsage(std::FILE* out);

// "X,Y@FRAME": whole pixels (0 to 99999) and a whole frame number. False for anything else.
bool parseTap(const std::string& text, ScriptedTap& tap);

// Reads argv[1..argc-1] into commandLine. False with the reason in error ("--frames takes a
// number of frames from 0 to 9223372036854775807, not '-3'").
bool parseCommandLine(int argc, const char* const* argv, CommandLine& commandLine, std::string& error);

} // namespace app
