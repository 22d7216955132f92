#pragma once
// What the game asks of the platform outside drawing and sound: the store-review link, sharing the
// run's score as text with a screenshot, the leaderboard (log-in, score reports, the leaderboard
// view), the social page, a two-button warning dialog, a memory report for the log, the custom
// full-screen ad hook and the report that loading is complete. The platform values come from the
// general settings under "Apple iOS App Store" ("reviewLink", "shareMessageTemplate",
// "leaderboardId"). A plain singleton; main thread only.
//
// The platform side is an RZServicesPlatform that the application shell installs; without one
// every platform call only logs.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/nodes/GESelector.h"

namespace ge {
class GEObject;
}
class RZServicesPlatform;

class RZServices {
public:
    // The warning dialog's answer: a target's member function taking the OK flag.
    using WarningFunction = void (ge::GEObject::*)(bool);

    static RZServices* shared();
    // Installs the platform side (not owned; null removes it).
    static void setPlatform(RZServicesPlatform* platform);
    static RZServicesPlatform* platform();
    // Drops the singleton (tests and tools).
    static void purgeShared();

    // Opens "reviewLink".
    void openReviewUrl();
    // Shares the score of the general settings' score type ("Distance" or "Coins").
    void shareScore();
    // The share template with every "[[SCORE]]" replaced by the score.
    void shareScore(int score);
    void openShareWidget(const char* text);
    // Reports the score of the score type.
    void submitScore();
    void submitScroe(int score);
    bool isGameServiceEnabled();
    void loginGameServices();
    void showLeaderboard();
    void showFacebookPage(const char* url, const char* pageId);
    // "Warning" dialog with "Cancel" and "OK"; the callback gets true for OK. The target is not
    // retained: a target that goes away before the answer calls clearWarningTarget.
    void showWarningMessage(const char* message, ge::GEObject* target, WarningFunction callback);
    // Forgets the warning target when it is this object.
    void clearWarningTarget(ge::GEObject* target);
    // The dialog's answer: button index 1 (OK) calls the callback with true, any other with false.
    void warningMessageAnswered(int buttonIndex);
    // Logs "[ mem ] used %.03f free:%.03f".
    void printMemoryStat();
    // Logs "loading complete" and tells the shell.
    void loadingDidComplete();
    // Logs "showing custom Ad" and tells the shell.
    void showCustomFullScreenAd();
    // Tells the shell, which switches the window to desktop full screen or back.
    void setFullscreen(bool fullscreen);
    void exitApplication();

    // The template with every "[[SCORE]]" replaced, each search going on after the inserted text.
    static std::string replaceScore(const std::string& shareTemplate, const std::string& score);
    // A platform value of "Apple iOS App Store": null without the platform's values, the empty
    // text for a missing key.
    static const char* platformValue(const char* key);
    // The score of the general settings' score type; false for another type.
    static bool scoreOfScoreType(int* score);

    bool isAuthenticated() const { return m_bAuthenticated; }

private:
    RZServices();

    bool m_bAuthenticated;
    ge::GEObject* m_pWarningTarget;
    WarningFunction m_pWarningCallback;
};
