#pragma once
// What the application asks of the device: the user's preferred languages and whether the game
// runs as on a phone or a tablet. On Linux the languages come from the locale environment
// (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG); the device kind is a setting (phone by default).
// Both can be set explicitly (command line, tests). Main thread.
#include <string>
#include <vector>

namespace host {

// Locale identifiers, most preferred first ("pt_BR.UTF-8", "zh-Hans", "sv"). "C" and "POSIX"
// name no language and are left out.
std::vector<std::string> preferredLanguages();
// Replaces what the environment says; an empty list returns to the environment.
void setPreferredLanguages(std::vector<std::string> languages);

// The lower-case language code of a locale identifier: the part before any '_', '-', '.' or '@'
// ("pt_BR.UTF-8" -> "pt", "zh-Hans" -> "zh").
std::string languageCodeOfLocale(const std::string& locale);

enum class DeviceKind { unknown, phone, tablet };
DeviceKind deviceKind();
void setDeviceKind(DeviceKind kind);

} // namespace host
