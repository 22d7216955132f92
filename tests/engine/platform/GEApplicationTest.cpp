/*
 * Checks GEApplication: the shared instance lives exactly as long as the object, run starts the
 * frame clock only after a successful launch, the director's animation intervals go through the
 * application to the director caller and its clock, and the language and platform are read from
 * host settings. The fixture ends any director left over and hands the director caller a manual
 * clock; TearDown ends the director again, destroys the caller and restores the host's languages
 * and device kind.
 */
#include "engine/platform/GEApplication.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/nodes/GEDirector.h"
#include "engine/platform/GEDirectorCaller.h"
#include "host/system/DeviceInfo.h"
#include "host/system/FrameClock.h"

using namespace ge;

namespace {

// Counts launches and records each interval before handing it on to GEApplication.
class TestApplication : public GEApplication {
public:
    explicit TestApplication(bool launchResult) : launchResult(launchResult) {}
    bool applicationDidFinishLaunching() override
    {
        launches++;
        return launchResult;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    void setAnimationInterval(double interval) override
    {
        intervals.push_back(interval);
        // Forwarding keeps the base behaviour, which the animation test checks through the clock's
        // period.
        GEApplication::setAnimationInterval(interval);
    }

    bool launchResult;
    int launches = 0;
    std::vector<double> intervals;
};

class ApplicationTest : public testing::Test {
protected:
    void SetUp() override
    {
        purgeDirector();
        GEDirectorCaller::sharedDirectorCaller()->setFrameClock(&clock);
    }
    // mainLoop runs after end so the director's ending is carried out before the test continues.
    static void purgeDirector()
    {
        if (GEDirector* director = GEDirector::existingDirector()) {
            director->end();
            director->mainLoop();
        }
    }
    void TearDown() override
    {
        purgeDirector();
        // Destroyed so the next test's sharedDirectorCaller is a new one, set to that test's
        // clock.
        GEDirectorCaller::destroy();
        host::setPreferredLanguages({});
        host::setDeviceKind(host::DeviceKind::phone);
    }

    host::ManualClock clock{0};
};

TEST_F(ApplicationTest, TheSharedApplicationExistsOnlyWhileTheInstanceDoes)
{
    EXPECT_EQ(GEApplication::sharedApplication(), nullptr);
    {
        TestApplication application(true);
        EXPECT_EQ(GEApplication::sharedApplication(), &application);
    }
    EXPECT_EQ(GEApplication::sharedApplication(), nullptr);
}

TEST_F(ApplicationTest, RunStartsTheFrameClockOnlyAfterASuccessfulLaunch)
{
    {
        TestApplication failing(false);
        // run returns 0 whether or not the launch succeeds; only a successful launch starts the
        // clock.
        EXPECT_EQ(failing.run(), 0);
        EXPECT_EQ(failing.launches, 1);
        EXPECT_FALSE(clock.isRunning());
    }
    TestApplication launching(true);
    EXPECT_EQ(launching.run(), 0);
    EXPECT_TRUE(clock.isRunning());
}

TEST_F(ApplicationTest, TheDirectorsAnimationGoesThroughTheApplication)
{
    TestApplication application(true);
    GEDirector* director = GEDirector::sharedDirector();
    director->startAnimation();
    director->pause();
    // startAnimation asks for 1/60 s and pause for 0.25 s, both through the application.
    EXPECT_EQ(application.intervals, (std::vector<double>{1.0 / 60.0, 0.25}));
    EXPECT_EQ(GEDirectorCaller::sharedDirectorCaller()->getInterval(), 15);
    // The last interval reaches the manual clock as its period.
    EXPECT_DOUBLE_EQ(clock.period(), 0.25);
}

struct LanguageCase {
    const char* locale;
    LanguageCode expected;
};

class ApplicationLanguageTest : public ApplicationTest, public testing::WithParamInterface<LanguageCase> {};

TEST_P(ApplicationLanguageTest, TheFirstPreferredLanguageDecides)
{
    const LanguageCase& c = GetParam();
    // "fr_FR" comes second, so it never decides the language.
    host::setPreferredLanguages({c.locale, "fr_FR"});
    TestApplication application(true);
    EXPECT_EQ(application.getCurrentLanguage(), c.expected);
    EXPECT_EQ(languageCodeForLocale(c.locale), c.expected);
}

// Case and an encoding suffix do not matter ("AR_EG", "pt_BR.UTF-8"), a script tag is accepted
// ("zh-Hans"), and an unlisted language or an empty locale gives English.
INSTANTIATE_TEST_SUITE_P(Table, ApplicationLanguageTest,
                         testing::Values(LanguageCase{"pt_BR.UTF-8", kLanguagePortuguese},
                                         LanguageCase{"zh-Hans", kLanguageChinese}, LanguageCase{"sv_SE", kLanguageEnglish},
                                         LanguageCase{"en_GB", kLanguageEnglish}, LanguageCase{"de", kLanguageGerman},
                                         LanguageCase{"ja_JP", kLanguageJapanese}, LanguageCase{"hu", kLanguageHungarian},
                                         LanguageCase{"AR_EG", kLanguageArabic}, LanguageCase{"ko_KR", kLanguageKorean},
                                         LanguageCase{"", kLanguageEnglish}));

TEST_F(ApplicationTest, NoPreferredLanguageIsEnglish)
{
    // A null locale also gives English.
    EXPECT_EQ(languageCodeForLocale(nullptr), kLanguageEnglish);
}

TEST_F(ApplicationTest, TabletsAreSixEverythingElseFive)
{
    TestApplication application(true);
    const std::pair<host::DeviceKind, PlatformCode> cases[] = {
        {host::DeviceKind::phone, kPlatformPhone},
        {host::DeviceKind::tablet, kPlatformTablet},
        {host::DeviceKind::unknown, kPlatformPhone},
    };
    for (const auto& [kind, expected] : cases) {
        host::setDeviceKind(kind);
        EXPECT_EQ(application.getTargetPlatform(), expected);
    }
}

} // namespace
