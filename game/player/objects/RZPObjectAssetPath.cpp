#include "game/player/objects/RZPObjectAssetPath.h"

#include "game/model/level/RZModelObjectAssetPath.h"

using namespace ge;

RZPObjectAssetPath::RZPObjectAssetPath(RZModelObjectAssetPath* model)
    : RZPObjectAsset(model), m_pPathModel(model), m_nNextId(0)
{
    m_uType = RZPObjectTypeEffect;
}

// TODO(runtime): log "deletion of path object"; unsubscribe from every tracked object.
RZPObjectAssetPath::~RZPObjectAssetPath() = default;

// TODO(runtime): capture, steer and release.
void RZPObjectAssetPath::update(float) {}

// TODO(runtime): the path and its points.
GERect RZPObjectAssetPath::contentRect()
{
    return RZPObjectAsset::contentRect();
}

void RZPObjectAssetPath::initPhysics(b2World*) {}

// TODO(runtime): subscribe, set the carried bit, append the record.
void RZPObjectAssetPath::addTrackedObject(RZPObjectAsset*) {}

// TODO(runtime): position plus point i.
GEPoint RZPObjectAssetPath::positionAtIndex(int32_t)
{
    return getPosition();
}

// TODO(runtime): drop the object's record.
void RZPObjectAssetPath::trackingObjectDeleted(RZPObject*) {}
