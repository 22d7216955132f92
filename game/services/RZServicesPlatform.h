#pragma once
// What the platform services need of the platform: opening URLs, sharing a text with a screenshot
// of the last frame, the alert dialog, the game services (log-in, score reports, leaderboard), host
// memory figures, and the shell's reports. The application shell implements it on the host layer
// and installs it with RZServices::setPlatform; tests install a recording one. Every call comes on
// the main thread; completions are called on the main thread too.
#include <cstdint>
#include <functional>
#include <string>

class RZServicesPlatform {
public:
    virtual ~RZServicesPlatform() = default;

    // http and https addresses, never through a shell; false when refused or failed.
    virtual bool openUrl(const std::string& url) = 0;
    virtual bool canOpenUrl(const std::string& url) = 0;
    // Shares the text with a screenshot of the last drawn frame.
    virtual void shareTextWithScreenshot(const std::string& text) = 0;
    // A dialog with a cancel button (index 0) and an OK button (index 1); answer(index) follows.
    virtual void showAlert(const std::string& title, const std::string& message, const std::string& cancel,
                           const std::string& ok, std::function<void(int buttonIndex)> answer) = 0;
    // Megabytes used and free; false when the figures could not be read.
    virtual bool memoryStatistics(double* usedMegabytes, double* freeMegabytes) = 0;
    // Whether the platform has game services at all.
    virtual bool hasGameServices() = 0;
    // Signs the local player in; done(success, error text).
    virtual void authenticateLocalPlayer(std::function<void(bool, const std::string&)> done) = 0;
    // Reports the score to the leaderboard; done(success, error text).
    virtual void reportScore(const std::string& leaderboardId, int64_t score,
                             std::function<void(bool, const std::string&)> done) = 0;
    virtual void showLeaderboard(const std::string& leaderboardId) = 0;
    // The shell's report that every data file is loaded (the cross-promotion starts there).
    virtual void loadingDidComplete() = 0;
    // The hook behind the "kCustom" interstitial key.
    virtual void showCustomFullscreenAd() = 0;
    // The full-screen setting changed: the window covers the screen or is a window again. Nothing
    // where there is no window.
    virtual void setFullscreen(bool /*fullscreen*/) {}
};
