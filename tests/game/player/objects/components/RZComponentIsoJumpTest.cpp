// Isometric jumps on real units and characters, driven by the action button through the input
// controller and by frames: the busy parent and its jump animations, the rise held up to the
// timeout, gravity after a release, jumps in the air, the continuous jump, landing, a parent that
// dies in the air, frames that follow the jump and the animation chosen by a character's move.
#include "game/player/objects/components/RZComponentIsoJump.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/GEArray.h"
#include "engine/render/GESprite.h"
#include "engine/render/GESpriteFrame.h"
#include "engine/render/GESpriteFrameCache.h"
#include "game/model/RZModelController.h"
#include "game/model/actors/RZModelAssetCharacter.h"
#include "game/model/actors/RZModelObjectAssetCharacter.h"
#include "game/model/attributes/RZPAttributeReference.h"
#include "game/model/components/RZModelComponentIsoJump.h"
#include "game/model/media/RZModelAnimation.h"
#include "game/model/media/RZModelSprite.h"
#include "game/model/media/RZModelSpriteContainer.h"
#include "game/player/RZPInputController.h"
#include "game/player/objects/RZPAnimationObject.h"
#include "game/player/objects/RZPObjectAsset.h"
#include "game/player/objects/RZPObjectAssetCharacter.h"
#include "game/player/objects/RZPObjectAssetFactory.h"
#include "tests/game/player/objects/SceneryTestSupport.h"

using namespace ge;
using playertest::setBoolean;
using playertest::setEnum;
using playertest::setFloat;
using playertest::setPoint;

namespace {

// Which jump animations a model names.
struct Animations {
    bool leftRight = true;
    bool upDown = true;
    bool ground = true;
};

class RZComponentIsoJumpTest : public scenerytest::ComponentTest {
protected:
    RZModelComponentIsoJump* jumpModel(Animations animations = Animations(), float duration = 5.0f, float count = 1.0f)
    {
        auto* model = new RZModelComponentIsoJump();
        RZModelController::shared()->addModel(model);
        model->autorelease();
        setEnum(model, "Event", "kEventButton");
        setPoint(model, "Jump Velocity", GEPoint(0.0f, 50.0f));
        setPoint(model, "Jump Gravity", GEPoint(0.0f, 100.0f));
        setFloat(model, "Jump Speed", 1.0f);
        setFloat(model, "Jump Duration", duration);
        setFloat(model, "Jump Timeout", 0.25f);
        setFloat(model, "Jump Count", count);
        if (animations.leftRight)
            playertest::attribute<RZPAttributeAnimation>(model, "Jump Left/Right")->setValue(simpleAnimation());
        if (animations.upDown)
            playertest::attribute<RZPAttributeAnimation>(model, "Jump Up/Down")->setValue(simpleAnimation());
        if (animations.ground)
            playertest::attribute<RZPAttributeAnimation>(model, "Ground")->setValue(simpleAnimation());
        return model;
    }

    static RZComponentIsoJump* jumpOf(RZPObjectAsset* object)
    {
        return object->components().empty() ? nullptr : dynamic_cast<RZComponentIsoJump*>(object->components()[0]);
    }

    // The jump's animations: ground, left/right, up/down (null where the model has none).
    static std::vector<RZPAnimationObject*> jumpAnimations(RZPObjectAsset* object)
    {
        RZComponentIsoJump* jump = jumpOf(object);
        if (!jump)
            return {nullptr, nullptr, nullptr};
        return {jump->groundAnimation(), jump->leftRightAnimation(), jump->upDownAnimation()};
    }

    // A container of `count` frames, each a different 16 x 16 part of the atlas.
    RZModelSpriteContainer* distinctFrames(int count)
    {
        auto* frames = new RZModelSpriteContainer("Frames");
        RZModelController::shared()->addModel(frames);
        frames->autorelease();
        for (int i = 0; i < count; i++) {
            auto* sprite = new RZModelSprite("Frame");
            RZModelController::shared()->addModel(sprite);
            sprite->autorelease();
            frames->sprites()->addObject(sprite);
            GESpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
                GESpriteFrame::createWithTexture(texture, GERect(float(i % 4) * 16.0f, float(i / 4) * 16.0f, 16.0f, 16.0f)),
                ("RZModelSprite_ID" + std::to_string(sprite->id())).c_str());
        }
        return frames;
    }

    // The object carries the jump with the animations its model names.
    static ::testing::AssertionResult jumpReady(RZPObjectAsset* object, Animations animations = Animations())
    {
        RZComponentIsoJump* jump = object ? jumpOf(object) : nullptr;
        if (!jump)
            return ::testing::AssertionFailure() << "no jump component";
        if (animations.leftRight != (jump->leftRightAnimation() != nullptr) ||
            animations.upDown != (jump->upDownAnimation() != nullptr) ||
            animations.ground != (jump->groundAnimation() != nullptr))
            return ::testing::AssertionFailure() << "the jump animations differ from the model";
        return ::testing::AssertionSuccess();
    }

    template <typename Object>
    static Object* keepAlive(Object* object)
    {
        object->retain();
        return object;
    }

    static void press() { RZPInputController::shared()->buttonActionPressed(nullptr); }
    static void release() { RZPInputController::shared()->buttonActionReleased(nullptr); }

    // Frames until the parent leaves the jump (state 6) or the limit; returns the highest point
    // of the left/right animation and the frames taken.
    std::pair<float, int> jumpUntilLanding(RZPObjectAsset* unit, RZPAnimationObject* leftRight, int limit = 600)
    {
        float highest = 0.0f;
        int frames = 0;
        while (unit->state() == RZPObjectStateBusy && frames < limit) {
            step();
            frames++;
            highest = std::max(highest, leftRight->getPositionY());
        }
        return {highest, frames};
    }
};

TEST_F(RZComponentIsoJumpTest, APressMakesTheParentBusyAndShowsTheJumpAboveIt)
{
    RZPObjectAsset* unit = unitWith({jumpModel()});
    ASSERT_TRUE(jumpReady(unit));
    std::vector<RZPAnimationObject*> animations = jumpAnimations(unit);
    for (RZPAnimationObject* animation : animations) {
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->getParent(), unit);
        EXPECT_FALSE(animation->isVisible());
    }

    press();
    EXPECT_EQ(unit->state(), RZPObjectStateBusy);
    EXPECT_TRUE(animations[0]->isVisible());
    EXPECT_TRUE(jumpOf(unit)->isJumping());
    EXPECT_EQ(jumpOf(unit)->jumpCount(), 1);
    step();
    // Sideways by default; rising at the jump velocity times the scaled time.
    EXPECT_TRUE(animations[1]->isVisible());
    EXPECT_FALSE(animations[2]->isVisible());
    EXPECT_FLOAT_EQ(animations[1]->getPositionY(), 50.0f / 60.0f);
    EXPECT_EQ(animations[2]->getPositionY(), animations[1]->getPositionY());
    EXPECT_EQ(unit->state(), RZPObjectStateBusy);
}

TEST_F(RZComponentIsoJumpTest, HoldingRisesUntilTheTimeoutAndReleasingLetsGravityActAtOnce)
{
    // Tapped: gravity from the first frame, about 50^2 / (2 x 100) points up, back in a second.
    RZPObjectAsset* tapped = unitWith({jumpModel()});
    ASSERT_TRUE(jumpReady(tapped));
    press();
    release();
    const auto [tappedTop, tappedFrames] = jumpUntilLanding(tapped, jumpAnimations(tapped)[1]);
    EXPECT_NEAR(tappedTop, 12.9f, 0.3f);
    EXPECT_NEAR(tappedFrames, 61, 1);
    releaseObjects();

    // Held: rising for the quarter-second timeout first, a higher and longer jump.
    RZPObjectAsset* held = unitWith({jumpModel()});
    ASSERT_TRUE(jumpReady(held));
    RZPAnimationObject* heldJump = jumpAnimations(held)[1];
    press();
    const auto [heldTop, heldFrames] = jumpUntilLanding(held, heldJump);
    EXPECT_NEAR(heldTop, 12.9f + 50.0f * 16.0f / 60.0f, 1.0f);
    EXPECT_NEAR(heldFrames, 90, 2);
    EXPECT_EQ(held->state(), RZPObjectStateReleased);
    // Landed: down on the ground plane and hidden, and so is the ground animation.
    EXPECT_EQ(heldJump->getPositionY(), 0.0f);
    EXPECT_FALSE(heldJump->isVisible());
    EXPECT_FALSE(jumpAnimations(held)[0]->isVisible());
    EXPECT_EQ(jumpOf(held)->jumpCount(), 0);
    release();
}

TEST_F(RZComponentIsoJumpTest, WithoutASidewaysAnimationTheJumpEndsAtItsFirstFrame)
{
    Animations none;
    none.leftRight = false;
    RZPObjectAsset* unit = unitWith({jumpModel(none)});
    ASSERT_TRUE(jumpReady(unit, none));
    std::vector<RZPObjectState> states;
    press();
    states.push_back(unit->state());
    step();
    states.push_back(unit->state());
    EXPECT_EQ(states, (std::vector<RZPObjectState>{RZPObjectStateBusy, RZPObjectStateReleased}));
    release();
}

TEST_F(RZComponentIsoJumpTest, JumpsInTheAirUpToTheCountRestartTheRise)
{
    RZPObjectAsset* unit = unitWith({jumpModel(Animations(), 5.0f, 2.0f)});
    ASSERT_TRUE(jumpReady(unit));
    RZPAnimationObject* jump = jumpAnimations(unit)[1];
    press();
    release();
    step(20);
    const float before = jump->getPositionY();
    step();
    const float slowing = jump->getPositionY() - before;
    EXPECT_LT(slowing, 50.0f / 60.0f);

    // The second press in the air: the full jump velocity again.
    press();
    float y = jump->getPositionY();
    step();
    EXPECT_NEAR(jump->getPositionY() - y, 50.0f / 60.0f, 1e-5);
    release();

    // The third is one too many: the velocity keeps falling.
    step(5);
    EXPECT_EQ(jumpOf(unit)->jumpCount(), 2);
    press();
    y = jump->getPositionY();
    step();
    EXPECT_LT(jump->getPositionY() - y, 50.0f / 60.0f - 4.0f * 100.0f / 3600.0f);
    release();
    jumpUntilLanding(unit, jump);
    EXPECT_EQ(unit->state(), RZPObjectStateReleased);

    // Landed, the count starts again.
    press();
    EXPECT_EQ(unit->state(), RZPObjectStateBusy);
    release();
}

TEST_F(RZComponentIsoJumpTest, AContinuousJumpStartsAgainOnTheFrameAfterLandingWhileHeld)
{
    RZModelComponentIsoJump* model = jumpModel(Animations(), 0.3f);
    setBoolean(model, "Continuous Jump", true);
    RZPObjectAsset* unit = unitWith({model});
    ASSERT_TRUE(jumpReady(unit));
    press();
    std::vector<RZPObjectState> states;
    for (int i = 0; i < 25; i++) {
        step();
        if (states.empty() || states.back() != unit->state())
            states.push_back(unit->state());
    }
    // Each jump ends after 0.3 s (the duration) and the next begins at the next frame.
    EXPECT_EQ(states, (std::vector<RZPObjectState>{RZPObjectStateBusy, RZPObjectStateReleased, RZPObjectStateBusy}));
    release();
    step(40);
    EXPECT_EQ(unit->state(), RZPObjectStateReleased);
}

TEST_F(RZComponentIsoJumpTest, AParentThatDiesInTheAirLosesItsJumpAndKeepsItsDeath)
{
    RZPObjectAsset* unit = keepAlive(unitWith({jumpModel()}));
    ASSERT_TRUE(jumpReady(unit));
    std::vector<RZPAnimationObject*> animations = jumpAnimations(unit);
    press();
    step(10);
    ASSERT_GT(animations[1]->getPositionY(), 0.0f);
    // A unit without a death animation goes on to deletion at once.
    unit->setState(RZPObjectStateDead);
    EXPECT_TRUE(unit->state() == RZPObjectStateDead || unit->state() == RZPObjectStateDelete);
    ASSERT_NE(jumpOf(unit), nullptr);
    EXPECT_FALSE(jumpOf(unit)->isJumping());
    for (RZPAnimationObject* animation : animations)
        EXPECT_FALSE(animation->isVisible());
    EXPECT_EQ(animations[1]->getPositionY(), 0.0f);
    // The jump never releases it: it goes on dying (a unit without a death animation is deleted).
    step(5);
    EXPECT_NE(unit->state(), RZPObjectStateReleased);
    EXPECT_NE(unit->state(), RZPObjectStateBusy);
    press();
    EXPECT_NE(unit->state(), RZPObjectStateBusy);
    release();
    unit->release();
}

TEST_F(RZComponentIsoJumpTest, SynchronisedAnimationsShowTheFrameOfTheJumpsVelocity)
{
    RZModelComponentIsoJump* model = jumpModel();
    setBoolean(model, "Syncronize Animation", true);
    // An eleven-frame sideways animation whose frames follow the jump.
    RZModelSpriteContainer* frames = distinctFrames(11);
    playertest::attribute<RZPAttributeAnimation>(model, "Jump Left/Right")->setValue(animation({frames}));
    RZPObjectAsset* unit = unitWith({model});
    ASSERT_TRUE(jumpReady(unit));
    RZPAnimationObject* jump = jumpAnimations(unit)[1];
    auto* sprite = geDynamicCast<GESprite>(jump->getChildren()->objectAtIndex(0));
    ASSERT_NE(sprite, nullptr);

    press();
    release();
    step();
    // Rising at full speed: frame 0; at the top (the velocity just below 0): frame 5.
    EXPECT_TRUE(sprite->isFrameDisplayed(frames->spriteFrame(0)));
    step(30);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames->spriteFrame(5)));
    step(25);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames->spriteFrame(9)));
}

TEST_F(RZComponentIsoJumpTest, ACharactersMoveChoosesTheSidewaysOrTheUpAndDownAnimation)
{
    RZModelAssetCharacter* asset = characterAsset(simpleAnimation(), box(20.0f, 20.0f));
    scenerytest::addComponents(asset, {jumpModel()});
    auto* character = place(RZPObjectAssetFactory::create(characterModel(asset, GEPoint(100.0f, 100.0f))));
    ASSERT_TRUE(jumpReady(character));
    RZPAnimationObject* leftRight = jumpAnimations(character)[1];
    RZPAnimationObject* upDown = jumpAnimations(character)[2];
    ASSERT_TRUE(leftRight && upDown);

    press();
    character->setMoveVector(GEPoint(0.2f, 1.0f));
    jumpOf(character)->update(1.0f / 60.0f);
    EXPECT_FALSE(leftRight->isVisible());
    EXPECT_TRUE(upDown->isVisible());
    character->setMoveVector(GEPoint(-1.0f, 0.5f));
    jumpOf(character)->update(1.0f / 60.0f);
    EXPECT_TRUE(leftRight->isVisible());
    EXPECT_FALSE(upDown->isVisible());
    release();
}

TEST_F(RZComponentIsoJumpTest, ACharacterHiddenForTheJumpShowsItselfAgainWhenItLands)
{
    RZModelAnimation* idle = simpleAnimation();
    RZModelAssetCharacter* asset = characterAsset(idle, box(20.0f, 20.0f));
    scenerytest::addComponents(asset, {jumpModel()});
    auto* character = place(RZPObjectAssetFactory::create(characterModel(asset, GEPoint(100.0f, 100.0f))));
    ASSERT_TRUE(jumpReady(character));
    RZPAnimationObject* standing = nullptr;
    GEArray* children = character->getChildren();
    for (unsigned int i = 0; children && i < children->count(); i++) {
        auto* animation = geDynamicCast<RZPAnimationObject>(static_cast<GENode*>(children->objectAtIndex(i)));
        if (animation && animation->animation() == idle)
            standing = animation;
    }
    ASSERT_NE(standing, nullptr);
    ASSERT_TRUE(standing->isVisible());

    // Tapped: in the air the jump's animations stand in for the character.
    press();
    release();
    step();
    EXPECT_EQ(character->state(), RZPObjectStateBusy);
    EXPECT_FALSE(standing->isVisible());
    jumpUntilLanding(character, jumpAnimations(character)[1]);
    ASSERT_EQ(character->state(), RZPObjectStateReleased);
    EXPECT_TRUE(standing->isVisible()) << "down again, it shows itself";
    step(5);
    EXPECT_TRUE(standing->isVisible());
}

} // namespace
