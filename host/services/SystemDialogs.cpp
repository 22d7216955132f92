/*
 * Probes the machine for why SDL could not show a message box and phrases the result as one log
 * line. programOnPath scans a colon-separated search path for an executable file.
 * xServerHasDialogFont loads the X library at run time and asks the server for fonts matching the
 * patterns SDL's own dialog uses. systemDialogFailure runs both probes, joins the causes they find
 * with " and ", and appends SDL's own error.
 */
#include "host/services/SystemDialogs.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace host {

namespace {

// The patterns SDL's own X11 dialog asks the X server for: a font set for UTF-8 text, else a
// Latin-1 font.
constexpr const char* kDialogFontPatterns[] = {
    "-*-*-medium-r-normal--*-120-*-*-*-*-*-*",
    "-*-*-medium-r-normal--0-120-*-*-p-0-iso8859-1",
};

} // namespace

bool programOnPath(const std::string& name, const char* searchPath)
{
    // A name containing '/' is a path rather than something to search for, so it is refused, like
    // an empty name or a null search path.
    if (name.empty() || name.find('/') != std::string::npos || !searchPath)
        return false;
    const std::string path = searchPath;
    size_t start = 0;
    // Using <= lets a trailing ':' produce a last, empty segment, which is skipped like any other:
    // "/usr/bin::/bin" tries only /usr/bin and /bin.
    while (start <= path.size()) {
        const size_t end = path.find(':', start);
        const std::string folder = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!folder.empty()) {
            const std::string candidate = folder + "/" + name;
            struct stat status {};
            // stat follows links, so a link to an executable regular file counts. access checks
            // execute permission for the process's real user.
            if (::stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
                return true;
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

std::optional<bool> xServerHasDialogFont()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return std::nullopt;
    // The X library is loaded only to ask: SDL loads it the same way when it opens a window.
    void* library = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return std::nullopt;
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    using ListFonts = char** (*)(void*, const char*, int, int*);
    using FreeFontNames = int (*)(char**);
    auto openDisplay = reinterpret_cast<OpenDisplay>(::dlsym(library, "XOpenDisplay"));
    auto closeDisplay = reinterpret_cast<CloseDisplay>(::dlsym(library, "XCloseDisplay"));
    auto listFonts = reinterpret_cast<ListFonts>(::dlsym(library, "XListFonts"));
    auto freeFontNames = reinterpret_cast<FreeFontNames>(::dlsym(library, "XFreeFontNames"));
    std::optional<bool> found;
    // If any of the four symbols is missing, no connection is attempted and found stays empty.
    // XOpenDisplay(nullptr) connects to the server named by DISPLAY.
    void* connection = openDisplay && closeDisplay && listFonts && freeFontNames ? openDisplay(nullptr) : nullptr;
    if (connection) {
        // Once connected the answer is definite. Each pattern asks for at most one name, and both
        // patterns are asked even after a match.
        found = false;
        for (const char* pattern : kDialogFontPatterns) {
            int count = 0;
            char** names = listFonts(connection, pattern, 1, &count);
            if (names)
                freeFontNames(names);
            if (count > 0)
                found = true;
        }
        closeDisplay(connection);
    }
    ::dlclose(library);
    return found;
}

std::string systemDialogFailure(const std::string& sdlError)
{
    std::vector<std::string> causes;
    if (!programOnPath("zenity", std::getenv("PATH")))
        causes.push_back("zenity is not installed (no zenity on the PATH)");
    const std::optional<bool> font = xServerHasDialogFont();
    const char* display = std::getenv("DISPLAY");
    // An unknown answer (no value) is not blamed. display cannot be null here, because a value is
    // returned only after DISPLAY was found set and non-empty.
    if (font && !*font)
        causes.push_back(std::string("the X server ") + display + " offers no core font for SDL's own dialog (none matches \"" +
                         kDialogFontPatterns[0] + "\" or \"" + kDialogFontPatterns[1] + "\")");
    std::string line;
    for (size_t i = 0; i < causes.size(); i++)
        line += (i ? " and " : "") + causes[i];
    // With no cause found, a generic one is used, giving e.g. "the window system refused it (SDL:
    // ...)".
    if (line.empty())
        line = "the window system refused it";
    if (!sdlError.empty())
        line += " (SDL: " + sdlError + ")";
    return line;
}

} // namespace host
