/*
 * Turns action codes into calls on what the level has registered with the one controller: the held
 * move codes are summed into a move vector for every living character, the jump, rotate and shoot
 * codes call the characters' press or release operations, the motor codes set the speeds of the
 * registered joint motors, and every code then calls its subscribers and switches its spawners on
 * or off. The characters sit in a retained engine array, while spawners are tracked through weak
 * references and pruned before each use. Every walk that may run game code goes through
 * forEachCharacter, which holds each character for the length of its call.
 */
#include "game/player/RZPInputController.h"

#include <algorithm>

#include "engine/base/GEArray.h"
#include "game/model/RZLog.h"
#include "game/model/RZModelController.h"
#include "game/model/level/RZModelLevelSection.h"
#include "game/model/level/RZModelLinker.h"
#include "game/model/objects/RZModelObject.h"
#include "game/player/objects/RZPObjectAsset.h"
#include "game/player/objects/RZPObjectAssetCharacter.h"

using namespace ge;

namespace {

// Set by shared on first use and cleared by destroy before the release, so existing() returns null
// during the teardown.
RZPInputController* s_sharedInputController = nullptr;

// A function-local static, built on its first call whatever the order of static initialisation;
// destroy does not touch it, so bindings outlive the controller.
std::map<int32_t, std::vector<RZPObjectButton*>>& keyTable()
{
    static std::map<int32_t, std::vector<RZPObjectButton*>> table;
    return table;
}

bool isDead(const RZPObjectAsset* object)
{
    return object->state() == RZPObjectStateDead;
}

// The unit vector of a held move code; (0, 0) for other codes.
GEPoint moveVectorOfCode(int32_t code)
{
    switch (code) {
    case RZPInputControllerActionMoveUp:
        return GEPoint(0.0f, 1.0f);
    case RZPInputControllerActionMoveDown:
        return GEPoint(0.0f, -1.0f);
    case RZPInputControllerActionMoveRight:
        return GEPoint(1.0f, 0.0f);
    case RZPInputControllerActionMoveLeft:
        return GEPoint(-1.0f, 0.0f);
    default:
        return GEPoint(0.0f, 0.0f);
    }
}

// Relies on the four move codes being the contiguous values 1 to 4: a code placed between them
// would count as a move, and Jump (5) does not.
bool isMoveCode(int32_t code)
{
    return code >= RZPInputControllerActionMoveUp && code <= RZPInputControllerActionMoveLeft;
}

} // namespace

// Made with new and balanced by the release in destroy, so the controller lives until destroy runs
// and its other holders let go.
RZPInputController* RZPInputController::shared()
{
    if (!s_sharedInputController)
        s_sharedInputController = new RZPInputController();
    return s_sharedInputController;
}

RZPInputController* RZPInputController::existing()
{
    return s_sharedInputController;
}

void RZPInputController::destroy()
{
    if (!s_sharedInputController)
        return;
    RZLog("RZPInputController - deallocated");
    // Cleared before the release: destructors of characters may ask for the controller.
    RZPInputController* controller = s_sharedInputController;
    s_sharedInputController = nullptr;
    // The buttons that call the controller keep it alive until they go, after the screen that
    // destroys it: what it holds of the level goes now, so that no character (nor its body)
    // outlives the screen's world.
    controller->clear();
    controller->m_heldMoves.clear();
    controller->m_motors.clear();
    controller->m_spawners.clear();
    controller->m_spawnerCharacters.clear();
    controller->m_subscribers.clear();
    controller->release();
}

RZPInputController::RZPInputController() : m_pCharacters(GEArray::create())
{
    // The objects measure their distances from the characters this controller holds (from the
    // next controller's once this one is destroyed).
    RZPObjectAsset::setCharactersPositionSource([] {
        // Looks the controller up at each call instead of capturing this, so the source never
        // reaches a destroyed controller and yields the zero point while none exists.
        RZPInputController* input = existing();
        return input ? input->charactersAveragePosition() : GEPointZero;
    });
}

RZPInputController::~RZPInputController() = default;

void RZPInputController::forEachCharacter(const std::function<bool(RZPObjectAssetCharacter*)>& function)
{
    std::vector<RZPObjectAssetCharacter*> list;
    list.reserve(m_pCharacters->count());
    for (unsigned int i = 0; i < m_pCharacters->count(); i++) {
        auto* character = static_cast<RZPObjectAssetCharacter*>(m_pCharacters->objectAtIndex(i));
        // Retaining each character before any call keeps it alive when a callback removes it from
        // m_pCharacters. Characters added during the walk are not in this list and are not
        // visited.
        character->retain();
        list.push_back(character);
    }
    size_t next = 0;
    // Stops at the first false; the characters after it are not called but are still released
    // below.
    while (next < list.size() && function(list[next]))
        next++;
    for (RZPObjectAssetCharacter* character : list)
        character->release();
}

void RZPInputController::notifySubscribers(int32_t code)
{
    // operator[] inserts an empty list for a code nobody subscribed to, so the map gains a key on
    // the first action of each code.
    const std::vector<RZActionSubscriberStruct> subscribers = m_subscribers[code];
    for (const RZActionSubscriberStruct& subscriber : subscribers)
        if (subscriber.target && subscriber.callback)
            subscriber.callback(nullptr);
}

void RZPInputController::clear()
{
    m_pCharacters->removeAllObjects();
}

void RZPInputController::characterAction(int32_t code, bool begin)
{
    forEachCharacter([code, begin](RZPObjectAssetCharacter* character) {
        // The walk ends at the first dead character: those after it get nothing.
        if (isDead(character))
            return false;
        // Codes outside 5 to 8 fall to default and the walk goes on. Shoot has one setter taking
        // the flag rather than separate press and release calls.
        switch (code) {
        case RZPInputControllerActionJump:
            begin ? character->actionJumpPressed() : character->actionJumpReleased();
            break;
        case RZPInputControllerActionRotateLeft:
            begin ? character->actionRotateLeftPressed() : character->actionRotateLeftReleased();
            break;
        case RZPInputControllerActionRotateRight:
            begin ? character->actionRotateRightPressed() : character->actionRotateRightReleased();
            break;
        case RZPInputControllerActionShoot:
            character->setShooting(begin);
            break;
        default:
            break;
        }
        return true;
    });
}

// direction is -1 for clockwise, 1 for counter-clockwise and 0 to stop. For example, a linker
// speed of 3 gives -3 clockwise, and a motor without a linker gets 0.
void RZPInputController::setMotorSpeeds(float direction)
{
    for (const RZJointMotorStruct& motor : m_motors) {
        if (!motor.joint)
            continue;
        float speed = motor.linker ? motor.linker->speed() : 0.0f;
        motor.joint->SetMotorSpeed(direction * speed);
    }
}

// Order per action: the character or motor effect, then the subscribers, then the spawners. The
// codes 11 and 12 match no branch here and reach only subscribers and spawners. A code pushed
// twice counts twice in the move vector; for example, Right and Up held give (1, 1), and Left with
// Right gives (0, 0).
void RZPInputController::actionBegin(int32_t code)
{
    if (isMoveCode(code)) {
        m_heldMoves.push_back(code);
        applyMoveVectorOnCharacters(getActionsResultVector());
    } else if (code >= RZPInputControllerActionJump && code <= RZPInputControllerActionShoot) {
        characterAction(code, true);
    } else if (code == RZPInputControllerActionMotorCW) {
        setMotorSpeeds(-1.0f);
    } else if (code == RZPInputControllerActionMotorCCW) {
        setMotorSpeeds(1.0f);
    }

    notifySubscribers(code);

    // On a copy: a spawner may leave when switched.
    pruneSpawners();
    // operator[] inserts an empty list for a code without spawners; the loop then does nothing.
    std::vector<RZPWeakRef<RZPObjectAsset>> spawners = m_spawners[code];
    for (const RZPWeakRef<RZPObjectAsset>& reference : spawners) {
        RZPObjectAsset* spawner = reference.get();
        if (!spawner)
            continue;
        // Only the first association of the spawner that has a character decides. An association
        // without a character is skipped, so the spawner stays on.
        bool switchOn = true;
        for (const SpawnerCharacter& association : m_spawnerCharacters) {
            if (!association.spawner.refersTo(spawner) || !association.hasCharacter)
                continue;
            // A spawner whose character is gone belongs to nobody who could shoot.
            RZPObjectAsset* character = association.character.get();
            // The spawner is switched on only while its character is shooting; a character that is
            // gone leaves the flag false.
            switchOn = character && character->state() == RZPObjectStateShooting;
            break;
        }
        if (switchOn)
            spawner->setSpawnEnabled(true);
    }
}

void RZPInputController::actionEnd(int32_t code)
{
    if (isMoveCode(code)) {
        // Erases every copy of the code, so one release undoes a code pressed twice. Releasing a
        // code that is not held leaves the list and the vector unchanged.
        m_heldMoves.erase(std::remove(m_heldMoves.begin(), m_heldMoves.end(), code), m_heldMoves.end());
        applyMoveVectorOnCharacters(getActionsResultVector());
    } else if (code >= RZPInputControllerActionJump && code <= RZPInputControllerActionShoot) {
        characterAction(code, false);
    } else if (code == RZPInputControllerActionMotorCW || code == RZPInputControllerActionMotorCCW) {
        // Either motor code stops every motor, whichever of them was pressed.
        setMotorSpeeds(0.0f);
    }

    notifySubscribers(code);

    pruneSpawners();
    // Unlike the begin side, switching off ignores the spawner's character.
    std::vector<RZPWeakRef<RZPObjectAsset>> spawners = m_spawners[code];
    for (const RZPWeakRef<RZPObjectAsset>& reference : spawners)
        if (RZPObjectAsset* spawner = reference.get())
            spawner->setSpawnEnabled(false);
}

void RZPInputController::addCharacter(RZPObjectAssetCharacter* character)
{
    if (!character)
        return;
    // No check for a character already in the list; adding it twice makes it count twice in the
    // averages and be walked twice.
    m_pCharacters->addObject(character);
    if (!isDead(character))
        character->setMoveVector(getActionsResultVector());
}

void RZPInputController::removeCharacter(RZPObjectAssetCharacter* character)
{
    if (character)
        m_pCharacters->removeObject(character);
}

bool RZPInputController::anyCharacterAlive()
{
    // A character whose death has ended, or that was taken out of the level, stays in the list
    // until the camera removes it at its next update: it is no more alive than a dying one. (One
    // that falls out of the camera's object frame dies within the camera's update, after the
    // removals: counted alive there, it would add that frame's scroll to the run's distance after
    // its death line had given the distance.)
    for (unsigned int i = 0; i < m_pCharacters->count(); i++) {
        const RZPObjectState state = static_cast<RZPObjectAssetCharacter*>(m_pCharacters->objectAtIndex(i))->state();
        if (state != RZPObjectStateDead && state != RZPObjectStateDelete)
            return true;
    }
    return false;
}

void RZPInputController::killAllCharacters(const std::string& cause)
{
    // Goes over every character without stopping at the dead ones, so an already dead character
    // gets the state again.
    forEachCharacter([&](RZPObjectAssetCharacter* character) {
        character->setInvincibilityMode(false);
        // The cause is set only around the state change and cleared after it, so it belongs to
        // this death and does not stay on the character.
        character->setDeathCause(cause);
        character->setState(RZPObjectStateDead);
        character->setDeathCause(std::string());
        return true;
    });
}

// The mean of the node positions; for example, characters at (0, 0) and (100, 50) give (50, 25).
// The zero check keeps the division from dividing by zero.
GEPoint RZPInputController::charactersAveragePosition()
{
    const unsigned int count = m_pCharacters->count();
    if (count == 0)
        return GEPoint(0.0f, 0.0f);
    GEPoint sum(0.0f, 0.0f);
    for (unsigned int i = 0; i < count; i++) {
        const GEPoint& position = static_cast<RZPObjectAssetCharacter*>(m_pCharacters->objectAtIndex(i))->getPosition();
        sum.x += position.x;
        sum.y += position.y;
    }
    return GEPoint(sum.x / float(count), sum.y / float(count));
}

GEPoint RZPInputController::charactersAverageInitialPosition()
{
    GEPoint sum(0.0f, 0.0f);
    unsigned int count = 0;
    // Reads the level model rather than the runtime objects, so it gives the start positions even
    // after the characters have moved. Null sections, non-init sections and sections without
    // children add nothing.
    GEArray* sections = RZModelController::shared()->getModelArray("RZModelLevelSection");
    for (unsigned int i = 0; sections && i < sections->count(); i++) {
        auto* section = geDynamicCast<RZModelLevelSection>(sections->objectAtIndex(i));
        if (!section || !section->isInitSection() || !section->children())
            continue;
        GEArray* children = section->children();
        for (unsigned int j = 0; j < children->count(); j++) {
            auto* child = geDynamicCast<RZModelObject>(children->objectAtIndex(j));
            if (!child || !child->isKindOf("RZModelObjectAssetCharacter"))
                continue;
            GEPoint position = child->position(0.0f);
            sum.x += position.x;
            sum.y += position.y;
            count++;
        }
    }
    if (count == 0)
        return GEPoint(0.0f, 0.0f);
    return GEPoint(sum.x / float(count), sum.y / float(count));
}

void RZPInputController::showCharacters()
{
    for (unsigned int i = 0; i < m_pCharacters->count(); i++)
        static_cast<RZPObjectAssetCharacter*>(m_pCharacters->objectAtIndex(i))->setVisible(true);
}

void RZPInputController::moveCharacters(float dx, float dy)
{
    // Each character moves by the offset from its own current position, and both the target and
    // the physics position get the moved point.
    forEachCharacter([dx, dy](RZPObjectAssetCharacter* character) {
        const GEPoint& position = character->getPosition();
        GEPoint moved(position.x + dx, position.y + dy);
        character->setTargetPosition(moved);
        character->setPhysicsPosition(moved);
        return true;
    });
}

void RZPInputController::setCharactersPosition(const GEPoint& position)
{
    forEachCharacter([&position](RZPObjectAssetCharacter* character) {
        character->setTargetPosition(position);
        character->setPhysicsPosition(position);
        return true;
    });
}

// Not normalised: Right and Up held give (1, 1), whose length is about 1.41. Each copy of a
// repeated code adds again.
GEPoint RZPInputController::getActionsResultVector()
{
    GEPoint vector(0.0f, 0.0f);
    for (int32_t code : m_heldMoves) {
        GEPoint unit = moveVectorOfCode(code);
        vector.x += unit.x;
        vector.y += unit.y;
    }
    return vector;
}

void RZPInputController::applyMoveVectorOnCharacters(const GEPoint& vector)
{
    forEachCharacter([&vector](RZPObjectAssetCharacter* character) {
        // Dead characters keep the last vector they were given.
        if (!isDead(character))
            character->setMoveVector(vector);
        return true;
    });
}

void RZPInputController::addMotor(b2RevoluteJoint* joint, RZModelLinker* linker)
{
    // A null joint is dropped. The linker may be null, in which case setMotorSpeeds gives that
    // motor speed 0. The same joint added twice is set twice.
    if (joint)
        m_motors.push_back({joint, linker});
}

void RZPInputController::removeAllMotors()
{
    m_motors.clear();
}

void RZPInputController::addSpawner(RZPObjectAsset* spawner, int32_t code)
{
    // Not checked for duplicates: a spawner added twice under one code, or under several codes, is
    // switched by each of them.
    if (spawner)
        m_spawners[code].emplace_back(spawner);
}

// Keeps one association per spawner and replaces its character in place. A null character is
// recorded with hasCharacter false, which lets the spawner turn on whatever the characters do.
void RZPInputController::associateSpawnerWithCharacter(RZPObjectAsset* spawner, RZPObjectAsset* character)
{
    if (!spawner)
        return;
    for (SpawnerCharacter& association : m_spawnerCharacters) {
        if (association.spawner.refersTo(spawner)) {
            association.character = RZPWeakRef<RZPObjectAsset>(character);
            association.hasCharacter = character != nullptr;
            return;
        }
    }
    m_spawnerCharacters.push_back({RZPWeakRef<RZPObjectAsset>(spawner), RZPWeakRef<RZPObjectAsset>(character),
                                   character != nullptr});
}

void RZPInputController::removeAllSpawners()
{
    m_spawners.clear();
    m_spawnerCharacters.clear();
}

// Drops references whose spawner is gone. An association is kept while its spawner lives even when
// its character is gone; actionBegin then keeps that spawner off.
void RZPInputController::pruneSpawners()
{
    for (auto& entry : m_spawners) {
        std::vector<RZPWeakRef<RZPObjectAsset>>& list = entry.second;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [](const RZPWeakRef<RZPObjectAsset>& reference) { return !reference; }),
                   list.end());
    }
    m_spawnerCharacters.erase(std::remove_if(m_spawnerCharacters.begin(), m_spawnerCharacters.end(),
                                             [](const SpawnerCharacter& association) { return !association.spawner; }),
                              m_spawnerCharacters.end());
}

// No null check and no deduplication here: each entry is called once per action, and
// notifySubscribers skips entries with a null target or an empty callback.
void RZPInputController::actionSubscribe(int32_t code, const void* target, std::function<void(GEObject*)> callback)
{
    m_subscribers[code].push_back({target, std::move(callback)});
}

void RZPInputController::actionSubscribe(int32_t code, GEObject* target, ObjectFunction callback)
{
    if (!target || !callback)
        return;
    // The identity is the target's address as a GEObject pointer, so leaving needs that same
    // address. The lambda holds the target unretained, so it must unsubscribe before it goes.
    actionSubscribe(code, static_cast<const void*>(target), [target, callback](GEObject* sender) {
        (target->*callback)(sender);
    });
}

// Emptied lists stay in the map under their codes.
void RZPInputController::actionUnSubscribe(const void* target)
{
    for (auto& entry : m_subscribers) {
        std::vector<RZActionSubscriberStruct>& list = entry.second;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [target](const RZActionSubscriberStruct& subscriber) {
                                      return subscriber.target == target;
                                  }),
                   list.end());
    }
}

void RZPInputController::addKeyBinding(int32_t key, RZPObjectButton* button)
{
    if (button)
        keyTable()[key].push_back(button);
}

// Removes every copy of the button under that key and drops the key once its list is empty; an
// unknown key does nothing.
void RZPInputController::removeKeyBinding(int32_t key, RZPObjectButton* button)
{
    auto found = keyTable().find(key);
    if (found == keyTable().end())
        return;
    std::vector<RZPObjectButton*>& list = found->second;
    list.erase(std::remove(list.begin(), list.end(), button), list.end());
    if (list.empty())
        keyTable().erase(found);
}

const std::map<int32_t, std::vector<RZPObjectButton*>>& RZPInputController::keyBindings()
{
    return keyTable();
}

void RZPInputController::motorJointDestroyed(b2Joint* joint)
{
    m_motors.erase(std::remove_if(m_motors.begin(), m_motors.end(),
                                  [joint](const RZJointMotorStruct& motor) {
                                      // Compared as b2Joint pointers because Box2D reports the
                                      // destroyed joint through its base type.
                                      return static_cast<b2Joint*>(motor.joint) == joint;
                                  }),
                   m_motors.end());
}

void RZPInputController::removeObjectsOfScene(const GENode* camera, const b2World* world)
{
    // Characters of that camera.
    for (unsigned int i = m_pCharacters->count(); i-- > 0;) {
        auto* character = static_cast<RZPObjectAssetCharacter*>(m_pCharacters->objectAtIndex(i));
        if (camera && character->cameraNode() == camera)
            m_pCharacters->removeObjectAtIndex(i);
    }
    // Motors whose joints live in that world (a joint's bodies belong to one world).
    if (world) {
        m_motors.erase(std::remove_if(m_motors.begin(), m_motors.end(),
                                      [world](const RZJointMotorStruct& motor) {
                                          return motor.joint && motor.joint->GetBodyA() &&
                                                 motor.joint->GetBodyA()->GetWorld() == world;
                                      }),
                       m_motors.end());
    }
    // Spawners of that camera (and any that are gone already).
    auto ofScene = [camera](const RZPWeakRef<RZPObjectAsset>& reference) {
        RZPObjectAsset* spawner = reference.get();
        // Spawners that are gone are removed even when camera is null; the associations are judged
        // by their spawner alone.
        return !spawner || (camera && spawner->cameraNode() == camera);
    };
    for (auto& entry : m_spawners) {
        std::vector<RZPWeakRef<RZPObjectAsset>>& list = entry.second;
        list.erase(std::remove_if(list.begin(), list.end(), ofScene), list.end());
    }
    m_spawnerCharacters.erase(std::remove_if(m_spawnerCharacters.begin(), m_spawnerCharacters.end(),
                                             [&ofScene](const SpawnerCharacter& association) {
                                                 return ofScene(association.spawner);
                                             }),
                              m_spawnerCharacters.end());
}

void RZPInputController::buttonMoveUpPressed(GEObject*)
{
    actionBegin(RZPInputControllerActionMoveUp);
}

void RZPInputController::buttonMoveUpReleased(GEObject*)
{
    actionEnd(RZPInputControllerActionMoveUp);
}

void RZPInputController::buttonMoveDownPressed(GEObject*)
{
    actionBegin(RZPInputControllerActionMoveDown);
}

void RZPInputController::buttonMoveDownReleased(GEObject*)
{
    actionEnd(RZPInputControllerActionMoveDown);
}

void RZPInputController::buttonMoveRightPressed(GEObject*)
{
    actionBegin(RZPInputControllerActionMoveRight);
}

void RZPInputController::buttonMoveRightReleased(GEObject*)
{
    actionEnd(RZPInputControllerActionMoveRight);
}

void RZPInputController::buttonMoveLeftPressed(GEObject*)
{
    actionBegin(RZPInputControllerActionMoveLeft);
}

void RZPInputController::buttonMoveLeftReleased(GEObject*)
{
    actionEnd(RZPInputControllerActionMoveLeft);
}

void RZPInputController::buttonJumpPressed(GEObject*)
{
    actionBegin(RZPInputControllerActionJump);
}

void RZPInputController::buttonJumpReleased(GEObject*)
{
    actionEnd(RZPInputControllerActionJump);
}

void RZPInputController::buttonRotateLeftPressed(GEObject*)
{
    actionBegin(RZPInputControllerActionRotateLeft);
}

void RZPInputController::buttonRotateLeftReleased(GEObject*)
{
    actionEnd(RZPInputControllerActionRotateLeft);
}

void RZPInputController::buttonRotateRightPressed(GEObject*)
{
    actionBegin(RZPInputControllerActionRotateRight);
}

void RZPInputController::buttonRotateRightReleased(GEObject*)
{
    actionEnd(RZPInputControllerActionRotateRight);
}

void RZPInputController::buttonShootPressed(GEObject*)
{
    actionBegin(RZPInputControllerActionShoot);
}

void RZPInputController::buttonShootReleased(GEObject*)
{
    actionEnd(RZPInputControllerActionShoot);
}

void RZPInputController::buttonMotorCWPressed(GEObject*)
{
    actionBegin(RZPInputControllerActionMotorCW);
}

void RZPInputController::buttonMotorCWReleased(GEObject*)
{
    actionEnd(RZPInputControllerActionMotorCW);
}

void RZPInputController::buttonMotorCCWPressed(GEObject*)
{
    actionBegin(RZPInputControllerActionMotorCCW);
}

void RZPInputController::buttonMotorCCWReleased(GEObject*)
{
    actionEnd(RZPInputControllerActionMotorCCW);
}

// Begins 11, which matches none of the character or motor branches, so it reaches only the
// subscribers and spawners bound to 11.
void RZPInputController::buttonActionPressed(GEObject*)
{
    actionBegin(RZPInputControllerActionButtonPressed);
}

// Ends 12, not 11, so only the subscribers and spawners bound to 12 hear the release.
void RZPInputController::buttonActionReleased(GEObject*)
{
    actionEnd(RZPInputControllerActionButtonReleased);
}
