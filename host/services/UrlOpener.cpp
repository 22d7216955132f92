/*
 * Opens http and https URLs by spawning a configured program, and answers "can open" from a list
 * of schemes. urlScheme extracts and lower-cases a scheme, and schemeListed compares it with the
 * listed names normalised the same way. SystemUrlOpener spawns the program with posix_spawnp and
 * keeps each child's pid under a mutex. It reaps the children that have ended at the next open and
 * on destruction. RecordingUrlOpener only records requests, and standard() lazily fills a
 * function-local shared_ptr with the process-wide opener.
 */
#include "host/services/UrlOpener.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "host/gl/WindowSystem.h"
#include "host/net/UrlLoader.h"
#include "host/system/Log.h"
#include "host/system/ProcessSetup.h"

// The current environment, passed unchanged to the spawned program.
extern char** environ;

namespace host {

namespace {

bool schemeListed(const std::vector<std::string>& schemes, const std::string& scheme)
{
    if (scheme.empty())
        return false;
    return std::any_of(schemes.begin(), schemes.end(), [&](const std::string& listed) {
        // Listed entries go through urlScheme too, so "HTTPS" matches "https", and an entry that
        // is not a valid scheme never matches.
        return urlScheme(listed + ":") == scheme;
    });
}

std::shared_ptr<UrlOpener>& standardOpener()
{
    static std::shared_ptr<UrlOpener> opener;
    return opener;
}

} // namespace

std::string urlScheme(std::string_view url)
{
    size_t colon = url.find(':');
    // A text without ':' or starting with a non-letter has no scheme: "1a:x" and "abc" both give
    // empty.
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
        return {};
    std::string scheme;
    for (size_t i = 0; i < colon; i++) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        // Any other character before the colon, such as the space in "a b:c", means there is no
        // scheme.
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return {};
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

std::shared_ptr<UrlOpener> UrlOpener::standard()
{
    if (!standardOpener())
        standardOpener() = std::make_shared<SystemUrlOpener>();
    return standardOpener();
}

void UrlOpener::setStandard(std::shared_ptr<UrlOpener> opener)
{
    standardOpener() = std::move(opener);
}

SystemUrlOpener::SystemUrlOpener(SystemUrlOpenerOptions options) : m_options(std::move(options)) {}

SystemUrlOpener::~SystemUrlOpener()
{
    reapChildren();
}

void SystemUrlOpener::reapChildren()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_children.erase(std::remove_if(m_children.begin(), m_children.end(),
                                    [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; }),
                     m_children.end());
}

bool SystemUrlOpener::canOpenUrl(const std::string& url)
{
    // Only the scheme list decides; neither the display nor the program is checked.
    return schemeListed(m_options.openableSchemes, urlScheme(url));
}

bool SystemUrlOpener::openUrl(const std::string& url)
{
    reapChildren();
    if (!isHttpUrl(url)) {
        platformLog("[UrlOpener] refused to open a URL that is not http or https");
        return false;
    }
    bool display = m_options.displayAvailable.value_or(windowSystemAvailable());
    if (!display) {
        platformLog("[UrlOpener] no display: not opening %s", url.c_str());
        // Without a display the request counts as handled and returns true, although nothing was
        // started.
        return true;
    }
    // The URL is the program's one argument: no shell ever sees it.
    std::string command = m_options.command;
    std::string argument = url;
    // posix_spawnp takes mutable char pointers, hence the local copies of the command and the URL.
    char* argv[] = {command.data(), argument.data(), nullptr};
    // The program gets standard input, output and error and nothing else: whatever else is open
    // here (a descriptor a library opened without close-on-exec, one this process inherited) is
    // closed in the child before it starts.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // The signals of failed writes (a reader gone, a file-size limit) take their default action in
    // the program it starts, whatever this process was given (an ignored signal would stay ignored
    // across the exec).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : writeFailureSignals())
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    // posix_spawnp looks the command up in PATH when it has no '/', and it returns an error number
    // instead of setting errno.
    int error = posix_spawnp(&child, command.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        platformLog("[UrlOpener] cannot start %s: %s", command.c_str(), std::strerror(error));
        return false;
    }
    platformLog("[UrlOpener] opening %s", url.c_str());
    std::lock_guard<std::mutex> lock(m_mutex);
    // Kept so that reapChildren can collect the child once it ends.
    m_children.push_back(child);
    return true;
}

RecordingUrlOpener::RecordingUrlOpener(std::vector<std::string> openableSchemes)
    : m_schemes(std::move(openableSchemes))
{
}

bool RecordingUrlOpener::canOpenUrl(const std::string& url)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Every question is recorded, whether the answer is yes or no.
    m_asked.push_back(url);
    return schemeListed(m_schemes, urlScheme(url));
}

bool RecordingUrlOpener::openUrl(const std::string& url)
{
    // A URL that is not http or https is refused and not recorded in opened.
    if (!isHttpUrl(url))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_opened.push_back(url);
    return true;
}

std::vector<std::string> RecordingUrlOpener::opened() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns a copy taken under the lock, so callers can read it while other threads keep
    // recording.
    return m_opened;
}

std::vector<std::string> RecordingUrlOpener::asked() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_asked;
}

} // namespace host
