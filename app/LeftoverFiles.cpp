/*
 * Removes the temporary files that interrupted saves left in two places: the data folder and its
 * share folder. In each place a filter, given the name a temporary file was meant for, decides
 * which files count. One log line sums up the result.
 */
#include "app/LeftoverFiles.h"

#include <string_view>

#include "app/services/LeaderboardStore.h"
#include "host/services/ShareService.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"
#include "host/storage/UserDefaultsStore.h"
#include "host/system/Log.h"

namespace app {

int removeLeftoverTemporaryFiles(const std::string& dataFolder)
{
    // Only temporaries meant for the progress store's file or the leaderboard store's file count
    // here; those meant for any other name stay.
    const int progress = host::removeTemporaryFiles(dataFolder, [](std::string_view target) {
        return target == host::UserDefaultsStore::kFileName || target == services::LeaderboardStore::kFileName;
    });
    const std::string shareFolder = dataFolder + "/" + host::FolderShareService::kFolderName;
    // A link in the share folder's place leads out of the data folder: nothing is shared there
    // and nothing is removed there.
    const int shared = !host::isFolderNotLink(shareFolder)
                           ? 0
                           : host::removeTemporaryFiles(shareFolder, [](std::string_view target) {
                                 // Share-folder temporaries are matched by the share service's
                                 // file prefix, not by one exact name.
                                 return target.starts_with(host::FolderShareService::kFilePrefix);
                             });
    if (progress + shared > 0) {
        // Example: 2 files from the data folder and 1 from the share folder log "removed 3
        // temporary files"; only a total of exactly 1 drops the plural s.
        host::platformLog("[DataFolder] removed %d temporary file%s of interrupted saves: %d from %s, %d from %s",
                          progress + shared, progress + shared == 1 ? "" : "s", progress, dataFolder.c_str(), shared,
                          shareFolder.c_str());
    }
    return progress + shared;
}

} // namespace app
