// Texts: the label made from the model, the value each binding shows from the player's progress,
// and the placement and opacity that follow the model over time.
#include "game/player/objects/interface/RZPObjectText.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/render/GELabelBMFont.h"
#include "game/model/RZModelController.h"
#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "game/model/interface/RZModelObjectLabel.h"
#include "game/player/RZPSettingsController.h"
#include "tests/game/player/ScreenTestSupport.h"
#include "tests/game/player/objects/SceneryTestSupport.h"

using namespace ge;
using playertest::setEnum;

namespace {

class RZPObjectTextTest : public scenerytest::SceneryTest {
protected:
    RZModelObjectLabel* makeLabel(const std::string& action, const std::string& suffix, const std::string& text = "")
    {
        auto* model = new RZModelObjectLabel();
        RZModelController::shared()->addModel(model);
        model->autorelease();
        setEnum(model, "Action", action);
        playertest::attribute<RZPAttributeString>(model, "Suffix")->setValue(suffix);
        playertest::attribute<RZPAttributeString>(model, "Text")->setValue(text);
        return model;
    }

    static GELabelBMFont* labelOf(RZPObjectText* text)
    {
        return geDynamicCast<GELabelBMFont>(text->getChildByTag(RZPObjectText::kLabelTag));
    }
};

TEST_F(RZPObjectTextTest, EachBindingShowsItsValueAsAWholeNumber)
{
    // The fixture font is installed before any text is created, because a text made without a font
    // model gets no label (see the last test).
    screentest::installFixtureFont(root.str());
    RZPSettingsController* settings = RZPSettingsController::shared();
    // The fraction is dropped rather than rounded: 123.9 shows as "123", and 4567.2 as "4567".
    settings->setRunDistance(123.9f);
    settings->setBestDistance(4567.2f);
    settings->setCoins(42);
    settings->setRunCoins(7);
    settings->setBestCoinsSession(19);
    struct Binding {
        const char* action;
        const char* suffix;
        const char* shown;
    };
    // The suffix is appended as given, so " m" keeps its space. The loading counter shows "0%" and
    // ignores its suffix. The custom vector shows the model's Text with no suffix. An unknown
    // action shows "0", also without a suffix.
    const Binding bindings[] = {{"kScoreVector", "m", "123m"},       {"kBestScoreVector", " m", "4567 m"},
                                {"kCoinsVector", "", "42"},          {"kCoinsSessionVector", "x", "7x"},
                                {"kBestCoinsSessionVector", "", "19"}, {"kLoadingCounter", "m", "0%"},
                                {"kCustomVector", "m", "Hello"},     {"kSomethingElse", "m", "0"}};
    for (const Binding& binding : bindings) {
        SCOPED_TRACE(binding.action);
        RZPObjectText* text = RZPObjectText::create(makeLabel(binding.action, binding.suffix, "Hello"));
        ASSERT_NE(text, nullptr);
        // The binding keeps the action name exactly as set, even one it doesn't recognise.
        EXPECT_EQ(text->binding().m_sString, binding.action);
        ASSERT_NE(labelOf(text), nullptr);
        // The label's string is checked only after an update, since the update is what writes the
        // value.
        text->update(1.0f / 60.0f);
        EXPECT_STREQ(labelOf(text)->getString(), binding.shown);
    }

    // The value is read every frame.
    RZPObjectText* score = RZPObjectText::create(makeLabel("kScoreVector", "m"));
    // A first zero-length update runs before the distance changes. The next update then shows 250,
    // proving the value is re-read each frame rather than kept from creation.
    score->update(0.0f);
    settings->setRunDistance(250.0f);
    score->update(1.0f / 60.0f);
    EXPECT_STREQ(labelOf(score)->getString(), "250m");
}

TEST_F(RZPObjectTextTest, TheLabelFollowsTheModelsPlacementAndOpacity)
{
    screentest::installFixtureFont(root.str());
    RZModelObjectLabel* model = makeLabel("kCoinsVector", "");
    model->setPosition(GEPoint(200.0f, 100.0f));
    model->setRotation(30.0f);
    model->setScale(GEPoint(2.0f, 0.5f));
    // The model's z-depth of 6 becomes the label's z-order.
    model->setZDepth(6);
    RZPObjectText* text = RZPObjectText::create(model);
    EXPECT_EQ(text->type(), uint32_t(RZPObjectTypeLevelText));
    EXPECT_EQ(text->model(), model);
    GELabelBMFont* label = labelOf(text);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getZOrder(), 6);

    struct Step {
        float opacity;
        unsigned char shown;
    };
    // Model opacity runs from 0 to 1 and is scaled to 0–255 with truncation, so 0.5 gives 127 (not
    // 128), 1 gives 255 and 0 gives 0.
    for (const Step& step : {Step{0.5f, 127}, Step{1.0f, 255}, Step{0.0f, 0}}) {
        SCOPED_TRACE(step.opacity);
        playertest::attribute<RZPAttributeFloat>(model, "Opacity")->setValue(step.opacity, 0.0f);
        // A zero-length update still carries the new opacity over to the label.
        text->update(0.0f);
        EXPECT_EQ(label->getOpacity(), step.shown);
    }
    // Position, rotation and scale are applied to the label itself, not to the text node.
    EXPECT_EQ(label->getPositionX(), 200.0f);
    EXPECT_EQ(label->getPositionY(), 100.0f);
    EXPECT_EQ(label->getRotation(), 30.0f);
    EXPECT_EQ(label->getScaleX(), 2.0f);
    EXPECT_EQ(label->getScaleY(), 0.5f);
}

TEST_F(RZPObjectTextTest, NoModelNoTextAndNoFontNoLabel)
{
    EXPECT_EQ(RZPObjectText::create(nullptr), nullptr);
    // Without a font model the text has no label; updates change nothing.
    RZPObjectText* text = RZPObjectText::create(makeLabel("kScoreVector", "m"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(labelOf(text), nullptr);
    text->update(1.0f / 60.0f);
    // An update never creates the missing label later.
    EXPECT_EQ(text->getChildrenCount(), 0u);
}

} // namespace
