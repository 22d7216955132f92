#pragma once
// The engine's application object. The game derives its application delegate from it; one
// instance exists for the life of the process, and the platform shell calls run() once the window
// and the GL view exist. run() lets the game launch, then starts the frame clock, and returns at
// once: the frame clock drives everything afterwards.
namespace ge {

enum LanguageCode {
    kLanguageEnglish = 0,
    kLanguageChinese = 1,
    kLanguageFrench = 2,
    kLanguageItalian = 3,
    kLanguageGerman = 4,
    kLanguageSpanish = 5,
    kLanguageRussian = 6,
    kLanguageKorean = 7,
    kLanguageJapanese = 8,
    kLanguageHungarian = 9,
    kLanguagePortuguese = 10,
    kLanguageArabic = 11,
};

enum PlatformCode {
    kPlatformPhone = 5,
    kPlatformTablet = 6,
};

class GEApplicationProtocol {
public:
    virtual ~GEApplicationProtocol() = default;
    // Sets up the director and starts the first scene; false leaves the frame clock stopped.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void setAnimationInterval(double interval) = 0;
    virtual LanguageCode getCurrentLanguage() = 0;
    virtual PlatformCode getTargetPlatform() = 0;
};

class GEApplication : public GEApplicationProtocol {
public:
    GEApplication();
    ~GEApplication() override;

    // The instance, or null when none exists (never creates one).
    static GEApplication* sharedApplication();

    // Launch, then the frame clock; returns 0 whatever the launch said.
    int run();
    // Hands the director's frame interval to the frame clock.
    void setAnimationInterval(double interval) override;
    // The first preferred language, by its two-letter code; English for any other.
    LanguageCode getCurrentLanguage() override;
    PlatformCode getTargetPlatform() override;

    static GEApplication* sm_pSharedApplication;
};

// The language of a locale identifier ("pt_BR" -> Portuguese, "zh-Hans" -> Chinese, "sv" -> English).
LanguageCode languageCodeForLocale(const char* locale);

} // namespace ge
