#include "game/player/screens/RZPScreenScene.h"

#include "engine/base/GEArray.h"
#include "game/player/RZPContactListener.h"
#include "game/player/RZPGameFieldCamera.h"
#include "game/player/objects/RZPObjectAsset.h"

using namespace ge;

RZPScreenScene::RZPScreenScene()
    : m_pCamera(nullptr), m_pGeneralSettings(nullptr), m_pBackgroundLayers(nullptr), m_fShakeTime(0.0f),
      m_fFlashTime(0.0f), m_fFlashDuration(0.0f), m_pFlashSprite(nullptr)
{
}

// TODO(runtime): log; input controller, then camera, then world; release queues and layers.
RZPScreenScene::~RZPScreenScene()
{
    for (RZPObjectAsset* object : m_deferredPhysics)
        object->release();
    GE_SAFE_RELEASE(m_pBackgroundLayers);
}

// TODO(runtime): world with gravity and listeners, camera, flash sprite.
bool RZPScreenScene::init()
{
    return RZPScreen::init();
}

// TODO(runtime): the per-frame step.
void RZPScreenScene::update(float dt)
{
    RZPScreen::update(dt);
}

void RZPScreenScene::visit()
{
    RZPScreen::visit();
}

// TODO(runtime): the camera's update.
void RZPScreenScene::updateCameraObjects(float) {}

// TODO(runtime): UI layer, reset, music.
void RZPScreenScene::onBackFromChildScreen() {}

// TODO(runtime): factory, camera, combined placement, physics, first update.
RZPObjectAsset* RZPScreenScene::createAsset(RZModelObject*, GENode*)
{
    return nullptr;
}

// TODO(runtime): factory, section id, offset, camera, physics, first update.
RZPObjectAsset* RZPScreenScene::createAsset(RZModelObject*, uint32_t, const GEPoint&)
{
    return nullptr;
}

// TODO(runtime): queue the creation (parent retained).
void RZPScreenScene::scheduleCreateAsset(RZModelObject*, GENode*) {}

// TODO(runtime): place a spawned asset.
void RZPScreenScene::addAsset(RZPObjectAsset*, GENode*, float) {}

// TODO(runtime): queue the section (skip widths <= 0).
float RZPScreenScene::addLevelSection(RZModelLevelSection*, float)
{
    return 0.0f;
}

// TODO(runtime): 20 children per call, requeue, linkers.
int RZPScreenScene::updateObjectCreationQueue()
{
    return 1;
}

// TODO(runtime): the background layers.
void RZPScreenScene::loadBackgroundObjects() {}

// TODO(runtime): log and start the shake.
void RZPScreenScene::cameraShake(float seconds)
{
    m_fShakeTime = seconds;
}

// TODO(runtime): log and start the flash.
void RZPScreenScene::cameraFlash(float seconds)
{
    m_fFlashTime = seconds;
    m_fFlashDuration = seconds;
}

// TODO(runtime): now, or after the step.
void RZPScreenScene::initObjectPhysics(RZPObjectAsset*) {}

float RZPScreenScene::placedStartDistance(uint32_t sectionId) const
{
    auto found = m_placedStartDistances.find(sectionId);
    return found == m_placedStartDistances.end() ? 0.0f : found->second;
}

void RZPScreenScene::setPlacedStartDistance(uint32_t sectionId, float distance)
{
    m_placedStartDistances[sectionId] = distance;
}

// TODO(runtime): the deferred initPhysics calls.
void RZPScreenScene::runDeferredPhysics() {}
