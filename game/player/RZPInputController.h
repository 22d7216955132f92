#pragma once
// Turns the game's controls into actions on the level. Control buttons, the screens' key handlers,
// the joystick and the accelerometer control report action codes; the controller holds the player
// characters, the button-driven joint motors, the spawners bound to action codes and the
// subscribers of action codes, and on each action begin or end it calls the right ones. It also
// keeps the characters for the rest of the runtime (average position, pushes from the camera,
// kill all, placement at a checkpoint). A process-wide singleton that the game field destroys with
// itself; the next use makes a new one.
//
// Lifetimes: the characters are retained; spawners are held by weak reference; a motor's joint is
// dropped when Box2D destroys it (the scene's destruction listener calls motorJointDestroyed). A
// scene screen removes its characters, motors and spawners (removeObjectsOfScene) before its world
// goes, so nothing here outlives the world it belongs to.
//
// Subscribers are typed callbacks with an identity pointer (the target): components subscribe
// with themselves and leave with actionUnSubscribe in their destructors. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/GEGeometry.h"
#include "engine/base/GEObject.h"
#include "engine/base/GERetained.h"
#include "engine/nodes/GESelector.h"
#include "game/player/objects/RZPObject.h"

namespace ge {
class GEArray;
class GENode;
}
class b2Joint;
class b2RevoluteJoint;
class b2World;
class RZModelLinker;
class RZPObjectAsset;
class RZPObjectAssetCharacter;
class RZPObjectButton;

// The action codes.
enum RZPInputControllerAction : int32_t {
    RZPInputControllerActionMoveUp = 1,
    RZPInputControllerActionMoveDown = 2,
    RZPInputControllerActionMoveRight = 3,
    RZPInputControllerActionMoveLeft = 4,
    RZPInputControllerActionJump = 5,
    RZPInputControllerActionRotateLeft = 6,
    RZPInputControllerActionRotateRight = 7,
    RZPInputControllerActionShoot = 8,
    RZPInputControllerActionMotorCW = 9,
    RZPInputControllerActionMotorCCW = 10,
    // The action button begins 11 when pressed and ends 12 when released.
    RZPInputControllerActionButtonPressed = 11,
    RZPInputControllerActionButtonReleased = 12,
};

// A button-activated joint motor. The joint is owned by its world.
struct RZJointMotorStruct {
    b2RevoluteJoint* joint;
    RZModelLinker* linker;
};

// A subscriber of an action code: the callback gets no argument object (null). The target is the
// subscription's identity; a null target or an empty callback is skipped.
struct RZActionSubscriberStruct {
    const void* target;
    std::function<void(ge::GEObject*)> callback;
};

class RZPInputController : public ge::GEObject {
public:
    // The singleton, created on first use.
    static RZPInputController* shared();
    // The singleton when it exists; never creates one (destructors and listeners use it).
    static RZPInputController* existing();
    // Deletes the singleton (log "RZPInputController - deallocated"); the next shared() makes a
    // fresh, empty one. The key table survives. Whoever still holds the old one (a button whose
    // target it is) holds an empty controller: its characters, motors, spawners and subscribers
    // are let go at once.

    static void destroy();

    ~RZPInputController() override;

    // Removes every character.
    void clear();
    void actionBegin(int32_t code);
    void actionEnd(int32_t code);

    // Appends (retains) the character; unless it is dead, applies the current move vector to it.
    void addCharacter(RZPObjectAssetCharacter* character);
    void removeCharacter(RZPObjectAssetCharacter* character);
    ge::GEArray* characters() const { return m_pCharacters; }
    // True while some character is neither dying (state 4) nor on its way out of the level (7).
    bool anyCharacterAlive();
    // Invincibility off and state 4 for every character; each one's death line gives the cause
    // ("it left ...", see RZPObjectAssetCharacter::setDeathCause).
    void killAllCharacters(const std::string& cause = std::string());
    // (0, 0) without characters.
    ge::GEPoint charactersAveragePosition();
    // The mean start position of the character objects of the initial level sections.
    ge::GEPoint charactersAverageInitialPosition();
    void showCharacters();
    void moveCharacters(float dx, float dy);
    void setCharactersPosition(const ge::GEPoint& position);
    // The one walk over the characters in play, for every caller: the function is called on each
    // character of the list as it was when the walk began, in order, each held for its call (a call
    // may change the list, end a character or let it go); the walk stops early only when the
    // function answers false (the actions, which stop at the first dead character).
    void forEachCharacter(const std::function<bool(RZPObjectAssetCharacter*)>& function);
    // The sum of the held moves' unit vectors (not normalised).
    ge::GEPoint getActionsResultVector();
    void applyMoveVectorOnCharacters(const ge::GEPoint& vector);

    void addMotor(b2RevoluteJoint* joint, RZModelLinker* linker);
    void removeAllMotors();
    const std::vector<RZJointMotorStruct>& motors() const { return m_motors; }
    void addSpawner(RZPObjectAsset* spawner, int32_t code);
    void associateSpawnerWithCharacter(RZPObjectAsset* spawner, RZPObjectAsset* character);
    void removeAllSpawners();

    void actionSubscribe(int32_t code, const void* target, std::function<void(ge::GEObject*)> callback);
    // An engine object's member function.
    void actionSubscribe(int32_t code, ge::GEObject* target, ge::ObjectFunction callback);
    // Removes every entry of the target from every code.
    void actionUnSubscribe(const void* target);

    // The process-wide key table: buttons that name a keyboard key. Nothing reads it; keys reach
    // the game through the screens' key handlers only.
    static void addKeyBinding(int32_t key, RZPObjectButton* button);
    static void removeKeyBinding(int32_t key, RZPObjectButton* button);
    static const std::map<int32_t, std::vector<RZPObjectButton*>>& keyBindings();

    // Box2D destroyed the joint (with one of its bodies): the motor that holds it goes.
    void motorJointDestroyed(b2Joint* joint);
    // Removes the characters and spawners that live under the camera node and the motors whose
    // joints belong to the world: a scene screen calls it before its world is destroyed.
    void removeObjectsOfScene(const ge::GENode* camera, const b2World* world);

    // Button forwarders: each calls actionBegin or actionEnd with its code; the sender is ignored.
    void buttonMoveUpPressed(ge::GEObject* sender);
    void buttonMoveUpReleased(ge::GEObject* sender);
    void buttonMoveDownPressed(ge::GEObject* sender);
    void buttonMoveDownReleased(ge::GEObject* sender);
    void buttonMoveRightPressed(ge::GEObject* sender);
    void buttonMoveRightReleased(ge::GEObject* sender);
    void buttonMoveLeftPressed(ge::GEObject* sender);
    void buttonMoveLeftReleased(ge::GEObject* sender);
    void buttonJumpPressed(ge::GEObject* sender);
    void buttonJumpReleased(ge::GEObject* sender);
    void buttonRotateLeftPressed(ge::GEObject* sender);
    void buttonRotateLeftReleased(ge::GEObject* sender);
    void buttonRotateRightPressed(ge::GEObject* sender);
    void buttonRotateRightReleased(ge::GEObject* sender);
    void buttonShootPressed(ge::GEObject* sender);
    void buttonShootReleased(ge::GEObject* sender);
    void buttonMotorCWPressed(ge::GEObject* sender);
    void buttonMotorCWReleased(ge::GEObject* sender);
    void buttonMotorCCWPressed(ge::GEObject* sender);
    void buttonMotorCCWReleased(ge::GEObject* sender);
    // 11 begins on the press, 12 ends on the release.
    void buttonActionPressed(ge::GEObject* sender);
    void buttonActionReleased(ge::GEObject* sender);

private:
    RZPInputController();

    // A spawner and the character it belongs to; hasCharacter is false for a spawner recorded
    // without one (such a spawner is switched on by its action whatever the characters do).
    struct SpawnerCharacter {
        RZPWeakRef<RZPObjectAsset> spawner;
        RZPWeakRef<RZPObjectAsset> character;
        bool hasCharacter;
    };

    // Calls the code's press (or release) operation on the characters in order, stopping at the
    // first dead one.
    void characterAction(int32_t code, bool begin);
    void setMotorSpeeds(float direction);
    // Calls the action's subscribers (on a copy of their list: a callback may subscribe or leave).
    void notifySubscribers(int32_t code);
    // Forgets spawners that are gone.
    void pruneSpawners();

    // RZPObjectAssetCharacter objects, in the order added.
    ge::GERetained<ge::GEArray> m_pCharacters;
    std::vector<int32_t> m_heldMoves;
    std::vector<RZJointMotorStruct> m_motors;
    std::map<int32_t, std::vector<RZPWeakRef<RZPObjectAsset>>> m_spawners;
    std::vector<SpawnerCharacter> m_spawnerCharacters;
    std::map<int32_t, std::vector<RZActionSubscriberStruct>> m_subscribers;
};
