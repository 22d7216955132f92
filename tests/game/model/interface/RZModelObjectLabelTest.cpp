#include <gtest/gtest.h>

#include <string>

#include "game/model/interface/RZModelObjectLabel.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "tests/game/model/ModelTestSupport.h"

using namespace ge;
using modeltest::attributeNamed;
using modeltest::dict;
using modeltest::text;

namespace {

class RZModelObjectLabelTest : public modeltest::ModelControllerFixture {
protected:
    RZModelObjectLabel* label(const char* action, const char* alignment, const char* textValue, const char* size)
    {
        auto* made = make<RZModelObjectLabel>();
        GEDictionary* entry = dict({{"Action", dict({{"selectedStringValue", text(action)}})},
                                    {"Alignment", dict({{"selectedStringValue", text(alignment)}})},
                                    {"Text", dict({{"value", text(textValue)}})}});
        if (size)
            entry->setObject(text(size), "calculatedSize");
        made->initWithDictionary(entry);
        return made;
    }
};

TEST_F(RZModelObjectLabelTest, AlignmentValue)
{
    struct Case {
        const char* action;
        const char* alignment;
        int expected;
    };
    const Case cases[] = {
        {"kCustomVector", "kGETextAlignmentRight", 1}, // a fixed text is always centred
        {"kCustomVector", "kGETextAlignmentLeft", 1},
        {"kScoreVector", "kGETextAlignmentLeft", 0},
        {"kScoreVector", "kGETextAlignmentRight", 2},
        {"kScoreVector", "kGETextAlignmentCenter", 1},
        {"kCoinsVector", "kWhatever", 1},
        {"kLoadingCounter", "kGETextAlignmentRight", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " " << c.alignment);
        EXPECT_EQ(label(c.action, c.alignment, "Hi", nullptr)->alignmentValue(), c.expected);
    }
    auto* fresh = make<RZModelObjectLabel>();
    EXPECT_EQ(fresh->action().m_sString, "kCustomVector");
    EXPECT_FALSE(fresh->isStickToEdge());
    EXPECT_EQ(fresh->contentSize(), GESize(100, 100));
}

TEST_F(RZModelObjectLabelTest, ContentSizeAndVisibility)
{
    loadFixture("interface");
    auto* fixed = model<RZModelObjectLabel>(220);
    auto* score = model<RZModelObjectLabel>(221);
    ASSERT_TRUE(fixed && score);
    // A fixed text with a font loaded answers its calculated size; a number never does.
    EXPECT_EQ(fixed->contentSize(), GESize(50, 20));
    EXPECT_EQ(score->contentSize(), GESize(100, 100));
    EXPECT_EQ(score->suffix().m_sString, " m");
    EXPECT_EQ(fixed->text().m_sString, "Hello");
    EXPECT_EQ(fixed->getDictionary()->stringForKey("calculatedSize")->m_sString, "{50.000,20.000}");
    EXPECT_EQ(score->getDictionary()->objectForKey("calculatedSize"), nullptr);
    // Visibility: the text for a fixed text, the alignment for a number.
    EXPECT_TRUE(attributeNamed(fixed, "Text")->isVisible());
    EXPECT_FALSE(attributeNamed(fixed, "Alignment")->isVisible());
    EXPECT_FALSE(attributeNamed(score, "Text")->isVisible());
    EXPECT_TRUE(attributeNamed(score, "Alignment")->isVisible());

    // An empty fixed text, or no font at all, gives 100 x 100.
    EXPECT_EQ(label("kCustomVector", "", "", "{5,5}")->contentSize(), GESize(100, 100));
    RZModelObjectLabel* orphan = label("kCustomVector", "", "Hi", "{5,5}");
    EXPECT_EQ(orphan->contentSize(), GESize(5, 5));
    controller->clean();
    EXPECT_EQ(orphan->contentSize(), GESize(100, 100));
}

// What a label shows is read once into a kind that the runtime's text switches on every frame:
// each offered key gives its kind, any other Unknown (the loading counter is one the class does
// not offer: the runtime knows it by its text).
TEST_F(RZModelObjectLabelTest, EveryOfferedActionAndAlignmentKeyGivesItsValue)
{
    auto* made = make<RZModelObjectLabel>();
    modeltest::expectReadings(made, "Action", &RZModelObjectLabel::actionKind,
                              {{"kCustomVector", RZLabelAction::Custom},
                               {"kScoreVector", RZLabelAction::Score},
                               {"kBestScoreVector", RZLabelAction::BestScore},
                               {"kCoinsVector", RZLabelAction::Coins},
                               {"kCoinsSessionVector", RZLabelAction::CoinsSession},
                               {"kBestCoinsSessionVector", RZLabelAction::BestCoinsSession},
                               {"kLoadingCounter", RZLabelAction::Unknown}});
    // The alignment counts for a number only.
    static_cast<RZPAttributeEnum*>(attributeNamed(made, "Action"))->setStringValue("kScoreVector");
    modeltest::expectReadings(made, "Alignment", &RZModelObjectLabel::alignmentValue,
                              {{"kGETextAlignmentLeft", 0},
                               {"kGETextAlignmentCenter", 1},
                               {"kGETextAlignmentRight", 2},
                               {"kGETextAlignmentJustified", 1}});
}

} // namespace
