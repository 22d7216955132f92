/*
 * Answers the preferred-language and device-kind queries from two process-wide settings guarded by
 * one mutex. An empty language list means no explicit setting, so preferredLanguages then reads
 * the locale environment on every call, taking every entry of LANGUAGE and then the first set
 * variable among LC_ALL, LC_MESSAGES and LANG. Locales whose language code is empty, "c" or
 * "posix" are dropped.
 */
#include "host/system/DeviceInfo.h"

#include <cctype>
#include <cstdlib>
#include <mutex>

namespace host {
namespace {

std::mutex s_mutex; // guards the two settings below
std::vector<std::string> s_languages;
DeviceKind s_deviceKind = DeviceKind::phone;

bool namesALanguage(const std::string& locale)
{
    std::string code = languageCodeOfLocale(locale);
    // For example, "C.UTF-8" gives "c" and is refused, while "sv_SE" gives "sv" and is kept.
    return !code.empty() && code != "c" && code != "posix";
}

void appendFromEnvironment(std::vector<std::string>& languages)
{
    // LANGUAGE is a colon-separated priority list; the others hold one locale each.
    if (const char* list = std::getenv("LANGUAGE")) {
        std::string text = list;
        size_t start = 0;
        // The loop runs while start is not past the end, so the last item after a final ':' is
        // visited too. "en::fr" yields "en" and "fr", and the empty items are dropped.
        while (start <= text.size()) {
            size_t end = text.find(':', start);
            if (end == std::string::npos)
                end = text.size();
            std::string item = text.substr(start, end - start);
            if (namesALanguage(item))
                languages.push_back(item);
            start = end + 1;
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            if (namesALanguage(value))
                languages.emplace_back(value);
            // The first one that is set decides, as for the C library.
            break;
        }
    }
}

} // namespace

std::vector<std::string> preferredLanguages()
{
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        // The list is copied out under the lock. The environment is read outside it and is never
        // cached.
        if (!s_languages.empty())
            return s_languages;
    }
    std::vector<std::string> languages;
    appendFromEnvironment(languages);
    return languages;
}

void setPreferredLanguages(std::vector<std::string> languages)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_languages = std::move(languages);
}

std::string languageCodeOfLocale(const std::string& locale)
{
    std::string code;
    for (char c : locale) {
        // Stops at the first separator, so "en@euro" gives "en" and an identifier starting with
        // one, such as "_US", gives an empty code.
        if (c == '_' || c == '-' || c == '.' || c == '@')
            break;
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return code;
}

DeviceKind deviceKind()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_deviceKind;
}

void setDeviceKind(DeviceKind kind)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_deviceKind = kind;
}

} // namespace host
