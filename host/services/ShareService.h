#pragma once
// Sharing a text with a picture, the stand-in for the phone's share sheet: both are written into
// a share folder (a PNG and a text file named by the time and a counter, so that shares never
// replace each other), the text is put on the clipboard where a display exists, and where they
// went is logged. A share folder that is a symbolic link is refused (nothing is written).
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace host {

struct SharedFiles {
    std::string picture; // empty when no picture was given
    std::string text;
};

class ShareService {
public:
    virtual ~ShareService() = default;
    // rgba: width x height pixels, rows top first; null for a share without a picture. False
    // (logged) when nothing could be written. Main thread.
    virtual bool share(const std::string& text, const unsigned char* rgba, size_t width, size_t height) = 0;

    // The process's service (FolderShareService with its defaults), unless replaced.
    static std::shared_ptr<ShareService> standard();
    static void setStandard(std::shared_ptr<ShareService> service);
};

class FolderShareService : public ShareService {
public:
    // The share folder in the documents folder, and how the name of every file shared there begins.
    static constexpr const char* kFolderName = "shared";
    static constexpr const char* kFilePrefix = "share-";

    // Puts text on the clipboard; false when there is none.
    using Clipboard = std::function<bool(const std::string& text)>;

    // folder empty: "<documents folder>/shared". clipboard empty: SDL's clipboard, used only while
    // SDL's video part runs (a window exists).
    explicit FolderShareService(std::string folder = {}, Clipboard clipboard = {});

    bool share(const std::string& text, const unsigned char* rgba, size_t width, size_t height) override;

    std::string folder() const;
    // The files of the last successful share.
    const SharedFiles& lastShare() const { return m_last; }

private:
    std::string m_folder;
    Clipboard m_clipboard;
    unsigned m_counter = 0;
    SharedFiles m_last;
};

} // namespace host
