/*
 * Tests that the general settings model reads its entry dictionary, writes it back and answers as
 * the shared settings, using a controller fixture. Most tests build an entry with entryWith, read
 * it through read and check getters: plain keys, the orientation and the design resolution it
 * picks, key codes and reset text, platform values, attribute sub-dictionaries and the gameplay
 * direction. One test follows which model shared() answers as models are released. Another writes
 * a data file, loads it twice through the controller and counts the orientation log lines.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/model/RZModelController.h"
#include "game/model/attributes/RZPAttributeReference.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace ge;
using modeltest::array;
using modeltest::dict;
using modeltest::text;

namespace {

// The reset text a settings model keeps when its entry gives no non-empty "resetText"; several
// tests compare against it, so it must match the model's default character for character.
const char* const kResetText =
    "PLEASE NOTE:  You are about to reset all your game progress and start completely over.  Are you sure you "
    "want to do that?";

class RZModelGeneralSettingsTest : public modeltest::ModelControllerFixture {
protected:
    // A settings model read from the entry (released by the fixture).
    RZModelGeneralSettings* read(GEDictionary* entry)
    {
        auto* settings = new RZModelGeneralSettings();
        // Autoreleasing hands the model to the pool, so callers of read never release what it
        // returns.
        settings->autorelease();
        settings->initWithDictionary(entry);
        return settings;
    }

    static GEDictionary* entryWith(std::initializer_list<std::pair<std::string, GEObject*>> extra)
    {
        // Every entry starts with className and id "1"; that id is why the plain-key test expects
        // id() to be 1.
        GEDictionary* entry = dict({{"className", text("RZModelGeneralSettings")}, {"id", text("1")}});
        for (const auto& item : extra)
            entry->setObject(item.second, item.first);
        return entry;
    }
};

// The newest settings model is the shared one; releasing an older one changes nothing, and once
// the newest is gone the controller's defaults answer (never a destroyed model).
TEST_F(RZModelGeneralSettingsTest, TheNewestSettingsAreSharedAndTheDefaultsAnswerOnceItIsGone)
{
    // The defaults are fetched before any settings model exists, so the last check compares
    // against this same pointer.
    RZModel* defaults = controller->defaultSettingsModel();
    ASSERT_NE(defaults, nullptr);
    // Construction order matters: the model made last is the one shared() answers.
    auto* older = new RZModelGeneralSettings();
    auto* newer = new RZModelGeneralSettings();
    EXPECT_EQ(RZModelGeneralSettings::shared(), newer);
    // Releasing the older model leaves the newer one shared; releasing the newer one leaves only
    // the controller's defaults.
    older->release();
    EXPECT_EQ(RZModelGeneralSettings::shared(), newer);
    newer->release();
    EXPECT_EQ(RZModelGeneralSettings::shared(), defaults);

    // The defaults are a working settings model: landscape design size, reset text, speeds.
    RZModelGeneralSettings* shared = RZModelGeneralSettings::shared();
    // The defaults read as landscape, so the design size is 1156 wide and 640 high.
    EXPECT_EQ(shared->designResolution().width, 1156.0f);
    EXPECT_EQ(shared->designResolution().height, 640.0f);
    EXPECT_EQ(shared->resetText().m_sString, kResetText);
    // Only the order of the two speeds is checked, not their values.
    EXPECT_LT(shared->gameSpeedMin(), shared->gameSpeedMax());
}

TEST_F(RZModelGeneralSettingsTest, MissingPlainKeysReadTheirEmptyValues)
{
    // Only the orientation is given, so each plain getter below reads its zero or empty value,
    // while the reset text, key codes and attributes keep their defaults.
    RZModelGeneralSettings* settings =
        read(entryWith({{"orientation", text("RZPScreenOrientationLandscape")}}));
    EXPECT_EQ(settings->id(), 1u);
    // Orientation 0 is landscape, which is why the width is the larger 1156.
    EXPECT_EQ(settings->orientation(), 0);
    EXPECT_EQ(settings->designResolution().width, 1156.0f);
    EXPECT_EQ(settings->designResolution().height, 640.0f);
    EXPECT_EQ(settings->gameSpeedMin(), 0.0f);
    EXPECT_EQ(settings->gameSpeedMax(), 0.0f);
    EXPECT_EQ(settings->gameSpeedIncrease(), 0.0f);
    EXPECT_EQ(settings->versionNumber().m_sString, "");
    EXPECT_EQ(settings->applicationName().m_sString, "");
    EXPECT_EQ(settings->comments().m_sString, "");
    EXPECT_EQ(settings->scoreType().m_sString, "");
    EXPECT_EQ(settings->lastIdNumber(), 0u);
    EXPECT_EQ(settings->screenAdjustment(), 0);
    EXPECT_EQ(settings->gameplayAngleDirection(), 0.0f);
    EXPECT_EQ(settings->objectFrameRect().size.width, 0.0f);
    EXPECT_EQ(settings->objectFrameRect().size.height, 0.0f);
    // Only a non-empty text replaces the reset text and the key codes.
    EXPECT_EQ(settings->resetText().m_sString, kResetText);
    // Default key codes, compared as plain numbers.
    EXPECT_EQ(settings->moveUpKey(), 16777235);
    EXPECT_EQ(settings->moveDownKey(), 16777237);
    EXPECT_EQ(settings->moveLeftKey(), 16777234);
    EXPECT_EQ(settings->moveRightKey(), 16777236);
    EXPECT_EQ(settings->motorCWKey(), 88);
    EXPECT_EQ(settings->motorCCWKey(), 90);
    EXPECT_EQ(settings->rotateLeftKey(), 44);
    EXPECT_EQ(settings->rotateRightKey(), 46);
    EXPECT_EQ(settings->shootKey(), 32);
    EXPECT_EQ(settings->jumpKey(), 74);
    // No attribute sub-dictionary: every attribute keeps its default.
    EXPECT_FALSE(settings->isFixedPosition());
    EXPECT_FALSE(settings->isFixedRotation());
    EXPECT_TRUE(settings->isForcedMovement());
    EXPECT_EQ(settings->moveSpeed().x, 0.0f);
    EXPECT_EQ(settings->upForce().y, 5.0f);
    EXPECT_FLOAT_EQ(settings->upForceDuration(), 0.25f);
    EXPECT_EQ(settings->upForceCounter(), 0.0f);
    EXPECT_FLOAT_EQ(settings->jumpGroundThreshold(), 0.01f);
    EXPECT_FALSE(settings->isUpForceFromGround());
    EXPECT_EQ(settings->leftLeanForce(), 0.0f);
    EXPECT_EQ(settings->rightLeanForce(), 0.0f);
    EXPECT_EQ(settings->simulationTimeScale(), 1.0f);
    EXPECT_EQ(settings->friction(), 0.0f);
    EXPECT_FLOAT_EQ(settings->characterFriction().x, 0.8f);
    EXPECT_EQ(settings->characterFriction().y, 1.0f);
    EXPECT_EQ(settings->velocityScale(), 1.0f);
    EXPECT_EQ(settings->rotationScale(), 1.0f);
    EXPECT_EQ(settings->gravity().x, 0.0f);
    EXPECT_EQ(settings->gravity().y, -50.0f);
    EXPECT_FALSE(settings->autoImageDirection());
    EXPECT_EQ(settings->restitution(), 0.0f);
    EXPECT_EQ(settings->scoreMultiplier(), 1.0f);
    EXPECT_EQ(settings->platformFriction(), 0.0f);
    EXPECT_EQ(settings->bounceForce().y, 0.0f);
    EXPECT_EQ(settings->backDeletionThreshold(), 300.0f);
    EXPECT_EQ(settings->sidesDeletionThreshold(), 550.0f);
}

TEST_F(RZModelGeneralSettingsTest, PresentPlainKeys)
{
    // Every value is given as text; the model parses numbers, the rect and the strings from it on
    // read.
    RZModelGeneralSettings* settings = read(entryWith({
        {"lastIdNumber", text("77")},
        {"versionNumber", text("2.1")},
        {"applicationName", text("Runner")},
        {"comments", text("none")},
        {"resetText", text("Reset?")},
        {"scoreType", text("Coins")},
        {"_ibVersion", text("3")},
        {"screenAdjustment", text("2")},
        {"gameplayAngleDirection", text("30.5")},
        {"gameSpeedMin", text("4")},
        {"gameSpeedMax", text("12")},
        {"gameSpeedIncrease", text("0.5")},
        {"objectFrameRect", text("{{1,2},{3,4}}")},
        {"objectFrameEdgeState_0", text("1")},
        {"objectFrameEdgeState_3", text("-2")},
    }));
    EXPECT_EQ(settings->lastIdNumber(), 77u);
    EXPECT_EQ(settings->versionNumber().m_sString, "2.1");
    EXPECT_EQ(settings->applicationName().m_sString, "Runner");
    EXPECT_EQ(settings->comments().m_sString, "none");
    EXPECT_EQ(settings->resetText().m_sString, "Reset?");
    EXPECT_EQ(settings->scoreType().m_sString, "Coins");
    EXPECT_EQ(settings->ibVersion().m_sString, "3");
    EXPECT_EQ(settings->screenAdjustment(), 2);
    EXPECT_FLOAT_EQ(settings->gameplayAngleDirection(), 30.5f);
    EXPECT_EQ(settings->gameSpeedMin(), 4.0f);
    EXPECT_EQ(settings->gameSpeedMax(), 12.0f);
    EXPECT_EQ(settings->gameSpeedIncrease(), 0.5f);
    // "{{1,2},{3,4}}" parses as origin (1, 2) and size (3, 4).
    EXPECT_EQ(settings->objectFrameRect().origin.y, 2.0f);
    EXPECT_EQ(settings->objectFrameRect().size.width, 3.0f);
    // Only edge states 0 and 3 are given; index 1 is absent and reads 0, as do 4 and -1.
    EXPECT_EQ(settings->objectFrameEdgeState(0), 1);
    EXPECT_EQ(settings->objectFrameEdgeState(1), 0);
    EXPECT_EQ(settings->objectFrameEdgeState(3), -2);
    EXPECT_EQ(settings->objectFrameEdgeState(4), 0);
    EXPECT_EQ(settings->objectFrameEdgeState(-1), 0);
}

TEST_F(RZModelGeneralSettingsTest, OrientationIsLandscapeOnlyForTheExactText)
{
    struct Case {
        GEObject* orientation;
        int32_t expected;
    };
    // Only the exact text gives 0 (landscape); a missing key, another case, a trailing space or a
    // dictionary all read as 1 (portrait).
    const Case cases[] = {
        {text("RZPScreenOrientationLandscape"), 0}, {text("RZPScreenOrientationPortrait"), 1},
        {nullptr, 1},                               {text("rzpscreenorientationlandscape"), 1},
        {text("RZPScreenOrientationLandscape "), 1}, {dict({}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        GEDictionary* entry = entryWith({});
        if (c.orientation)
            entry->setObject(c.orientation, "orientation");
        RZModelGeneralSettings* settings = read(entry);
        EXPECT_EQ(settings->orientation(), c.expected);
        // The design resolution follows the orientation: 1156 x 640 for landscape, 640 x 1156 for
        // portrait.
        EXPECT_EQ(settings->designResolution().width, c.expected == 0 ? 1156.0f : 640.0f);
        EXPECT_EQ(settings->designResolution().height, c.expected == 0 ? 640.0f : 1156.0f);
    }
}

// Settings read from a data file that say no orientation, or one that is none, are played upright:
// the log says so once, naming the file, the model and the key, with what to add, although
// start-up reads the file twice. The two orientations say nothing.
TEST_F(RZModelGeneralSettingsTest, DataWithoutAnOrientationIsToldOnceWhatToAdd)
{
    struct Case {
        const char* name;
        const char* orientation; // null: no key
        std::string said;        // "" for nothing
    };
    // The common tail of the expected log line, naming the data file the key should be added to.
    const std::string add = ": played upright; add \"orientation\" = "
                            "\"RZPScreenOrientationLandscape\" (or \"RZPScreenOrientationPortrait\") to "
                            "data/RZModelGeneralSettings.0.attributes.xml";
    const Case cases[] = {
        {"no key", nullptr, "[RZModelGeneralSettings] RZModelGeneralSettings 7 has no \"orientation\"" + add},
        {"a text that is no orientation", "Landscape",
         "[RZModelGeneralSettings] RZModelGeneralSettings 7 has \"orientation\" \"Landscape\"" + add},
        {"landscape", "RZPScreenOrientationLandscape", ""},
        {"portrait", "RZPScreenOrientationPortrait", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an emptied controller, so it loads only the file written below.
        controller->clean();
        controller->releaseLoadedModels();
        // The entry has id 7, which the expected log lines name.
        host::PlistNode entry = modeltest::pdict({{"className", modeltest::ptext("RZModelGeneralSettings")},
                                                  {"id", modeltest::ptext("7")}});
        if (c.orientation)
            entry.add("orientation", modeltest::ptext(c.orientation));
        writeData("RZModelGeneralSettings.0.attributes.xml", modeltest::dataFile({entry}));
        testsupport::LogCapture log;
        // Two loads match the two reads at start-up; the log must still carry the message only
        // once.
        for (int read = 0; read < 2; read++)
            ASSERT_TRUE(controller->loadDataForClass(std::string("data/RZModelGeneralSettings.0.attributes.xml"),
                                                     RZModelControllerDataTypeAttributes));
        const std::string out = log.out();
        // Counting the tag checks both cases at once: nothing is logged for a valid orientation,
        // and exactly one line otherwise.
        EXPECT_EQ(testsupport::occurrences(out, "[RZModelGeneralSettings]"), c.said.empty() ? 0u : 1u) << out;
        if (!c.said.empty()) {
            // The prefix and the trailing newline make the message match as one whole log line.
            EXPECT_NE(out.find("[Quorvel] - " + c.said + "\n"), std::string::npos) << out;
        }
    }
}

TEST_F(RZModelGeneralSettingsTest, KeyCodesAndResetTextChangeOnlyForNonEmptyText)
{
    struct Case {
        GEObject* value;
        int32_t jumpKey;
        const char* resetText;
    };
    // The same value goes to both keys: a missing key, empty text or a dictionary keeps 74 and the
    // default text; "75" gives 75; "J" is not a number, so the key reads 0 while the reset text
    // becomes "J".
    const Case cases[] = {
        {nullptr, 74, kResetText}, {text(""), 74, kResetText}, {text("75"), 75, "75"},
        {dict({}), 74, kResetText}, {text("J"), 0, "J"},
    };
    for (const Case& c : cases) {
        // The trace names the expected jump key, which 74 repeats across three cases.
        SCOPED_TRACE(c.jumpKey);
        GEDictionary* entry = entryWith({});
        if (c.value) {
            entry->setObject(c.value, "jumpKey");
            entry->setObject(c.value, "resetText");
        }
        RZModelGeneralSettings* settings = read(entry);
        EXPECT_EQ(settings->jumpKey(), c.jumpKey);
        EXPECT_EQ(settings->resetText().m_sString, c.resetText);
    }
}

TEST_F(RZModelGeneralSettingsTest, PlatformValues)
{
    const char* store = "Apple iOS App Store";
    // platformSpecificValues is a dictionary of store names, each holding a dictionary of text
    // values; "Other" holds text instead.
    RZModelGeneralSettings* settings = read(entryWith({
        {"platformSpecificValues",
         dict({{store, dict({{"reviewLink", text("x")}, {"heyZap", dict({})}})}, {"Other", text("flat")}})},
    }));
    ASSERT_NE(settings->platformValue(store, "reviewLink"), nullptr);
    EXPECT_STREQ(settings->platformValue(store, "reviewLink"), "x");
    // A key missing from a present store answers an empty string, not null.
    EXPECT_STREQ(settings->platformValue(store, "leaderboardId"), "");
    // A value that is not text reads as missing.
    EXPECT_STREQ(settings->platformValue(store, "heyZap"), "");
    // A store that is missing, or whose value is not a dictionary, answers null.
    EXPECT_EQ(settings->platformValue("Google Play", "reviewLink"), nullptr);
    EXPECT_EQ(settings->platformValue("Other", "reviewLink"), nullptr);

    struct Case {
        const char* name;
        GEObject* values;
    };
    // When platformSpecificValues itself is missing, text or an array, every lookup answers null.
    const Case cases[] = {{"missing", nullptr}, {"text", text("x")}, {"array", array({text("x")})}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GEDictionary* entry = entryWith({});
        if (c.values)
            entry->setObject(c.values, "platformSpecificValues");
        EXPECT_EQ(read(entry)->platformValue(store, "reviewLink"), nullptr);
    }
}

TEST_F(RZModelGeneralSettingsTest, AttributesReadTheirSubDictionaries)
{
    struct Case {
        const char* name;
        GEDictionary* jump;
        float expectedY;
    };
    // Once a "Jump" sub-dictionary is present, its "value" text is the up force; without a usable
    // value it reads (0, 0) rather than the default (0, 5).
    const Case cases[] = {
        {"value read", dict({{"value", text("{0,12}")}}), 12.0f},
        {"no value reads zero", dict({}), 0.0f},
        {"value of another type reads zero", dict({{"value", dict({})}}), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RZModelGeneralSettings* settings = read(entryWith({{"Jump", c.jump}}));
        EXPECT_EQ(settings->upForce().x, 0.0f);
        EXPECT_EQ(settings->upForce().y, c.expectedY);
    }
    // A sub-dictionary of the wrong type keeps the default.
    EXPECT_EQ(read(entryWith({{"Jump", text("{0,12}")}}))->upForce().y, 5.0f);
}

TEST_F(RZModelGeneralSettingsTest, GameplayDirection)
{
    RZModelGeneralSettings* settings = read(entryWith({{"gameplayAngleDirection", text("90")}}));
    // The direction is (cos, -sin) of the angle in degrees: 90 gives (0, -1) and 0 gives (1, -0).
    // At 90 a tolerance is used because the float cosine is not exactly 0.
    EXPECT_NEAR(settings->gameplayDirection().x, 0.0f, 1e-6f);
    EXPECT_NEAR(settings->gameplayDirection().y, -1.0f, 1e-6f);
    settings->setGameplayAngleDirection(0.0f);
    EXPECT_EQ(settings->gameplayDirection().x, 1.0f);
    EXPECT_EQ(settings->gameplayDirection().y, -0.0f);
}

TEST_F(RZModelGeneralSettingsTest, WritesItsPlainKeys)
{
    RZModelGeneralSettings* settings = read(entryWith({{"orientation", text("RZPScreenOrientationLandscape")},
                                                        {"gameplayAngleDirection", text("45.7")},
                                                        {"jumpKey", text("75")}}));
    GEDictionary* written = settings->getDictionary();
    EXPECT_EQ(written->stringForKey("orientation")->m_sString, "RZPScreenOrientationLandscape");
    // The angle is written as a whole number: 45.7 becomes "45", and 1e30 below becomes
    // "2147483647", the largest 32-bit int.
    EXPECT_EQ(written->stringForKey("gameplayAngleDirection")->m_sString, "45");
    EXPECT_EQ(written->stringForKey("jumpKey")->m_sString, "75");
    // A rect missing from the entry is still written, as zeros with four decimals.
    EXPECT_EQ(written->stringForKey("objectFrameRect")->m_sString, "{{0.0000,0.0000},{0.0000,0.0000}}");
    EXPECT_EQ(written->stringForKey("className")->m_sString, "RZModelGeneralSettings");
    settings->setGameplayAngleDirection(1e30f);
    EXPECT_EQ(settings->getDictionary()->stringForKey("gameplayAngleDirection")->m_sString, "2147483647");

    // What it writes reads back to the same settings.
    RZModelGeneralSettings* again = read(written);
    EXPECT_EQ(again->orientation(), 0);
    EXPECT_EQ(again->jumpKey(), 75);
    EXPECT_EQ(again->resetText().m_sString, kResetText);
}

TEST_F(RZModelGeneralSettingsTest, SettersSetTheValueAtTimeZero)
{
    RZModelGeneralSettings* settings = read(entryWith({}));
    // Getters answer what the setters put in, with no entry read in between.
    settings->setGravity(GEPoint(1, -9.8f));
    settings->setSimulationTimeScale(0.5f);
    settings->setUpForceFromGround(true);
    EXPECT_FLOAT_EQ(settings->gravity().y, -9.8f);
    EXPECT_EQ(settings->simulationTimeScale(), 0.5f);
    EXPECT_TRUE(settings->isUpForceFromGround());
}

} // namespace
