/*
 * Holds one screen's authored settings and its ordered list of placed objects. Plain data and
 * connections travel separately. initWithDictionary and getDictionary carry "key", while
 * initConnectionsWithDictionary and getConnectionsDictionary carry "children" as ids resolved to
 * existing models. Only RZModelObject children are kept, and the array retains each of them. The
 * two visit counters start at 0 and are advanced by the runtime; isBannerWillShow compares the
 * banner counter with the truncated frequency.
 */
#include "game/model/interface/RZModelScreen.h"

#include "game/model/objects/RZModelObject.h"

#include "engine/base/GEArray.h"
#include "engine/base/GEDictionary.h"
#include "game/model/RZDataReading.h"
#include "game/model/RZLog.h"
#include "game/model/RZModelReferences.h"
#include "game/model/RZProgress.h"
#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributeReference.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "game/model/media/RZModelSound.h"
#include "game/model/objects/RZModelObject.h"

using namespace ge;

namespace {

// The networks a screen may ask for; only "None" asks for no ad.
enum class RZAdInterstitialNetwork {
    Unknown = -1,
    None,
    Chartboost,
    AppLovin,
    LeadBolt,
    Playhaven,
    Vungle,
    MoPub,
    AdMob,
    RevMob,
    IAd,
    Facebook,
    HeyZap,
    Custom
};
// The banner table offers fewer networks than the interstitial table.
enum class RZAdBannerNetwork { Unknown = -1, None, RevMob, IAd, AdMob, AppLovin, Facebook, HeyZap };

constexpr auto kInterstitialKeys = rzEnumKeys<RZAdInterstitialNetwork>({
    {RZAdInterstitialNetwork::None, "None", "kNoAds"},
    {RZAdInterstitialNetwork::Chartboost, "Chartboost", "kChartboost"},
    {RZAdInterstitialNetwork::AppLovin, "AppLovin", "kAppLovin"},
    {RZAdInterstitialNetwork::LeadBolt, "LeadBolt", "kLeadBolt"},
    {RZAdInterstitialNetwork::Playhaven, "Playhaven", "kPlayhaven"},
    {RZAdInterstitialNetwork::Vungle, "Vungle", "kVungle"},
    {RZAdInterstitialNetwork::MoPub, "MoPub", "kMoPub"},
    {RZAdInterstitialNetwork::AdMob, "AdMob", "kAdMob"},
    {RZAdInterstitialNetwork::RevMob, "RevMob", "kRevMob"},
    {RZAdInterstitialNetwork::IAd, "iAd", "kiAd"},
    {RZAdInterstitialNetwork::Facebook, "Facebook", "kFacebook"},
    {RZAdInterstitialNetwork::HeyZap, "HeyZap", "kHeyzap"},
    {RZAdInterstitialNetwork::Custom, "Custom", "kCustom"},
});
constexpr auto kBannerKeys = rzEnumKeys<RZAdBannerNetwork>({
    {RZAdBannerNetwork::None, "None", "kNoAds"},
    {RZAdBannerNetwork::RevMob, "RevMob", "kRevMob"},
    {RZAdBannerNetwork::IAd, "iAd", "kiAd"},
    {RZAdBannerNetwork::AdMob, "AdMob", "kAdMob"},
    {RZAdBannerNetwork::AppLovin, "AppLovin", "kAppLovin"},
    {RZAdBannerNetwork::Facebook, "Facebook", "kFacebook"},
    {RZAdBannerNetwork::HeyZap, "HeyZap", "kHeyzap"},
});

} // namespace

// The GERetained adopts the new array's only reference, so the screen owns the list for its
// lifetime.
RZModelScreen::RZModelScreen(const GEString& name)
    : RZModel("RZModelScreen", name),
      interstitialVisitCounter(0),
      bannerVisitCounter(0),
      m_pChildren(GERetained<GEArray>::adopt(new GEArray())),
      m_bMuted(false)
{
    // The array must be initialised before any child is added.
    m_pChildren->init();
    m_pNameAttribute->hide();
    m_pAdInterstitial = addEnumAttribute("Ad Interstitial", kInterstitialKeys);
    m_pAdBanner = addEnumAttribute("Ad Banner", kBannerKeys);
    // The ad controller finds no network of another key.
    m_pAdInterstitial->setOtherKeyReading("an ad network that shows nothing");
    m_pAdBanner->setOtherKeyReading("an ad network that shows nothing");
    m_pAdInterstitialFrequency = addFloatAttribute("Ad Interstitials Freq.", 1.0f);
    m_pAdBannerFrequency = addFloatAttribute("Ad Banner Freq.", 1.0f);
    m_pMusic = addSoundAttribute("Music", {.connectable = true});
    // Music is marked as not advanced, unlike the attributes around it.
    m_pMusic->setAdvanced(false);
    m_pLoopMusic = addBooleanAttribute("Loop Music", true);
    // It is hidden and offers only kNoBackground here; other keys hold a level section id in
    // decimal.
    m_pBackgroundScene = addEnumAttribute("Background Scene", {{"None", "kNoBackground"}}, nullptr, {.hidden = true});
    m_pAutohideUi = addBooleanAttribute("Autohide UI", true);
}

RZModelScreen::~RZModelScreen() = default;

void RZModelScreen::initWithDictionary(GEDictionary* dictionary)
{
    RZModel::initWithDictionary(dictionary);
    // Written straight into the key's text; a missing entry reads the empty text.
    m_sKey.m_sString = rzTextForKey(dictionary, "key");
}

void RZModelScreen::initConnectionsWithDictionary(GEDictionary* dictionary)
{
    RZModel::initConnectionsWithDictionary(dictionary);
    // Only placed objects: a screen listed among its own children (or another screen's) would
    // retain itself through the list and never be freed.
    bool found = rzForEachReferencedModel(dictionary, "children", RZIdReading::Signed, [this](RZModel* child) {
        // Anything else is logged with its id and class, then left out of the list.
        if (geDynamicCast<RZModelObject>(child))
            m_pChildren->addObject(child);
        else
            RZLog("[RZModelScreen] child %u skipped: %s is no placed object", child->id(),
                  child->classNameText().c_str());
    });
    if (!found)
        RZLog("[RZModelScreen] warning no children for restore connection");
}

GEDictionary* RZModelScreen::getDictionary()
{
    GEDictionary* dictionary = RZModel::getDictionary();
    dictionary->setObject(GEString::create(m_sKey.m_sString), "key");
    return dictionary;
}

GEDictionary* RZModelScreen::getConnectionsDictionary()
{
    GEDictionary* dictionary = RZModel::getConnectionsDictionary();
    // Children are saved as signed ids in list order, the same reading the load uses.
    dictionary->setObject(rzIdArray(m_pChildren, RZIdReading::Signed), "children");
    return dictionary;
}

unsigned int RZModelScreen::childrenCount() const { return m_pChildren->count(); }
GEString RZModelScreen::adNetworkFullscreen() const { return m_pAdInterstitial->stringValue(); }
GEString RZModelScreen::adNetworkBanner() const { return m_pAdBanner->stringValue(); }
GEString RZModelScreen::backgroundLevelSection() const { return m_pBackgroundScene->stringValue(); }
float RZModelScreen::adFullscreenFrequency() const { return m_pAdInterstitialFrequency->value(0.0f); }
float RZModelScreen::adBannerFrequency() const { return m_pAdBannerFrequency->value(0.0f); }
RZModelSound* RZModelScreen::backgroundMusic() const { return m_pMusic->value(); }
bool RZModelScreen::loopMusic() const { return m_pLoopMusic->value(); }
bool RZModelScreen::isAutohideUi() const { return m_pAutohideUi->value(); }

bool RZModelScreen::hasAdInterstitial() const
{
    // An unknown key counts as having an interstitial; only kNoAds answers false.
    return m_pAdInterstitial->selectedKind(kInterstitialKeys) != RZAdInterstitialNetwork::None;
}
bool RZModelScreen::hasAdBanner() const { return m_pAdBanner->selectedKind(kBannerKeys) != RZAdBannerNetwork::None; }

bool RZModelScreen::isBannerWillShow() const
{
    if (RZProgress::removeAds())
        return false;
    // Compared in 64 bits: a counter near its limit must not overflow.
    const int frequency = m_pAdBannerFrequency->intValue(0.0f);
    // Example: with frequency 3, counters 0 and 1 give 1 and 2, below 3, so no banner; counter 2
    // gives 3 and passes. A frequency of 0 or 1 passes at counter 0. At INT32_MAX, adding 1 in 64
    // bits does not wrap.
    if (static_cast<int64_t>(bannerVisitCounter) + 1 < frequency)
        return false;
    // Checked after the frequency, so an unknown key passes here too.
    if (!hasAdBanner())
        return false;
    // Logged only when a banner will be requested.
    RZLog("[RZPScreen] banner will show for: %s", m_sKey.getCString());
    return true;
}

void RZModelScreen::appendDataKeys(std::vector<const char*>& keys) const
{
    RZModel::appendDataKeys(keys);
    // These are the keys this class adds: "key" with the plain data and "children" with the
    // connections.
    keys.insert(keys.end(), {"key", "children"});
}
