#pragma once
// A path that carries the objects it picks up (within its search radius) along its points.
#include <vector>

#include "engine/base/GEGeometry.h"
#include "game/model/objects/RZModelObjectAssetShaped.h"

class RZModelObjectAssetPath : public RZModelObjectAssetShaped {
public:
    explicit RZModelObjectAssetPath(const ge::GEString& className = "RZModelObjectAssetPath");

    // RZModelObject's reading, then each point text of a non-empty "points" array, in order (a
    // text that is no point reads as (0, 0)).
    void initWithDictionary(ge::GEDictionary* dictionary) override;
    void appendDataKeys(std::vector<const char*>& keys) const override;
    // The base's plus "points" ("{%.3f,%.3f}" each).
    ge::GEDictionary* getDictionary() override;
    RZModelObject* duplicated() override;

    // A copy of the points.
    std::vector<ge::GEPoint> points() const { return m_points; }
    // The points without a copy (the runtime reads them every frame).
    const std::vector<ge::GEPoint>& pointList() const { return m_points; }
    // "Search Radius" at time 0.
    float searchRadius() const;

private:
    RZPAttributeFloat* m_pSearchRadius;
    std::vector<ge::GEPoint> m_points;
};
