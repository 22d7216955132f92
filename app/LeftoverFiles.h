#pragma once
// Temporary files that saves cut short (a kill, a crash, a second end signal during an fsync) left
// in the data folder.
#include <string>

namespace app {

// Removes, whatever their age, the temporary files of the progress store, the leaderboards and the
// shared pictures and texts in dataFolder: to be called once this program holds the folder, when
// no other program can be writing them. Look-alikes (folders, links, other names) stay. One line
// of the log says how many went and from where (none when there were none). Returns how many.
int removeLeftoverTemporaryFiles(const std::string& dataFolder);

} // namespace app
