/*
 * Lets a layer turn touch, accelerometer and keypad input on or off at any time, but ties the
 * actual registration with the director's subsystems to the running state. While a layer is not
 * running, the setters only store their flag; onEnter registers whatever is enabled, and onExit
 * removes it again. Changing the touch mode or priority of an enabled layer re-registers it by
 * switching touch off and back on. GELayerRGBA adds a colour and opacity reset to the same init.
 */
#include "engine/nodes/GELayer.h"

#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GENodeRGBA.h"
#include "engine/nodes/GETouchDispatcher.h"

namespace ge {

namespace {

// Shared two-step creation: if init fails the new layer is released and null returned, otherwise
// it is handed out autoreleased.
template <typename Layer>
Layer* createLayer()
{
    auto* layer = new Layer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

} // namespace

// --- GELayer ------------------------------------------------------------------------------------

GELayer* GELayer::create()
{
    return createLayer<GELayer>();
}

GELayer::GELayer()
    : m_bTouchEnabled(false), m_bAccelerometerEnabled(false), m_bKeypadEnabled(false), m_nTouchPriority(0),
      m_eTouchMode(kTouchModeAllAtOnce)
{
    setAnchorPoint(GEPoint(0.5f, 0.5f));
    ignoreAnchorPointForPosition(true);
}

GELayer::~GELayer() = default;

bool GELayer::init()
{
    // existingDirector is used so that init fails, instead of creating a director, when none
    // exists yet.
    GEDirector* director = GEDirector::existingDirector();
    if (!director || !GENode::init())
        return false;
    // The layer takes the window size in points as it is at init; it is not resized here when the
    // window changes.
    setContentSize(director->getWinSize());
    // Cleared directly: nothing is registered yet.
    m_bTouchEnabled = false;
    m_bAccelerometerEnabled = false;
    return true;
}

void GELayer::registerWithTouchDispatcher()
{
    GETouchDispatcher* dispatcher = GEDirector::sharedDirector()->getTouchDispatcher();
    // Only the one-by-one mode passes the layer's own priority; all-at-once registration always
    // uses priority 0.
    if (m_eTouchMode == kTouchModeOneByOne)
        dispatcher->addTargetedDelegate(this, m_nTouchPriority, true);
    else
        dispatcher->addStandardDelegate(this, 0);
}

void GELayer::setTouchEnabled(bool enabled)
{
    // The early return on an unchanged value keeps a running layer from being registered twice
    // with the dispatcher.
    if (m_bTouchEnabled == enabled)
        return;
    m_bTouchEnabled = enabled;
    // When the layer is not running, only the flag is stored; onEnter does the registration later.
    if (!m_bRunning)
        return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        GEDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
}

void GELayer::setTouchMode(geTouchesMode mode)
{
    if (m_eTouchMode == mode)
        return;
    m_eTouchMode = mode;
    if (m_bTouchEnabled) {
        // Off then on removes the old registration and adds one with the new mode. On a layer that
        // is not running, both calls only flip the flag.
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void GELayer::setTouchPriority(int priority)
{
    if (m_nTouchPriority == priority)
        return;
    m_nTouchPriority = priority;
    if (m_bTouchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void GELayer::setAccelerometerEnabled(bool enabled)
{
    if (m_bAccelerometerEnabled == enabled)
        return;
    m_bAccelerometerEnabled = enabled;
    // Disabling sets the accelerometer's delegate to null, whichever layer had set it last.
    if (m_bRunning)
        GEDirector::sharedDirector()->getAccelerometer()->setDelegate(enabled ? this : nullptr);
}

void GELayer::setAccelerometerInterval(double interval)
{
    // The interval is only passed on while the layer is enabled and running; otherwise it is
    // dropped, not stored.
    if (m_bAccelerometerEnabled && m_bRunning)
        GEDirector::sharedDirector()->getAccelerometer()->setAccelerometerInterval(interval);
}

void GELayer::setKeypadEnabled(bool enabled)
{
    if (m_bKeypadEnabled == enabled)
        return;
    m_bKeypadEnabled = enabled;
    if (!m_bRunning)
        return;
    GEKeypadDispatcher* keypad = GEDirector::sharedDirector()->getKeypadDispatcher();
    if (enabled)
        keypad->addDelegate(this);
    else
        keypad->removeDelegate(this);
}

bool GELayer::geTouchBegan(GETouch*, GEEvent*)
{
    // By default every touch that begins is accepted.
    return true;
}

void GELayer::geTouchMoved(GETouch*, GEEvent*) {}
void GELayer::geTouchEnded(GETouch*, GEEvent*) {}
void GELayer::geTouchCancelled(GETouch*, GEEvent*) {}
void GELayer::geTouchesBegan(GESet*, GEEvent*) {}
void GELayer::geTouchesMoved(GESet*, GEEvent*) {}
void GELayer::geTouchesEnded(GESet*, GEEvent*) {}
void GELayer::geTouchesCancelled(GESet*, GEEvent*) {}
void GELayer::didAccelerate(GEAcceleration*) {}
void GELayer::keyBackClicked() {}
void GELayer::keyMenuClicked() {}

void GELayer::onEnter()
{
    GEDirector* director = GEDirector::sharedDirector();
    // Before the children enter: a parent's handler goes in before those of its children.
    if (m_bTouchEnabled)
        registerWithTouchDispatcher();
    GENode::onEnter();
    // The accelerometer and keypad are registered after the children enter, so the children's
    // keypad handlers come before the parent's.
    if (m_bAccelerometerEnabled)
        director->getAccelerometer()->setDelegate(this);
    if (m_bKeypadEnabled)
        director->getKeypadDispatcher()->addDelegate(this);
}

void GELayer::onEnterTransitionDidFinish()
{
    // The layer becomes the accelerometer delegate again once any transition has finished,
    // overriding whatever other layers set in between.
    if (m_bAccelerometerEnabled)
        GEDirector::sharedDirector()->getAccelerometer()->setDelegate(this);
    GENode::onEnterTransitionDidFinish();
}

void GELayer::onExit()
{
    GEDirector* director = GEDirector::sharedDirector();
    // All three registrations are removed before GENode::onExit lets the children exit.
    if (m_bTouchEnabled)
        director->getTouchDispatcher()->removeDelegate(this);
    if (m_bAccelerometerEnabled)
        director->getAccelerometer()->setDelegate(nullptr);
    if (m_bKeypadEnabled)
        director->getKeypadDispatcher()->removeDelegate(this);
    GENode::onExit();
}

// --- GELayerRGBA --------------------------------------------------------------------------------

GELayerRGBA* GELayerRGBA::create()
{
    return createLayer<GELayerRGBA>();
}

GELayerRGBA::GELayerRGBA() = default;

GELayerRGBA::~GELayerRGBA() = default;

bool GELayerRGBA::init()
{
    if (!GELayer::init())
        return false;
    // Colour and opacity are reset only after the base init has succeeded.
    resetColorAndOpacity();
    return true;
}

} // namespace ge
