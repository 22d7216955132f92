#pragma once
// An invisible level object that picks up every character or unit coming within its search radius
// and steers it through its points one after the other by setting the object's move vector; at
// the last point it lets the object go. A carried object has type bit 0x80. Records hold the
// carried objects by weak reference and also leave on the objects' deletion event.
#include <cstdint>
#include <vector>

#include "engine/base/GEGeometry.h"
#include "game/player/objects/RZPObjectAsset.h"

class RZModelObjectAssetPath;

class RZPObjectAssetPath : public RZPObjectAsset {
public:
    // One carried object.
    struct TrackingObject {
        // Unique within the path.
        int32_t id;
        // The next point to aim for.
        int32_t pointIndex;
        // Where the object is steered now, in the path's parent space.
        ge::GEPoint target;
        RZPWeakRef<RZPObjectAsset> object;
    };

    explicit RZPObjectAssetPath(RZModelObjectAssetPath* model);
    // Logs "deletion of path object" and leaves every tracked object's deletion event.
    ~RZPObjectAssetPath() override;

    // Capture, steering and release (no base update).
    void update(float dt) override;
    // A 40 x 40 square on the path united with a 10 x 10 square at each point.
    ge::GERect contentRect() override;
    // No body.
    void initPhysics(b2World* world) override;

    void addTrackedObject(RZPObjectAsset* object);
    // The path's position plus point i; the path's position for an index past the points.
    ge::GEPoint positionAtIndex(int32_t index);
    // The deletion event of a tracked object: its record goes.
    void trackingObjectDeleted(RZPObject* object);

    const std::vector<TrackingObject>& trackedObjects() const { return m_trackedObjects; }

private:
    // The record of the id, or null.
    TrackingObject* trackedRecord(int32_t id);
    void removeRecord(int32_t id);

    RZModelObjectAssetPath* m_pPathModel;
    std::vector<TrackingObject> m_trackedObjects;
    int32_t m_nNextId;
};
