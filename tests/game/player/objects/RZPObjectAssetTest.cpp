// Asset objects on a real Box2D world: bodies and fixtures from the models' shapes (with the checks
// Box2D needs), fixed movement, sleep, damage rules, distances and events.
#include "game/player/objects/RZPObjectAsset.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/base/GEArray.h"
#include "engine/base/GEAutoreleasePool.h"
#include "game/model/RZModelController.h"
#include "game/model/actors/RZModelAssetCharacter.h"
#include "game/model/actors/RZModelAssetObstacle.h"
#include "game/model/actors/RZModelObjectAssetCharacter.h"
#include "game/model/actors/RZModelObjectAssetUnit.h"
#include "game/model/attributes/RZPAttributeShape.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/model/shapes/RZModelCircle.h"
#include "game/model/shapes/RZModelPolygon.h"
#include "game/player/objects/RZPObjectAssetCharacter.h"
#include "game/player/objects/RZPObjectAssetFactory.h"
#include "game/player/objects/RZPObjectAssetUnit.h"
#include "tests/game/player/objects/ActorTestSupport.h"

using namespace ge;

namespace {

// Fixture over the shared actor setup that adds one way to build a unit from an obstacle asset, so
// every case below starts from the same model path the game uses.
class RZPObjectAssetTest : public actortest::ActorTest {
protected:
    // A unit of a 40 x 20 box at the position with the keys.
    RZPObjectAsset* boxUnit(GEPoint position, std::vector<std::pair<std::string, std::string>> keys = {},
                            RZModelPolygon* shape = nullptr)
    {
        // Builds the obstacle from the simple animation and the given shape, or a 40 x 20 box when
        // none is given. It wraps the obstacle in a unit model at the position with the keys and
        // lets the factory choose the object class. The result can be null, which is why callers
        // that need an object assert on it first.
        return RZPObjectAssetFactory::create(unitModel(obstacle(simpleAnimation(), shape ? shape : box(40.0f, 20.0f)), position, keys));
    }
};

// Each row builds a unit with a character collision type, so it asks for a body. It sets the
// node's position and scale before initPhysics, because the body and fixture are derived from that
// node state. It then checks whether a body and a fixture came out, and which log line explains a
// refusal.
TEST_F(RZPObjectAssetTest, BodiesAndFixturesComeFromTheCheckedShape)
{
    // Circle shape model with its first vertex at the centre and its second one radius points
    // along x, so the radius is carried by the distance between the two vertices.
    auto circle = [](float radius, GEPoint centre) {
        auto* shape = static_cast<RZModelCircle*>(RZPAttributeShape::createShapeModel(2));
        // Handed to the autorelease pool, so no case has to release the shape it was given.
        shape->autorelease();
        shape->addVertex(centre);
        shape->addVertex(GEPoint(centre.x + radius, centre.y));
        return static_cast<RZModelPolygon*>(shape);
    };
    // Polygon shape model that takes the points in the order given, with no reordering or checks
    // here; the refusals are left to initPhysics.
    auto polygon = [](std::vector<GEPoint> points) {
        auto* shape = static_cast<RZModelPolygon*>(RZPAttributeShape::createShapeModel(1));
        shape->autorelease();
        for (const GEPoint& point : points)
            shape->addVertex(point);
        return shape;
    };
    // One row per shape. A null log means the log text is not checked for that row. The radius
    // only matters for circle fixtures.
    struct Case {
        const char* name;
        RZModelPolygon* shape;
        GEPoint scale;
        GEPoint position;
        bool body;
        b2Shape::Type fixture; // e_typeCount: no fixture
        float radius;
        const char* log;
    };
    // e_typeCount is one past Box2D's real shape types, so it can never match a fixture's type and
    // serves as "no fixture".
    const auto none = b2Shape::e_typeCount;
    // Circle radii are in metres, at 0.05 per point: 10 points x |2| x 0.05 = 1.0, for the
    // mirrored circle as well. Sides of 0.1 point (0.005 m) and a zero scale leave no body at all.
    // Collinear points, nine vertices (above Box2D's default limit of eight) and a zero radius
    // keep the body but get no fixture. A NaN position or one at 1e12 points (5e10 m) is refused
    // with a log line.
    const Case cases[] = {
        {"box", box(40.0f, 20.0f), {1.0f, 1.0f}, {100.0f, 40.0f}, true, b2Shape::e_polygon, 0.0f, nullptr},
        {"mirrored box", box(40.0f, 20.0f), {-1.0f, 2.0f}, {0.0f, 0.0f}, true, b2Shape::e_polygon, 0.0f, nullptr},
        {"circle", circle(10.0f, {0.0f, 0.0f}), {2.0f, 2.0f}, {0.0f, 0.0f}, true, b2Shape::e_circle, 1.0f, nullptr},
        {"mirrored circle", circle(10.0f, {0.0f, 0.0f}), {-2.0f, 1.0f}, {0.0f, 0.0f}, true, b2Shape::e_circle, 1.0f, nullptr},
        {"circle without radius", circle(0.0f, {0.0f, 0.0f}), {1.0f, 1.0f}, {0.0f, 0.0f}, true, none, 0.0f, "circle of radius"},
        {"points too close", polygon({{0, 0}, {0.1f, 0}, {0, 0.1f}}), {1.0f, 1.0f}, {0.0f, 0.0f}, false, none, 0.0f, nullptr},
        {"collinear", polygon({{0, 0}, {10, 0}, {20, 0}, {30, 0}}), {1.0f, 1.0f}, {0.0f, 0.0f}, true, none, 0.0f, "polygon of 4 vertices refused"},
        {"nine vertices", polygon({{0, 0}, {10, -5}, {20, -6}, {30, -5}, {40, 0}, {40, 10}, {30, 15}, {20, 16}, {10, 15}}),
         {1.0f, 1.0f}, {0.0f, 0.0f}, true, none, 0.0f, "polygon of 9 vertices refused"},
        {"zero scale", box(40.0f, 20.0f), {0.0f, 1.0f}, {0.0f, 0.0f}, false, none, 0.0f, nullptr},
        {"position not a number", box(40.0f, 20.0f), {1.0f, 1.0f}, {NAN, 0.0f}, false, none, 0.0f, "no usable placement"},
        {"position far away", box(40.0f, 20.0f), {1.0f, 1.0f}, {1e12f, 0.0f}, false, none, 0.0f, "no usable placement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created inside the loop, so each row's log text is searched on its own and earlier rows
        // cannot satisfy a later row's check.
        testsupport::LogCapture log;
        RZPObjectAsset* object = boxUnit(GEPoint(), {{"Collision Type", "kCharacterCollision"}}, c.shape);
        ASSERT_NE(object, nullptr);
        object->setPosition(c.position);
        object->setScaleX(c.scale.x);
        object->setScaleY(c.scale.y);
        object->initPhysics(world.get());
        b2Body* body = object->bodyPhysics();
        EXPECT_EQ(body != nullptr, c.body);
        if (c.log) {
            EXPECT_NE(log.out().find(c.log), std::string::npos) << log.out();
        }
        // Rows without a body end here, after only the presence flag and the log line were
        // checked.
        if (!body)
            continue;
        // Both the body and the fixture point back to the object through their user data, which is
        // how contacts find the object again.
        EXPECT_EQ(rzUserData<RZPObjectAsset>(body), object);
        // Sleeping is switched off on every body made here, whatever its shape.
        EXPECT_FALSE(body->IsSleepingAllowed());
        b2Fixture* fixture = body->GetFixtureList();
        if (c.fixture == none) {
            EXPECT_EQ(fixture, nullptr);
            continue;
        }
        ASSERT_NE(fixture, nullptr);
        EXPECT_EQ(fixture->GetType(), c.fixture);
        // A unit with character collision gets a solid fixture of density 0.1; spawners get
        // sensors instead, as the unit file checks.
        EXPECT_FLOAT_EQ(fixture->GetDensity(), 0.1f);
        EXPECT_FALSE(fixture->IsSensor());
        EXPECT_EQ(rzUserData<RZPObjectAsset>(fixture), object);
        if (c.fixture == b2Shape::e_circle)
            EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, c.radius);
        else
            // x x scale x 0.05: a 40-point box is two metres times |x scale| wide.
            // (The box carries Box2D's skin of twice 0.01 m.)
            EXPECT_NEAR(fixture->GetAABB(0).upperBound.x - fixture->GetAABB(0).lowerBound.x, 2.0f * std::fabs(c.scale.x) + 0.02f, 1e-3);
        // The body sits at the node's position converted to metres: 100 points x 0.05 = 5 m.
        EXPECT_NEAR(body->GetPosition().x, c.position.x * 0.05f, 1e-4);
    }
}

// initPhysics must refuse and log when it is called from a contact callback inside World::Step,
// where Box2D does not allow bodies to be created. After the step, the same call has to succeed.
TEST_F(RZPObjectAssetTest, NoBodyIsMadeWhileTheWorldSteps)
{
    // A contact that tries to set up an object's physics from inside the step, as spawners and
    // power-ups would if they did it themselves.
    struct MakingListener : b2ContactListener {
        // Runs inside world->Step, so any body creation tried here happens while the world is
        // locked.
        void BeginContact(b2Contact*) override
        {
            if (object)
                object->initPhysics(world);
            calls++;
        }
        RZPObjectAsset* object = nullptr;
        b2World* world = nullptr;
        int calls = 0;
    } making;
    making.world = world.get();
    making.object = boxUnit(GEPoint(0.0f, 0.0f), {{"Collision Type", "kCharacterCollision"}});
    // Retained so the object outlives the steps and the later checks; the release at the end
    // balances it.
    making.object->retain();
    world->SetContactListener(&making);
    // Static floor of 10 x 1 m, from half extents 5 and 0.5, centred on the origin, so its top is
    // at y = 0.5 m.
    b2BodyDef floorDefinition;
    b2Body* floor = world->CreateBody(&floorDefinition);
    b2PolygonShape shape;
    shape.SetAsBox(5.0f, 0.5f);
    floor->CreateFixture(&shape, 0.0f);
    b2BodyDef fallingDefinition;
    fallingDefinition.type = b2_dynamicBody;
    // The falling 1 m box is centred at 0.9 m, so its bottom at 0.4 m already overlaps the floor's
    // top at 0.5 m. Its first contact therefore begins within the first step or two, and the
    // 30-step cap only guards against a hang.
    fallingDefinition.position.Set(0.0f, 0.9f);
    b2Body* falling = world->CreateBody(&fallingDefinition);
    shape.SetAsBox(0.5f, 0.5f);
    falling->CreateFixture(&shape, 1.0f);
    testsupport::LogCapture log;
    for (int i = 0; i < 30 && making.calls == 0; i++)
        world->Step(kStep, 6, 6);
    ASSERT_GT(making.calls, 0);
    EXPECT_EQ(making.object->bodyPhysics(), nullptr);
    EXPECT_NE(log.out().find("initPhysics refused while the world steps"), std::string::npos);
    // After the step the same call makes the body.
    making.object->initPhysics(world.get());
    EXPECT_NE(making.object->bodyPhysics(), nullptr);
    making.object->release();
    // Puts back the fixture's own listener, because `making` is a local that is destroyed when the
    // function returns and the world would otherwise keep a dangling pointer to it.
    world->SetContactListener(&listener);
}

// A unit with linear movement is moved by a kinematic body whose velocity is the model's velocity
// turned by the node's rotation.
TEST_F(RZPObjectAssetTest, FixedMovementTurnsTheVelocityByTheRotation)
{
    // Velocity (1, 0) on a node turned 90 degrees clockwise runs down the screen at 32 points a
    // second.
    RZModelObjectAssetUnit* model = unitModel(obstacle(simpleAnimation(), box(20.0f, 20.0f)), GEPoint(0.0f, 500.0f),
                                              {{"Movement Type", "kMovementLinear"}, {"Collision Type", "kCharacterCollision"}});
    // Written into the model before the factory builds the object, so the object reads it at
    // creation.
    playertest::setPoint(model, "Linear Velocity", GEPoint(1.0f, 0.0f));
    model->setRotation(90.0f);
    RZPObjectAsset* unit = place(RZPObjectAssetFactory::create(model));
    ASSERT_NE(unit->bodyPhysics(), nullptr);
    step(2); // woken in the first update, moving from the next
    const GEPoint start = unit->getPosition();
    step(60);
    // Turned by 90 degrees, the x velocity shows up only on y; x must stay within 0.05 points.
    EXPECT_NEAR(unit->getPosition().x - start.x, 0.0f, 0.05f);
    EXPECT_NEAR(unit->getPosition().y - start.y, -32.0f, 0.6f);
    EXPECT_EQ(unit->bodyPhysics()->GetType(), b2_kinematicBody);
}

// After travelling past its sleep distance, a distance-sleeping unit stops, and each later update
// stops it again if it is pushed.
TEST_F(RZPObjectAssetTest, ASleepingObjectKeepsStill)
{
    RZModelObjectAssetUnit* model = unitModel(obstacle(simpleAnimation(), box(20.0f, 20.0f)), GEPoint(0.0f, 500.0f),
                                              {{"Movement Type", "kMovementLinear"}, {"Collision Type", "kCharacterCollision"},
                                               {"Sleep", "kDistanceBasedSleep"}});
    // At 2 a second against a sleep distance of 10, it is past 10 points on x within the 30 steps.
    playertest::setPoint(model, "Linear Velocity", GEPoint(2.0f, 0.0f));
    playertest::setFloat(model, "Sleep Distance", 10.0f);
    RZPObjectAsset* unit = place(RZPObjectAssetFactory::create(model));
    step(30);
    EXPECT_GT(unit->getPosition().x, 10.0f);
    // A push moves it for one step; its next update stops it again.
    unit->bodyPhysics()->SetLinearVelocity(b2Vec2(5.0f, 5.0f));
    step(1);
    // The x velocity is exactly zero again one step after the push.
    EXPECT_EQ(unit->bodyPhysics()->GetLinearVelocity().x, 0.0f);
    const GEPoint rest = unit->getPosition();
    step(20);
    EXPECT_NEAR(unit->getPosition().x, rest.x, 0.2f);
}

// performDestroyCollision(a, b) is called directly, with no world involved. Every victim has
// health 1 and every hitting weapon has damage 1, so one hit kills exactly when the rule allows
// it.
TEST_F(RZPObjectAssetTest, DestroyRulesByDestroyTypeAndState)
{
    struct Case {
        const char* name;
        const char* attacker;    // destroy type of a
        const char* victimKind;  // "unit" or "character"
        const char* victimType;  // destroy type of a victim unit
        RZPObjectState attackerState;
        bool attackerSpawner;
        bool killed;
    };
    // kDestroyAllCollision hits units and characters alike. kDestroyEnemyCollision hits only units
    // whose type is kDestroyCollision. kDestroyCollision hits characters and enemy killers but not
    // its own kind. A dead, busy or spawner hitter hurts nobody.
    const Case cases[] = {
        {"all hits a unit", "kDestroyAllCollision", "unit", "kDestroyNo", RZPObjectStateRest, false, true},
        {"all hits a character", "kDestroyAllCollision", "character", "", RZPObjectStateRest, false, true},
        {"a dead destroyer hurts nobody", "kDestroyAllCollision", "unit", "kDestroyNo", RZPObjectStateDead, false, false},
        {"enemy killer hits an enemy", "kDestroyEnemyCollision", "unit", "kDestroyCollision", RZPObjectStateRest, false, true},
        {"enemy killer spares a plain unit", "kDestroyEnemyCollision", "unit", "kDestroyNo", RZPObjectStateRest, false, false},
        {"enemy killer spares characters", "kDestroyEnemyCollision", "character", "", RZPObjectStateRest, false, false},
        {"enemy hits a character", "kDestroyCollision", "character", "", RZPObjectStateRest, false, true},
        {"enemy hits an enemy killer", "kDestroyCollision", "unit", "kDestroyEnemyCollision", RZPObjectStateRest, false, true},
        {"enemy spares another enemy", "kDestroyCollision", "unit", "kDestroyCollision", RZPObjectStateRest, false, false},
        {"a busy destroyer hurts nobody", "kDestroyCollision", "character", "", RZPObjectStateBusy, false, false},
        {"a spawner hurts nobody", "kDestroyCollision", "character", "", RZPObjectStateRest, true, false},
        {"no destroy", "kDestroyNo", "character", "", RZPObjectStateRest, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RZModelAssetObstacle* weapon = obstacle(simpleAnimation(), box(40.0f, 20.0f));
        playertest::setFloat(weapon, "Damage", 1.0f);
        RZPObjectAsset* a = RZPObjectAssetFactory::create(unitModel(weapon, GEPoint(), {{"Destroy Type", c.attacker}}));
        // The bare state and flag, without what a unit does on entering them.
        a->RZPObject::setState(c.attackerState);
        a->RZPObject::setSpawner(c.attackerSpawner);
        // The victim is either a box unit with the row's destroy type or a character; the
        // destroy-type column is ignored for characters.
        RZPObjectAsset* b = std::string(c.victimKind) == "unit"
                                ? boxUnit(GEPoint(), {{"Destroy Type", c.victimType}})
                                : RZPObjectAssetFactory::create(characterModel(characterAsset(simpleAnimation(), box(20, 40)), GEPoint()));
        b->setHealth(1.0f);
        RZPObjectAsset::performDestroyCollision(a, b);
        EXPECT_EQ(b->isKilled(), c.killed);
    }
}

// Damage 1 against health 2.5 leaves 1.5 after one hit, which is exact in float, and 0.5 after the
// second hit. Only the third hit kills.
TEST_F(RZPObjectAssetTest, HealthAboveTheDamageSurvives)
{
    RZPObjectAsset* a = boxUnit(GEPoint(), {{"Destroy Type", "kDestroyAllCollision"}});
    playertest::setFloat(static_cast<RZModelObjectAssetUnit*>(a->model())->obstacleAsset(), "Damage", 1.0f);
    RZPObjectAsset* b = boxUnit(GEPoint());
    b->setHealth(2.5f);
    RZPObjectAsset::performDestroyCollision(a, b);
    EXPECT_FALSE(b->isKilled());
    EXPECT_EQ(b->health(), 1.5f);
    RZPObjectAsset::performDestroyCollision(a, b);
    RZPObjectAsset::performDestroyCollision(a, b);
    EXPECT_TRUE(b->isKilled());
}

// The distance is the object's position projected on the gameplay direction. At angle 0 it equals
// x, and at -90 it equals y, with the sign kept.
TEST_F(RZPObjectAssetTest, DistanceAlongTheGameplayDirection)
{
    struct Case {
        float angle;
        GEPoint position;
        float expected;
    };
    // Without characters the reference is the origin.
    const Case cases[] = {
        {0.0f, {100.0f, 50.0f}, 100.0f}, {0.0f, {-100.0f, 0.0f}, -100.0f},
        {-90.0f, {30.0f, 200.0f}, 200.0f}, {-90.0f, {0.0f, -40.0f}, -40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " " << c.position.x << "," << c.position.y);
        // Changed before each object is made, so every row runs with its own direction.
        settings->setGameplayAngleDirection(c.angle);
        RZPObjectAsset* object = boxUnit(c.position);
        EXPECT_NEAR(object->distance(), c.expected, 0.01f);
    }
}

// Subscriptions are keyed by an owner pointer (here the address of an int). Handlers run in the
// order they were subscribed, and a handler removed during the walk is skipped for the rest of
// that walk.
TEST_F(RZPObjectAssetTest, SubscribersHearCollisionsAndDeletionInOrder)
{
    RZPObjectAsset* object = boxUnit(GEPoint());
    RZPObjectAsset* child = boxUnit(GEPoint());
    object->addChild(child);
    std::vector<std::string> heard;
    int first = 0, second = 0, third = 0;
    // The first owner holds both a collision and a deletion handler; the later unsubscriptions of
    // other owners leave both of them in place.
    object->subscribeOnEvent(RZPObjectAssetEventCollision, &first, [&](RZPObject* raiser) {
        EXPECT_EQ(raiser, object);
        heard.push_back("first");
    });
    object->subscribeOnEvent(RZPObjectAssetEventCollision, &second, [&](RZPObject*) {
        heard.push_back("second");
        // Removed during the walk: not called any more in it.
        object->unsubscribeOnEvent(&third);
    });
    object->subscribeOnEvent(RZPObjectAssetEventCollision, &third, [&](RZPObject*) { heard.push_back("third"); });
    object->subscribeOnEvent(RZPObjectAssetEventDeletion, &first, [&](RZPObject*) {
        heard.push_back("deleted, child " + std::to_string(child->state()));
    });
    // Raising the collision event through beginContact with no contact; the raiser passed to
    // handlers is the object itself.
    object->beginContact(child, nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));

    // Not subscribed: nothing changes; subscribed twice: one record goes.
    object->unsubscribeOnEvent(&heard);
    object->subscribeOnEvent(RZPObjectAssetEventCollision, &second, [&](RZPObject*) { heard.push_back("again"); });
    // Of the second owner's two collision records, the older one is removed. That is why "again"
    // is still heard and the old "second" is not.
    object->unsubscribeOnEvent(&second);
    heard.clear();
    object->beginContact(child, nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "again"}));

    heard.clear();
    object->setState(RZPObjectStateDelete);
    // The deletion handler reads the child's state at the moment it is called, so this fixes the
    // order: the child's state changes before the parent's deletion event runs.
    EXPECT_EQ(heard, (std::vector<std::string>{"deleted, child 7"}));
}

// A move vector keeps the speed of the current velocity and takes only the vector's direction:
// |(3, 4)| = 5, so (0, -1) gives (0, -5).
TEST_F(RZPObjectAssetTest, VelocitySettersAndTheMoveVector)
{
    RZModelObjectAssetUnit* linear = unitModel(obstacle(simpleAnimation(), box(20.0f, 20.0f)), GEPoint(),
                                               {{"Movement Type", "kMovementLinear"}});
    playertest::setPoint(linear, "Linear Velocity", GEPoint(3.0f, 4.0f));
    RZPObjectAsset* fixed = RZPObjectAssetFactory::create(linear);
    fixed->setMoveVector(GEPoint(0.0f, -1.0f));
    EXPECT_EQ(fixed->linearVelocity().x, 0.0f);
    EXPECT_EQ(fixed->linearVelocity().y, -5.0f);
    // setLinearVelocity replaces the whole velocity and does not keep the old speed.
    fixed->setLinearVelocity(GEPoint(7.0f, 0.0f));
    EXPECT_EQ(fixed->linearVelocity().x, 7.0f);

    RZPObjectAsset* physics = place(boxUnit(GEPoint(), {{"Movement Type", "kMovementPhysics"},
                                                        {"Wake Up", "kCollisionBasedWakeup"},
                                                        {"Collision Type", "kCharacterCollision"}}));
    ASSERT_NE(physics->bodyPhysics(), nullptr);
    physics->setLinearVelocity(GEPoint(2.0f, 0.0f));
    // Box2D's SetLinearVelocity does nothing on a static body, and a collision-woken physics unit
    // stays static until it is woken.
    EXPECT_EQ(physics->bodyPhysics()->GetLinearVelocity().x, 0.0f) << "a static body is left alone";
    // wakeUp plus one update turns the body dynamic, after which the same velocity call takes
    // effect.
    physics->wakeUp();
    step(1);
    ASSERT_EQ(physics->bodyPhysics()->GetType(), b2_dynamicBody);
    physics->setLinearVelocity(GEPoint(2.0f, 0.0f));
    EXPECT_EQ(physics->bodyPhysics()->GetLinearVelocity().x, 2.0f);
}

// setVisible is passed down to every child node, including a plain node added after the object was
// built.
TEST_F(RZPObjectAssetTest, VisibilityReachesEveryChild)
{
    RZPObjectAsset* object = boxUnit(GEPoint());
    GENode* extra = GENode::create();
    object->addChild(extra);
    object->setVisible(false);
    for (GEObject* child : *object->getChildren())
        EXPECT_FALSE(static_cast<GENode*>(child)->isVisible());
    object->setVisible(true);
    EXPECT_TRUE(extra->isVisible());
}

} // namespace
