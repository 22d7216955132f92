#pragma once
// Receives the mediation client's events for the Heyzap adapter: shown ads pause the background
// music and their ends resume it (unless sound is muted); a completed rewarded video rewards the
// player through the ad controller; a rewarded video that fails to show, or closes before its
// end, lets the controller forget the video's target. When an ad closes, the GL view is laid out
// again and the director's animation restarted 2 s later (unless the game is in the background).
// Its lines go to the platform log. A new one is made for every registration.
#include "app/ads/simulation/SimulatedMediationClient.h"

class RZAdHeyzapDelegate : public app::ads::MediationAdDelegate {
public:
    static constexpr double kRestartDelaySeconds = 2.0;

    void didShowAdWithTag(const std::string& tag) override;
    void didHideAdWithTag(const std::string& tag) override;
    void didFailToShowAdWithTag(const std::string& tag, const std::string& error) override;
    void didReceiveAdWithTag(const std::string& tag) override;
    void didFailToReceiveAdWithTag(const std::string& tag) override;
    void didClickAdWithTag(const std::string& tag) override;
    void didCompleteAdWithTag(const std::string& tag) override;
    void willStartAudio() override;
    void didFinishAudio() override;

    // A pending delayed restart never runs (purges).
    static void cancelPendingRestart();
};
