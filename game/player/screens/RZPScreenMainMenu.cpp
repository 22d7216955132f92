#include "game/player/screens/RZPScreenMainMenu.h"

#include "engine/nodes/GEScene.h"

using namespace ge;

namespace {
RZPScreenMainMenu* s_sharedMainMenu = nullptr;
}

// TODO(runtime): a scene with the menu, or null.
GEScene* RZPScreenMainMenu::scene()
{
    return nullptr;
}

// TODO(runtime): new, init, autorelease.
RZPScreenMainMenu* RZPScreenMainMenu::create()
{
    return nullptr;
}

RZPScreenMainMenu* RZPScreenMainMenu::shared()
{
    return s_sharedMainMenu;
}

RZPScreenMainMenu::RZPScreenMainMenu() : m_bMusicPending(false) {}

RZPScreenMainMenu::~RZPScreenMainMenu()
{
    if (s_sharedMainMenu == this)
        s_sharedMainMenu = nullptr;
}

// TODO(runtime): the scene's update; the music on the first one.
void RZPScreenMainMenu::update(float dt)
{
    RZPScreenScene::update(dt);
}

// TODO(runtime): model, scene init, bindings, background section.
bool RZPScreenMainMenu::init()
{
    return false;
}

// TODO(runtime): log, save, end the director.
void RZPScreenMainMenu::keyBackClicked() {}

// TODO(runtime): the base's, then UI hide timer 0.
void RZPScreenMainMenu::showAds()
{
    RZPScreenScene::showAds();
}

// TODO(runtime): restart-checkpoint power-ups only.
void RZPScreenMainMenu::activatePowerup(RZModelAssetPowerup*, bool) {}

// TODO(runtime): the leaderboard while the information overlay is closed.
void RZPScreenMainMenu::gameServicesButtonAction(GEObject*) {}

// TODO(runtime): showAds, then the scene's.
void RZPScreenMainMenu::onBackFromChildScreen()
{
    RZPScreenScene::onBackFromChildScreen();
}

// TODO(runtime): share the score.
void RZPScreenMainMenu::shareButtonAction(GEObject*) {}

// TODO(runtime): clear the checkpoint; a new game field.
void RZPScreenMainMenu::startButtonAction(GEObject*) {}

// TODO(runtime): a new game field keeping the checkpoint.
void RZPScreenMainMenu::startCheckpointButtonAction(GEObject*) {}

// TODO(runtime): open the information overlay (tag 13456, z 10000).
void RZPScreenMainMenu::infoButtonAction(GEObject*) {}

// TODO(runtime): save and exit through the services.
void RZPScreenMainMenu::exitButtonAction(GEObject*) {}
