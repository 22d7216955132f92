#pragma once
// A teleport: objects that enter it come out at another teleport of the same group. Its own
// collision circle fits 60 x 60.
#include "game/model/objects/RZModelObjectAssetShaped.h"

class RZModelObjectAssetTeleport : public RZModelObjectAssetShaped {
public:
    explicit RZModelObjectAssetTeleport(const ge::GEString& className = "RZModelObjectAssetTeleport");

    RZModelObject* duplicated() override;

    // "Group ID" at time 0: teleports compare groups by this value.
    float groupId() const;
    // Whether the object that enters is removed.
    bool isDeleteInputObject() const;

private:
    RZPAttributeFloat* m_pGroupId;
    RZPAttributeBoolean* m_pDeleteInputObject;
};
