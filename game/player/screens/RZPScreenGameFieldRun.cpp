// The game field's runs: starting one, restoring and storing checkpoints, and the power-up effects
// that act on the whole field. The effects walk the camera's object list: in batch-node mode the
// level objects are not the camera's children (their sprites are the batch node's).
#include <cmath>

#include "engine/base/GEArray.h"
#include "game/model/RZLog.h"
#include "game/model/RZModelController.h"
#include "game/model/actors/RZModelAssetPowerup.h"
#include "game/model/actors/RZModelObjectAssetPowerup.h"
#include "game/model/interface/RZModelObjectButtonPowerup.h"
#include "game/model/level/RZModelLevelSection.h"
#include "game/model/media/RZSpriteUtils.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/physics/RZBox2D.h"
#include "game/physics/RZPhysicsUnits.h"
#include "game/player/RZPGameFieldCamera.h"
#include "game/player/RZPInputController.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/objects/RZPObjectAssetCharacter.h"
#include "game/player/objects/RZPObjectAssetFactory.h"
#include "game/player/objects/RZPObjectAssetPowerup.h"
#include "game/player/objects/RZPObjectAssetTeleport.h"
#include "game/player/screens/RZPScreenGameField.h"

using namespace ge;

namespace {

// The follow factor of the camera during play: it closes 3 % of its overflow each frame.
constexpr float kPlayFollowFactor = 0.03f;
// setPowerupNextCheckPoint looks at created checkpoints closer than this, and walks the sections
// ahead up to that distance.
constexpr float kCreatedCheckpointRange = 10000.0f;
constexpr float kCheckpointSearchEnd = 100000.0f;
// The section before a restored checkpoint is chosen for this distance before it.
constexpr float kSectionBeforeCheckpoint = 100.0f;
// Points within which a checkpoint stands where the stored one does (the stored values come back
// from the progress file as printed numbers).
constexpr float kSameCheckpointTolerance = 0.5f;

float length(const GEPoint& point)
{
    return std::sqrt(point.x * point.x + point.y * point.y);
}

// The level-section model of the id (the store keeps it as a signed integer: same bits); null for
// 0, an unknown id or a model of another kind.
RZModelLevelSection* sectionModel(uint32_t id)
{
    if (id == 0)
        return nullptr;
    return geDynamicCast<RZModelLevelSection>(RZModelController::shared()->getModel(id));
}

// The section's first placed checkpoint power-up model, or null.
RZModelObject* checkpointModelOf(RZModelLevelSection* section)
{
    GEArray* children = section->children();
    for (unsigned int i = 0; children && i < children->count(); i++) {
        auto* model = geDynamicCast<RZModelObjectAssetPowerup>(children->objectAtIndex(i));
        if (model && model->isKindOf("RZModelObjectAssetPowerup") &&
            model->powerupKind() == RZPowerupKind::Checkpoint)
            return model;
    }
    return nullptr;
}

// The object's node at its body's place, when the body leads the node (not for a linked object,
// whose body follows its node, nor for one under another parent than the camera).
void placeNodeOnBody(RZPObjectAsset* object, const GENode* camera)
{
    b2Body* body = object ? object->bodyPhysics() : nullptr;
    if (!body || object->isLinked() || (object->getParent() && object->getParent() != camera))
        return;
    object->setPosition(rzToPoints(body->GetPosition()));
}

// Says which checkpoint power-up the warp activated; a power-up that refused the activation (its
// policy may end it when another checkpoint is still active) is not reported as activated.
void logCheckpointActivation(RZPObject* powerup, bool madeNow, float distance)
{
    if (powerup->state() != RZPObjectStateActive) {
        RZLog("[RZPScreenGameField] the checkpoint power-up at distance %f did not activate (state %d)", distance,
              static_cast<int>(powerup->state()));
        return;
    }
    if (madeNow)
        RZLog("Checkpoint powerup activated for object that was not creatied at distance %f", distance);
    else
        RZLog("Checkpoint powerup activated for object that already created with distance: %f", distance);
}

} // namespace

void RZPScreenGameField::drainCreationQueue()
{
    while (updateObjectCreationQueue() == 0) {
    }
}

void RZPScreenGameField::resetGameplay()
{
    // A restart asked for meanwhile is this one.
    m_bRestartRequested = false;
    RZPInputController* controller = RZPInputController::shared();
    RZPSettingsController* settings = RZPSettingsController::shared();

    controller->clear();

    m_pCamera->reset();
    m_pCamera->setPosition(GEPointZero);
    m_pCamera->setFollowFactor(1.0f);
    m_pCamera->removeAllObjects();
    m_pCamera->removeAllChildren();
    // Sections still being built and creations still asked for belong to the previous run.
    clearPendingCreations();
    clearPlacedStartDistances();

    m_fSlowDown = 0.0f;
    m_fAllDeadCountdown = kAllDeadCountdown;
    cameraFlash(0.0f);
    cameraShake(0.0f);
    m_pBackgroundLayers->removeAllObjects();

    controller->removeAllMotors();
    controller->removeAllSpawners();

    levelSectionCooldownUpdate();

    settings->setRunDistance(0.0f);
    settings->setRunCoins(0);

    m_bPaused = false;
    m_bGameOver = false;
    m_fTravelled = kTravelledAtStart;
    m_fQueuedEnd = 0.0f;

    // The first section model starts every run; its character objects make the characters.
    if (m_pLevelSections && m_pLevelSections->count() > 0) {
        auto* first = static_cast<RZModelLevelSection*>(m_pLevelSections->objectAtIndex(0));
        m_fQueuedEnd += addLevelSection(first, 0.0f);
        drainCreationQueue();
    }

    if (length(settings->checkpointPosition()) != 0.0f)
        restoreCheckpoint();

    for (const auto& entry : m_nodeMap)
        entry.first->setTime(0.0f);

    m_pGeneralSettings->setGameSpeedCurrent(m_pGeneralSettings->gameSpeedMin());
    // The speed starts at the minimum, climbs by the increase each frame and stops at the maximum.
    const float speedMin = m_pGeneralSettings->gameSpeedMin();
    const float speedMax = m_pGeneralSettings->gameSpeedMax();
    const float increase = m_pGeneralSettings->gameSpeedIncrease();
    if (!m_bNoSpeedLogged && (!(speedMax > 0.0f) || (!(speedMin > 0.0f) && !(increase > 0.0f)))) {
        m_bNoSpeedLogged = true;
        RZLog("[RZPScreenGameField] the game speed never rises above 0 (gameSpeedMin %g, gameSpeedMax %g, "
              "gameSpeedIncrease %g): the run stands still",
              speedMin, speedMax, increase);
    }
    m_bMagnet = false;

    playBackgroundMusic();

    if (GEArray* buttons = RZModelController::shared()->getModelArray("RZModelObjectButtonPowerup")) {
        for (unsigned int i = 0; i < buttons->count(); i++) {
            auto* button = geDynamicCast<RZModelObjectButtonPowerup>(buttons->objectAtIndex(i));
            if (!button || !button->refillAtStart())
                continue;
            RZModelAssetPowerup* powerup = button->selectedPowerup();
            if (powerup && settings->powerupInventoryAmount(powerup) < button->maxRefills())
                settings->setPowerupInventoryAmount(powerup, button->maxRefills());
        }
    }

    loadBackgroundObjects();

    // A first step: with the follow factor 1 the camera lands on the characters at once.
    update(0.0f);
    drainCreationQueue();
    m_pCamera->setFollowFactor(kPlayFollowFactor);
}

void RZPScreenGameField::restoreCheckpoint()
{
    RZPSettingsController* settings = RZPSettingsController::shared();
    const float queuedEnd = m_fQueuedEnd;
    const float levelPosition = settings->checkpointLevelPosition();
    m_fQueuedEnd = levelPosition;

    // The section before the checkpoint's, so that the characters have ground behind them.
    RZModelLevelSection* before = getLevelSectionByDistance(levelPosition - kSectionBeforeCheckpoint);
    if (before && !before->isInitSection()) {
        m_fQueuedEnd = levelPosition - before->width();
        addLevelSection(before, m_fQueuedEnd);
        m_fQueuedEnd += before->width();
    }
    drainCreationQueue();

    RZModelLevelSection* checkpointSection = sectionModel(static_cast<uint32_t>(settings->checkpointLevelId()));
    if (checkpointSection && !checkpointSection->isInitSection()) {
        addLevelSection(checkpointSection, levelPosition);
        m_fQueuedEnd = levelPosition + checkpointSection->width();
    } else {
        m_fQueuedEnd = queuedEnd;
    }
    drainCreationQueue();

    RZPInputController* controller = RZPInputController::shared();
    controller->setCharactersPosition(settings->checkpointPosition());
    // The bodies moved; the nodes follow them now, before the first update takes the camera's
    // focus from the nodes: otherwise the camera would see the characters where the section
    // start left them and act on that (a deadly edge kills them).
    GEArray* characters = controller->characters();
    for (unsigned int i = 0; characters && i < characters->count(); i++) {
        auto* character = geDynamicCast<RZPObjectAsset>(characters->objectAtIndex(i));
        if (!character || !character->bodyPhysics())
            continue;
        placeNodeOnBody(character, m_pCamera);
        // What is jointed to the character went with its body.
        for (b2JointEdge* edge = character->bodyPhysics()->GetJointList(); edge; edge = edge->next)
            if (edge->other)
                placeNodeOnBody(rzUserData<RZPObjectAsset>(edge->other), m_pCamera);
    }
    const GEPoint cameraPosition = settings->checkpointCameraPosition();
    RZLog("Restore Camera Positon: %f %f", cameraPosition.x, cameraPosition.y);
    m_pCamera->setPosition(cameraPosition);
    m_fTravelled += length(cameraPosition);
    settings->setRunDistance(settings->checkpointDistance());
}

void RZPScreenGameField::setPowerupCheckPoint(const GEPoint& point, uint32_t sectionId)
{
    // The start of the placement that holds the checkpoint itself: the section may have been
    // placed again further on since.
    const float levelPosition = sectionModel(sectionId) ? placedStartDistanceAt(sectionId, point) : 0.0f;
    const GEPoint start = RZPInputController::shared()->charactersAverageInitialPosition();
    const GEPoint direction = m_pGeneralSettings->gameplayDirection();
    const GEPoint along = RZSpriteUtils::projectPointOnLine(GEPointZero, direction * 1.0e8f, point - start);

    RZPSettingsController* settings = RZPSettingsController::shared();
    // A restore puts the characters on the stored checkpoint, which its section brings back: they
    // collect it again at once. It is the checkpoint already stored (the same place of the same
    // placement of the same section), so nothing is stored again (its distance stays the one it
    // was reached at) and nothing is saved. The zero point (no checkpoint) always stores and saves.
    if (length(point) != 0.0f && static_cast<uint32_t>(settings->checkpointLevelId()) == sectionId &&
        std::fabs(settings->checkpointLevelPosition() - levelPosition) <= kSameCheckpointTolerance &&
        length(settings->checkpointPosition() - point) <= kSameCheckpointTolerance)
        return;
    settings->setCheckpointLevelPosition(levelPosition);
    settings->setCheckpointPosition(point);
    settings->setCheckpointCameraPosition(GEPoint(-along.x, -along.y));
    settings->setCheckpointDistance(settings->runDistance());
    settings->setCheckpointLevelId(static_cast<int32_t>(sectionId));
    settings->save();
}

void RZPScreenGameField::setPowerupNextCheckPoint()
{
    RZPObjectAssetPowerup* nearest = nullptr;
    float nearestDistance = kCreatedCheckpointRange;
    for (RZPObject* object : m_pCamera->objectList()) {
        if (!object->isType(RZPObjectTypePowerup))
            continue;
        auto* powerup = geDynamicCast<RZPObjectAssetPowerup>(object);
        if (!powerup || powerup->powerupKind() != RZPowerupKind::Checkpoint)
            continue;
        const float distance = powerup->distance();
        if (distance > 0.0f && distance < nearestDistance) {
            nearest = powerup;
            nearestDistance = distance;
        }
    }
    if (nearest) {
        nearest->setState(RZPObjectStateActive);
        logCheckpointActivation(nearest, false, nearestDistance);
        return;
    }

    // Walk the sections ahead of the queued end as they would be chosen.
    float distance = m_fQueuedEnd;
    while (distance <= kCheckpointSearchEnd) {
        RZModelLevelSection* section = getLevelSectionByDistance(distance);
        if (!section || !section->children() || section->children()->count() == 0)
            return;
        if (RZModelObject* model = checkpointModelOf(section)) {
            RZPObjectAsset* object =
                createAsset(model, section->id(), m_pGeneralSettings->gameplayDirection() * distance);
            if (object) {
                setPlacedStartDistance(section->id(), distance);
                object->setState(RZPObjectStateActive);
                logCheckpointActivation(object, true, distance);
                return;
            }
        }
        // Sections without a width are never chosen; a width too small to move the float is the
        // end of the walk too.
        const float next = distance + section->width();
        if (!(next > distance))
            return;
        distance = next;
    }
}

void RZPScreenGameField::activatePowerup(RZModelAssetPowerup* powerup, bool aboveCharacter)
{
    if (!powerup)
        return;
    // A collected power-up may change the character list: the walk holds the list as it began.
    RZPInputController::shared()->forEachCharacter([&](RZPObjectAssetCharacter* character) {
        auto* model = new RZModelObjectAssetPowerup();
        model->setAsset(powerup);
        auto* object = RZPObjectAssetFactory::make<RZPObjectAssetPowerup>(model);
        model->release();

        object->setPosition(character->getPosition());
        RZLog("Activate Powerup: %f %f", object->getPosition().x, object->getPosition().y);
        // After addObject, which puts an object that draws itself at the camera's object z.
        m_pCamera->addObject(object);
        object->setZOrder(character->getZOrder() + (aboveCharacter ? 1 : -1));
        object->setCameraNode(m_pCamera);
        initObjectPhysics(object);
        object->update(0.0f);
        object->beginContact(character, nullptr);
        return true;
    });
}

void RZPScreenGameField::setPowerupMagnetMode(bool magnet)
{
    m_bMagnet = magnet;
}

void RZPScreenGameField::setPowerupKillAllEnemy()
{
    const auto& objects = m_pCamera->objectList();
    for (size_t i = 0; i < objects.size(); i++) {
        auto* unit = geDynamicCast<RZPObjectAsset>(objects[i]);
        if (unit && unit->hasType(RZPObjectTypeUnit) && unit->destroyType() == RZPObjectAssetDestroyCharacters &&
            unit->isWakeUp() && unit->isVisible() && unit->assetType() == RZPObjectAssetTypeEnemy)
            unit->setState(RZPObjectStateDead);
    }
}

void RZPScreenGameField::resetPowerups()
{
    const auto& objects = m_pCamera->objectList();
    for (size_t i = 0; i < objects.size(); i++)
        if (objects[i]->isType(RZPObjectTypePowerup))
            objects[i]->setState(RZPObjectStateDead);
}

RZPObjectAssetPowerup* RZPScreenGameField::activePowerup(RZPowerupKind kind, RZPObject* excluded)
{
    for (RZPObject* object : m_pCamera->objectList()) {
        if (object == excluded || !object->isType(RZPObjectTypePowerup) || object->state() != RZPObjectStateActive)
            continue;
        auto* powerup = geDynamicCast<RZPObjectAssetPowerup>(object);
        if (powerup && powerup->powerupKind() == kind)
            return powerup;
    }
    return nullptr;
}

std::vector<RZPObjectAssetTeleport*> RZPScreenGameField::teleportList(float groupId)
{
    std::vector<RZPObjectAssetTeleport*> teleports;
    for (RZPObject* object : m_pCamera->objectList()) {
        if (!object->isType(RZPObjectTypeTeleport))
            continue;
        auto* teleport = geDynamicCast<RZPObjectAssetTeleport>(object);
        if (teleport && teleport->groupId() == groupId)
            teleports.push_back(teleport);
    }
    return teleports;
}

void RZPScreenGameField::cloneObject(RZPObjectAsset* asset, GENode* parent, std::function<void(RZPObjectAsset*)> made)
{
    if (!asset || !asset->model())
        return;
    // At the parent's origin without writing (0, 0) into the model, which other objects share.
    scheduleCreateAsset(asset->model(), parent, true, std::move(made));
}
