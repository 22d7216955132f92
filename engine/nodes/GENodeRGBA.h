#pragma once
// A plain node with colour and opacity: the base of tinted and faded nodes (the behaviour lives in
// GERGBANode).
#include "engine/nodes/GERGBANode.h"

namespace ge {

class GENodeRGBA : public GERGBANode<GENode> {
public:
    static GENodeRGBA* create();

    GENodeRGBA();
    ~GENodeRGBA() override;

    bool init() override;
};

} // namespace ge
