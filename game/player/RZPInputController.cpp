#include "game/player/RZPInputController.h"

#include "engine/base/GEArray.h"

using namespace ge;

namespace {

RZPInputController* s_sharedInputController = nullptr;

std::map<int32_t, std::vector<RZPObjectButton*>>& keyTable()
{
    static std::map<int32_t, std::vector<RZPObjectButton*>> table;
    return table;
}

} // namespace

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

// TODO(runtime): log "RZPInputController - deallocated".
void RZPInputController::destroy()
{
    GE_SAFE_RELEASE_NULL(s_sharedInputController);
}

RZPInputController::RZPInputController() : m_pCharacters(GEArray::create())
{
    m_pCharacters->retain();
}

RZPInputController::~RZPInputController()
{
    GE_SAFE_RELEASE(m_pCharacters);
}

// TODO(runtime): remove every character.
void RZPInputController::clear() {}

// TODO(runtime): moves, character actions, motors; then subscribers and spawners.
void RZPInputController::actionBegin(int32_t) {}

// TODO(runtime): as actionBegin for the end of the action.
void RZPInputController::actionEnd(int32_t) {}

// TODO(runtime): append and apply the move vector.
void RZPInputController::addCharacter(RZPObjectAssetCharacter*) {}

// TODO(runtime): remove from the list.
void RZPInputController::removeCharacter(RZPObjectAssetCharacter*) {}

// TODO(runtime): some character not in state 4.
bool RZPInputController::anyCharacterAlive()
{
    return false;
}

// TODO(runtime): invincibility off, state 4.
void RZPInputController::killAllCharacters() {}

// TODO(runtime): the mean node position.
GEPoint RZPInputController::charactersAveragePosition()
{
    return GEPoint();
}

// TODO(runtime): the mean start position in the initial sections.
GEPoint RZPInputController::charactersAverageInitialPosition()
{
    return GEPoint();
}

// TODO(runtime): every character visible.
void RZPInputController::showCharacters() {}

// TODO(runtime): target and physics position moved.
void RZPInputController::moveCharacters(float, float) {}

// TODO(runtime): target and physics position set.
void RZPInputController::setCharactersPosition(const GEPoint&) {}

// TODO(runtime): the sum of the held moves.
GEPoint RZPInputController::getActionsResultVector()
{
    return GEPoint();
}

// TODO(runtime): move vector of every living character.
void RZPInputController::applyMoveVectorOnCharacters(const GEPoint&) {}

void RZPInputController::addMotor(b2RevoluteJoint* joint, RZModelLinker* linker)
{
    m_motors.push_back({joint, linker});
}

void RZPInputController::removeAllMotors()
{
    m_motors.clear();
}

// TODO(runtime): append to the code's list.
void RZPInputController::addSpawner(RZPObjectAsset*, int32_t) {}

// TODO(runtime): record the association.
void RZPInputController::associateSpawnerWithCharacter(RZPObjectAsset*, RZPObjectAsset*) {}

void RZPInputController::removeAllSpawners()
{
    m_spawners.clear();
    m_spawnerCharacters.clear();
}

// TODO(runtime): append to the code's list.
void RZPInputController::actionSubscribe(int32_t, const void*, std::function<void(GEObject*)>) {}

void RZPInputController::actionSubscribe(int32_t code, GEObject* target, ObjectFunction callback)
{
    if (!target || !callback)
        return;
    actionSubscribe(code, static_cast<const void*>(target), [target, callback](GEObject* sender) {
        (target->*callback)(sender);
    });
}

// TODO(runtime): remove the target's entries from every code.
void RZPInputController::actionUnSubscribe(const void*) {}

// TODO(runtime): record the button under the key.
void RZPInputController::addKeyBinding(int32_t, RZPObjectButton*) {}

// TODO(runtime): drop the button from the key's list.
void RZPInputController::removeKeyBinding(int32_t, RZPObjectButton*) {}

const std::map<int32_t, std::vector<RZPObjectButton*>>& RZPInputController::keyBindings()
{
    return keyTable();
}

// TODO(runtime): drop the motor of that joint.
void RZPInputController::motorJointDestroyed(b2Joint*) {}

// TODO(runtime): characters and spawners under the camera, motors of the world.
void RZPInputController::removeObjectsOfScene(const GENode*, const b2World*) {}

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

void RZPInputController::buttonActionPressed(GEObject*)
{
    actionBegin(RZPInputControllerActionButtonPressed);
}

void RZPInputController::buttonActionReleased(GEObject*)
{
    actionEnd(RZPInputControllerActionButtonReleased);
}
