#pragma once
// The quorvel program's command line. Anything it cannot take (an unknown option, a missing or
// empty value, a frame count that is not a whole number in range, a screenshot target that is
// not a regular file or a new name) is refused with a message, and the program then shows its
// usage and exits with status 2.
#include <cstdio>
#include <string>

namespace app {

struct CommandLine {
    std::string resources;
    std::string dataDir;
    bool headless = false;
    // -1: not given.
    long frames = -1;
    std::string screenshot;
    bool help = false;
};

// The usage text.
void printUsage(std::FILE* out);

// Reads argv[1..argc-1] into commandLine. False with the reason in error ("--frames takes a
// number of frames from 0 to 9223372036854775807, not '-3'").
bool parseCommandLine(int argc, const char* const* argv, CommandLine& commandLine, std::string& error);

} // namespace app
