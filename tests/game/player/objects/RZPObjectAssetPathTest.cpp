// Paths in a real scene screen's camera: capture within the search radius, steering from point to
// point, release at the last point, one path per object, objects that die, are deleted or vanish
// while carried, and a path that goes first.
#include "game/player/objects/RZPObjectAssetPath.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/GEArray.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GEString.h"
#include "game/model/RZModelController.h"
#include "game/model/level/RZModelObjectAssetPath.h"
#include "game/player/RZPGameFieldCamera.h"
#include "game/player/objects/RZPObjectAssetFactory.h"
#include "game/player/screens/RZPScreenScene.h"
#include "tests/game/player/FieldTestSupport.h"
#include "tests/game/player/objects/SceneryTestSupport.h"

using namespace ge;
using scenerytest::StandInAsset;

namespace {

class RZPObjectAssetPathTest : public scenerytest::ComponentTest {
protected:
    void SetUp() override
    {
        ComponentTest::SetUp();
        // When the base fixture skips or fails fatally, no screen is made and screen stays null
        // for TearDown.
        if (IsSkipped() || HasFatalFailure())
            return;
        fieldtest::registerGeneralSettings(fieldtest::FieldSettings());
        screen = new RZPScreenScene();
        ASSERT_TRUE(screen->init());
    }

    void TearDown() override
    {
        for (RZPObject* object : m_kept)
            object->release();
        m_kept.clear();
        GE_SAFE_RELEASE_NULL(screen);
        ComponentTest::TearDown();
    }

    // A path at the position with the points, placed in the scene's camera.
    RZPObjectAssetPath* makePath(const GEPoint& position, float radius, std::vector<GEPoint> points)
    {
        // Each point becomes a text through %f, such as {100.000000,0.000000} for (100,0). The id
        // is the controller's next id as a decimal string, so each path made in a test has its own
        // id.
        auto* model = new RZModelObjectAssetPath();
        GEArray* texts = GEArray::create();
        for (const GEPoint& point : points)
            texts->addObject(GEString::createWithFormat("{%f,%f}", point.x, point.y));
        GEDictionary* entry = GEDictionary::create();
        entry->setObject(GEString::create(std::to_string(RZModelController::nextId())), "id");
        entry->setObject(texts, "points");
        model->initWithDictionary(entry);
        RZModelController::shared()->addModel(model);
        model->autorelease();
        // Position and search radius go on the model after initWithDictionary and before the
        // factory builds the player object from it.
        model->setPosition(position);
        playertest::setFloat(model, "Search Radius", radius);
        // geDynamicCast gives null if the factory builds another kind of object; the failure is
        // recorded and null returned, so each test stops on it with ASSERT_NE.
        auto* path = geDynamicCast<RZPObjectAssetPath>(RZPObjectAssetFactory::create(model));
        EXPECT_NE(path, nullptr);
        if (path)
            screen->addAsset(path, nullptr, 0.0f);
        return path;
    }

    // A character or unit stand-in in the scene's camera (kept alive by the test too).
    StandInAsset* addObject(uint32_t type, const GEPoint& position)
    {
        // Retained and listed in m_kept so it survives the pool, then put in the camera's object
        // list, where the path finds what it captures in these tests.
        StandInAsset* object = StandInAsset::create(type, position);
        object->retain();
        m_kept.push_back(object);
        screen->camera()->addObject(object);
        object->setCameraNode(screen->camera());
        return object;
    }

    // The path sets the RZPObjectTypeCarried flag on what it captures and clears it when it lets
    // go, as these tests check.
    static bool carried(RZPObject* object) { return object->hasType(RZPObjectTypeCarried); }

    RZPScreenScene* screen = nullptr;

private:
    std::vector<RZPObject*> m_kept;
};

// The path at (300,300) has radius 10. The unit 11 away is left and the character exactly 10 away
// is taken, so the edge of the radius counts as inside. The power-up at distance 0 is left because
// of its type, and the Spawned flag does not keep a unit out.
TEST_F(RZPObjectAssetPathTest, CharactersAndUnitsWithinTheSearchRadiusAreCaptured)
{
    RZPObjectAssetPath* path = makePath(GEPoint(300.0f, 300.0f), 10.0f, {GEPoint(100.0f, 0.0f)});
    ASSERT_NE(path, nullptr);
    // The path is an effect and has no physics body.
    EXPECT_EQ(path->type(), uint32_t(RZPObjectTypeEffect));
    EXPECT_EQ(path->bodyPhysics(), nullptr);
    StandInAsset* far = addObject(RZPObjectTypeUnit, GEPoint(311.0f, 300.0f));
    StandInAsset* near = addObject(RZPObjectTypeCharacter, GEPoint(300.0f, 310.0f));
    StandInAsset* powerup = addObject(RZPObjectTypePowerup, GEPoint(300.0f, 300.0f));
    StandInAsset* spawnedUnit = addObject(RZPObjectTypeUnit | RZPObjectTypeSpawned, GEPoint(305.0f, 300.0f));
    path->update(1.0f / 60.0f);
    EXPECT_FALSE(carried(far));
    EXPECT_TRUE(carried(near));
    EXPECT_FALSE(carried(powerup));
    EXPECT_TRUE(carried(spawnedUnit));
    ASSERT_EQ(path->trackedObjects().size(), 2u);
    EXPECT_TRUE(far->moveVectors.empty());
    EXPECT_FALSE(near->moveVectors.empty());
}

TEST_F(RZPObjectAssetPathTest, ACapturedObjectIsSteeredThroughThePointsAndLetGoAtTheLast)
{
    const GEPoint origin(300.0f, 300.0f);
    // Points are offsets from the path: (100,0) and (100,100) lie at (400,300) and (400,400).
    RZPObjectAssetPath* path = makePath(origin, 30.0f, {GEPoint(100.0f, 0.0f), GEPoint(100.0f, 100.0f)});
    ASSERT_NE(path, nullptr);
    StandInAsset* unit = addObject(RZPObjectTypeUnit, GEPoint(325.0f, 300.0f));

    // Captured 25 points away: first steered back to the path's own position.
    path->update(1.0f / 60.0f);
    ASSERT_EQ(unit->moveVectors.size(), 1u);
    // From (325,300) toward the path at (300,300), the unit direction is (-1,0).
    EXPECT_FLOAT_EQ(unit->moveVectors.back().x, -1.0f);
    // Within 20 points of it: on to the first point.
    unit->setPosition(GEPoint(310.0f, 300.0f));
    path->update(1.0f / 60.0f);
    unit->setPosition(GEPoint(340.0f, 220.0f));
    path->update(1.0f / 60.0f);
    // From (340,220) to the first point (400,300), the offset is (60,80) with length 100, so the
    // direction is (0.6,0.8).
    EXPECT_NEAR(unit->moveVectors.back().x, 0.6f, 1e-5);
    EXPECT_NEAR(unit->moveVectors.back().y, 0.8f, 1e-5);
    // Reaching it: on to the second, straight up.
    unit->setPosition(GEPoint(395.0f, 295.0f));
    // (395,295) is about 7 from (400,300), close enough to move on to the second point.
    path->update(1.0f / 60.0f);
    unit->setPosition(GEPoint(400.0f, 350.0f));
    path->update(1.0f / 60.0f);
    // From (400,350) to (400,400) the direction is (0,1).
    EXPECT_NEAR(unit->moveVectors.back().x, 0.0f, 1e-6);
    EXPECT_NEAR(unit->moveVectors.back().y, 1.0f, 1e-6);
    EXPECT_TRUE(carried(unit));
    // At the last point it is let go.
    unit->setPosition(GEPoint(400.0f, 390.0f));
    // (400,390) is 10 from the last point, so the unit is let go and its record removed.
    path->update(1.0f / 60.0f);
    EXPECT_FALSE(carried(unit));
    EXPECT_TRUE(path->trackedObjects().empty());
    const size_t steered = unit->moveVectors.size();
    // Once let go, it gets no more steering, so the count stays the same.
    path->update(1.0f / 60.0f);
    EXPECT_EQ(unit->moveVectors.size(), steered);

    // Back within the radius, it is captured again.
    unit->setPosition(GEPoint(300.0f, 320.0f));
    // At (300,320) it is 20 from the path, inside radius 30, so it is taken again as a new record.
    path->update(1.0f / 60.0f);
    EXPECT_TRUE(carried(unit));
    EXPECT_EQ(path->trackedObjects().size(), 1u);
    EXPECT_EQ(path->trackedObjects()[0].id, 1);
}

TEST_F(RZPObjectAssetPathTest, APathWithoutPointsLetsGoAtItsOwnPosition)
{
    // With no points, the path's own position is the only target. A unit captured 5 away is
    // steered once and let go in the same update.
    RZPObjectAssetPath* path = makePath(GEPoint(300.0f, 300.0f), 30.0f, {});
    ASSERT_NE(path, nullptr);
    StandInAsset* unit = addObject(RZPObjectTypeUnit, GEPoint(305.0f, 300.0f));
    path->update(1.0f / 60.0f);
    EXPECT_FALSE(carried(unit));
    EXPECT_EQ(unit->moveVectors.size(), 1u);
    // With no points, both index 0 and index -1 give the path's own position.
    EXPECT_EQ(path->positionAtIndex(0).x, 300.0f);
    EXPECT_EQ(path->positionAtIndex(-1).x, 300.0f);
}

TEST_F(RZPObjectAssetPathTest, OnePathAtATimeAndTheDeadAreCarriedWithoutSteering)
{
    RZPObjectAssetPath* first = makePath(GEPoint(300.0f, 300.0f), 50.0f, {GEPoint(200.0f, 0.0f)});
    ASSERT_NE(first, nullptr);
    RZPObjectAssetPath* second = makePath(GEPoint(310.0f, 300.0f), 50.0f, {GEPoint(0.0f, 200.0f)});
    ASSERT_NE(second, nullptr);
    // The unit at (305,330) is about 30 from each path and so within both radii. The first path to
    // update takes it, and the second leaves an object already carried.
    StandInAsset* unit = addObject(RZPObjectTypeUnit, GEPoint(305.0f, 330.0f));
    first->update(1.0f / 60.0f);
    second->update(1.0f / 60.0f);
    EXPECT_EQ(first->trackedObjects().size(), 1u);
    EXPECT_TRUE(second->trackedObjects().empty());

    unit->RZPObject::setState(RZPObjectStateDead);
    const size_t steered = unit->moveVectors.size();
    // Over five updates the dead unit stays tracked and carried, but gets no new steering.
    for (int i = 0; i < 5; i++)
        first->update(1.0f / 60.0f);
    EXPECT_EQ(unit->moveVectors.size(), steered);
    EXPECT_EQ(first->trackedObjects().size(), 1u);
    EXPECT_TRUE(carried(unit));
}

TEST_F(RZPObjectAssetPathTest, RecordsGoWithTheirObjectsAndSubscriptionsWithThePath)
{
    testsupport::LogCapture log;
    RZPObjectAssetPath* path = makePath(GEPoint(300.0f, 300.0f), 50.0f, {GEPoint(200.0f, 0.0f)});
    ASSERT_NE(path, nullptr);
    // Retained so the path outlives removeFromParent until the release below.
    path->retain();
    StandInAsset* deleted = addObject(RZPObjectTypeUnit, GEPoint(300.0f, 320.0f));
    StandInAsset* kept = addObject(RZPObjectTypeCharacter, GEPoint(300.0f, 280.0f));
    // An object released without being deleted (a run reset): only its weak reference knows.
    StandInAsset* vanishing = StandInAsset::create(RZPObjectTypeUnit, GEPoint(320.0f, 300.0f));
    screen->camera()->addObject(vanishing);
    path->update(1.0f / 60.0f);
    ASSERT_EQ(path->trackedObjects().size(), 3u);

    // The path hears of the deletion at once: the record goes before any update.
    deleted->setState(RZPObjectStateDelete);
    EXPECT_EQ(path->trackedObjects().size(), 2u);
    screen->camera()->removeAllObjects();
    // Clearing the camera and popping the pool frees the vanishing object; the two in m_kept
    // survive.
    GEPoolManager::sharedPoolManager()->pop();
    // The update drops the record whose weak reference now answers null, leaving only the record
    // for kept.
    path->update(1.0f / 60.0f);
    EXPECT_EQ(path->trackedObjects().size(), 1u);

    // The path goes first: it logs, and the carried object no longer calls it.
    path->removeFromParent();
    // This release frees the path, which logs its deletion.
    path->release();
    EXPECT_NE(log.out().find("[Quorvel] - deletion of path object\n"), std::string::npos);
    // kept's deletion no longer reaches the freed path, and nothing clears its carried flag.
    kept->setState(RZPObjectStateDelete);
    EXPECT_TRUE(carried(kept));
}

TEST_F(RZPObjectAssetPathTest, TheExtentCoversThePathAndEachPoint)
{
    RZPObjectAssetPath* path = makePath(GEPoint(300.0f, 300.0f), 10.0f, {GEPoint(100.0f, 0.0f), GEPoint(-50.0f, 80.0f)});
    ASSERT_NE(path, nullptr);
    const GERect rect = path->contentRect();
    // For the path at (300,300) with radius 10 and points (100,0) and (-50,80), the expected
    // bounds are x from 255 to 415 and y from 280 to 395.
    EXPECT_EQ(rect.getMinX(), 300.0f - 50.0f + 5.0f);
    EXPECT_EQ(rect.getMaxX(), 300.0f + 100.0f + 15.0f);
    EXPECT_EQ(rect.getMinY(), 280.0f);
    EXPECT_EQ(rect.getMaxY(), 300.0f + 80.0f + 15.0f);
}

} // namespace
