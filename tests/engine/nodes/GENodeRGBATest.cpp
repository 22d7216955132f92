/*
 * Checks that a colour and opacity node keeps its own opacity and colour apart from the displayed
 * values. The displayed values are the node's own values scaled by a cascading parent's displayed
 * values, channel by channel, and only where cascading is enabled. A parameter table runs the
 * opacity cases through a parent, child and grandchild tree. One test covers colour, and another
 * checks that calls through the protocol interface reach the node and that init restores the
 * defaults.
 */
#include "engine/nodes/GENodeRGBA.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/support/DirectorFixture.h"

using namespace ge;
using namespace testsupport;

namespace {

class NodeRGBATest : public EngineTest {};

// One table row; its name also becomes the test's name through the lambda passed to the
// instantiation.
struct OpacityCase {
    const char* name;
    bool parentIsRGBA;
    bool parentCascades;
    bool childCascades;
    unsigned char childOpacity; // set on the child before the parent changes
    unsigned char parentOpacity;
    unsigned char expectedChildDisplayed;
    unsigned char expectedGrandchildDisplayed; // grandchild: real 255, cascading like the child
};

class NodeOpacityCascadeTest : public NodeRGBATest, public testing::WithParamInterface<OpacityCase> {};

TEST_P(NodeOpacityCascadeTest, DisplayedOpacityFollowsTheCascade)
{
    const OpacityCase& c = GetParam();
    // The parent is either a colour-aware node or a plain node, so the last table row can check
    // how a parent without the interface is treated.
    GENode* parent = c.parentIsRGBA ? static_cast<GENode*>(GENodeRGBA::create()) : GENode::create();
    GENodeRGBA* child = GENodeRGBA::create();
    GENodeRGBA* grandchild = GENodeRGBA::create();
    parent->addChild(child);
    child->addChild(grandchild);
    child->setCascadeOpacityEnabled(c.childCascades);
    // The grandchild takes the child's flag, so in ChildDoesNotPassItOn the child shows 128 while
    // the grandchild keeps its own 255.
    grandchild->setCascadeOpacityEnabled(c.childCascades);
    if (auto* rgba = dynamic_cast<GENodeRGBA*>(parent)) {
        rgba->setCascadeOpacityEnabled(c.parentCascades);
        // The child's opacity is set first, so the parent's setOpacity afterwards is what pushes
        // the scaled value down the tree.
        child->setOpacity(c.childOpacity);
        rgba->setOpacity(c.parentOpacity);
    } else {
        // A plain parent has no opacity, and the child shows its own value as if the parent were
        // 255: 100 stays 100.
        child->setOpacity(c.childOpacity);
    }
    EXPECT_EQ(child->getOpacity(), c.childOpacity) << "the real opacity never changes by cascading";
    EXPECT_EQ(child->getDisplayedOpacity(), c.expectedChildDisplayed);
    EXPECT_EQ(grandchild->getOpacity(), 255);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), c.expectedGrandchildDisplayed);
}

// The results truncate. Multiplies gives 128 x 128 / 255 = 64.25 -> 64, and TruncatesTowardZero
// gives 1 x 254 / 255 = 0.996 -> 0; the grandchild's real 255 leaves it showing the child's value.
INSTANTIATE_TEST_SUITE_P(
    Table, NodeOpacityCascadeTest,
    testing::Values(
        OpacityCase{"ParentCascadesHalf", true, true, true, 255, 128, 128, 128},
        OpacityCase{"ParentDoesNotCascade", true, false, true, 255, 128, 255, 255},
        OpacityCase{"ChildDoesNotPassItOn", true, true, false, 255, 128, 128, 255},
        OpacityCase{"Multiplies", true, true, true, 128, 128, 64, 64},
        OpacityCase{"FullTimesFullIsFull", true, true, true, 255, 255, 255, 255},
        OpacityCase{"TruncatesTowardZero", true, true, true, 1, 254, 0, 0},
        OpacityCase{"PlainNodeParentCountsAsOpaque", false, false, true, 100, 0, 100, 100}),
    [](const testing::TestParamInfo<OpacityCase>& info) { return std::string(info.param.name); });

TEST_F(NodeRGBATest, ColourCascadesChannelByChannelOnlyWhenEnabled)
{
    GENodeRGBA* parent = GENodeRGBA::create();
    GENodeRGBA* child = GENodeRGBA::create();
    // Added before the child to show that cascading passes over children without the colour
    // interface.
    GENode* plain = GENode::create(); // no colour interface: skipped
    parent->addChild(plain);
    parent->addChild(child);
    child->setCascadeColorEnabled(true);
    child->setColor(ge3(200, 100, 255));

    parent->setColor(ge3(255, 128, 0));
    EXPECT_EQ(parent->getDisplayedColor(), ge3(255, 128, 0));
    EXPECT_EQ(child->getDisplayedColor(), ge3(200, 100, 255)) << "the parent's cascade flag is off";

    // Turning the flag on pushes nothing down; only the next setColor on the parent does.
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), ge3(200, 100, 255)) << "enabling recomputes nothing";
    parent->setColor(ge3(255, 128, 0));
    // 200 x 255 / 255, 100 x 128 / 255 = 50.19 -> 50, 255 x 0 / 255.
    EXPECT_EQ(child->getDisplayedColor(), ge3(200, 50, 0));
    EXPECT_EQ(child->getColor(), ge3(200, 100, 255));

    // A child that sets its own colour pulls the cascading parent's displayed colour in.
    child->setColor(ge3(255, 255, 255));
    // 255 x 255 / 255, 255 x 128 / 255 = 128, 255 x 0 / 255 = 0: the parent's displayed colour
    // exactly.
    EXPECT_EQ(child->getDisplayedColor(), ge3(255, 128, 0));
}

TEST_F(NodeRGBATest, InitResetsAndProtocolCallsReachTheSameImplementation)
{
    GENodeRGBA* node = GENodeRGBA::create();
    GERGBAProtocol* protocol = node;
    protocol->setOpacity(10);
    protocol->setColor(ge3(1, 2, 3));
    protocol->setCascadeOpacityEnabled(true);
    EXPECT_EQ(node->getOpacity(), 10);
    EXPECT_EQ(node->getDisplayedColor(), ge3(1, 2, 3));
    // On this node type the flag cannot be switched on; it keeps reporting false.
    protocol->setOpacityModifyRGB(true);
    EXPECT_FALSE(protocol->isOpacityModifyRGB());
    // Calling init again on a changed node succeeds and puts back opacity 255, white and both
    // cascade flags off.
    EXPECT_TRUE(node->init());
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getDisplayedOpacity(), 255);
    EXPECT_EQ(node->getColor(), geWHITE);
    EXPECT_FALSE(node->isCascadeOpacityEnabled());
    EXPECT_FALSE(node->isCascadeColorEnabled());
}

} // namespace
