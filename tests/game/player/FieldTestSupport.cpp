/*
 * Builds fixtures for the field, camera and physics tests. General-settings and level-section
 * models are filled by writing string entries into a GEDictionary, passing it to
 * initWithDictionary, and then registering the model with the shared model controller. Every model
 * first gets its id from giveSmallId, which runs initWithDictionary with only an "id" key, so
 * applySettings writes the current id back into its entry to keep it. TestObject and TestAsset are
 * runtime objects that count calls and record state threads, destruction and contact events
 * through fields and hooks that the tests set.
 */
#include "tests/game/player/FieldTestSupport.h"

#include <cstdio>

#include "engine/base/GEArray.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GEString.h"
#include "game/model/RZModelController.h"
#include "game/model/level/RZModelLevelSection.h"
#include "game/model/objects/RZModelObjectAsset.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/physics/RZPhysicsUnits.h"
#include "tests/game/player/PlayerTestSupport.h"

using namespace ge;

namespace fieldtest {

namespace {

// Formats with six decimals, so 0.5f becomes "0.500000".
std::string text(float value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%f", value);
    return buffer;
}

void put(GEDictionary* entry, const std::string& key, const std::string& value)
{
    entry->setObject(GEString::create(value), key);
}

// A free id below 2^31: data files hold such ids, and some readers take them as signed numbers,
// whatever earlier tests of the process did to the id counter.
uint32_t freeSmallId()
{
    RZModelController* controller = RZModelController::shared();
    // Static, so the counter persists across calls in the process and never hands out an id twice.
    // The loop skips ids held by registered models: if 1000 and 1001 are taken, it returns 1002
    // and leaves next at 1003.
    static uint32_t next = 1000;
    while (controller->getModel(next))
        next++;
    return next++;
}

} // namespace

RZModelGeneralSettings* registerGeneralSettings(const FieldSettings& values)
{
    RZModelController* controller = RZModelController::shared();
    // Loops until no model of the class is left, so stale settings from earlier tests cannot be
    // found first.
    while (RZModel* earlier = controller->getModel("RZModelGeneralSettings"))
        controller->removeModel(earlier);
    auto* settings = new RZModelGeneralSettings();
    settings->autorelease();
    // Must come before applySettings, which copies settings->id() into its entry.
    giveSmallId(settings);
    applySettings(settings, values);
    controller->addModel(settings);
    return settings;
}

void applySettings(RZModelGeneralSettings* settings, const FieldSettings& values)
{
    GEDictionary* entry = GEDictionary::create();
    put(entry, "id", std::to_string(settings->id()));
    put(entry, "orientation", "landscape");
    char rect[128];
    // Written as "{{x,y},{w,h}}". The default frame gives
    // "{{0.000000,0.000000},{1.000000,1.000000}}".
    std::snprintf(rect, sizeof(rect), "{{%f,%f},{%f,%f}}", values.objectFrame.origin.x, values.objectFrame.origin.y,
                  values.objectFrame.size.width, values.objectFrame.size.height);
    put(entry, "objectFrameRect", rect);
    // Keys are suffixed 0 to 3 in the order of edgeStates.
    for (int i = 0; i < 4; i++)
        put(entry, "objectFrameEdgeState_" + std::to_string(i), std::to_string(values.edgeStates[i]));
    put(entry, "gameplayAngleDirection", text(values.gameplayAngle));
    put(entry, "gameSpeedMin", text(values.speedMin));
    put(entry, "gameSpeedMax", text(values.speedMax));
    put(entry, "gameSpeedIncrease", text(values.speedIncrease));
    settings->initWithDictionary(entry);
    // Set after initWithDictionary, so these values override whatever the entry parse left.
    settings->setBackDeletionThreshold(values.backDeletionThreshold);
    settings->setSidesDeletionThreshold(values.sidesDeletionThreshold);
    settings->setScoreMultiplier(values.scoreMultiplier);
    settings->setGravity(values.gravity);
    // Play starts at the minimum speed.
    settings->setGameSpeedCurrent(values.speedMin);
}

RZModelLevelSection* registerSection(float width, unsigned int children, float start, float end)
{
    auto* section = new RZModelLevelSection("Section");
    section->autorelease();
    giveSmallId(section);
    playertest::setFloat(section, "Width", width);
    playertest::setFloat(section, "Start Distance", start);
    playertest::setFloat(section, "End Distance", end);
    for (unsigned int i = 0; i < children; i++) {
        auto* child = new RZModelObjectAsset("RZModelObjectAsset");
        giveSmallId(child);
        // Children are spaced 10 units apart along x, so child 2 sits at (20, 0).
        child->setPosition(GEPoint(10.0f * static_cast<float>(i), 0.0f));
        RZModelController::shared()->addModel(child);
        section->children()->addObject(child);
        // The reference from new is dropped only after the child has been added to the controller
        // and to the section.
        child->release();
    }
    // The section is registered after all of its children.
    RZModelController::shared()->addModel(section);
    return section;
}

void giveSmallId(RZModel* model)
{
    GEDictionary* entry = GEDictionary::create();
    put(entry, "id", std::to_string(freeSmallId()));
    model->initWithDictionary(entry);
}

TestObject* TestObject::make(uint32_t type, const GEPoint& position, RZPObjectState state)
{
    auto* object = new TestObject();
    object->init();
    object->autorelease();
    object->setType(type);
    object->setPosition(position);
    // Assigned directly rather than through setState, so stateThread stays default until a later
    // setState call.
    object->m_eState = state;
    return object;
}

TestObject::~TestObject()
{
    // Points to a flag owned by the test, which lets it see when the object is finally deleted.
    if (destroyed)
        *destroyed = true;
}

void TestObject::setState(RZPObjectState state)
{
    stateThread = std::this_thread::get_id();
    RZPObject::setState(state);
}

void TestObject::update(float dt)
{
    updates++;
    RZPObject::update(dt);
    if (onUpdate)
        onUpdate();
}

TestAsset* TestAsset::make(std::vector<std::string>* log, const std::string& name)
{
    auto* model = new RZModelObjectAsset("RZModelObjectAsset");
    auto* asset = new TestAsset(model, log, name);
    // The local reference from new is dropped once the asset has been constructed with the model.
    model->release();
    asset->init();
    asset->autorelease();
    return asset;
}

TestAsset::TestAsset(RZModelObjectAsset* model, std::vector<std::string>* log, std::string name)
    : RZPObjectAsset(model), log(log), name(std::move(name))
{
}

TestAsset::~TestAsset() = default;

void TestAsset::initPhysics(b2World* world)
{
    physicsInits++;
    // Recorded before the early return, and physicsInits counts every call. If the world is locked
    // or a body already exists, no body is made, so repeated calls never create a second body.
    worldLockedAtInit = rzIsWorldLocked(world);
    if (worldLockedAtInit || bodyPhysics())
        return;
    b2BodyDef definition;
    definition.type = bodyType;
    definition.position = rzToPhysics(getPosition());
    definition.angle = rzRotationToAngle(getRotation());
    // Body and fixture both carry this object as an RZPObjectAsset pointer.
    rzSetUserData(definition, static_cast<RZPObjectAsset*>(this));
    b2Body* body = world->CreateBody(&definition);
    b2PolygonShape box;
    // SetAsBox takes half-extents, so 0.5 gives a 1 x 1 box.
    box.SetAsBox(0.5f, 0.5f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = 1.0f;
    rzSetUserData(fixture, static_cast<RZPObjectAsset*>(this));
    body->CreateFixture(&fixture);
    setBodyPhysics(body);
}

void TestAsset::add(const std::string& event, RZPObjectAsset* other)
{
    // A null or non-TestAsset partner is logged as "?". Otherwise an entry reads like
    // "a.begin(b)".
    auto* asset = dynamic_cast<TestAsset*>(other);
    if (log)
        log->push_back(name + "." + event + "(" + (asset ? asset->name : "?") + ")");
}

void TestAsset::beginContact(RZPObjectAsset* other, b2Contact*)
{
    // Logged before the hook runs, so the entry precedes anything the hook adds.
    add("begin", other);
    if (onBeginContact)
        onBeginContact();
}

void TestAsset::endContact(RZPObjectAsset* other, b2Contact*)
{
    add("end", other);
}

void TestAsset::preSolve(RZPObjectAsset* other, b2Contact*, const b2Manifold*)
{
    add("preSolve", other);
}

} // namespace fieldtest
