#pragma once
// The folders the phone platform gives an application, on Linux:
//  - the resource root (the "main bundle"): the folder that holds data/. Set by the program from
//    its command line; else the environment variable QUORVEL_RESOURCES; else the folder the build
//    was configured with (QUORVEL_DEFAULT_RESOURCE_ROOT), or the current folder without one.
//  - documents: where the game keeps what it writes. A setter, else QUORVEL_DATA_DIR, else
//    $XDG_DATA_HOME/quorvel, else $HOME/.local/share/quorvel. Created on first request.
//  - caches: the same with QUORVEL_CACHE_DIR, $XDG_CACHE_HOME/quorvel, $HOME/.cache/quorvel.
// Folder paths are returned without a trailing "/". Safe to call from any thread.
#include <string>

namespace host {

// An empty path returns to the environment variable or the built-in default.
void setResourceRoot(const std::string& path);
std::string resourceRoot();

void setDocumentsFolder(const std::string& path);
std::string documentsFolder();

// What named a user folder: the setter, the program's own variable (QUORVEL_DATA_DIR), the XDG
// variable (XDG_DATA_HOME), or neither (below the home folder).
enum class FolderSource { setter, overrideVariable, xdgVariable, home };
struct FolderChoice {
    std::string path;
    FolderSource source;
};
// The documents folder documentsFolder() gives, and what named it, without creating it.
FolderChoice chosenDocumentsFolder();

void setCachesFolder(const std::string& path);
std::string cachesFolder();

// stat() answers (symbolic links followed): a regular file only, never a folder, device or pipe.
bool isRegularFile(const std::string& path);
bool isDirectory(const std::string& path);
// lstat() answer: a folder itself, never a symbolic link (to a folder or anything else).
bool isFolderNotLink(const std::string& path);

// Creates the folder and its missing parents (mode 0700 for new ones). True when it exists as a
// folder afterwards.
bool createFolders(const std::string& path);

} // namespace host
