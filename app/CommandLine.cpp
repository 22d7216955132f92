#include "app/CommandLine.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/storage/Folders.h"

namespace app {

namespace {

// A whole number of frames: decimal digits only (no sign, no blanks), within a long.
bool parseFrames(const char* text, long& frames)
{
    if (!*text)
        return false;
    for (const char* c = text; *c; ++c)
        if (*c < '0' || *c > '9')
            return false;
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text, &end, 10);
    if (errno == ERANGE || *end || value > LONG_MAX)
        return false;
    frames = static_cast<long>(value);
    return true;
}

// The screenshot is written over a regular file or as a new file in a folder that exists and takes
// files; anything else that already has the name (a device, a named pipe, a symbolic link, a
// folder), or a folder that does not exist or cannot be written, is refused before the run, not
// found out after it. The name is then tried for real, as the write at the end will use it: a
// folder can refuse a file for reasons no look at it tells (/proc, /sys, a name past the file
// system's limit, a full or read-only file system). why completes "--screenshot FILE: ".
bool screenshotTargetUsable(const std::string& path, std::string& why)
{
    struct stat info;
    const bool exists = ::lstat(path.c_str(), &info) == 0;
    const int lookup = errno;
    if (exists && !S_ISREG(info.st_mode)) {
        why = std::string("it is ") +
              (S_ISLNK(info.st_mode)    ? "a symbolic link"
               : S_ISDIR(info.st_mode)  ? "a folder"
               : S_ISFIFO(info.st_mode) ? "a named pipe"
               : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                                                                 : "not a regular file") +
              "; the last frame is only written as a new file or over a regular file";
        return false;
    }
    if (!exists && lookup != ENOENT && lookup != ENOTDIR) {
        why = std::string("no file can have that name: ") + std::strerror(lookup);
        return false;
    }
    // The last frame is written beside the name first and then put in its place, so the folder
    // must take new files in either case.
    const std::string parent = std::filesystem::path(path).parent_path().string();
    const std::string folder = parent.empty() ? "." : parent;
    struct stat folderInfo;
    if (::stat(folder.c_str(), &folderInfo) != 0) {
        const int reason = errno;
        why = "the folder " + folder +
              (reason == ENOENT || reason == ENOTDIR ? std::string(" does not exist")
                                                     : std::string(" cannot be read: ") + std::strerror(reason)) +
              "; the last frame is written into an existing folder";
        return false;
    }
    if (!S_ISDIR(folderInfo.st_mode)) {
        why = folder + " is not a folder; the last frame is written into an existing folder";
        return false;
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        why = "the folder " + folder + " cannot be written: " + std::strerror(errno);
        return false;
    }
    if (exists) {
        // Opened for writing as it is (not emptied: the run may still be stopped before its end).
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0) {
            why = std::string("it cannot be written: ") + std::strerror(errno);
            return false;
        }
        ::close(descriptor);
        return true;
    }
    // A new name: made and removed at once. Exclusive, so that nothing made there in between is
    // taken for the test file and removed.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        why = std::string("no file can be made under that name: ") + std::strerror(errno);
        return false;
    }
    ::close(descriptor);
    ::unlink(path.c_str());
    return true;
}

// The data folder is a folder or a new name (made when the progress is first saved); anything
// else under the name (a regular file, a device, a named pipe, a link to one of them) is refused
// before the run, since nothing could be saved there.
bool dataFolderUsable(const std::string& path, std::string& why)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        // A new name is made at the first save; a name under a regular file never can be. Other
        // failures (no permission) are the save's to report.
        return errno != ENOTDIR;
    }
    if (S_ISDIR(info.st_mode))
        return true;
    why = S_ISREG(info.st_mode)    ? "a regular file"
          : S_ISFIFO(info.st_mode) ? "a named pipe"
          : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                                                            : "not a folder";
    return false;
}

// The message that refuses the data folder at path; named says what gave it (an option, a variable).
std::string dataFolderRefusal(const std::string& named, const std::string& path, const std::string& why)
{
    return named + " " + path + ": it is " + (why.empty() ? "under a regular file" : why) +
           "; progress and settings are kept in a folder (an existing one or a new name)";
}

// A whole number of pixels, at most 99999.
bool parseCoordinate(const std::string& text, float& value)
{
    long pixels = 0;
    if (text.size() > 5 || !parseFrames(text.c_str(), pixels))
        return false;
    value = static_cast<float>(pixels);
    return true;
}

// A side of the view: a whole number of pixels in range.
bool parseSide(const std::string& text, int& side)
{
    long pixels = 0;
    if (text.size() > 5 || !parseFrames(text.c_str(), pixels) || pixels < CommandLine::kMinimumSide ||
        pixels > CommandLine::kMaximumSide)
        return false;
    side = static_cast<int>(pixels);
    return true;
}

} // namespace

bool parseSize(const std::string& text, int& width, int& height)
{
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    int w = 0;
    int h = 0;
    if (!parseSide(text.substr(0, x), w) || !parseSide(text.substr(x + 1), h))
        return false;
    width = w;
    height = h;
    return true;
}

bool parseTap(const std::string& text, ScriptedTap& tap)
{
    const size_t comma = text.find(',');
    const size_t at = text.find('@');
    if (comma == std::string::npos || at == std::string::npos || at < comma)
        return false;
    ScriptedTap parsed;
    if (!parseCoordinate(text.substr(0, comma), parsed.x) ||
        !parseCoordinate(text.substr(comma + 1, at - comma - 1), parsed.y) ||
        !parseFrames(text.substr(at + 1).c_str(), parsed.frame))
        return false;
    tap = parsed;
    return true;
}

void printUsage(std::FILE* out)
{
    std::fprintf(
        out,
        "usage: quorvel [options]\n"
        "\n"
        "  --resources DIR     folder that holds the game's data/ folder (default: the bundled sample game)\n"
        "  --data-dir DIR      folder for saved progress and settings (default: $QUORVEL_DATA_DIR, else\n"
        "                      $XDG_DATA_HOME/quorvel, else ~/.local/share/quorvel)\n"
        "  --headless          run without a window (no display needed)\n"
        "  --frames N          stop after N frames (a whole number, 0 or more)\n"
        "  --screenshot FILE   write the last frame to FILE as PNG (a new file or a regular file)\n"
        "  --tap X,Y@N         touch the view at whole pixel X,Y (from the top left) before frame N and lift\n"
        "                      the finger before the next frame; may be given several times\n"
        "  --seed N            seed every random choice with N (0 to 4294967295): the same seed and taps give the\n"
        "                      same frames (default: a new seed from the clock every run)\n"
        "  --size WxH          the view's size in pixels, in a window or headless (each side 64 to 8192;\n"
        "                      default 960x640); the sides follow the game's orientation: a landscape game\n"
        "                      given 800x900 gets a 900x800 view (the log says so)\n"
        "  --help              show this text\n");
}

bool parseCommandLine(int argc, const char* const* argv, CommandLine& commandLine, std::string& error)
{
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i] ? argv[i] : "";
        auto value = [&](const char*& out) {
            if (i + 1 >= argc || !argv[i + 1]) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            if (!*out) {
                error = arg + " needs a value, not an empty text";
                return false;
            }
            return true;
        };
        const char* v = nullptr;
        if (arg == "--help" || arg == "-h") {
            commandLine.help = true;
        } else if (arg == "--resources") {
            if (!value(v))
                return false;
            commandLine.resources = v;
        } else if (arg == "--data-dir") {
            if (!value(v))
                return false;
            std::string why;
            if (!dataFolderUsable(v, why)) {
                error = dataFolderRefusal("--data-dir", v, why);
                return false;
            }
            commandLine.dataDir = v;
        } else if (arg == "--headless") {
            commandLine.headless = true;
        } else if (arg == "--frames") {
            if (!value(v))
                return false;
            if (!parseFrames(v, commandLine.frames)) {
                error = "--frames takes a whole number of frames from 0 to " + std::to_string(LONG_MAX) +
                        ", not '" + v + "'";
                return false;
            }
        } else if (arg == "--screenshot") {
            if (!value(v))
                return false;
            std::string why;
            if (!screenshotTargetUsable(v, why)) {
                error = std::string("--screenshot ") + v + ": " + why;
                return false;
            }
            commandLine.screenshot = v;
        } else if (arg == "--tap") {
            if (!value(v))
                return false;
            ScriptedTap tap;
            if (!parseTap(v, tap)) {
                error = std::string("--tap takes X,Y@FRAME (pixels from the top left, a whole frame number), not '") +
                        v + "'";
                return false;
            }
            commandLine.taps.push_back(tap);
        } else if (arg == "--seed") {
            if (!value(v))
                return false;
            long seed = 0;
            if (!parseFrames(v, seed) || seed > static_cast<long>(UINT_MAX)) {
                error = "--seed takes a whole number from 0 to " + std::to_string(UINT_MAX) + ", not '" + v + "'";
                return false;
            }
            commandLine.seeded = true;
            commandLine.seed = static_cast<unsigned int>(seed);
        } else if (arg == "--size") {
            if (!value(v))
                return false;
            if (!parseSize(v, commandLine.width, commandLine.height)) {
                error = "--size takes WIDTHxHEIGHT in whole pixels, each from " +
                        std::to_string(CommandLine::kMinimumSide) + " to " + std::to_string(CommandLine::kMaximumSide) +
                        ", not '" + v + "'";
                return false;
            }
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    return true;
}

bool checkDataFolderOfEnvironment(std::string& error)
{
    const host::FolderChoice folder = host::chosenDocumentsFolder();
    std::string why;
    if (dataFolderUsable(folder.path, why))
        return true;
    const char* named = folder.source == host::FolderSource::overrideVariable ? "QUORVEL_DATA_DIR"
                        : folder.source == host::FolderSource::xdgVariable    ? "the data folder of XDG_DATA_HOME,"
                        : folder.source == host::FolderSource::home           ? "the data folder of HOME,"
                                                                              : "the data folder";
    error = dataFolderRefusal(named, folder.path, why);
    return false;
}

} // namespace app
