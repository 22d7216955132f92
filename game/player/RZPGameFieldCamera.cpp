#include "game/player/RZPGameFieldCamera.h"

#include "game/player/objects/RZPObject.h"

using namespace ge;

namespace {
RZPGameFieldCamera* s_sharedCamera = nullptr;
}

// TODO(runtime): new, init, autorelease, shared.
RZPGameFieldCamera* RZPGameFieldCamera::create()
{
    return nullptr;
}

RZPGameFieldCamera* RZPGameFieldCamera::shared()
{
    return s_sharedCamera;
}

// TODO(runtime): start the worker (updateHelper).
RZPGameFieldCamera::RZPGameFieldCamera()
    : m_fFollowFactor(1.0f), m_pGeneralSettings(nullptr), m_pBatchNode(nullptr), m_bBatchNodeMode(false),
      m_bThreaded(true), m_bPassRequested(false), m_bPassFinished(true), m_bRunning(true)
{
}

// TODO(runtime): log, stop and join the worker, release the objects.
RZPGameFieldCamera::~RZPGameFieldCamera()
{
    if (s_sharedCamera == this)
        s_sharedCamera = nullptr;
}

// TODO(runtime): node init, general settings, batch-node mode, reset.
bool RZPGameFieldCamera::init()
{
    return GENode::init();
}

void RZPGameFieldCamera::initPhysics(b2World*) {}

// TODO(runtime): the object frame from the window.
void RZPGameFieldCamera::reset() {}

// TODO(runtime): the batch node of the first atlas.
void RZPGameFieldCamera::initBatchNodeMode() {}

// TODO(runtime): objects, scroll, focus, edges, delta move, pass request.
void RZPGameFieldCamera::update(float) {}

// TODO(runtime): marks, updates, removals.
void RZPGameFieldCamera::updateObjects(float) {}

// TODO(runtime): the worker's loop.
void RZPGameFieldCamera::updateObjectsThreaded() {}

// TODO(runtime): the three edge tests on the snapshot.
void RZPGameFieldCamera::checkForDeletion(RZPObject*) {}

// TODO(runtime): append, child unless batched.
void RZPGameFieldCamera::addObject(RZPObject*) {}

std::vector<RZPObject*> RZPGameFieldCamera::objects() const
{
    return m_objects;
}

// TODO(runtime): release and remove every object.
void RZPGameFieldCamera::removeAllObjects() {}

// TODO(runtime): sprites into the batch node in batch-node mode.
void RZPGameFieldCamera::addChild(GENode* child, int zOrder)
{
    GENode::addChild(child, zOrder);
}

// TODO(runtime): keep the batch node.
void RZPGameFieldCamera::removeAllChildren()
{
    GENode::removeAllChildren();
}

void RZPGameFieldCamera::setFocusPoint(const GEPoint& point)
{
    if (point.x == 0.0f && point.y == 0.0f)
        return;
    m_obFocusPoint = point;
}

// TODO(runtime): wait for passFinished.
void RZPGameFieldCamera::waitForPass() {}

// TODO(runtime): run updateObjectsThreaded.
void RZPGameFieldCamera::updateHelper(RZPGameFieldCamera*) {}

// TODO(runtime): snapshots, parameters, request, signal.
void RZPGameFieldCamera::requestPass() {}
