/*
 * Tests of the base model: the id each model takes when built, the Name attribute, typed attribute
 * declarations, how an entry's id text is read, the order and byte-exact matching with which
 * attributes read their sub-dictionaries, exact class comparison, copying values by position, and
 * removal from the controller. RecordingAttribute appends one line per read to the global
 * g_readOrder, and the fixture's SetUp empties it, so each test sees only its own reads. TestModel
 * puts Speed after the base constructor's attributes, so Name sits at index 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/RZModel.h"
#include "game/model/RZModelController.h"
#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributeGroup.h"
#include "game/model/attributes/RZPAttributeReference.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "tests/game/model/ModelTestSupport.h"

using namespace ge;
using modeltest::array;
using modeltest::dict;
using modeltest::text;

namespace {

// Records the order in which attributes read their sub-dictionaries.
std::vector<std::string> g_readOrder;

// A string attribute that logs "tag=value" after the base reads an attribute dictionary and
// "tag~value" for a connections dictionary; the tag tells apart attributes that share a name.
class RecordingAttribute : public RZPAttribute {
public:
    RecordingAttribute(GEObject* owner, const char* name, const char* tag)
        : RZPAttribute(owner, RZPAttributeTypeString, RZPAttributeValueTypePlain), m_tag(tag)
    {
        setName(name);
    }
    void initWithDictionary(GEDictionary* dictionary) override
    {
        RZPAttribute::initWithDictionary(dictionary);
        g_readOrder.push_back(m_tag + "=" + rzText(dictionary));
    }
    void initConnectionsWithDictionary(GEDictionary* dictionary) override
    {
        g_readOrder.push_back(m_tag + "~" + rzText(dictionary));
    }

private:
    // A dictionary without a "value" text still leaves a record, "tag=" with nothing after it, so
    // a read is counted even when it carries no value.
    static std::string rzText(GEDictionary* dictionary)
    {
        GEString* value = dictionary->stringForKey("value");
        return value ? value->m_sString : "";
    }
    std::string m_tag;
};

// Speed is declared after whatever the base constructor adds and is kept as a field so tests can
// read its value directly.
class TestModel : public RZModel {
public:
    explicit TestModel(const char* className = "RZModelTest", const char* name = "Default")
        : RZModel(className, name)
    {
        speed = addFloatAttribute("Speed", 2.0f);
    }
    // Appends a recording attribute (test only: the factory makes only the listed types).
    void addRecording(const char* name, const char* tag)
    {
        // The release after addObject gives up the reference from new, leaving the attribute held
        // by the model's list.
        auto* attribute = new RecordingAttribute(this, name, tag);
        m_pAttributes->addObject(attribute);
        attribute->release();
    }
    RZPAttributeFloat* speed;
};

class RZModelTest : public modeltest::ModelControllerFixture {
protected:
    void SetUp() override
    {
        ModelControllerFixture::SetUp();
        // The base fixture is set up first; g_readOrder is global and would otherwise carry
        // records from an earlier test.
        g_readOrder.clear();
    }
};

TEST_F(RZModelTest, ConstructorTakesTheNextIdAndMakesTheNameAttribute)
{
    auto* first = new TestModel();
    auto* second = new TestModel("RZModelTest", "Other");
    // Ids come from a counter at construction: two models built in a row take consecutive ids,
    // e.g. 41 then 42.
    EXPECT_EQ(second->id(), first->id() + 1);
    auto* name = static_cast<RZPAttribute*>(first->attributes()->objectAtIndex(0));
    EXPECT_EQ(name, first->nameAttribute());
    EXPECT_EQ(name->nameText(), "Name");
    EXPECT_FALSE(name->isConnectable());
    EXPECT_EQ(first->name().m_sString, "Default");
    EXPECT_EQ(first->time(), 0.0f);
    first->setName("Renamed");
    EXPECT_EQ(first->nameAttribute()->valueText(), "Renamed");
    first->release();
    second->release();
}

TEST_F(RZModelTest, AddAttributeWithAnUnknownTypeAddsNothing)
{
    TestModel model;
    unsigned int count = model.attributes()->count();
    // None of these codes is a type addAttribute makes, so each returns null and the attribute
    // count stays where it was.
    for (int code : {3, 4, 17, -5}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(model.addAttribute("X", static_cast<RZPAttributeType>(code), RZPAttributeValueTypePlain, nullptr,
                                        RZPAttributeDirectionIn, true), nullptr);
        EXPECT_EQ(model.attributes()->count(), count);
    }
    RZPAttribute* added = model.addAttribute("Policy", RZPAttributeTypeEnum, RZPAttributeValueTypePlain, nullptr,
                                               RZPAttributeDirectionOut, true);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->direction(), RZPAttributeDirectionOut);
    EXPECT_TRUE(added->isConnectable());
    EXPECT_EQ(added->model(), &model);
    EXPECT_EQ(model.attributes()->lastObject(), added);
}

TEST_F(RZModelTest, TypedDeclarationsSetDefaultsLimitsAndOptions)
{
    TestModel model;
    RZPAttributeGroup* transform = model.addGroupAttribute("Transform");
    // The limits apply before the default: a default outside them is clamped.
    RZPAttributeFloat* width = model.addFloatAttribute("Width", 10000.0f, {.min = 128.0f, .max = 4096.0f},
                                                       {.group = transform, .variated = true});
    // Traced: the default 10000 meets the limits 128 to 4096 and is clamped to 4096.
    EXPECT_EQ(width->value(0), 4096.0f);
    EXPECT_EQ(width->minValue(), 128.0f);
    EXPECT_EQ(width->valueType(), RZPAttributeValueTypeVariated);
    EXPECT_EQ(transform->children()->lastObject(), width);
    EXPECT_EQ(model.attributes()->lastObject(), width);

    // An enumeration selects its first item unless the declaration names another key.
    RZPAttributeEnum* first = model.addEnumAttribute("First", {{"None", "kNone"}, {"Some", "kSome"}});
    RZPAttributeEnum* chosen =
        model.addEnumAttribute("Chosen", {{"None", "kNone"}, {"Some", "kSome"}}, "kSome", {.hidden = true});
    EXPECT_EQ(first->stringValueText(), "kNone");
    EXPECT_EQ(chosen->stringValueText(), "kSome");
    EXPECT_FALSE(chosen->isVisible());
    EXPECT_TRUE(first->isVisible());

    RZPAttributeSprite* icon = model.addSpriteAttribute("Icon", {.direction = RZPAttributeDirectionOut,
                                                                 .connectable = true});
    EXPECT_EQ(icon->type(), RZPAttributeTypeSprite);
    EXPECT_EQ(icon->direction(), RZPAttributeDirectionOut);
    EXPECT_TRUE(icon->isConnectable());
    EXPECT_EQ(icon->valueType(), RZPAttributeValueTypePlain);
    EXPECT_FALSE(model.addBooleanAttribute("Flag", true)->isConnectable());
}

TEST_F(RZModelTest, ReadsTheId)
{
    struct Case {
        GEObject* id;
        uint32_t expected;
    };
    // Leading zeros are dropped ("0042" gives 42); empty text, "x", a dictionary in place of text
    // and a missing id give 0; "4294967295" stops at 2147483647, while "-1" wraps round to
    // 4294967295.
    const Case cases[] = {
        {nullptr, 0},
        {text("0042"), 42},
        {text(""), 0},
        {text("x"), 0},
        {text("4294967295"), 2147483647u},
        {text("-1"), 4294967295u},
        {dict({{"id", text("5")}}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        TestModel model;
        GEDictionary* entry = dict({{"className", text("RZModelTest")}});
        if (c.id)
            entry->setObject(c.id, "id");
        model.initWithDictionary(entry);
        EXPECT_EQ(model.id(), c.expected);
    }
}

TEST_F(RZModelTest, AnEntryWithOnlyClassAndIdKeepsEveryDefault)
{
    TestModel model;
    // Only className and id are present, so no attribute finds a sub-dictionary and the name and
    // Speed keep their defaults.
    model.initWithDictionary(dict({{"className", text("RZModelTest")}, {"id", text("8")}}));
    EXPECT_EQ(model.id(), 8u);
    EXPECT_EQ(model.name().m_sString, "Default");
    EXPECT_EQ(model.speed->value(0), 2.0f);
}

TEST_F(RZModelTest, AttributesReadLastToFirstAndNamesMayRepeat)
{
    TestModel model;
    model.addRecording("Twin", "first");
    model.addRecording("Other", "middle");
    model.addRecording("Twin", "last");
    model.initWithDictionary(dict({{"Twin", dict({{"value", text("a")}})}, {"Other", dict({{"value", text("b")}})}}));
    // Both "Twin" attributes read the one "Twin" entry, the later-added first, so the order shows
    // reading runs from the end of the list.
    EXPECT_EQ(g_readOrder, (std::vector<std::string>{"last=a", "middle=b", "first=a"}));

    g_readOrder.clear();
    model.initConnectionsWithDictionary(dict({{"Twin", dict({{"value", text("7")}})}, {"id", text("9")}}));
    // "Other" has no entry here, so the middle attribute records nothing, and the "id" key matches
    // no attribute name.
    EXPECT_EQ(g_readOrder, (std::vector<std::string>{"last~7", "first~7"}));
}

TEST_F(RZModelTest, AttributeNamesMatchByteForByte)
{
    // The data spells this word with a non-Latin letter, so only that exact byte sequence reaches
    // the first recording attribute.
    const char* cyrillicEs = "Appearance Chan\xD1\x81" "e"; // the letter U+0441, as the data spells it
    struct Case {
        const char* key;
        bool read;
    };
    const Case cases[] = {
        {cyrillicEs, true},
        {"Appearance Chance", false},
        {"Activation Polcicy", true},
        {"Activation Policy", false},
        {"activation polcicy", false},
        {"Activation Polcicy ", false},
    };
    // Each case builds a fresh model and clears the record, so the count is that key's reads
    // alone: one for an exact match, none for a Latin spelling, another case or a trailing space.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        g_readOrder.clear();
        TestModel model;
        model.addRecording(cyrillicEs, "chance");
        model.addRecording("Activation Polcicy", "policy");
        model.initWithDictionary(dict({{c.key, dict({{"value", text("x")}})}}));
        EXPECT_EQ(g_readOrder.size(), c.read ? 1u : 0u);
    }
}

TEST_F(RZModelTest, IsKindOfComparesTheExactClassName)
{
    TestModel image("RZModelObjectImage");
    EXPECT_TRUE(image.isKindOf("RZModelObjectImage"));
    EXPECT_FALSE(image.isKindOf("RZModelObject"));
    EXPECT_FALSE(image.isKindOf("RZModelObjectImage2"));
    EXPECT_EQ(image.className().m_sString, "RZModelObjectImage");
}

TEST_F(RZModelTest, MatchCopiesValuesByPosition)
{
    TestModel source;
    TestModel target;
    source.speed->setValue(7.0f, 0);
    source.setName("Source");
    // Values are copied position by position: Name at index 0, Speed at index 1.
    target.match(&source);
    EXPECT_EQ(target.speed->value(0), 7.0f);
    EXPECT_EQ(target.name().m_sString, "Source");

    // A model of another shape matches only the positions both have, and only equal classes.
    RZModel bare("RZModelBare", "Bare");
    // The bare model has Name but no Speed, so its name is copied and Speed keeps the 7 from the
    // first match.
    target.match(&bare);
    EXPECT_EQ(target.name().m_sString, "Bare");
    EXPECT_EQ(target.speed->value(0), 7.0f);
}

TEST_F(RZModelTest, CleanupRemovesTheModelFromTheController)
{
    auto* model = new TestModel();
    controller->addModel(model);
    ASSERT_EQ(controller->getModel(model->id()), model);
    // After cleanup the controller no longer finds the model, but the test still holds the
    // reference from new, which the release below gives up.
    model->cleanup();
    EXPECT_EQ(controller->getModel(model->id()), nullptr);
    // indexOfModel answers -1 for a model the controller does not hold.
    EXPECT_EQ(controller->indexOfModel(model), -1);
    model->release();
}

} // namespace
