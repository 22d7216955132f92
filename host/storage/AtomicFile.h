#pragma once
// Whole-file writes that never leave a half-written file behind: the bytes go to a temporary file
// in the target's folder, are flushed to disk, and the temporary file is renamed over the target.
// A reader sees either the old contents or the new ones, also after a crash or power loss.
#include <functional>
#include <string>
#include <string_view>

namespace host {

// The temporary file is named like the target with this suffix (XXXXXX made unique); a name that
// would pass kMaxFileNameLength bytes is cut short first. Such files are left behind only when
// the process dies mid-write: owners of a file may remove stale ones (removeStaleTemporaryFiles).
constexpr const char* kTemporarySuffix = ".tmp-XXXXXX";
constexpr size_t kMaxFileNameLength = 255;

// Replaces the file at path with bytes. False (with a log line naming the path) when any step
// fails; the old file is then left as it was and no temporary file remains. Only a regular file
// or a new name is written: a symbolic link, a device, a named pipe or a folder is refused.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

// Temporary files at least this old are taken for leftovers of interrupted writes (a younger one
// may belong to a write still going on in another process).
constexpr int kStaleTemporaryFileSeconds = 10;

// Removes the temporary files that interrupted writes of path left behind: files named like
// path's temporary files, at least minimumAgeSeconds old (younger ones may belong to a write
// still going on in another process). Returns how many were removed.
int removeStaleTemporaryFiles(const std::string& path, int minimumAgeSeconds);

// Removes, whatever their age, the temporary files of folder whose target's name (the name without
// ".tmp-XXXXXX") isTarget accepts: for a folder that no other process writes into (its owner holds
// it). Only regular files named exactly like a temporary file go: folders, links and other names
// stay. Returns how many were removed.
int removeTemporaryFiles(const std::string& folder, const std::function<bool(std::string_view target)>& isTarget);

} // namespace host
