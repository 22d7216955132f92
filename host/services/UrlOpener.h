#pragma once
// Opening a URL in the desktop's browser, the stand-in for the phone's "open URL" and "can open
// URL". Only http and https URLs are ever opened. Where a display exists the URL is handed to
// xdg-open as its one argument (spawned directly, never through a shell, so nothing in the URL
// can become a command), with standard input, output and error as its only descriptors; without
// a display the request is only logged. "Can open" answers from a
// configured list of schemes, since the desktop has no registry of installed apps to ask.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace host {

// The lower-case scheme of a URL ("HTTPS://x" -> "https"); empty when the text has none (a
// scheme is a letter followed by letters, digits, '+', '-' or '.', then ':').
std::string urlScheme(std::string_view url);

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Whether a URL with this URL's scheme could be opened.
    virtual bool canOpenUrl(const std::string& url) = 0;
    // Opens an http or https URL; false (logged) for anything else or when it cannot be started.
    virtual bool openUrl(const std::string& url) = 0;

    // The process's opener (SystemUrlOpener with its defaults), unless replaced. Main thread.
    static std::shared_ptr<UrlOpener> standard();
    static void setStandard(std::shared_ptr<UrlOpener> opener);
};

struct SystemUrlOpenerOptions {
    // Schemes that canOpenUrl answers yes for (compared without case).
    std::vector<std::string> openableSchemes = {"http", "https"};
    // The program that opens a URL, looked up in PATH when it has no '/'.
    std::string command = "xdg-open";
    // Whether a display exists; unset: asked of the window system at each open.
    std::optional<bool> displayAvailable;
};

class SystemUrlOpener : public UrlOpener {
public:
    explicit SystemUrlOpener(SystemUrlOpenerOptions options = {});
    // Collects the programs that have ended; never waits for one still running.
    ~SystemUrlOpener() override;

    bool canOpenUrl(const std::string& url) override;
    bool openUrl(const std::string& url) override;

private:
    void reapChildren();

    const SystemUrlOpenerOptions m_options;
    std::mutex m_mutex; // guards m_children
    std::vector<pid_t> m_children;
};

// Records what is asked of it: for tests of code that opens URLs.
class RecordingUrlOpener : public UrlOpener {
public:
    explicit RecordingUrlOpener(std::vector<std::string> openableSchemes = {"http", "https"});
    // Any thread.
    bool canOpenUrl(const std::string& url) override;
    bool openUrl(const std::string& url) override;

    std::vector<std::string> opened() const;
    std::vector<std::string> asked() const;

private:
    const std::vector<std::string> m_schemes;
    mutable std::mutex m_mutex; // guards the two lists
    std::vector<std::string> m_opened;
    std::vector<std::string> m_asked;
};

} // namespace host
