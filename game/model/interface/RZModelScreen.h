#pragma once
// One screen of the game: which runtime screen shows it (its key), the interface objects on it
// (its children), the ad networks of its banners and interstitials and how often they show, its
// music, and the level section shown behind it.
#include <cstdint>

#include "engine/base/GERetained.h"

#include "game/model/RZModel.h"

class RZModelSound;

class RZModelScreen : public RZModel {
public:
    explicit RZModelScreen(const ge::GEString& name = "Untitled");
    ~RZModelScreen() override;

    // The base reading, then "key" (missing reads the empty text).
    void initWithDictionary(ge::GEDictionary* dictionary) override;
    // The base pass, then "children": each id that names a model, in order (unknown ids are
    // skipped). Without "children" it logs a warning.
    void initConnectionsWithDictionary(ge::GEDictionary* dictionary) override;
    void appendDataKeys(std::vector<const char*>& keys) const override;
    ge::GEDictionary* getDictionary() override;
    ge::GEDictionary* getConnectionsDictionary() override;

    // The runtime screen's name, e.g. "RZPScreenMainMenu".
    ge::GEString key() const { return m_sKey; }
    const std::string& keyText() const { return m_sKey.m_sString; }
    ge::GEArray* children() const { return m_pChildren; }
    unsigned int childrenCount() const;

    ge::GEString adNetworkFullscreen() const;
    ge::GEString adNetworkBanner() const;
    // False for "kNoAds", true for any other key.
    bool hasAdInterstitial() const;
    bool hasAdBanner() const;
    // The id, in decimal, of the level section behind the screen, or "kNoBackground".
    ge::GEString backgroundLevelSection() const;
    // Values at time 0.
    float adFullscreenFrequency() const;
    float adBannerFrequency() const;
    RZModelSound* backgroundMusic() const;
    bool loopMusic() const;
    bool isAutohideUi() const;
    bool isMuted() const { return m_bMuted; }

    // Whether the next showing requests a banner: not when ads are removed, not before the banner
    // counter reaches the frequency (truncated), not for "kNoAds".
    bool isBannerWillShow() const;

    // Advanced by the screen base on every showing; each resets when its ad is requested.
    int32_t interstitialVisitCounter;
    int32_t bannerVisitCounter;

private:
    RZPAttributeEnum* m_pAdInterstitial;
    RZPAttributeEnum* m_pAdBanner;
    RZPAttributeFloat* m_pAdInterstitialFrequency;
    RZPAttributeFloat* m_pAdBannerFrequency;
    RZPAttributeSound* m_pMusic;
    RZPAttributeBoolean* m_pLoopMusic;
    RZPAttributeEnum* m_pBackgroundScene;
    RZPAttributeBoolean* m_pAutohideUi;
    ge::GEString m_sKey;
    ge::GERetained<ge::GEArray> m_pChildren;
    bool m_bMuted;
};
