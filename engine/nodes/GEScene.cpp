/*
 * Builds the window-sized root node; create returns an autoreleased scene, or releases it and
 * yields null when init fails because no director exists or GENode::init fails.
 */
#include "engine/nodes/GEScene.h"

#include "engine/nodes/GEDirector.h"

namespace ge {

GEScene* GEScene::create()
{
    auto* scene = new GEScene();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

GEScene::GEScene()
{
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(GEPoint(0.5f, 0.5f));
}

GEScene::~GEScene() = default;

bool GEScene::init()
{
    GEDirector* director = GEDirector::existingDirector();
    if (!director || !GENode::init())
        return false;
    setContentSize(director->getWinSize());
    return true;
}

} // namespace ge
