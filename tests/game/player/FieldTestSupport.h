#pragma once
// Helpers of the camera, physics-scene and game-field tests:
//  - general settings built from the entry keys a data file would hold, registered with the model
//    controller so that the camera and the scenes find them;
//  - level sections with a given number of placed children, registered likewise;
//  - small runtime objects of the tests' own: a plain level object that records where its state
//    changed, and an asset with a real body that records the contacts it is told about.
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/GEGeometry.h"
#include "game/physics/RZBox2D.h"
#include "game/player/objects/RZPObject.h"
#include "game/player/objects/RZPObjectAsset.h"

class RZModel;
class RZModelGeneralSettings;
class RZModelLevelSection;
class RZModelObjectAsset;

namespace fieldtest {

// What a general-settings entry says about the field; everything else keeps its default.
struct FieldSettings {
    // Fractions of the window.
    ge::GERect objectFrame{0.0f, 0.0f, 1.0f, 1.0f};
    // Bottom, right, top, left: 0 follow, 1 block, 2 deadly.
    int edgeStates[4] = {0, 0, 0, 0};
    float gameplayAngle = 0.0f;
    float speedMin = 0.0f;
    float speedMax = 0.0f;
    float speedIncrease = 0.0f;
    float backDeletionThreshold = 300.0f;
    float sidesDeletionThreshold = 550.0f;
    float scoreMultiplier = 1.0f;
    ge::GEPoint gravity{0.0f, -50.0f};
};

// A general-settings model read from an entry with those values, registered with the model
// controller in place of any earlier one (the runtime takes the first of the class).
RZModelGeneralSettings* registerGeneralSettings(const FieldSettings& settings);
// Reads those values into a general-settings model that is registered already (keeping its id).
void applySettings(RZModelGeneralSettings* settings, const FieldSettings& values);

// A registered level section with the width, the distance window and `children` placed asset
// models (plain "RZModelObjectAsset" objects at x = 10 i), in the controller's order.
RZModelLevelSection* registerSection(float width, unsigned int children, float start = 0.0f, float end = -1.0f);

// Gives the (not yet registered) model a free id below 2^31, as data files have them.
void giveSmallId(RZModel* model);

// A level object of the tests: a 100 x 100 content rectangle around its position, drawn by
// itself (a child of the camera) unless `batched`, and a record of the thread that last set its
// state and of its destruction.
class TestObject : public RZPObject {
public:
    static TestObject* make(uint32_t type, const ge::GEPoint& position, RZPObjectState state = RZPObjectStateRest);
    ~TestObject() override;

    void setState(RZPObjectState state) override;
    void update(float dt) override;
    bool isBatchNode() override { return batched; }

    bool batched = false;
    std::thread::id stateThread;
    int updates = 0;
    bool* destroyed = nullptr;
    // Runs inside update (to add objects while the camera walks its list).
    std::function<void()> onUpdate;
};

// An asset of the tests with a real dynamic box body (1 x 1 metre) made by initPhysics (the asset
// base destroys it with the object); it records the contact calls it receives, in order, and whether the world
// was locked when its physics was set up.
class TestAsset : public RZPObjectAsset {
public:
    static TestAsset* make(std::vector<std::string>* log, const std::string& name);
    TestAsset(RZModelObjectAsset* model, std::vector<std::string>* log, std::string name);
    ~TestAsset() override;

    void initPhysics(b2World* world) override;
    void beginContact(RZPObjectAsset* other, b2Contact* contact) override;
    void endContact(RZPObjectAsset* other, b2Contact* contact) override;
    void preSolve(RZPObjectAsset* other, b2Contact* contact, const b2Manifold* oldManifold) override;

    std::vector<std::string>* log;
    std::string name;
    b2BodyType bodyType = b2_dynamicBody;
    bool worldLockedAtInit = false;
    int physicsInits = 0;
    // Runs inside beginContact (while the world steps).
    std::function<void()> onBeginContact;

private:
    void add(const std::string& event, RZPObjectAsset* other);
};

} // namespace fieldtest
