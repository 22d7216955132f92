#include "game/player/screens/RZPScreenEndScene.h"

#include "engine/nodes/GEScene.h"

using namespace ge;

namespace {
RZPScreenEndScene* s_sharedEndScene = nullptr;
}

// TODO(runtime): a scene with the end scene, or null.
GEScene* RZPScreenEndScene::scene()
{
    return nullptr;
}

// TODO(runtime): new, init, autorelease.
RZPScreenEndScene* RZPScreenEndScene::create()
{
    return nullptr;
}

RZPScreenEndScene* RZPScreenEndScene::shared()
{
    return s_sharedEndScene;
}

RZPScreenEndScene::RZPScreenEndScene() : m_bMusicPending(false) {}

RZPScreenEndScene::~RZPScreenEndScene()
{
    if (s_sharedEndScene == this)
        s_sharedEndScene = nullptr;
}

// TODO(runtime): the scene's update; the music on the first one.
void RZPScreenEndScene::update(float dt)
{
    RZPScreenScene::update(dt);
}

// TODO(runtime): model, scene init, bindings, background section.
bool RZPScreenEndScene::init()
{
    return false;
}

// TODO(runtime): log, music off, a new main menu.
void RZPScreenEndScene::keyBackClicked() {}

// TODO(runtime): restart-checkpoint power-ups switch to a game field.
void RZPScreenEndScene::activatePowerup(RZModelAssetPowerup*, bool) {}

// TODO(runtime): share the score.
void RZPScreenEndScene::shareButtonAction(GEObject*) {}

// TODO(runtime): clear the checkpoint; a new game field.
void RZPScreenEndScene::startButtonAction(GEObject*) {}

// TODO(runtime): a new game field keeping the checkpoint.
void RZPScreenEndScene::startCheckpointButtonAction(GEObject*) {}

// TODO(runtime): the services' review link.
void RZPScreenEndScene::reviewButtonAction(GEObject*) {}

// TODO(runtime): music off, a new main menu.
void RZPScreenEndScene::backButtonAction(GEObject*) {}
