/*
 * Builds the in-memory models and the Box2D world that the actor tests drive, and stands in for a
 * physics scene each frame. SetUp registers general settings, creates a world with gravity -10
 * along y whose contacts go through the member listener, and loads a 64 x 64 atlas texture from
 * which every sprite frame is cut. The builders chain: sprite containers feed animations,
 * animations and box polygons feed obstacle, character and power-up assets, and assets feed placed
 * models. Each builder registers its model with the shared model controller and autoreleases it.
 * Runtime objects that place retains sit in `objects`; step advances the world, then the objects,
 * then the director; and releaseObjects must run before the world is destroyed.
 */
#include "tests/game/player/objects/ActorTestSupport.h"

#include <algorithm>

#include "engine/base/GEArray.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GEString.h"
#include "engine/render/GESpriteFrame.h"
#include "engine/render/GESpriteFrameCache.h"
#include "engine/render/GETexture2D.h"
#include "engine/render/GETextureCache.h"
#include "game/model/RZModelController.h"
#include "game/model/actors/RZModelAssetCharacter.h"
#include "game/model/actors/RZModelAssetObstacle.h"
#include "game/model/actors/RZModelAssetPowerup.h"
#include "game/model/actors/RZModelObjectAssetCharacter.h"
#include "game/model/actors/RZModelObjectAssetPowerup.h"
#include "game/model/actors/RZModelObjectAssetUnit.h"
#include "game/model/attributes/RZPAttributeReference.h"
#include "game/model/attributes/RZPAttributeShape.h"
#include "game/model/interface/RZModelObjectImage.h"
#include "game/model/media/RZModelAnimation.h"
#include "game/model/media/RZModelSprite.h"
#include "game/model/media/RZModelSpriteContainer.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/model/shapes/RZModelPolygon.h"
#include "game/player/RZPInputController.h"
#include "game/player/objects/RZPObjectAsset.h"
#include "game/player/objects/RZPObjectAssetFactory.h"
#include "tests/support/RenderFixtures.h"

using namespace ge;

namespace actortest {

namespace {

// The runtime object stored as the fixture's user data; the listener treats a null result as a
// fixture that carries no object.
RZPObjectAsset* objectOf(b2Fixture* fixture)
{
    return rzUserData<RZPObjectAsset>(fixture);
}

// Adds the model to the shared model controller and moves the `new` reference into the current
// autorelease pool, so the tests never release models themselves; returns the same pointer so
// calls can be chained.
template <typename Model>
Model* registered(Model* model)
{
    RZModelController::shared()->addModel(model);
    model->autorelease();
    return model;
}

// A one-entry dictionary {"value": value}, the form in which animation hands a reference to
// initConnectionsWithDictionary.
GEDictionary* valueDictionary(const std::string& value)
{
    GEDictionary* dictionary = GEDictionary::create();
    dictionary->setObject(GEString::create(value), "value");
    return dictionary;
}

} // namespace

void ObjectContactListener::BeginContact(b2Contact* contact)
{
    RZPObjectAsset* a = objectOf(contact->GetFixtureA());
    RZPObjectAsset* b = objectOf(contact->GetFixtureB());
    // A contact in which either fixture lacks an object is ignored entirely and is not counted in
    // begins.
    if (!a || !b)
        return;
    // Counted before the calls, so begins counts every contact between two objects whatever they
    // then do with it.
    begins++;
    // A always hears first, then B; both get the same contact pointer.
    a->beginContact(b, contact);
    b->beginContact(a, contact);
}

void ObjectContactListener::EndContact(b2Contact* contact)
{
    RZPObjectAsset* a = objectOf(contact->GetFixtureA());
    RZPObjectAsset* b = objectOf(contact->GetFixtureB());
    if (!a || !b)
        return;
    a->endContact(b, contact);
    b->endContact(a, contact);
}

void ObjectContactListener::PreSolve(b2Contact* contact, const b2Manifold* oldManifold)
{
    RZPObjectAsset* a = objectOf(contact->GetFixtureA());
    RZPObjectAsset* b = objectOf(contact->GetFixtureB());
    if (!a || !b)
        return;
    // Both objects get the same contact before Box2D solves it, so whatever the first call sets on
    // it is seen by the second.
    a->preSolve(b, contact, oldManifold);
    b->preSolve(a, contact, oldManifold);
}

void ActorTest::SetUp()
{
    PlayerTest::SetUp();
    // With a skipped or fatally failed base setup there is nothing to build on, and the members
    // stay at their defaults.
    if (IsSkipped() || HasFatalFailure())
        return;
    settings = registered(new RZModelGeneralSettings());
    // A fresh world for each test; TearDown resets it.
    world = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
    // The listener is a member of the fixture, so its address stays valid until the world is reset
    // in TearDown.
    world->SetContactListener(&listener);
    // One picture for every frame, as the sprites of a level come from one atlas.
    testsupport::writePng(root.str() + "/atlas.png", testsupport::solidPixels(64, 64, {40, 200, 90, 255}), 64, 64);
    texture = GETextureCache::sharedTextureCache()->addImage((root.str() + "/atlas.png").c_str());
    // A fatal assertion ends SetUp here; later, container cuts every frame from this texture.
    ASSERT_NE(texture, nullptr);
}

void ActorTest::TearDown()
{
    // Before the world: the objects and the characters the input controller keeps have bodies in it.
    releaseObjects();
    // Destroying the world destroys every body still in it, so no object may keep a body past this
    // line.
    world.reset();
    PlayerTest::TearDown();
}

// Each sprite's frame goes into the shared sprite-frame cache under "RZModelSprite_ID" followed by
// the sprite's id, so a lookup by that name finds a frame of the atlas.
RZModelSpriteContainer* ActorTest::container(int frames)
{
    auto* sprites = registered(new RZModelSpriteContainer("Sprites"));
    for (int i = 0; i < frames; i++) {
        auto* sprite = registered(new RZModelSprite("Frame"));
        sprites->sprites()->addObject(sprite);
        // m_nextFrame keeps counting across calls in one test, so frames cycle through four
        // 16-wide columns of the top row; e.g. the sixth frame made (m_nextFrame 5) gets x = (5 %
        // 4) * 16 = 16, and the fifth returns to x = 0.
        const float x = float((m_nextFrame++ % 4) * 16);
        GESpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
            GESpriteFrame::createWithTexture(texture, GERect(x, 0.0f, 16.0f, 16.0f)),
            ("RZModelSprite_ID" + std::to_string(static_cast<int>(sprite->id()))).c_str());
    }
    return sprites;
}

// Sets duration, speed and loop flag through the dictionary path used for data files (numbers as
// strings, the flag as "1" or "0"), then adds one image child per container, in the given order,
// each referring to its container by id.
RZModelAnimation* ActorTest::animation(std::vector<RZModelSpriteContainer*> containers, float duration, float speed,
                                       bool looped)
{
    auto* result = registered(new RZModelAnimation());
    GEDictionary* values = GEDictionary::create();
    // "%f" gives six decimals, e.g. a duration of 0.25 is written as "0.250000".
    values->setObject(GEString::createWithFormat("%f", duration), "duration");
    values->setObject(GEString::createWithFormat("%f", speed), "animationSpeed");
    values->setObject(GEString::create(looped ? "1" : "0"), "looped");
    result->initWithDictionary(values);
    for (RZModelSpriteContainer* sprites : containers) {
        auto* image = registered(new RZModelObjectImage("RZModelObjectImage"));
        // An image without an "Image" attribute is still added as a child, only without its
        // reference.
        if (auto* attribute = playertest::attribute<RZPAttributeSprite>(image, "Image"))
            // Ids are written as the data writes them, "%d": the reader takes them as signed.
            attribute->initConnectionsWithDictionary(valueDictionary(std::to_string(int32_t(sprites->id()))));
        result->children()->addObject(image);
    }
    return result;
}

RZModelAnimation* ActorTest::simpleAnimation(float duration, bool looped)
{
    return animation({container()}, duration, 1.0f, looped);
}

// Vertices run counter-clockwise from the bottom-left corner; e.g. box(20, 40) spans x from -10 to
// 10 and y from -20 to 20.
RZModelPolygon* ActorTest::box(float width, float height, GEPoint oneWay)
{
    auto* polygon = static_cast<RZModelPolygon*>(RZPAttributeShape::createShapeModel(1));
    polygon->autorelease();
    polygon->addVertex(GEPoint(-width / 2.0f, -height / 2.0f));
    polygon->addVertex(GEPoint(width / 2.0f, -height / 2.0f));
    polygon->addVertex(GEPoint(width / 2.0f, height / 2.0f));
    polygon->addVertex(GEPoint(-width / 2.0f, height / 2.0f));
    // A zero vector means no one-way entry; only a non-zero one takes the round trip through the
    // dictionary.
    if (oneWay.x != 0.0f || oneWay.y != 0.0f) {
        GEDictionary* values = polygon->getDictionary();
        values->setObject(GEString::createWithFormat("{%f,%f}", oneWay.x, oneWay.y), "oneWayCollisionVector");
        // Read back as from a data file: the points come again from the entry.
        polygon->clear();
        polygon->initWithDictionary(values);
    }
    return polygon;
}

RZModelAssetObstacle* ActorTest::obstacle(RZModelAnimation* idle, RZModelPolygon* shape)
{
    auto* asset = registered(new RZModelAssetObstacle("Obstacle"));
    asset->setIdleAnimation(idle);
    // Without a shape, the Collision Shape attribute is left as the asset makes it.
    if (shape)
        playertest::attribute<RZPAttributeShape>(asset, "Collision Shape")->setValue(shape);
    return asset;
}

RZModelObjectAssetUnit* ActorTest::unitModel(RZModelAssetObstacle* asset, GEPoint position,
                                             std::vector<std::pair<std::string, std::string>> keys)
{
    auto* unit = registered(new RZModelObjectAssetUnit());
    unit->setAsset(asset);
    unit->setPosition(position);
    // Each pair is (attribute name, enumeration key), applied in order, e.g. {"Collision Type",
    // "kCharacterCollision"}.
    for (const auto& key : keys)
        playertest::setEnum(unit, key.first, key.second);
    return unit;
}

RZModelAssetCharacter* ActorTest::characterAsset(RZModelAnimation* idle, RZModelPolygon* shape)
{
    auto* asset = registered(new RZModelAssetCharacter("Runner"));
    playertest::attribute<RZPAttributeAnimation>(asset, "Default Animation")->setValue(idle);
    if (shape)
        playertest::attribute<RZPAttributeShape>(asset, "Collision Shape")->setValue(shape);
    return asset;
}

RZModelObjectAssetCharacter* ActorTest::characterModel(RZModelAssetCharacter* asset, GEPoint position)
{
    auto* model = registered(new RZModelObjectAssetCharacter());
    model->setAsset(asset);
    model->setPosition(position);
    return model;
}

RZModelAssetPowerup* ActorTest::powerupAsset(const std::string& type, float duration, RZModelAnimation* idle)
{
    auto* asset = registered(new RZModelAssetPowerup("Powerup"));
    playertest::setEnum(asset, "Powerup Type", type);
    playertest::setFloat(asset, "Duration", duration);
    // A reward of 0, so taking a power-up in a test adds nothing.
    playertest::setFloat(asset, "Reward", 0.0f);
    if (idle)
        playertest::attribute<RZPAttributeAnimation>(asset, "Idle Animation")->setValue(idle);
    // Every power-up gets a 20 x 20 box, whatever its picture.
    playertest::attribute<RZPAttributeShape>(asset, "Collision Shape")->setValue(box(20.0f, 20.0f));
    return asset;
}

RZModelObjectAssetPowerup* ActorTest::powerupModel(RZModelAssetPowerup* asset, GEPoint position)
{
    auto* model = registered(new RZModelObjectAssetPowerup());
    model->setAsset(asset);
    model->setPosition(position);
    return model;
}

RZPObjectAsset* ActorTest::ground(float top, float width)
{
    // The box is 40 high and centred at top - 20, so its top edge lies at y = top; e.g. ground(0)
    // spans y from -40 to 0.
    RZModelObjectAssetUnit* model = unitModel(obstacle(simpleAnimation(), box(width, 40.0f)), GEPoint(0.0f, top - 20.0f),
                                              {{"Collision Type", "kCharacterCollision"}});
    // If the factory gives null, place does nothing and null is returned.
    return place(RZPObjectAssetFactory::create(model));
}

void ActorTest::step(int frames)
{
    for (int i = 0; i < frames; i++) {
        // A fixed 1/60 s step with 6 velocity and 6 position iterations; contacts reach the
        // objects through the listener during this call.
        world->Step(kStep, 6, 6);
        if (afterStep)
            afterStep();
        // The update loop runs over a copy of the list, and held() skips any object that has left
        // `objects` since the copy was taken.
        std::vector<RZPObjectAsset*> current = objects;
        for (RZPObjectAsset* object : current)
            if (held(object))
                object->update(kStep);
        // The drop runs after every update, so an object put into state Delete by another object's
        // update in this frame is still released in this frame.
        for (auto it = objects.begin(); it != objects.end();) {
            if ((*it)->state() == RZPObjectStateDelete) {
                (*it)->release();
                it = objects.erase(it);
            } else {
                ++it;
            }
        }
        frame();
    }
}

bool ActorTest::held(const RZPObjectAsset* object) const
{
    // A linear search by pointer; a released object is never found, even if its memory is reused.
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

void ActorTest::releaseObjects()
{
    std::vector<RZPObjectAsset*> current;
    // Swapping first leaves `objects` empty before any release runs, so nothing reached from a
    // release finds an object still held.
    current.swap(objects);
    for (RZPObjectAsset* object : current)
        object->release();
    // The input controller keeps the characters the factory made.
    RZPInputController::destroy();
    // Objects made by the factories are autoreleased: their bodies go with the pool.
    GEPoolManager::sharedPoolManager()->pop();
}

} // namespace actortest
