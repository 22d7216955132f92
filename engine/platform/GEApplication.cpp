/*
 * Keeps a pointer to the most recently constructed application, runs the game's launch and then
 * the frame clock through GEDirectorCaller, and maps the host's preferred language and device kind
 * to the engine's codes.
 */
#include "engine/platform/GEApplication.h"

#include <string>

#include "engine/platform/GEDirectorCaller.h"
#include "host/system/DeviceInfo.h"

namespace ge {

GEApplication* GEApplication::sm_pSharedApplication = nullptr;

GEApplication::GEApplication()
{
    // A newer instance replaces any earlier one as the shared application.
    sm_pSharedApplication = this;
}

GEApplication::~GEApplication()
{
    // Cleared only when this is the shared instance, so destroying an older application leaves a
    // newer one in place.
    if (sm_pSharedApplication == this)
        sm_pSharedApplication = nullptr;
}

GEApplication* GEApplication::sharedApplication()
{
    return sm_pSharedApplication;
}

int GEApplication::run()
{
    // A false launch leaves the main loop unstarted; run still returns 0.
    if (applicationDidFinishLaunching())
        GEDirectorCaller::sharedDirectorCaller()->startMainLoop();
    return 0;
}

void GEApplication::setAnimationInterval(double interval)
{
    GEDirectorCaller::sharedDirectorCaller()->setAnimationInterval(interval);
}

LanguageCode languageCodeForLocale(const char* locale)
{
    // A null locale counts as English.
    if (!locale)
        return kLanguageEnglish;
    // The host gives the locale's language code, which must equal a table entry exactly, so an
    // unlisted code such as "sv" falls through to English.
    std::string code = host::languageCodeOfLocale(locale);
    // Compared in this order; any other code is English.
    static const struct {
        const char* code;
        LanguageCode language;
    } table[] = {
        {"zh", kLanguageChinese}, {"en", kLanguageEnglish},   {"fr", kLanguageFrench},    {"it", kLanguageItalian},
        {"de", kLanguageGerman},  {"es", kLanguageSpanish},   {"ru", kLanguageRussian},   {"ko", kLanguageKorean},
        {"ja", kLanguageJapanese}, {"hu", kLanguageHungarian}, {"pt", kLanguagePortuguese}, {"ar", kLanguageArabic},
    };
    for (const auto& entry : table) {
        if (code == entry.code)
            return entry.language;
    }
    return kLanguageEnglish;
}

LanguageCode GEApplication::getCurrentLanguage()
{
    std::vector<std::string> languages = host::preferredLanguages();
    // Only the first preferred language is used; an empty list gives English.
    return languages.empty() ? kLanguageEnglish : languageCodeForLocale(languages.front().c_str());
}

PlatformCode GEApplication::getTargetPlatform()
{
    // Any device kind other than tablet is reported as a phone.
    return host::deviceKind() == host::DeviceKind::tablet ? kPlatformTablet : kPlatformPhone;
}

} // namespace ge
