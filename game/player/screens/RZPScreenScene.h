#pragma once
// The screen with a world: the main menu, the game field and the end scene derive from it. It owns
// a Box2D world with the runtime's contact and destruction listeners, the scrolling camera that
// holds every level object, a full-screen flash sprite, a camera shake, the background layers and
// the queue that builds level sections 20 objects per frame. Its per-frame step advances the
// physics by a fixed step, updates the camera and its objects, runs the flash and the shake,
// creates the assets asked for during the frame and works on the creation queue.
//
// Conventions for everything that lives in a scene:
//  - Nothing creates, destroys or retypes a body while the world steps. initObjectPhysics runs an
//    object's initPhysics at once when the world is unlocked and right after the step otherwise
//    (the object is retained until then); scheduleCreateAsset makes a whole object after the step.
//  - Level sections of width 0 or less (or not finite) are skipped with a log line wherever a
//    distance walks over sections.
//  - On destruction the scene removes its characters, motors and spawners from the input
//    controller, then lets the camera go (with it the objects and their bodies), and only then
//    destroys the world.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/GEGeometry.h"
#include "game/physics/RZBox2D.h"
#include "game/player/screens/RZPScreen.h"

namespace ge {
class GEArray;
class GENode;
}
class RZModelGeneralSettings;
class RZModelLevelSection;
class RZModelObject;
class RZPContactListener;
class RZPDestructionListener;
class RZPGameFieldCamera;
class RZPObject;
class RZPObjectAsset;

// An asset creation asked for during a frame (a teleport's copy, an animation's unit).
struct RZPScreenSceneAssetCreation {
    RZModelObject* model;
    // Retained while queued, so a parent deleted meanwhile stays valid until the creation.
    ge::GENode* parent;
};

// A level section being built.
struct RZPScreenSceneCreationQueue {
    // Where the section's origin lies in camera space.
    ge::GEPoint offset;
    unsigned int nextChildIndex;
    RZModelLevelSection* section;
    // Retained array of the nodes made so far for this section.
    ge::GEArray* madeObjects;
};

class RZPScreenScene : public RZPScreen {
public:
    // Level-section children made per frame.
    static constexpr unsigned int kObjectsPerFrame = 20;

    RZPScreenScene();
    // Logs "RZPScreenScene - deallocated"; input controller first, camera next, world last.
    ~RZPScreenScene() override;

    // World, listeners, camera and flash sprite.
    bool init() override;
    // Screen update, physics step, camera, flash, shake, scheduled creations, creation queue.
    void update(float dt) override;
    void visit() override;

    // New virtual operations, in this order.
    // The camera's update with the (fixed) time; the game field does more.
    virtual void updateCameraObjects(float dt);
    // UI layer shown, reset, music.
    virtual void onBackFromChildScreen();

    // An asset placed relative to the parent node (scheduled creations).
    RZPObjectAsset* createAsset(RZModelObject* model, ge::GENode* parent);
    // An asset of a level section at the offset.
    RZPObjectAsset* createAsset(RZModelObject* model, uint32_t sectionId, const ge::GEPoint& offset);
    // Asks for createAsset(model, parent) at the next step, after the physics step.
    void scheduleCreateAsset(RZModelObject* model, ge::GENode* parent);
    // Places an asset made by a spawner (the parent), turned by the angle (radians) when not 0.
    void addAsset(RZPObjectAsset* asset, ge::GENode* parent, float angle);
    // Queues the section at the start distance; returns its width (0 for null).
    float addLevelSection(RZModelLevelSection* section, float startDistance);
    // Works on the front queue entry: 1 when a section was finished or the queue is empty, else 0.
    int updateObjectCreationQueue();
    void loadBackgroundObjects();
    void cameraShake(float seconds);
    void cameraFlash(float seconds);

    // initPhysics with the scene's world now, or right after the step while the world is locked.
    void initObjectPhysics(RZPObjectAsset* object);
    // The distance at which addLevelSection last placed the section (0 when never placed).
    float placedStartDistance(uint32_t sectionId) const;
    void setPlacedStartDistance(uint32_t sectionId, float distance);

    b2World* world() const { return m_pWorld.get(); }
    RZPGameFieldCamera* camera() const { return m_pCamera; }
    RZModelGeneralSettings* generalSettings() const { return m_pGeneralSettings; }
    ge::GEArray* backgroundLayers() const { return m_pBackgroundLayers; }
    ge::GENode* flashSprite() const { return m_pFlashSprite; }
    float shakeTime() const { return m_fShakeTime; }
    float flashTime() const { return m_fFlashTime; }
    const std::vector<RZPScreenSceneCreationQueue>& creationQueue() const { return m_creationQueue; }

protected:
    // Runs the physics set-ups deferred by initObjectPhysics.
    void runDeferredPhysics();

    RZPGameFieldCamera* m_pCamera;
    RZModelGeneralSettings* m_pGeneralSettings;
    std::unique_ptr<b2World> m_pWorld;
    ge::GEArray* m_pBackgroundLayers;
    float m_fShakeTime;
    float m_fFlashTime;
    float m_fFlashDuration;
    ge::GENode* m_pFlashSprite;
    std::vector<RZPScreenSceneAssetCreation> m_scheduledCreations;
    std::vector<RZPScreenSceneCreationQueue> m_creationQueue;

private:
    std::unique_ptr<RZPContactListener> m_pContactListener;
    std::unique_ptr<RZPDestructionListener> m_pDestructionListener;
    // Objects whose initPhysics waits for the end of the step (retained).
    std::vector<RZPObjectAsset*> m_deferredPhysics;
    // Section id -> the distance at which it was last placed.
    std::map<uint32_t, float> m_placedStartDistances;
};
