/*
 * Checks three component models (a motor, an iso jump and a character icon): their fixed hidden
 * names, the values they read from the "world" fixture or keep as defaults, and how the "Event"
 * choice is read into a kind and decides whether the motor's multiplier attributes show. Models
 * come from the fixture's make and model helpers. Every visibility check comes after a call to
 * attributeDidUpdated on the changed attribute.
 */
#include <gtest/gtest.h>

#include "game/model/attributes/RZPAttributeValues.h"
#include "game/model/components/RZModelComponentCharacterIcon.h"
#include "game/model/components/RZModelComponentIsoJump.h"
#include "game/model/components/RZModelComponentMotor.h"
#include "game/model/media/RZModelAnimation.h"
#include "tests/game/model/ModelTestSupport.h"

using namespace ge;

namespace {

class RZModelComponentTest : public modeltest::ModelControllerFixture {};

// Fresh instances are enough here, because each component reports its name and hides its name
// attribute without any loaded data.
TEST_F(RZModelComponentTest, FixedHiddenNames)
{
    struct Case {
        RZModel* component;
        const char* name;
    };
    const Case cases[] = {
        {make<RZModelComponentMotor>(), "Motor"},
        {make<RZModelComponentIsoJump>(), "Iso Jump"},
        {make<RZModelComponentCharacterIcon>(), "Character Icon"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.component->name().m_sString, c.name);
        EXPECT_FALSE(c.component->nameAttribute()->isVisible());
    }
}

TEST_F(RZModelComponentTest, DataAndDefaults)
{
    // Models 31 to 33 come from the "world" fixture. Each ASSERT_NE ends the test before a missing
    // model would be dereferenced.
    loadFixture("world");
    auto* motor = model<RZModelComponentMotor>(32);
    ASSERT_NE(motor, nullptr);
    // The plain value, not the variated one.
    EXPECT_EQ(motor->linearVelocity(), GEPoint(10, 0));
    EXPECT_EQ(motor->linearMultiplier(), GEPoint(2, 1));
    EXPECT_EQ(motor->angularMultiplier(), 1.0f);
    EXPECT_EQ(motor->eventType().m_sString, "kEventButton");

    auto* jump = model<RZModelComponentIsoJump>(33);
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->jumpVelocity(), GEPoint(0, 50));
    EXPECT_EQ(jump->jumpGravity(), GEPoint(0, 100));
    EXPECT_EQ(jump->jumpSpeed(), 1.0f);
    EXPECT_EQ(jump->jumpDuration(), 0.75f);
    EXPECT_EQ(jump->jumpTimeout(), 0.25f);
    EXPECT_EQ(jump->jumpCount(), 1.0f);
    EXPECT_FALSE(jump->isContinuosJump());
    EXPECT_FALSE(jump->syncAnimation());
    EXPECT_EQ(jump->eventType().m_sString, "kEventNone");
    // The lookup matches the attribute's name text exactly, so this fails if the name changes by a
    // single letter.
    EXPECT_NE(modeltest::attributeNamed(jump, "Syncronize Animation"), nullptr);

    auto* icon = model<RZModelComponentCharacterIcon>(31);
    ASSERT_NE(icon, nullptr);
    // A connection resolves to the connected model's pointer, so the icon compares equal to
    // animation 12. An unset connection reads as null.
    EXPECT_EQ(icon->characterIcon(), model<RZModelAnimation>(12));
    EXPECT_EQ(icon->characterLockedIcon(), nullptr);

    // Authoring: the multipliers show only with an event.
    RZPAttribute* event = modeltest::attributeNamed(motor, "Event");
    // The fixture's motor uses kEventButton, so after the update its linear multiplier shows. A
    // fresh motor's default event leaves the angular multiplier hidden.
    motor->attributeDidUpdated(event);
    EXPECT_TRUE(modeltest::attributeNamed(motor, "Linear Multiplier")->isVisible());
    auto* quiet = make<RZModelComponentMotor>();
    quiet->attributeDidUpdated(modeltest::attributeNamed(quiet, "Event"));
    EXPECT_FALSE(modeltest::attributeNamed(quiet, "Angular Multiplier")->isVisible());
}

// The event that drives a motor or a jump is read once: each offered key gives its kind, any
// other Unknown (the jump does not offer the collision event); a motor's multipliers show for any
// key but "kEventNone".
TEST_F(RZModelComponentTest, EveryOfferedEventKeyGivesItsKind)
{
    auto* motor = make<RZModelComponentMotor>();
    // Each row pairs a key for "Event" with the kind eventKind must give. The last row is a key
    // the motor does not offer.
    modeltest::expectReadings(motor, "Event", &RZModelComponentMotor::eventKind,
                              {{"kEventNone", RZComponentEvent::None},
                               {"kEventButton", RZComponentEvent::Button},
                               {"kEventCollision", RZComponentEvent::Collision},
                               {"kEventContact", RZComponentEvent::Unknown}});
    // The same kEventCollision that the motor reads as Collision reads as Unknown here, because
    // each class maps only the keys it offers.
    auto* jump = make<RZModelComponentIsoJump>();
    modeltest::expectReadings(jump, "Event", &RZModelComponentIsoJump::eventKind,
                              {{"kEventNone", RZComponentEvent::None},
                               {"kEventButton", RZComponentEvent::Button},
                               {"kEventCollision", RZComponentEvent::Unknown}});

    RZPAttribute* multiplier = modeltest::attributeNamed(motor, "Linear Multiplier");
    ASSERT_NE(multiplier, nullptr);
    // The rows run in order on one motor. kEventButton then kEventNone checks both a show and a
    // hide, and the last row shows that a key the motor does not offer still shows the
    // multipliers.
    const std::pair<const char*, bool> shown[] = {
        {"kEventButton", true}, {"kEventNone", false}, {"kEventCollision", true}, {"kEventContact", true}};
    auto* event = static_cast<RZPAttributeEnum*>(modeltest::attributeNamed(motor, "Event"));
    for (const auto& [key, visible] : shown) {
        SCOPED_TRACE(key);
        event->setStringValue(key);
        // attributeDidUpdated follows each set, so the visibility check sees the new key.
        motor->attributeDidUpdated(event);
        EXPECT_EQ(multiplier->isVisible(), visible);
    }
}

} // namespace
