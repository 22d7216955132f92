#pragma once
// Whole-file writes that never leave a half-written file behind: the bytes go to a temporary file
// in the target's folder, are flushed to disk, and the temporary file is renamed over the target.
// A reader sees either the old contents or the new ones, also after a crash or power loss.
#include <string>
#include <string_view>

namespace host {

// Replaces the file at path with bytes. False (with a log line naming the path) when any step
// fails; the old file is then left as it was and no temporary file remains.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

} // namespace host
