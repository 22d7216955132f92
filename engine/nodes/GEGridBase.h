#pragma once
// A grid effect as a node's visit sees it: while active, the node and its children are drawn
// into the grid's own framebuffer (beforeDraw) and the captured picture is then drawn in their
// place (afterDraw). The effects themselves (grabber, grid texture, blit) belong to the
// renderer; this system creates none, so a node's grid slot stays empty.
#include "engine/base/GEObject.h"

namespace ge {

class GENode;

class GEGridBase : public GEObject {
public:
    virtual bool isActive() const = 0;
    virtual void beforeDraw() = 0;
    virtual void afterDraw(GENode* target) = 0;
};

} // namespace ge
