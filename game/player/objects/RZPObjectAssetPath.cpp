/*
 * Runs a path object that, on each update, captures nearby characters and units, steers each one
 * toward successive points offset from the path's position, and releases it after the last point.
 * Captured objects get the carried type bit, which keeps this path and any other from capturing
 * them again, and a deletion subscription that removes their record. Records are addressed by a
 * per-path id rather than by index, because the object calls made during steering can change the
 * vector.
 */
#include "game/player/objects/RZPObjectAssetPath.h"

#include <cmath>

#include "game/model/RZLog.h"
#include "game/model/level/RZModelObjectAssetPath.h"
#include "game/player/RZPGameFieldCamera.h"
#include "game/player/objects/effects/RZEffectDrawing.h"

using namespace ge;

namespace {

// Closer than this to its target, an object aims for the next point.
constexpr float kReachDistance = 20.0f;

float lengthOf(const GEPoint& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

} // namespace

RZPObjectAssetPath::RZPObjectAssetPath(RZModelObjectAssetPath* model)
    : RZPObjectAsset(model), m_pPathModel(model), m_nNextId(0)
{
    m_uType = RZPObjectTypeEffect;
}

RZPObjectAssetPath::~RZPObjectAssetPath()
{
    RZLog("deletion of path object");
    // The carried objects keep their carried bit; only the subscriptions go.
    for (TrackingObject& record : m_trackedObjects)
        if (RZPObjectAsset* object = record.object.get())
            object->unsubscribeOnEvent(this);
}

void RZPObjectAssetPath::update(float)
{
    if (!m_pPathModel)
        return;
    const GEPoint position = getPosition();

    // Capture: every character or unit within the search radius that no path carries yet.
    auto* camera = geDynamicCast<RZPGameFieldCamera>(m_pCameraNode);
    // This is the camera node the path is attached to, or else the shared camera. With neither,
    // nothing is captured on this update, but steering still runs.
    if (!camera)
        camera = RZPGameFieldCamera::shared();
    if (camera) {
        const float radius = m_pPathModel->searchRadius();
        for (RZPObject* candidate : camera->objectList()) {
            if (!candidate->hasType(RZPObjectTypeCharacter | RZPObjectTypeUnit) ||
                candidate->hasType(RZPObjectTypeCarried))
                continue;
            auto* asset = dynamic_cast<RZPObjectAsset*>(candidate);
            if (asset && lengthOf(asset->getPosition() - position) <= radius)
                addTrackedObject(asset);
        }
    }

    // Steering, record by record. Objects released without passing through deletion drop their
    // records here; the list is looked up again after each object's call, which may change it.
    std::vector<int32_t> ids;
    ids.reserve(m_trackedObjects.size());
    for (const TrackingObject& record : m_trackedObjects)
        ids.push_back(record.id);
    std::vector<int32_t> released;
    for (int32_t id : ids) {
        TrackingObject* record = trackedRecord(id);
        if (!record)
            continue;
        RZPObjectAsset* object = record->object.get();
        if (!object) {
            removeRecord(id);
            continue;
        }
        // A dead object keeps its record and its target but is not steered.
        if (object->state() == RZPObjectStateDead)
            continue;
        const GEPoint toTarget = record->target - object->getPosition();
        const float distance = lengthOf(toTarget);
        // The move vector is the unit direction to the target, falling back to (1, 0) exactly on
        // the target. For example, a target 30 to the right and 40 up gives distance 50 and vector
        // (0.6, 0.8).
        object->setMoveVector(distance > 0.0f ? toTarget / distance : GEPoint(1.0f, 0.0f));
        record = trackedRecord(id);
        if (!record || distance >= kReachDistance)
            continue;
        // Within reach, the record aims for its next point. With two points, the targets run from
        // the path's own position to point 0 and then point 1. Reaching point 1 finds index 2 past
        // the list, so the record is queued for release; it is also re-aimed at point 0, which the
        // removal below discards.
        if (record->pointIndex >= static_cast<int32_t>(m_pPathModel->pointList().size())) {
            record->pointIndex = 0;
            released.push_back(id);
        }
        record->target = positionAtIndex(record->pointIndex);
        record->pointIndex++;
    }

    // Release clears the carried bit and the subscription, so an object still within the search
    // radius is captured again on the next update.
    for (int32_t id : released) {
        TrackingObject* record = trackedRecord(id);
        if (!record)
            continue;
        if (RZPObjectAsset* object = record->object.get()) {
            object->setType(object->type() & ~static_cast<uint32_t>(RZPObjectTypeCarried));
            object->unsubscribeOnEvent(this);
        }
        removeRecord(id);
    }
}

RZPObjectAssetPath::TrackingObject* RZPObjectAssetPath::trackedRecord(int32_t id)
{
    for (TrackingObject& record : m_trackedObjects)
        if (record.id == id)
            return &record;
    return nullptr;
}

void RZPObjectAssetPath::removeRecord(int32_t id)
{
    for (auto it = m_trackedObjects.begin(); it != m_trackedObjects.end(); ++it) {
        if (it->id == id) {
            m_trackedObjects.erase(it);
            return;
        }
    }
}

GERect RZPObjectAssetPath::contentRect()
{
    const GEPoint position = rzPositionInCameraSpace(this);
    // Starts from the 40 x 40 square centred on the path in camera space. Each point adds a square
    // whose corner lies 5 beyond the point, so a point at (100, 0) stretches the rect to x = 115
    // past the path.
    GERect rect(position.x - 20.0f, position.y - 20.0f, 40.0f, 40.0f);
    if (m_pPathModel)
        for (const GEPoint& point : m_pPathModel->pointList())
            rect = rect.united(GERect(position.x + point.x + 5.0f, position.y + point.y + 5.0f, 10.0f, 10.0f));
    return rect;
}

void RZPObjectAssetPath::initPhysics(b2World*) {}

void RZPObjectAssetPath::addTrackedObject(RZPObjectAsset* object)
{
    if (!object)
        return;
    // The caller checks the carried bit, and no duplicate check happens here. A new record starts
    // at point index 0, aimed at the path's own position.
    object->subscribeOnEvent(RZPObjectAssetEventDeletion, this, [this](RZPObject* deleted) {
        trackingObjectDeleted(deleted);
    });
    object->setType(object->type() | RZPObjectTypeCarried);
    m_trackedObjects.push_back(TrackingObject{m_nNextId++, 0, getPosition(), RZPWeakRef<RZPObjectAsset>(object)});
}

GEPoint RZPObjectAssetPath::positionAtIndex(int32_t index)
{
    const GEPoint position = getPosition();
    if (!m_pPathModel || index < 0 || static_cast<size_t>(index) >= m_pPathModel->pointList().size())
        return position;
    return position + m_pPathModel->pointList()[static_cast<size_t>(index)];
}

void RZPObjectAssetPath::trackingObjectDeleted(RZPObject* object)
{
    for (auto it = m_trackedObjects.begin(); it != m_trackedObjects.end(); ++it) {
        if (it->object.refersTo(object)) {
            m_trackedObjects.erase(it);
            return;
        }
    }
}
