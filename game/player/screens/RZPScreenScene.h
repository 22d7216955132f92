#pragma once
// The screen with a world: the main menu, the game field and the end scene derive from it. It owns
// a Box2D world with the runtime's contact and destruction listeners, the scrolling camera that
// holds every level object, a full-screen flash sprite, a camera shake, the background layers and
// the queue that builds level sections 20 objects per frame. Its per-frame step advances the
// physics by a fixed step, updates the camera and its objects, runs the flash and the shake,
// creates the assets asked for during the frame and works on the creation queue. The objects in
// the scene reach it through RZPSceneProtocol.
//
// Conventions for everything that lives in a scene:
//  - Nothing creates, destroys or retypes a body while the world steps. initObjectPhysics runs an
//    object's initPhysics at once when the world is unlocked and right after the step otherwise
//    (the object is retained until then); scheduleCreateAsset makes a whole object after the step.
//  - Level sections of width 0 or less (or not finite) are skipped with a log line wherever a
//    distance walks over sections (the game field's choice of the next section and its search for
//    the next checkpoint). addLevelSection itself builds any section it is given: a menu's
//    background section often has no width.
//  - On destruction the scene removes its characters, motors and spawners from the input
//    controller, then lets the camera go (with it the objects and their bodies), and only then
//    destroys the world. Objects that outlive the camera (an object made in the frame that left
//    the scene waits in the autorelease pool) still hold bodies: their world is then kept, with
//    its listeners, until its last body is gone.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/GEGeometry.h"
#include "engine/base/GERetained.h"
#include "game/physics/RZBox2D.h"
#include "game/player/objects/RZPScreenProtocol.h"
#include "game/player/screens/RZPScreen.h"

namespace ge {
class GEArray;
class GENode;
class GESprite;
}
class RZModelGeneralSettings;
class RZModelLevelSection;
class RZModelLinker;
class RZModelObject;
class RZPContactListener;
class RZPDestructionListener;
class RZPGameFieldCamera;
class RZPObject;
class RZPObjectAsset;

// An asset creation asked for during a frame (a teleport's copy, an animation's unit).
struct RZPScreenSceneAssetCreation {
    // Held while queued (a model made at run time may lose its other owner meanwhile).
    ge::GERetained<RZModelObject> model;
    // Held while queued, so a parent deleted meanwhile stays valid until the creation.
    ge::GERetained<ge::GENode> parent;
    // The object is placed at the parent's origin instead of at the model's position (a copy sent
    // by a teleport), without changing the shared model.
    bool atParentOrigin;
    // Told about the object made, when there is one.
    std::function<void(RZPObjectAsset*)> made;
};

// A level section being built.
struct RZPScreenSceneCreationQueue {
    // Where the section's origin lies in camera space.
    ge::GEPoint offset;
    unsigned int nextChildIndex;
    RZModelLevelSection* section;
    // The nodes made so far for this section.
    ge::GERetained<ge::GEArray> madeObjects;
};

class RZPScreenScene : public RZPScreen, public virtual RZPSceneProtocol {
public:
    // Level-section children made per frame.
    static constexpr unsigned int kObjectsPerFrame = 20;

    RZPScreenScene();
    // Logs "RZPScreenScene - deallocated"; input controller first, camera next, world last.
    ~RZPScreenScene() override;

    // How many worlds have outlived their scene since the start because an object still held one
    // of their bodies (each is deleted once its last body is gone). A scene whose objects all go
    // with its camera adds none.
    static unsigned int keptWorldCount();

    // World, listeners, camera and flash sprite.
    bool init() override;
    // Screen update, physics step, camera, flash, shake, scheduled creations, creation queue.
    void update(float dt) override;
    void visit() override;
    // The screen's elements, then the camera's object frame, the flash sprite and the background
    // layers (made again to span the new visible area, going on from where they had scrolled to),
    // for the new window size; the world, its objects and the camera's place stay.
    void visibleAreaDidChange(ge::GEObject* sender = nullptr) override;

    // New virtual operations, in this order.
    // The camera's update with the (fixed) time; the game field does more.
    virtual void updateCameraObjects(float dt);
    // UI layer shown, reset, music.
    virtual void onBackFromChildScreen();

    // An asset placed relative to the parent node (scheduled creations). Both createAsset make the
    // object with the object factory and register a character they make with the input controller.
    RZPObjectAsset* createAsset(RZModelObject* model, ge::GENode* parent) override;
    // An asset of a level section at the offset.
    RZPObjectAsset* createAsset(RZModelObject* model, uint32_t sectionId, const ge::GEPoint& offset);
    // Asks for createAsset(model, parent) at the next step, after the physics step. With
    // atParentOrigin the object lands on the parent's origin whatever the model's position. `made`
    // is called with the object once it is made (not when nothing is made).
    void scheduleCreateAsset(RZModelObject* model, ge::GENode* parent, bool atParentOrigin = false,
                             std::function<void(RZPObjectAsset*)> made = {}) override;
    // Places an asset made by a spawner (the parent), turned by the angle (radians) when not 0.
    void addAsset(RZPObjectAsset* asset, ge::GENode* parent, float angle) override;
    // Queues the section at the start distance; returns its width (0 for null).
    float addLevelSection(RZModelLevelSection* section, float startDistance);
    // Works on the front queue entry: 1 when a section was finished or the queue is empty, else 0.
    int updateObjectCreationQueue();
    void loadBackgroundObjects();
    // Makes each background layer again for the visible area of now, in its place among the
    // camera's children, its tiles where the old layer's had scrolled to.
    void remakeBackgroundLayers();
    void cameraShake(float seconds) override;
    void cameraFlash(float seconds) override;

    // initPhysics with the scene's world now, or right after the step while the world is locked.
    void initObjectPhysics(RZPObjectAsset* object);
    // The distance at which addLevelSection last placed the section (0 when never placed).
    float placedStartDistance(uint32_t sectionId) const;
    // Records one more placement of the section at the distance.
    void setPlacedStartDistance(uint32_t sectionId, float distance);
    // The start distance of the placement of the section that holds the point (camera space): a
    // section may be placed several times in a run, and an object belongs to the placement whose
    // stretch along the gameplay direction is nearest to it. 0 when the section was never placed.
    float placedStartDistanceAt(uint32_t sectionId, const ge::GEPoint& point) const;
    // Forgets every placement (a new run).
    void clearPlacedStartDistances();

    b2World* world() const override { return m_pWorld.get(); }
    RZPGameFieldCamera* camera() const override { return m_pCamera; }
    RZModelGeneralSettings* generalSettings() const { return m_pGeneralSettings; }
    ge::GEArray* backgroundLayers() const { return m_pBackgroundLayers; }
    ge::GESprite* flashSprite() const { return m_pFlashSprite; }
    float shakeTime() const { return m_fShakeTime; }
    float flashTime() const { return m_fFlashTime; }
    const std::vector<RZPScreenSceneCreationQueue>& creationQueue() const { return m_creationQueue; }

protected:
    // Runs the physics set-ups deferred by initObjectPhysics.
    void runDeferredPhysics();
    // Drops the creation queue, the scheduled creations and the deferred physics set-ups (a new
    // run must not finish the sections of the previous one).
    void clearPendingCreations();
    // createAsset with a parent; at the parent's origin when asked.
    RZPObjectAsset* createAssetUnderParent(RZModelObject* model, ge::GENode* parent, bool atParentOrigin);
    // The factory's object for the model (null when it makes none); a character is put in play: the
    // input controller, which the controls and the camera act through, holds it.
    RZPObjectAsset* makeAsset(RZModelObject* model);

    RZPGameFieldCamera* m_pCamera;
    RZModelGeneralSettings* m_pGeneralSettings;
    std::unique_ptr<b2World> m_pWorld;
    ge::GERetained<ge::GEArray> m_pBackgroundLayers;
    float m_fShakeTime;
    float m_fFlashTime;
    float m_fFlashDuration;
    ge::GESprite* m_pFlashSprite;
    std::vector<RZPScreenSceneAssetCreation> m_scheduledCreations;
    std::vector<RZPScreenSceneCreationQueue> m_creationQueue;

private:
    // The flash's size: the visible area's with a margin that a shake does not move inside.
    static ge::GESize flashSize();
    // The flash scaled to flashSize and centred on the visible area.
    void layOutFlash();
    // The linkers of a finished section: attachments and motor joints.
    void connectLinkers(const RZPScreenSceneCreationQueue& entry);
    // B moves under A keeping its place on screen.
    void attachLinked(ge::GENode* nodeA, ge::GENode* nodeB, const RZModelLinker* linker);
    // A revolute joint at B's position, with the linker's motor.
    void joinWithMotor(b2Body* bodyA, b2Body* bodyB, ge::GENode* nodeB, RZModelLinker* linker);

    std::unique_ptr<RZPContactListener> m_pContactListener;
    std::unique_ptr<RZPDestructionListener> m_pDestructionListener;
    // Objects whose initPhysics waits for the end of the step.
    std::vector<ge::GERetained<RZPObjectAsset>> m_deferredPhysics;
    // Section id -> the distances at which it was placed in this run, oldest first (bounded).
    std::map<uint32_t, std::vector<float>> m_placedStartDistances;
};
