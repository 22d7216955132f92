#pragma once
// A behaviour component: a small model attached to an asset through its "components" list. Each
// runtime asset object makes one runtime component per component model of its asset.
#include "game/model/RZModel.h"

// A component's "Event" ("kEventNone", "kEventButton", "kEventCollision"), read through the
// component's key table; Unknown for a key the component does not offer.
enum class RZComponentEvent { Unknown = -1, None, Button, Collision };

class RZModelComponent : public RZModel {
public:
    explicit RZModelComponent(const ge::GEString& className);

protected:
    // The concrete components: their own class name, and a fixed name in the hidden "Name".
    RZModelComponent(const ge::GEString& className, const ge::GEString& fixedName);
};
