/*
 * Resolves the resource root and the user documents and caches folders from an in-process setting,
 * then environment variables, then defaults, and creates user folders when asked for them. Setters
 * store into one function-local settings object behind a mutex. Getters copy the setting under the
 * lock, then resolve paths and create folders outside it. The file also holds stat and lstat tests
 * and a top-down creation of missing parent folders.
 */
#include "host/storage/Folders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/system/Log.h"

namespace host {
namespace {

// An empty string in a field means "not set", which sends the getter on to the environment.
struct FolderSettings {
    std::mutex mutex;
    std::string resourceRoot;
    std::string documents;
    std::string caches;
};

FolderSettings& settings()
{
    // A function-local static is built on first use, and that first use is thread-safe in C++11
    // and later.
    static FolderSettings instance;
    return instance;
}

// "/a/b///" -> "/a/b"; "/" stays "/".
std::string withoutTrailingSlashes(std::string path)
{
    // The size check keeps the single "/" of the root folder.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable and an empty one are treated alike.
    return value ? std::string(value) : std::string();
}

std::string homeFolder()
{
    std::string home = environment("HOME");
    if (!home.empty())
        return home;
    struct passwd entry;
    struct passwd* found = nullptr;
    char buffer[4096];
    // HOME wins even when it differs from the password entry; the entry is asked only when HOME is
    // unset or empty. Failing both, the current folder "." is used.
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof(buffer), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return ".";
}

// The folder chosen by the setter, else the override variable, else the XDG base directory rules
// (the variable counts only when it holds an absolute path), else the fallback below the home
// folder; with what named it.
FolderChoice chooseUserFolder(const std::string& chosen, const char* overrideVariable, const char* xdgVariable,
                              const char* fallbackBelowHome)
{
    FolderChoice choice{withoutTrailingSlashes(chosen), FolderSource::setter};
    if (choice.path.empty()) {
        choice.path = withoutTrailingSlashes(environment(overrideVariable));
        choice.source = FolderSource::overrideVariable;
    }
    if (choice.path.empty()) {
        std::string base = environment(xdgVariable);
        // The source is set before the check, then replaced when the XDG variable is empty or
        // relative. For example, XDG_DATA_HOME="data" gives $HOME/.local/share/quorvel with source
        // home.
        choice.source = FolderSource::xdgVariable;
        if (base.empty() || base[0] != '/') {
            base = homeFolder() + "/" + fallbackBelowHome;
            choice.source = FolderSource::home;
        }
        // "/quorvel" is added only to XDG and home paths; a setter or override path is used
        // exactly as given.
        choice.path = withoutTrailingSlashes(base) + "/quorvel";
    }
    return choice;
}

std::string userFolder(const std::string& chosen, const char* overrideVariable, const char* xdgVariable,
                       const char* fallbackBelowHome)
{
    const std::string folder = chooseUserFolder(chosen, overrideVariable, xdgVariable, fallbackBelowHome).path;
    // A failure is logged but the path is still returned, so callers learn of it when they write
    // there.
    if (!createFolders(folder))
        platformLog("Folders: cannot create '%s': %s", folder.c_str(), std::strerror(errno));
    return folder;
}

} // namespace

void setResourceRoot(const std::string& path)
{
    std::lock_guard<std::mutex> lock(settings().mutex);
    settings().resourceRoot = path.empty() ? path : withoutTrailingSlashes(path);
}

std::string resourceRoot()
{
    std::string chosen;
    {
        // The lock covers only the copy; the environment lookup and path work run unlocked.
        std::lock_guard<std::mutex> lock(settings().mutex);
        chosen = settings().resourceRoot;
    }
    if (chosen.empty())
        chosen = environment("QUORVEL_RESOURCES");
#ifdef QUORVEL_DEFAULT_RESOURCE_ROOT
    if (chosen.empty())
        chosen = QUORVEL_DEFAULT_RESOURCE_ROOT;
#endif
    if (chosen.empty())
        chosen = ".";
    // Trailing slashes come off whatever source won, while "." and "/" stay as they are.
    return withoutTrailingSlashes(chosen);
}

void setDocumentsFolder(const std::string& path)
{
    std::lock_guard<std::mutex> lock(settings().mutex);
    settings().documents = path;
}

std::string documentsFolder()
{
    std::string chosen;
    {
        std::lock_guard<std::mutex> lock(settings().mutex);
        chosen = settings().documents;
    }
    // Resolved and created again on every call, so a later setter or environment change takes
    // effect.
    return userFolder(chosen, "QUORVEL_DATA_DIR", "XDG_DATA_HOME", ".local/share");
}

FolderChoice chosenDocumentsFolder()
{
    std::string chosen;
    {
        std::lock_guard<std::mutex> lock(settings().mutex);
        chosen = settings().documents;
    }
    return chooseUserFolder(chosen, "QUORVEL_DATA_DIR", "XDG_DATA_HOME", ".local/share");
}

void setCachesFolder(const std::string& path)
{
    std::lock_guard<std::mutex> lock(settings().mutex);
    settings().caches = path;
}

std::string cachesFolder()
{
    std::string chosen;
    {
        std::lock_guard<std::mutex> lock(settings().mutex);
        chosen = settings().caches;
    }
    return userFolder(chosen, "QUORVEL_CACHE_DIR", "XDG_CACHE_HOME", ".cache");
}

bool isRegularFile(const std::string& path)
{
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isDirectory(const std::string& path)
{
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFolderNotLink(const std::string& path)
{
    struct stat info;
    // lstat does not follow the last link, so a symbolic link to a folder answers false.
    return !path.empty() && ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool createFolders(const std::string& path)
{
    if (path.empty())
        return false;
    // An existing folder needs no mkdir calls at all.
    if (isDirectory(path))
        return true;
    // Create each missing parent in turn, from the top down.
    size_t position = 0;
    while (true) {
        // Searching from position + 1 skips a leading '/'. For "/a/b" the prefixes are "/a" then
        // "/a/b"; for "a/b" they are "a" then "a/b".
        position = path.find('/', position + 1);
        std::string prefix = path.substr(0, position);
        // EEXIST is accepted even when the prefix is a file; the final isDirectory check catches
        // that. Existing folders keep their mode.
        if (!prefix.empty() && ::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (position == std::string::npos)
            break;
    }
    // Checked again, because mkdir succeeding for each prefix does not prove the whole path is a
    // folder.
    return isDirectory(path);
}

} // namespace host
