/*
 * Runs layers against a fake 1136 x 640 view and the director's dispatchers to check when they
 * register for touches, accelerometer and keypad. A layer registers when it enters a running
 * scene, or when it is enabled while running. Disabling it or taking it out of the scene undoes
 * the registration. TouchLayer writes what reaches it to a shared log, and the fixture's handlerOf
 * and isTargeted read the touch dispatcher's registry to see how a layer is registered. Other
 * tests check a layer's window-sized default geometry and the RGBA layer's opacity cascade.
 */
#include "engine/nodes/GELayer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/nodes/GEScene.h"
#include "engine/nodes/GETouchDispatcher.h"
#include "engine/nodes/GETouchHandler.h"
#include "engine/platform/AccelerometerDispatcher.h"
#include "tests/engine/nodes/TouchTestSupport.h"
#include "tests/support/DirectorFixture.h"

using namespace ge;
using namespace enginetest;
using namespace testsupport;

namespace {

// A layer that logs the single touches it gets and answers geTouchBegan as told (or, unless
// told, as a plain layer does).
class TouchLayer : public GELayer {
public:
    // Sets name and log before init so both are in place before any callback, then autoreleases
    // the layer, so the scene that adds it becomes the owner that keeps it alive.
    static TouchLayer* create(const std::string& name, std::vector<std::string>* log)
    {
        auto* layer = new TouchLayer();
        layer->name = name;
        layer->log = log;
        layer->init();
        layer->autorelease();
        return layer;
    }
    // Logs the touch id and runs onBegan if set, then lets GELayer decide whether to claim; the
    // tests below show a plain layer claims every touch.
    bool geTouchBegan(GETouch* touch, GEEvent* event) override
    {
        log->push_back(name + ".began#" + std::to_string(touch->getID()));
        if (onBegan)
            onBegan();
        return GELayer::geTouchBegan(touch, event);
    }
    void geTouchEnded(GETouch* touch, GEEvent*) override
    {
        log->push_back(name + ".ended#" + std::to_string(touch->getID()));
    }
    void geTouchesBegan(GESet* touches, GEEvent*) override
    {
        log->push_back(name + ".setBegan" + std::to_string(touches->count()));
    }
    void didAccelerate(GEAcceleration* sample) override { samples.push_back(*sample); }

    std::string name;
    std::vector<std::string>* log = nullptr;
    std::function<void()> onBegan;
    std::vector<GEAcceleration> samples;
};

class LayerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The window size set here becomes the content size of new layers and scenes.
        director->setOpenGLView(new FakeView(GESize(1136.0f, 640.0f)));
        dispatcher = director->getTouchDispatcher();
        scene = GEScene::create();
    }
    void TearDown() override
    {
        EngineTest::TearDown();
        // Purges the shared accelerometer dispatcher so the next test starts with no delegate left
        // from this one.
        AccelerometerDispatcher::purgeSharedAccelerometerDispatcher();
    }

    // Starts the scene and runs one frame so the scene enters and its layers register; the
    // assertion stops a test whose scene failed to run.
    void run()
    {
        director->runWithScene(scene);
        frame();
        ASSERT_TRUE(scene->isRunning());
    }
    // The registration of delegate, or null.
    GETouchHandler* handlerOf(GELayer* layer) { return dispatcher->findHandler(layer); }
    // True only for a layer registered among the targeted, one-by-one handlers.
    bool isTargeted(GELayer* layer) { return dispatcher->getTargetedHandlers()->containsObject(handlerOf(layer)); }

    GETouchDispatcher* dispatcher = nullptr;
    GEScene* scene = nullptr;
    std::vector<std::string> log;
};

TEST_F(LayerTest, ALayerIsWindowSizedAndPlacedByItsLowerLeftCorner)
{
    GELayer* layer = GELayer::create();
    ASSERT_NE(layer, nullptr);
    EXPECT_FLOAT_EQ(layer->getContentSize().width, 1136.0f);
    EXPECT_FLOAT_EQ(layer->getContentSize().height, 640.0f);
    // Because the anchor point is ignored for position, the translation below equals the position,
    // (10, 20), even though the anchor is still 0.5.
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_FLOAT_EQ(layer->getAnchorPoint().x, 0.5f);
    layer->setPosition(GEPoint(10.0f, 20.0f));
    GEAffineTransform transform = layer->nodeToParentTransform();
    EXPECT_FLOAT_EQ(transform.tx, 10.0f);
    EXPECT_FLOAT_EQ(transform.ty, 20.0f);

    EXPECT_FLOAT_EQ(scene->getContentSize().width, 1136.0f);
    EXPECT_TRUE(scene->isIgnoreAnchorPointForPosition());
}

TEST_F(LayerTest, AOneByOneLayerRegistersOnEnterAndUnregistersOnExit)
{
    TouchLayer* layer = TouchLayer::create("layer", &log);
    layer->setTouchMode(kTouchModeOneByOne);
    layer->setTouchPriority(-5);
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    // Not running yet: nothing registered.
    EXPECT_EQ(handlerOf(layer), nullptr);

    run();
    auto* handler = dynamic_cast<GETargetedTouchHandler*>(handlerOf(layer));
    ASSERT_NE(handler, nullptr);
    // Priority and swallowing both come from the layer's own settings, and a one-by-one layer
    // swallows the touches it claims.
    EXPECT_EQ(handler->getPriority(), -5);
    EXPECT_TRUE(handler->isSwallowsTouches());

    // A new priority while running re-registers.
    layer->setTouchPriority(12);
    ASSERT_NE(handlerOf(layer), nullptr);
    EXPECT_EQ(handlerOf(layer)->getPriority(), 12);

    // Leaving the running scene unregisters the layer.
    layer->removeFromParent();
    EXPECT_EQ(handlerOf(layer), nullptr);
}

TEST_F(LayerTest, AnAllAtOnceLayerIsAStandardHandlerAtPriorityZero)
{
    TouchLayer* layer = TouchLayer::create("layer", &log);
    layer->setTouchPriority(7);
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    run();
    ASSERT_NE(handlerOf(layer), nullptr);
    EXPECT_FALSE(isTargeted(layer));
    // An all-at-once layer registers at priority 0 whatever touch priority it was given; its 7
    // only takes effect once it becomes targeted.
    EXPECT_EQ(handlerOf(layer)->getPriority(), 0);

    // Both touches reach the layer in one set call, so the log holds a single entry with count 2.
    dispatcher->touchesBegan(setOf({makeTouch(0), makeTouch(1)}), nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"layer.setBegan2"});

    // Switching the mode while running re-registers as a targeted handler.
    layer->setTouchMode(kTouchModeOneByOne);
    EXPECT_TRUE(isTargeted(layer));
    EXPECT_EQ(handlerOf(layer)->getPriority(), 7);
}

TEST_F(LayerTest, TouchEnabledWhileRunningRegistersAtOnceAndDisabledUnregisters)
{
    TouchLayer* layer = TouchLayer::create("layer", &log);
    scene->addChild(layer);
    run();
    layer->setTouchMode(kTouchModeOneByOne);
    // Changing the mode while touch is disabled registers nothing.
    EXPECT_EQ(handlerOf(layer), nullptr);
    layer->setTouchEnabled(true);
    EXPECT_NE(handlerOf(layer), nullptr);
    layer->setTouchEnabled(false);
    EXPECT_EQ(handlerOf(layer), nullptr);
}

TEST_F(LayerTest, AParentLayerRegistersBeforeItsChildSoTheChildIsAskedFirst)
{
    TouchLayer* parent = TouchLayer::create("parent", &log);
    TouchLayer* child = TouchLayer::create("child", &log);
    TouchLayer* below = TouchLayer::create("below", &log);
    for (TouchLayer* layer : {parent, child, below}) {
        layer->setTouchMode(kTouchModeOneByOne);
        layer->setTouchEnabled(true);
    }
    // Priority 1 is a higher number than the 0 the other two keep, so below is asked after parent
    // and child.
    below->setTouchPriority(1);
    parent->addChild(child);
    scene->addChild(parent);
    scene->addChild(below);
    run();

    // The child claims (a plain layer claims every touch) and swallows.
    dispatcher->touchesBegan(setOf({makeTouch(0)}), nullptr);
    // Parent and child share priority 0, and the child, which enters after its parent, is asked
    // first. It claims and swallows, so neither the parent nor below sees the touch.
    EXPECT_EQ(log, std::vector<std::string>{"child.began#0"});

    log.clear();
    child->setTouchEnabled(false);
    dispatcher->touchesBegan(setOf({makeTouch(1)}), nullptr);
    // With the child unregistered the parent comes first, and it also claims and swallows, so
    // below still gets nothing.
    EXPECT_EQ(log, std::vector<std::string>{"parent.began#1"});
}

TEST_F(LayerTest, APriorityChangeFromInsideTheLayersOwnTouchIsKept)
{
    TouchLayer* layer = TouchLayer::create("layer", &log);
    layer->setTouchMode(kTouchModeOneByOne);
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    run();
    // Changes the priority while the dispatcher is inside this layer's began call; the change must
    // outlast the dispatch, and the claimed touch must still end at the layer.
    layer->onBegan = [layer] { layer->setTouchPriority(-64); };
    GETouch* touch = makeTouch(3);
    dispatcher->touchesBegan(setOf({touch}), nullptr);
    layer->onBegan = nullptr;
    ASSERT_NE(handlerOf(layer), nullptr);
    EXPECT_EQ(handlerOf(layer)->getPriority(), -64);
    dispatcher->touchesEnded(setOf({touch}), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"layer.began#3", "layer.ended#3"}));
}

TEST_F(LayerTest, TheAccelerometerFollowsTheRunningLayer)
{
    AccelerometerDispatcher* accelerometer = AccelerometerDispatcher::sharedAccelerometerDispather();
    TouchLayer* first = TouchLayer::create("first", &log);
    TouchLayer* second = TouchLayer::create("second", &log);
    first->setAccelerometerEnabled(true);
    scene->addChild(first);
    scene->addChild(second);
    // Enabling before the scene runs sets no delegate; the layer becomes the delegate when it
    // enters.
    EXPECT_EQ(accelerometer->getDelegate(), nullptr);
    run();
    EXPECT_EQ(accelerometer->getDelegate(), first);

    second->setAccelerometerEnabled(true);
    // The dispatcher holds a single delegate, so the layer that enabled last replaces the first
    // one.
    EXPECT_EQ(accelerometer->getDelegate(), second);
    // Disabling clears the delegate, even one that another layer set since.
    first->setAccelerometerEnabled(false);
    EXPECT_EQ(accelerometer->getDelegate(), nullptr);
    // With no delegate, the dispatcher's timer is stopped.
    EXPECT_FALSE(accelerometer->isTimerRunning());

    second->setAccelerometerEnabled(false);
    second->setAccelerometerEnabled(true);
    EXPECT_EQ(accelerometer->getDelegate(), second);
    second->removeFromParent();
    // Exit clears the delegate an enabled layer had set.
    EXPECT_EQ(accelerometer->getDelegate(), nullptr);
}

TEST_F(LayerTest, TheKeypadRegistryHoldsRunningLayersOnly)
{
    GEKeypadDispatcher* keypad = director->getKeypadDispatcher();
    TouchLayer* layer = TouchLayer::create("layer", &log);
    layer->setKeypadEnabled(true);
    scene->addChild(layer);
    // The scene is not running yet, so enabling the keypad registers nothing.
    EXPECT_EQ(keypad->handlerCountForDelegate(layer), 0u);
    run();
    EXPECT_EQ(keypad->handlerCountForDelegate(layer), 1u);
    layer->setKeypadEnabled(false);
    EXPECT_EQ(keypad->handlerCountForDelegate(layer), 0u);
    layer->setKeypadEnabled(true);
    // Enabled again while running, then removed, so exit takes the registration away again.
    layer->removeFromParent();
    EXPECT_EQ(keypad->handlerCountForDelegate(layer), 0u);
}

TEST_F(LayerTest, TheDirectorsPurgeDropsEveryTouchHandler)
{
    TouchLayer* layer = TouchLayer::create("layer", &log);
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    run();
    GETouchDispatcher* touchDispatcher = director->getTouchDispatcher();
    // Retained so the dispatcher is still alive to inspect after the purge.
    touchDispatcher->retain();
    purgeDirector();
    EXPECT_EQ(touchDispatcher->getStandardHandlers()->count(), 0u);
    EXPECT_EQ(touchDispatcher->getTargetedHandlers()->count(), 0u);
    touchDispatcher->release();
}

TEST_F(LayerTest, LayerRGBAStartsOpaqueWhiteWithoutCascading)
{
    GELayerRGBA* layer = GELayerRGBA::create();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getOpacity(), 255);
    EXPECT_TRUE(layer->getColor() == geWHITE);
    EXPECT_FALSE(layer->isCascadeOpacityEnabled());
    GENodeRGBA* child = GENodeRGBA::create();
    child->setCascadeOpacityEnabled(true);
    layer->addChild(child);
    layer->setCascadeOpacityEnabled(true);
    // Cascading is on for both layer and child, so the layer's opacity passes down and the child
    // shows 128.
    layer->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

} // namespace
