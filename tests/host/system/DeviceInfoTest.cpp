/*
 * Tests how preferred languages are read from the POSIX locale variables, an override that
 * replaces them, how a language code is taken from a locale name, and a device kind setting.
 * LocaleEnvironment clears the four variables when built and restores them when destroyed, so each
 * test starts with none of them set.
 */
#include "host/system/DeviceInfo.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Sets (or unsets) the locale variables for one test and restores them afterwards.
class LocaleEnvironment {
public:
    LocaleEnvironment()
    {
        // Each value is saved before it is unset, so the destructor can put it back.
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    ~LocaleEnvironment()
    {
        // m_saved was filled in the order of kNames, so index i belongs to the same variable.
        for (size_t i = 0; i < m_saved.size(); i++) {
            if (m_saved[i])
                setenv(kNames[i], m_saved[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }
    // The third argument 1 makes setenv replace a value that is already set.
    void set(const char* name, const char* value) { setenv(name, value, 1); }

private:
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> m_saved;
};

TEST(DeviceInfoTest, PreferredLanguagesComeFromTheLocaleEnvironment)
{
    LocaleEnvironment environment;
    EXPECT_TRUE(host::preferredLanguages().empty());

    environment.set("LANG", "C.UTF-8");
    EXPECT_TRUE(host::preferredLanguages().empty()) << "C names no language";

    environment.set("LANG", "de_DE.UTF-8");
    environment.set("LC_MESSAGES", "sv_SE.UTF-8");
    // With both set, LC_MESSAGES is taken and LANG ignored.
    EXPECT_EQ(host::preferredLanguages(), std::vector<std::string>{"sv_SE.UTF-8"}) << "LC_MESSAGES before LANG";

    environment.set("LANGUAGE", "pt_BR:pt::C");
    // LANGUAGE is split at colons; the empty entry and "C" are dropped, and LC_MESSAGES is
    // appended after the list.
    EXPECT_EQ(host::preferredLanguages(), (std::vector<std::string>{"pt_BR", "pt", "sv_SE.UTF-8"}));

    host::setPreferredLanguages({"ja"});
    EXPECT_EQ(host::preferredLanguages(), std::vector<std::string>{"ja"});
    // An empty override falls back to the environment again.
    host::setPreferredLanguages({});
    EXPECT_EQ(host::preferredLanguages().front(), "pt_BR");
}

TEST(DeviceInfoTest, LanguageCodeIsTheLowerCaseFirstPart)
{
    const std::pair<const char*, const char*> cases[] = {
        {"pt_BR.UTF-8", "pt"}, {"zh-Hans", "zh"}, {"sr@latin", "sr"}, {"EN", "en"}, {"", ""}, {"C", "c"},
    };
    // The code is the part before the first '_', '-', '.' or '@', in lower case: "pt_BR.UTF-8"
    // gives "pt", and "C" gives "c".
    for (const auto& [locale, code] : cases) {
        SCOPED_TRACE(locale);
        EXPECT_EQ(host::languageCodeOfLocale(locale), code);
    }
}

TEST(DeviceInfoTest, DeviceKindIsASettingThatStartsAsPhone)
{
    EXPECT_EQ(host::deviceKind(), host::DeviceKind::phone);
    host::setDeviceKind(host::DeviceKind::tablet);
    EXPECT_EQ(host::deviceKind(), host::DeviceKind::tablet);
    // Set back to phone so later tests see the starting value.
    host::setDeviceKind(host::DeviceKind::phone);
}

} // namespace
