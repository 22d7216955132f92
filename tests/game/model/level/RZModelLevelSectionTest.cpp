/*
 * Checks level sections read from the "world" fixture: flags, distances and the play cooldown,
 * which children and linkers a section keeps, and what a duplicate carries over. SetUp loads the
 * fixture before each test and holds two sections by id, so every test starts with section 101
 * muted and section 102 solo. The duplicate test first adds a hand-made linker to section 101,
 * then checks that the copy's linkers point at the copied children rather than the originals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/GEArray.h"
#include "game/model/actors/RZModelObjectAssetCharacter.h"
#include "game/model/actors/RZModelObjectAssetUnit.h"
#include "game/model/level/RZModelLevelSection.h"
#include "game/model/level/RZModelLinker.h"
#include "game/model/objects/RZModelObject.h"
#include "tests/game/model/ModelTestSupport.h"

using namespace ge;

namespace {

// Turns a model array into its ids in array order, so order and membership are compared in one
// expectation.
std::vector<uint32_t> ids(GEArray* models)
{
    std::vector<uint32_t> result;
    for (GEObject* object : *models)
        result.push_back(static_cast<RZModel*>(object)->id());
    return result;
}

class RZModelLevelSectionTest : public modeltest::ModelControllerFixture {
protected:
    // The fixture is loaded before the lookups; if either section is missing, ASSERT ends SetUp
    // and the tests fail there.
    void SetUp() override
    {
        ModelControllerFixture::SetUp();
        loadFixture("world");
        muted = model<RZModelLevelSection>(101);
        solo = model<RZModelLevelSection>(102);
        ASSERT_TRUE(muted && solo);
    }

    RZModelLevelSection* muted = nullptr;
    RZModelLevelSection* solo = nullptr;
};

TEST_F(RZModelLevelSectionTest, FlagsDistancesAndCooldown)
{
    auto* fresh = make<RZModelLevelSection>();
    // A section made without data reports -1 as its end distance.
    EXPECT_EQ(fresh->activeDistanceEnd(), -1.0f);
    EXPECT_FALSE(fresh->isMuted() || fresh->isSolo() || fresh->isInitSection());

    EXPECT_TRUE(muted->isMuted());
    EXPECT_FALSE(muted->isSolo());
    EXPECT_EQ(muted->width(), 2000.0f);
    EXPECT_EQ(muted->playCooldown(), 2); // 2.9 truncated
    EXPECT_TRUE(solo->isSolo());
    EXPECT_TRUE(solo->isInitSection());
    EXPECT_EQ(solo->activeDistanceStart(), 100.0f);
    EXPECT_EQ(solo->activeDistanceEnd(), 500.0f);
    solo->setPlayCooldownCounter(3);
    EXPECT_EQ(solo->playCooldownCounter(), 3);
}

TEST_F(RZModelLevelSectionTest, ChildrenAndLinkersOfTheirKindInDataOrder)
{
    // 999 names nothing, 13 is a sound; the unit 51 listed among the linkers is skipped.
    EXPECT_EQ(ids(muted->children()), (std::vector<uint32_t>{51, 61, 81}));
    EXPECT_EQ(ids(muted->childLinkers()), (std::vector<uint32_t>{111}));
    auto* linker = model<RZModelLinker>(111);
    // Linker ends are resolved from ids to the registered models, so the pointers must equal the
    // controller's own instances.
    EXPECT_EQ(linker->objectA, controller->getModel(51u));
    EXPECT_EQ(linker->objectB, controller->getModel(61u));
    EXPECT_EQ(linker->speed(), 3.0f);
    EXPECT_EQ(linker->torque(), 200.0f);
    EXPECT_TRUE(linker->isControlled());
    // "0" and a sound leave both ends of the other linker empty.
    auto* loose = model<RZModelLinker>(112);
    EXPECT_EQ(loose->objectA, nullptr);
    EXPECT_EQ(loose->objectB, nullptr);
}

TEST_F(RZModelLevelSectionTest, DuplicateCopiesChildrenAndTheLinkersBetweenCopies)
{
    // The placed character (61) is never copied, so the linker it ends drops out of the copy.
    auto* extra = make<RZModelLinker>();
    // Both ends, 51 and 81, are children that do get copied, so this linker survives into the
    // copy, unlike 111, whose end 61 is not.
    extra->objectA = controller->getModel(51u);
    extra->objectB = controller->getModel(81u);
    controller->addModel(extra);
    muted->childLinkers()->addObject(extra);

    RZModelLevelSection* copy = muted->duplicated();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name().m_sString, muted->name().m_sString);
    // The copy is registered directly after the original in the controller's order.
    EXPECT_EQ(controller->indexOfModel(copy), controller->indexOfModel(muted) + 1);
    EXPECT_EQ(copy->width(), 2000.0f);
    // Cooldown and mute come from the data and are not carried over: the copy has 0 and unmuted,
    // while width 2000 is kept.
    EXPECT_EQ(copy->playCooldown(), 0);
    EXPECT_FALSE(copy->isMuted());
    // Of children 51, 61 and 81 only the unit and the plain object are copied, in the original
    // order.
    ASSERT_EQ(copy->children()->count(), 2u);
    auto* unitCopy = static_cast<RZModelObject*>(copy->children()->objectAtIndex(0));
    auto* objectCopy = static_cast<RZModelObject*>(copy->children()->objectAtIndex(1));
    EXPECT_TRUE(unitCopy->isKindOf("RZModelObjectAssetUnit"));
    // A copy gets a new id, so it never collides with the original's.
    EXPECT_NE(unitCopy->id(), 51u);
    EXPECT_EQ(objectCopy->zDepth(), 4);
    ASSERT_EQ(copy->childLinkers()->count(), 1u);
    auto* linkerCopy = static_cast<RZModelLinker*>(copy->childLinkers()->objectAtIndex(0));
    EXPECT_EQ(linkerCopy->objectA, unitCopy);
    EXPECT_EQ(linkerCopy->objectB, objectCopy);
    // The linker is a new object too, remapped from 51 and 81 to their copies.
    EXPECT_NE(linkerCopy, extra);
    // The copy is written with its copied children and linkers.
    EXPECT_EQ(ids(copy->children()), (std::vector<uint32_t>{unitCopy->id(), objectCopy->id()}));
}

} // namespace
