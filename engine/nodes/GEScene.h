#pragma once
// The root node the director runs: window-sized, positioned by its lower-left corner; its anchor
// (0.5, 0.5) matters only for rotation and scale.
#include "engine/nodes/GENode.h"

namespace ge {

class GEScene : public GENode {
public:
    // Null without a director.
    static GEScene* create();

    GEScene();
    ~GEScene() override;

    bool init() override;
};

} // namespace ge
