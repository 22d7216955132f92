/*
 * Checks how the model attribute classes read a model entry's sub-dictionaries. Floats, points,
 * booleans, strings, enums, colors and keys are covered, along with clamping or replacing bad
 * numbers with a logged fallback, adding animation curves and drawing random variation. Further
 * tests cover writing back only what a reader needs, following link sources, and resolving
 * references by id with a class check. ProbeModel gives each value type one attribute with a
 * non-zero default, and describe turns any of them into text so table cases can compare strings.
 * Most cases build a fresh model from the fixture, feed it dictionaries made by the modeltest
 * helpers, and compare the result or the captured log.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/model/attributes/RZAnimationCurve.h"
#include "game/model/RZModel.h"
#include "game/model/RZRandom.h"
#include "game/model/actors/RZModelAssetObstacle.h"
#include "game/model/actors/RZModelObjectAssetUnit.h"
#include "game/model/media/RZModelAnimation.h"
#include "game/model/media/RZModelSound.h"
#include "game/model/media/RZModelSprite.h"
#include "game/model/media/RZModelSpriteContainer.h"
#include "game/model/attributes/RZPAttributeAction.h"
#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributeGroup.h"
#include "game/model/attributes/RZPAttributePoint.h"
#include "game/model/attributes/RZPAttributeReference.h"
#include "game/model/attributes/RZPAttributeShape.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "tests/game/model/ModelTestSupport.h"

using namespace ge;
using modeltest::array;
using modeltest::dict;
using modeltest::text;

namespace {

// A curve dictionary whose curve is `at0` at time 0 and `at1` at time 1 (a straight line).
GEDictionary* lineCurve(float at0, float at1)
{
    // Both handles sit a third of the way along, so the control values at0, at0+d/3, at1-d/3, at1
    // (d = at1-at0) trace a straight line. For example, lineCurve(2, 5) gives handles {2,3} and
    // {4,5} and the value 3.5 at 0.5.
    char first[64], second[64];
    std::snprintf(first, sizeof(first), "{0,%g}", at0);
    std::snprintf(second, sizeof(second), "{1,%g}", at1);
    char firstHandles[64], secondHandles[64];
    std::snprintf(firstHandles, sizeof(firstHandles), "{%g,%g}", at0, at0 + (at1 - at0) / 3);
    std::snprintf(secondHandles, sizeof(secondHandles), "{%g,%g}", at1 - (at1 - at0) / 3, at1);
    return dict({{"points", array({text(first), text(firstHandles), text(second), text(secondHandles)})}});
}

// A model with one attribute of each value type and defaults that differ from the types' zeros.
class ProbeModel : public RZModel {
public:
    // The first argument is written back as "className" and the second appears as the value of the
    // "Name" attribute. Speed and Offset are variated, so their sub-dictionaries may carry a
    // variableValue.
    ProbeModel() : RZModel("RZModelProbe", "Probe")
    {
        speed = addFloatAttribute("Speed", 1.5f, {.variated = true});
        offset = addPointAttribute("Offset", GEPoint(3, 4), {.variated = true});
        enabled = addBooleanAttribute("Enabled", true);
        title = addStringAttribute("Title", "Untitled");
        policy = addEnumAttribute("Policy", {{"No ads", "kNoAds"}, {"AdMob", "kAdMob"}});
        tint = addColorAttribute("Tint", _geColor4F{1, 1, 1, 1});
        key = addKeyAttribute("Key", -1);
    }

    RZPAttributeFloat* speed;
    RZPAttributePoint* offset;
    RZPAttributeBoolean* enabled;
    RZPAttributeString* title;
    RZPAttributeEnum* policy;
    RZPAttributeColor* tint;
    RZPAttributeKey* key;
};


// The attribute's value as a canonical text, for tables.
std::string describe(ProbeModel& model, const std::string& attribute)
{
    // Numbers are printed with %g, so 1.5 reads "1.5" and FLT_MAX reads "3.40282e+38"; each value
    // is taken at time 0, and an unknown name gives "?".
    char buffer[128];
    if (attribute == "Speed")
        std::snprintf(buffer, sizeof(buffer), "%g", model.speed->value(0));
    else if (attribute == "Offset")
        std::snprintf(buffer, sizeof(buffer), "{%g,%g}", model.offset->value(0).x, model.offset->value(0).y);
    else if (attribute == "Enabled")
        std::snprintf(buffer, sizeof(buffer), "%d", model.enabled->value() ? 1 : 0);
    else if (attribute == "Title")
        return model.title->valueText();
    else if (attribute == "Policy")
        return model.policy->stringValueText();
    else if (attribute == "Tint") {
        _geColor4F c = model.tint->value();
        std::snprintf(buffer, sizeof(buffer), "%g,%g,%g,%g", c.r, c.g, c.b, c.a);
    } else if (attribute == "Key")
        std::snprintf(buffer, sizeof(buffer), "%d", model.key->value());
    else
        return "?";
    return buffer;
}

class RZPAttributeTest : public modeltest::ModelControllerFixture {};

TEST_F(RZPAttributeTest, MissingSubDictionaryKeepsTheDefaultAndMissingKeysReadTheZero)
{
    struct Case {
        const char* attribute;
        // Null: the entry has no sub-dictionary for the attribute.
        GEObject* subDictionary;
        const char* expected;
    };
    // A null sub-dictionary keeps the constructor default, while a present one without the needed
    // key reads zero, false or empty text. Text out of range saturates (1e39 to FLT_MAX,
    // 99999999999 to INT_MAX), and a value of the wrong type inside the sub-dictionary also reads
    // as zero. An enum keeps a selectedStringValue that names none of its items.
    const Case cases[] = {
        {"Speed", nullptr, "1.5"},
        {"Speed", dict({}), "0"},
        {"Speed", dict({{"value", text("7")}}), "7"},
        {"Speed", dict({{"value", dict({})}}), "0"},
        {"Speed", dict({{"value", text("1e39")}}), "3.40282e+38"},
        {"Offset", nullptr, "{3,4}"},
        {"Offset", dict({}), "{0,0}"},
        {"Offset", dict({{"value", text("{1,2}")}}), "{1,2}"},
        {"Offset", dict({{"value", array({text("{1,2}")})}}), "{0,0}"},
        {"Enabled", nullptr, "1"},
        {"Enabled", dict({}), "0"},
        {"Enabled", dict({{"value", text("1")}}), "1"},
        {"Enabled", dict({{"value", text("false")}}), "0"},
        {"Title", nullptr, "Untitled"},
        {"Title", dict({}), ""},
        {"Title", dict({{"value", text("Game")}}), "Game"},
        {"Policy", nullptr, "kNoAds"},
        {"Policy", dict({}), ""},
        {"Policy", dict({{"selectedStringValue", text("kAdMob")}}), "kAdMob"},
        {"Policy", dict({{"selectedStringValue", text("kNotAnItem")}}), "kNotAnItem"},
        {"Tint", nullptr, "1,1,1,1"},
        {"Tint", dict({}), "0,0,0,0"},
        {"Tint", dict({{"r", text("1")}, {"g", text("0.5")}}), "1,0.5,0,0"},
        {"Key", nullptr, "-1"},
        {"Key", dict({}), "0"},
        {"Key", dict({{"value", text("74")}}), "74"},
        {"Key", dict({{"value", text("99999999999")}}), "2147483647"},
        // A value of the wrong type where the sub-dictionary belongs reads as a missing one.
        {"Speed", text("7"), "1.5"},
        {"Key", array({text("3")}), "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + " -> " + c.expected);
        auto* model = make<ProbeModel>();
        GEDictionary* entry = dict({{"className", text("RZModelProbe")}, {"id", text("3")}});
        // The sub-dictionary goes under the attribute's name, the key the model reads it from.
        if (c.subDictionary)
            entry->setObject(c.subDictionary, c.attribute);
        model->initWithDictionary(entry);
        EXPECT_EQ(describe(*model, c.attribute), c.expected);
    }
}

TEST_F(RZPAttributeTest, VisibleFlag)
{
    struct Case {
        GEObject* visible;
        bool expected;
    };
    // Only "0" and "false" hide the attribute; empty text, "no", "1", a dictionary and no key at
    // all leave it visible.
    const Case cases[] = {
        {nullptr, true},   {text(""), true},      {text("0"), false}, {text("false"), false},
        {text("1"), true}, {text("no"), true},    {dict({}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.visible ? "present" : "missing");
        RZPAttributeFloat attribute(nullptr);
        attribute.setDefaultValue(5.0f);
        GEDictionary* subDictionary = dict({});
        if (c.visible)
            subDictionary->setObject(c.visible, "visible");
        attribute.initWithDictionary(subDictionary);
        EXPECT_EQ(attribute.isVisible(), c.expected);
        // A sub-dictionary that holds only "visible" sets the value to zero, not the default.
        EXPECT_EQ(attribute.value(0), 0.0f);
    }
}

TEST_F(RZPAttributeTest, FloatClampsToItsLimitsOnReadAndSet)
{
    struct Case {
        const char* text;
        float expected;
    };
    // With limits 128 and 4096, 10000 clamps down, 50 and -1e39 clamp up, and empty text reads 0
    // and so clamps up to 128.
    const Case cases[] = {{"10000", 4096}, {"50", 128}, {"300", 300}, {"-1e39", 128}, {"", 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RZPAttributeFloat width(nullptr);
        width.setMinValue(128);
        width.setMaxValue(4096);
        width.initWithDictionary(dict({{"value", text(c.text)}}));
        EXPECT_EQ(width.value(0), c.expected);
    }
    RZPAttributeFloat width(nullptr);
    width.setMinValue(128);
    width.setMaxValue(4096);
    // The default itself is not clamped until set.
    EXPECT_EQ(width.value(0), 0.0f);
    width.setValue(5000, 0);
    EXPECT_EQ(width.value(0), 4096.0f);
    // New limits do not clamp the stored value again.
    width.setMaxValue(1000);
    EXPECT_EQ(width.value(0), 4096.0f);
}

// A number that is not finite in a data file gives the attribute's default, and one outside the
// limits the nearest limit; either is logged naming the model, the attribute and the value.
TEST_F(RZPAttributeTest, BadNumbersFromADataFileAreLoggedAndGiveADefinedValue)
{
    struct Case {
        const char* attribute;
        GEDictionary* subDictionary;
        const char* expected;
        // Empty: nothing logged.
        const char* logged;
    };
    // A non-finite value falls back to the default (1.5 or {3,4}), and a non-finite variableValue
    // falls back to 0 or {0,0}. 1e30 is finite and within the default limits, so it passes without
    // a log line.
    const Case cases[] = {
        {"Speed", dict({{"value", text("nan")}}), "1.5",
         "[RZPAttributeFloat] RZModelProbe 3: Speed nan is not a finite number: 1.5 used"},
        {"Speed", dict({{"value", text("7")}, {"variableValue", text("nan")}}), "7",
         "[RZPAttributeFloat] RZModelProbe 3: Speed variableValue nan is not a finite number: 0 used"},
        {"Speed", dict({{"value", text("1e30")}}), "1e+30", ""},
        {"Offset", dict({{"value", text("{nan,2}")}}), "{3,4}",
         "[RZPAttributePoint] RZModelProbe 3: Offset {nan,2} is not a finite point: {3,4} used"},
        {"Offset", dict({{"value", text("{1,2}")}, {"variableValue", text("{0,nan}")}}), "{1,2}",
         "[RZPAttributePoint] RZModelProbe 3: Offset variableValue {0,nan} is not a finite point: {0,0} used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + " -> " + c.expected);
        testsupport::LogCapture log;
        auto* model = make<ProbeModel>();
        GEDictionary* entry = dict({{"className", text("RZModelProbe")}, {"id", text("3")}});
        entry->setObject(c.subDictionary, c.attribute);
        model->initWithDictionary(entry);
        EXPECT_EQ(describe(*model, c.attribute), c.expected);
        // In every case Speed's variation stays 0, even when its variableValue text is nan.
        EXPECT_EQ(model->speed->variableValue(), 0.0f);
        // Each logged line gets the "[Quorvel] - " prefix and a newline; an empty expected text
        // requires no output at all.
        EXPECT_EQ(log.out(), *c.logged ? "[Quorvel] - " + std::string(c.logged) + "\n" : std::string());
    }

    testsupport::LogCapture log;
    auto* model = make<ProbeModel>();
    // The limit is set before reading, so 50 clamps to 10. The logged range shows the lower limit
    // defaults to -FLT_MAX, and only the presence of that line is checked.
    model->speed->setMaxValue(10.0f);
    model->initWithDictionary(dict({{"id", text("4")}, {"Speed", dict({{"value", text("50")}})}}));
    EXPECT_EQ(model->speed->value(0), 10.0f);
    EXPECT_NE(log.out().find("[RZPAttributeFloat] RZModelProbe 4: Speed 50 is outside [-3.40282e+38, 10]: 10 used"),
              std::string::npos)
        << log.out();
}

TEST_F(RZPAttributeTest, FloatCurveIsAddedToTheStoredValue)
{
    RZPAttributeFloat plain(nullptr);
    plain.initWithDictionary(dict({{"value", text("7")}}));
    EXPECT_EQ(plain.value(0), 7.0f);
    EXPECT_EQ(plain.value(5), 7.0f);

    // The curve is 2 at time 0 and 5 at time 1; "value" is what value(0) gives back.
    RZPAttributeFloat curved(nullptr);
    // value(t) is "value" plus the curve's change since time 0: 7 + (5 - 2) = 10 at 1 and 7 + (3.5
    // - 2) = 8.5 at 0.5.
    curved.initWithDictionary(dict({{"value", text("7")}, {"animationCurve", lineCurve(2, 5)}}));
    ASSERT_NE(curved.curve(), nullptr);
    EXPECT_FLOAT_EQ(curved.value(0), 7.0f);
    EXPECT_FLOAT_EQ(curved.value(1), 10.0f);
    EXPECT_FLOAT_EQ(curved.value(0.5f), 8.5f);
    // setValue at a time is relative to the curve at that time.
    curved.setValue(20, 1);
    // Setting 20 at time 1 makes value(0) 17, the curve's rise of 3 below it.
    EXPECT_FLOAT_EQ(curved.value(1), 20.0f);
    EXPECT_FLOAT_EQ(curved.value(0), 17.0f);

    // A curve key holding something other than a dictionary reads as missing: no curve.
    RZPAttributeFloat notACurve(nullptr);
    notACurve.initWithDictionary(dict({{"value", text("7")}, {"animationCurve", text("{0,2}")}}));
    EXPECT_EQ(notACurve.curve(), nullptr);
    EXPECT_EQ(notACurve.value(1), 7.0f);
}

TEST_F(RZPAttributeTest, FloatIntValueTruncatesAndSaturates)
{
    struct Case {
        float value;
        int expected;
    };
    // Conversion truncates toward zero, and floats beyond the int range, up to FLT_MAX in either
    // sign, saturate to INT_MAX or INT_MIN.
    const Case cases[] = {{2.9f, 2}, {-2.9f, -2}, {3e9f, INT_MAX}, {-3e9f, INT_MIN}, {FLT_MAX, INT_MAX}, {-FLT_MAX, INT_MIN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        RZPAttributeFloat attribute(nullptr);
        attribute.setValue(c.value, 0);
        EXPECT_EQ(attribute.intValue(0), c.expected);
    }
}

TEST_F(RZPAttributeTest, PointStoresValueAsReadAndAddsItsCurves)
{
    RZPAttributePoint point(nullptr);
    // Unlike the float, the point adds the whole curve value: x is 1 + 3 = 4 at time 0 and 1 + 4 =
    // 5 at time 1, while y has no curve and stays 2.
    point.initWithDictionary(dict({{"value", text("{1,2}")}, {"animationCurveX", lineCurve(3, 4)}}));
    ASSERT_NE(point.curveX(), nullptr);
    EXPECT_EQ(point.curveY(), nullptr);
    EXPECT_FLOAT_EQ(point.value(0).x, 4.0f);
    EXPECT_FLOAT_EQ(point.value(0).y, 2.0f);
    EXPECT_FLOAT_EQ(point.value(1).x, 5.0f);
    // Setting x to 10 at time 1 leaves x at 10 - 4 + 3 = 9 at time 0; y has no curve and becomes
    // 10 at every time.
    point.setValue(GEPoint(10, 10), 1);
    EXPECT_FLOAT_EQ(point.value(1).x, 10.0f);
    EXPECT_FLOAT_EQ(point.value(0).x, 9.0f);
    EXPECT_FLOAT_EQ(point.value(0).y, 10.0f);
}

TEST_F(RZPAttributeTest, RandomVariationFollowsTheProcessGenerator)
{
    RZPAttributeFloat number(nullptr, RZPAttributeValueTypeVariated);
    // Reseeding replays the same draws, so each valueVariated call matches one recorded rzRandom
    // value as 10 + 2 * (2 * draw / 2147483648 - 1). Over the 64 draws the checks hold each result
    // within [8, 12] and require results on both sides of 10.
    number.initWithDictionary(dict({{"value", text("10")}, {"variableValue", text("2")}}));
    rzSeedRandom(1234);
    std::vector<int> draws;
    for (int i = 0; i < 64; i++)
        draws.push_back(rzRandom());
    rzSeedRandom(1234);
    bool below = false, above = false;
    for (int draw : draws) {
        float expected = static_cast<float>(10.0 + 2.0 * (2.0 * draw / 2147483648.0 - 1.0));
        float varied = number.valueVariated();
        EXPECT_FLOAT_EQ(varied, expected);
        EXPECT_GE(varied, 8.0f);
        EXPECT_LE(varied, 12.0f);
        below = below || varied < 10.0f;
        above = above || varied > 10.0f;
    }
    EXPECT_TRUE(below && above);

    // A point draws x before y.
    RZPAttributePoint point(nullptr, RZPAttributeValueTypeVariated);
    point.initWithDictionary(dict({{"value", text("{0,0}")}, {"variableValue", text("{1,100}")}}));
    // x uses the first draw scaled by its variation of 1, and y the second scaled by 100, both
    // around a value of 0.
    rzSeedRandom(99);
    int first = rzRandom();
    int second = rzRandom();
    rzSeedRandom(99);
    GEPoint varied = point.valueVariated();
    EXPECT_FLOAT_EQ(varied.x, static_cast<float>(2.0 * first / 2147483648.0 - 1.0));
    EXPECT_FLOAT_EQ(varied.y, static_cast<float>(100.0 * (2.0 * second / 2147483648.0 - 1.0)));
}

TEST_F(RZPAttributeTest, CreateAttributeMakesTheClassOfEachTypeCode)
{
    // Codes 0 to 16 other than 3 and 4 make an attribute, while -1, 3, 4 and 17 give null. Each
    // made attribute reports its code as its type, has retain count 1 and starts visible, editable
    // and connectable; a group starts with no children. The test releases each one itself.
    for (int code = -1; code <= 17; code++) {
        SCOPED_TRACE(code);
        RZPAttribute* attribute = RZPAttribute::createAttribute(nullptr, static_cast<RZPAttributeType>(code), RZPAttributeValueTypePlain);
        bool expected = code >= 0 && code <= 16 && code != 3 && code != 4;
        ASSERT_EQ(attribute != nullptr, expected);
        if (!attribute)
            continue;
        EXPECT_EQ(attribute->type(), code);
        EXPECT_EQ(attribute->retainCount(), 1u);
        EXPECT_TRUE(attribute->isVisible());
        EXPECT_TRUE(attribute->isEditable());
        EXPECT_TRUE(attribute->isConnectable());
        if (code == RZPAttributeTypeGroup) {
            auto* group = dynamic_cast<RZPAttributeGroup*>(attribute);
            ASSERT_NE(group, nullptr);
            EXPECT_EQ(group->children()->count(), 0u);
        }
        attribute->release();
    }
}

TEST_F(RZPAttributeTest, WritesOnlyWhatDiffersFromTheDefaults)
{
    auto* model = make<ProbeModel>();
    // At its defaults Speed writes an empty dictionary rather than null.
    GEDictionary* written = model->speed->getDictionary();
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->count(), 0u);
    model->speed->setValue(2.5f, 0);
    model->speed->setVariableValue(0.5f);
    model->speed->hide();
    written = model->speed->getDictionary();
    // Floats are written with six decimals and points with three; hiding writes "visible" as "0".
    EXPECT_EQ(written->stringForKey("value")->m_sString, "2.500000");
    EXPECT_EQ(written->stringForKey("variableValue")->m_sString, "0.500000");
    EXPECT_EQ(written->stringForKey("visible")->m_sString, "0");

    model->offset->setValue(GEPoint(1.25f, -2), 0);
    EXPECT_EQ(model->offset->getDictionary()->stringForKey("value")->m_sString, "{1.250,-2.000}");
    EXPECT_EQ(model->enabled->getDictionary()->count(), 0u);
    model->enabled->setValue(false);
    EXPECT_EQ(model->enabled->getDictionary()->stringForKey("value")->m_sString, "0");
    // Key, Policy and Tint write their values while still at their defaults, unlike Speed and
    // Enabled.
    EXPECT_EQ(model->key->getDictionary()->stringForKey("value")->m_sString, "-1");
    EXPECT_EQ(model->policy->getDictionary()->stringForKey("selectedStringValue")->m_sString, "kNoAds");
    EXPECT_EQ(model->tint->getDictionary()->stringForKey("a")->m_sString, "1.000000");

    // A non-editable attribute writes nothing, and the model's dictionary has no key for it.
    model->title->setEditable(false);
    EXPECT_EQ(model->title->getDictionary(), nullptr);
    GEDictionary* entry = model->getDictionary();
    // The model's own dictionary holds its id, its class name and the Name attribute, whose value
    // is the constructor's second argument.
    EXPECT_EQ(entry->stringForKey("id")->m_sString, std::to_string(model->id()));
    EXPECT_EQ(entry->stringForKey("className")->m_sString, "RZModelProbe");
    EXPECT_EQ(entry->objectForKey("Title"), nullptr);
    EXPECT_NE(entry->dictionaryForKey("Speed"), nullptr);
    EXPECT_NE(entry->dictionaryForKey("Enabled"), nullptr);
    EXPECT_EQ(entry->dictionaryForKey("Name")->stringForKey("value")->m_sString, "Probe");
    // An attribute whose dictionary is empty gets no key.
    model->enabled->setValue(true);
    EXPECT_EQ(model->getDictionary()->objectForKey("Enabled"), nullptr);
}

// Whatever an attribute writes, a reader of the written sub-dictionary gets the same value: a
// present sub-dictionary without "value" would read as 0, so one that is written at all holds it.
TEST_F(RZPAttributeTest, WrittenSubDictionariesReadBackTheSameValues)
{
    auto* model = make<ProbeModel>();
    model->speed->hide();                        // default 1.5, only "visible" to write
    model->offset->setVariableValue(GEPoint(1, 1)); // default (3, 4) with a variation
    model->enabled->hide();                      // default true
    auto* curved = make<ProbeModel>();
    // The curved speed checks that both "value" and the curve are written, since value(1) must
    // also match after reading.
    curved->speed->initWithDictionary(dict({{"value", text("7")}, {"animationCurve", lineCurve(2, 5)}}));
    ASSERT_EQ(curved->speed->value(0), 7.0f);

    for (ProbeModel* written : {model, curved}) {
        auto* read = make<ProbeModel>();
        // A fresh model reads each written entry, and every attribute must then describe the same
        // as the writer's.
        read->initWithDictionary(written->getDictionary());
        for (const char* name : {"Speed", "Offset", "Enabled", "Title", "Policy", "Tint", "Key"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(describe(*read, name), describe(*written, name));
        }
        EXPECT_EQ(read->speed->value(1), written->speed->value(1));
        EXPECT_EQ(read->offset->variableValue().x, written->offset->variableValue().x);
        EXPECT_EQ(read->speed->isVisible(), written->speed->isVisible());
    }
}

TEST_F(RZPAttributeTest, MergeContainersCopiesEveryEntry)
{
    // Source entries overwrite equal keys in the target ("b" becomes "3") and new ones are added.
    // The target is returned, and null on either side returns null.
    GEDictionary* target = dict({{"a", text("1")}, {"b", text("2")}});
    GEDictionary* source = dict({{"b", text("3")}, {"c", text("4")}});
    EXPECT_EQ(RZPAttribute::mergeContainers(target, source), target);
    EXPECT_EQ(target->count(), 3u);
    EXPECT_EQ(target->stringForKey("b")->m_sString, "3");
    EXPECT_EQ(RZPAttribute::mergeContainers(nullptr, source), nullptr);
    EXPECT_EQ(RZPAttribute::mergeContainers(target, nullptr), nullptr);
}

TEST_F(RZPAttributeTest, LinkedAttributeMirrorsItsSourceAndRefusesCycles)
{
    RZPAttributeFloat source(nullptr);
    RZPAttributeFloat mirror(nullptr);
    source.setValue(4, 0);
    // setLinkSource returns true when the link is made and false when it is refused.
    ASSERT_TRUE(mirror.setLinkSource(&source));
    EXPECT_EQ(mirror.value(0), 4.0f);
    // A linked attribute with direction 0 ignores reads and sets of its own value.
    mirror.setValue(9, 0);
    mirror.initWithDictionary(dict({{"value", text("9")}}));
    EXPECT_EQ(mirror.value(0), 4.0f);
    source.setValue(6.7f, 0);
    EXPECT_FLOAT_EQ(mirror.value(0), 6.7f);
    EXPECT_EQ(mirror.intValue(0), 6);

    // Linking source to mirror would close a loop, since mirror already follows source, and
    // linking source to itself is a loop too. Both return false and leave source unlinked.
    EXPECT_FALSE(source.setLinkSource(&mirror));
    EXPECT_FALSE(source.setLinkSource(&source));
    EXPECT_EQ(source.linkSource(), nullptr);
    // match copies the link source, but not one that would close a loop.
    RZPAttributeFloat other(nullptr);
    other.setLinkSource(&mirror);
    // other follows mirror, so copying its link would make source follow mirror, which follows
    // source.
    source.match(&other);
    EXPECT_EQ(source.linkSource(), nullptr);
}

TEST_F(RZPAttributeTest, ReferencesResolveByIdAndCheckTheClass)
{
    // Each model gets a fixed id and is added to the fixture's controller, through which the
    // references resolve ids.
    auto* sound = makeWithId<RZModelSound>(101);
    auto* obstacle = makeWithId<RZModelAssetObstacle>(102);
    auto* placed = makeWithId<RZModelObjectAssetUnit>(103);
    auto* animation = makeWithId<RZModelAnimation>(104);
    auto* container = makeWithId<RZModelSpriteContainer>(105);
    auto* member = makeWithId<RZModelSprite>(106);
    for (RZModel* model : {static_cast<RZModel*>(sound), static_cast<RZModel*>(obstacle),
                           static_cast<RZModel*>(placed), static_cast<RZModel*>(animation),
                           static_cast<RZModel*>(container), static_cast<RZModel*>(member)})
        controller->addModel(model);
    // Ids are given as decimal text, the form the "value" key holds.
    auto idText = [](RZModel* model) { return text(std::to_string(model->id())); };

    RZPAttributeSound soundReference(nullptr);
    soundReference.initConnectionsWithDictionary(dict({{"value", idText(sound)}}));
    EXPECT_EQ(soundReference.referencedModel(), sound);
    // A missing or empty id leaves the reference as it was.
    soundReference.initConnectionsWithDictionary(dict({}));
    soundReference.initConnectionsWithDictionary(dict({{"value", text("")}}));
    soundReference.initConnectionsWithDictionary(dict({{"value", dict({})}}));
    EXPECT_EQ(soundReference.referencedModel(), sound);
    EXPECT_EQ(soundReference.getConnectionDictionary()->stringForKey("value")->m_sString, std::to_string(sound->id()));
    // A model of another class or an unknown id clears it, with a log line.
    {
        testsupport::LogCapture log;
        // The previously resolved sound is cleared, and the connection dictionary then writes
        // nothing.
        soundReference.initConnectionsWithDictionary(dict({{"value", idText(animation)}}));
        EXPECT_EQ(soundReference.referencedModel(), nullptr);
        EXPECT_EQ(soundReference.getConnectionDictionary()->count(), 0u);
        EXPECT_EQ(log.out(), "[Quorvel] - [RZPAttributeSound] no model: " + soundReference.nameText() + " " +
                                 std::to_string(animation->id()) + " is a RZModelAnimation, not a sound: no reference\n");
    }

    RZPAttributeAsset asset(nullptr);
    asset.initConnectionsWithDictionary(dict({{"value", idText(obstacle)}}));
    EXPECT_EQ(asset.referencedModel(), obstacle);
    {
        testsupport::LogCapture log;
        // An obstacle is accepted as an asset but a placed unit is not, and the log names the
        // unit's class.
        asset.initConnectionsWithDictionary(dict({{"value", idText(placed)}}));
        EXPECT_EQ(asset.referencedModel(), nullptr);
        EXPECT_NE(log.out().find("is a " + placed->classNameText() + ", not an asset: no reference"), std::string::npos);
    }

    RZPAttributeAnimation animationReference(nullptr);
    animationReference.initConnectionsWithDictionary(dict({{"value", idText(animation)}}));
    EXPECT_EQ(animationReference.referencedModel(), animation);
    EXPECT_EQ(animationReference.spriteValue(), nullptr);
    {
        testsupport::LogCapture log;
        // An id that no model has also clears the reference.
        animationReference.initConnectionsWithDictionary(dict({{"value", text("4000000")}}));
        EXPECT_EQ(animationReference.referencedModel(), nullptr);
        EXPECT_NE(log.out().find(" 4000000 is no known model: no reference"), std::string::npos);
    }
    // A picture named where an animation belongs is refused, with the way to show it.
    for (RZModel* picture : {static_cast<RZModel*>(container), static_cast<RZModel*>(member)}) {
        SCOPED_TRACE(picture->classNameText());
        testsupport::LogCapture log;
        // The animation is resolved first in each pass, so the picture's refusal is seen to clear
        // a reference that was set.
        animationReference.initConnectionsWithDictionary(dict({{"value", idText(animation)}}));
        animationReference.initConnectionsWithDictionary(dict({{"value", idText(picture)}}));
        EXPECT_EQ(animationReference.referencedModel(), nullptr);
        EXPECT_EQ(log.out(), "[Quorvel] - [RZPAttributeAnimation] no model: " + animationReference.nameText() + " " +
                                 std::to_string(picture->id()) + " is a " + picture->classNameText() +
                                 ", not an animation: no reference (name an RZModelAnimation whose \"children\" hold "
                                 "an RZModelObjectImage showing the picture in its \"Image\")\n");
    }

    // The sprite reference logs its mismatch.
    testsupport::LogCapture log;
    RZPAttributeSprite sprite(nullptr);
    sprite.initConnectionsWithDictionary(dict({{"value", idText(sound)}}));
    EXPECT_EQ(sprite.referencedModel(), nullptr);
    EXPECT_EQ(log.out(), "[Quorvel] - [RZPAttributeSprite] - object type id mismatch\n");
    log.clear();
    // Empty text logs nothing for the sprite reference.
    sprite.initConnectionsWithDictionary(dict({{"value", text("")}}));
    EXPECT_EQ(log.out(), "");

    // A resolved container takes the attribute's exclude-from-atlas flag, and hands it to its
    // members.
    container->initConnectionsWithDictionary(dict({{"sprites", array({idText(member)})}}));
    sprite.setExcludeFromAtlas(true);
    sprite.initConnectionsWithDictionary(dict({{"value", idText(container)}}));
    EXPECT_EQ(sprite.value(), container);
    EXPECT_TRUE(container->isExcludedFromAtlas());
    EXPECT_TRUE(member->isExcludedFromAtlas());
}

TEST_F(RZPAttributeTest, EnumSelectsTheFirstOfferedItem)
{
    RZPAttributeEnum policy(nullptr);
    EXPECT_EQ(policy.stringValueText(), "");
    // The first added item becomes selected; with no items the selection is empty text.
    policy.addItem("No ads", "kNoAds");
    policy.addItem("AdMob", "kAdMob");
    EXPECT_EQ(policy.stringValueText(), "kNoAds");
    policy.setStringValue("kAdMob");
    EXPECT_EQ(policy.stringValueText(), "kAdMob");
}

TEST_F(RZPAttributeTest, ShapeKeepsItsShapeWithoutAShapeType)
{
    struct Case {
        GEDictionary* subDictionary;
        RZPShapeType expected;
    };
    // A missing, empty or non-text shapeType gives 0, and text "7" gives 7. Reading makes no shape
    // model, and an unknown type code makes none either.
    const Case cases[] = {
        {dict({}), 0},
        {dict({{"shapeType", text("")}}), 0},
        {dict({{"shapeType", dict({})}}), 0},
        {dict({{"shapeType", text("7")}}), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        RZPAttributeShape shape(nullptr);
        shape.initWithDictionary(c.subDictionary);
        EXPECT_EQ(shape.shapeType(), c.expected);
        EXPECT_EQ(shape.shapeModel(), nullptr);
    }
    EXPECT_EQ(RZPAttributeShape::createShapeModel(99), nullptr);
}

TEST_F(RZPAttributeTest, GroupReadsNothingAndForwardsVisibility)
{
    RZPAttributeGroup group(nullptr);
    RZPAttributeFloat child(nullptr);
    group.addAttribute(&child);
    // Adding the group to itself is refused, so the count stays 1.
    group.addAttribute(&group);
    EXPECT_EQ(group.children()->count(), 1u);
    // The group ignores its own dictionary, so "visible" set to "0" does not hide it, while hide
    // and show do reach the child.
    group.initWithDictionary(dict({{"visible", text("0")}}));
    EXPECT_TRUE(group.isVisible());
    group.hide();
    EXPECT_FALSE(child.isVisible());
    group.show();
    EXPECT_TRUE(child.isVisible());
    group.children()->removeAllObjects();
}

class ActionOwner : public RZModel {
public:
    ActionOwner() : RZModel("RZModelActionOwner", "") {}
    // fire is bound as the action's callback, and fired counts the calls.
    void fire() { fired++; }
    int fired = 0;
};

TEST_F(RZPAttributeTest, ActionFiresWhileItsCurveIsPositiveAtTheOwnersTime)
{
    auto* owner = make<ActionOwner>();
    auto* action = owner->addActionAttribute("Go");
    auto* curve = new RZAnimationCurve();
    // Keys are in-handle, time, value, out-handle, so the curve runs from -1 at time 0 to 1 at
    // time 1 with control values -1, -1, 1, 1.
    curve->addKey({0, 0, -1, -1});
    curve->addKey({1, 1, 1, 1});
    action->setCurve(curve);
    // The member pointer is cast to the callback type so the action can call fire on its owner.
    action->setCallback(static_cast<RZPAttributeActionCallback>(&ActionOwner::fire));
    owner->setTime(0.0f);
    // No call is expected; at the owner's time 0 the curve is -1.
    owner->update(1.0f);
    EXPECT_EQ(owner->fired, 0);
    owner->setTime(0.9f);
    // At 0.9 the curve is -0.001 - 0.027 + 0.243 + 0.729 = 0.944, which is above zero, so fire
    // runs once.
    owner->update(0.0f);
    EXPECT_EQ(owner->fired, 1);
}

} // namespace
