/*
 * Writes a shared text, and a picture when one is given, as files into a share folder. It then
 * offers the text to a clipboard and logs where the files went. standard() lazily fills a
 * function-local shared_ptr with a FolderShareService, and setStandard() replaces it. Each share
 * checks the folder, builds a unique base name from the local time and a per-service counter,
 * writes the PNG first and the text second, and records both paths in m_last only when every write
 * succeeds.
 */
#include "host/services/ShareService.h"

#include <SDL2/SDL.h>

#include <ctime>

#include "host/image/PngWriter.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"
#include "host/system/Log.h"
#include "host/system/WallClock.h"

namespace host {

namespace {

std::shared_ptr<ShareService>& standardService()
{
    static std::shared_ptr<ShareService> service;
    return service;
}

bool sdlClipboard(const std::string& text)
{
    // SDL's clipboard needs its video subsystem. Without it the share still succeeds, only without
    // the clipboard.
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

} // namespace

std::shared_ptr<ShareService> ShareService::standard()
{
    // A default service is built on first use, and built again after setStandard(nullptr).
    if (!standardService())
        standardService() = std::make_shared<FolderShareService>();
    return standardService();
}

void ShareService::setStandard(std::shared_ptr<ShareService> service)
{
    standardService() = std::move(service);
}

FolderShareService::FolderShareService(std::string folder, Clipboard clipboard)
    : m_folder(std::move(folder)), m_clipboard(clipboard ? std::move(clipboard) : Clipboard(sdlClipboard))
{
}

std::string FolderShareService::folder() const
{
    // Recomputed at each call, so the documents folder is looked up afresh every time.
    return m_folder.empty() ? documentsFolder() + "/" + kFolderName : m_folder;
}

bool FolderShareService::share(const std::string& text, const unsigned char* rgba, size_t width, size_t height)
{
    const std::string where = folder();
    if (!createFolders(where)) {
        platformLog("[Share] cannot make the share folder %s", where.c_str());
        return false;
    }
    // A link in the folder's place would send the files wherever it points, out of the data
    // folder: only a real folder is written into.
    if (!isFolderNotLink(where)) {
        platformLog("[Share] the share folder %s is a symbolic link: nothing is shared", where.c_str());
        return false;
    }
    const std::time_t now = static_cast<std::time_t>(wallClockSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
    // The counter is bumped before use, so the first share gets 1. Two shares in the same second
    // therefore get different names, e.g. "<folder>/share-<stamp>-1.txt" and
    // "<folder>/share-<stamp>-2.txt".
    const std::string base = where + "/" + kFilePrefix + stamp + "-" + std::to_string(++m_counter);

    SharedFiles files;
    if (rgba && width && height) {
        files.picture = base + ".png";
        // A picture that cannot be written stops the share before any text file is written.
        if (!PngWriter::writeFile(files.picture, rgba, width, height)) {
            platformLog("[Share] cannot write the picture %s", files.picture.c_str());
            return false;
        }
    }
    files.text = base + ".txt";
    if (!writeFileAtomically(files.text, text)) {
        platformLog("[Share] cannot write the text %s", files.text.c_str());
        return false;
    }
    // A clipboard that refuses the text changes only the log line; the share still returns true.
    bool onClipboard = m_clipboard(text);
    platformLog("[Share] shared \"%s\": %s%s%s%s", text.c_str(), files.text.c_str(),
                files.picture.empty() ? "" : " and ", files.picture.c_str(),
                onClipboard ? " (text on the clipboard)" : "");
    m_last = files;
    return true;
}

} // namespace host
