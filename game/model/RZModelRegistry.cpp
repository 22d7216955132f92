#include "game/model/RZModelRegistry.h"

#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/model/shapes/RZModelCircle.h"
#include "game/model/shapes/RZModelPolygon.h"

const std::vector<RZModelFactoryEntry>& rzModelFactoryTable()
{
    // One line per class, kept in byte-wise order of the names. Several names may share one
    // factory; the model's class name is always its constructor's.
    static const std::vector<RZModelFactoryEntry> table = {
        {"RZModelGeneralSettings", []() -> RZModel* { return new RZModelGeneralSettings(); }},
    };
    return table;
}

const std::vector<RZShapeFactoryEntry>& rzShapeFactoryTable()
{
    // 1: polygon, 2: circle.
    static const std::vector<RZShapeFactoryEntry> table = {
        {1, []() -> RZModel* { return new RZModelPolygon("RZModelPolygon", ""); }},
        {2, []() -> RZModel* { return new RZModelCircle(); }},
    };
    return table;
}
