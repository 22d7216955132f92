/*
 * Drives a menu through two states: waiting, where a touch may start a selection, and tracking,
 * where one touch owns it. geTouchBegan selects the first visible, enabled item under the finger.
 * geTouchMoved moves the selection as the touch slides between items. geTouchEnded activates the
 * held item, while geTouchCancelled only releases it. A selection is cleared through
 * releaseSelection, or through releaseItemBeingRemoved when its item leaves. Each of these forgets
 * the item before calling unselected, and the remove and exit overrides route through them so no
 * item stays pressed.
 */
#include "engine/nodes/GEMenu.h"

#include <cstdarg>

#include "engine/base/GEArray.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GEMenuItem.h"
#include "engine/nodes/GETouch.h"
#include "engine/nodes/GETouchDispatcher.h"

namespace ge {

GEMenu* GEMenu::create(bool swallowsTouches)
{
    // The swallow flag is set after init but before the menu can enter a scene, so
    // registerWithTouchDispatcher already passes the chosen value.
    GEMenu* menu = createWithArray(nullptr);
    if (menu)
        menu->m_bSwallowsTouches = swallowsTouches;
    return menu;
}

GEMenu* GEMenu::createWithItems(GEMenuItem* item, ...)
{
    GEArray* items = GEArray::create();
    if (item) {
        items->addObject(item);
        va_list args;
        va_start(args, item);
        // The list must end with a null item; the loop stops at the first null.
        while (GEMenuItem* next = va_arg(args, GEMenuItem*))
            items->addObject(next);
        va_end(args);
    }
    return createWithArray(items);
}

GEMenu* GEMenu::createWithArray(GEArray* items)
{
    auto* menu = new GEMenu();
    if (!menu->initWithArray(items)) {
        menu->release();
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

GEMenu::GEMenu()
    : m_bEnabled(false), m_eState(kMenuStateWaiting), m_pSelectedItem(nullptr), m_nTrackedTouchId(-1),
      m_bSwallowsTouches(true)
{
}

GEMenu::~GEMenu() = default;

bool GEMenu::init()
{
    return initWithArray(nullptr);
}

bool GEMenu::initWithArray(GEArray* items)
{
    if (!GELayer::init())
        return false;
    setTouchPriority(kGEMenuHandlerPriority);
    setTouchMode(kTouchModeOneByOne);
    setTouchEnabled(true);
    m_bEnabled = true;

    // The menu covers the window.
    GESize winSize = GEDirector::sharedDirector()->getWinSize();
    // With the anchor ignored, the position is the menu's lower-left corner, so the origin sits at
    // the window centre. Example: in a 480x320 window the origin is at (240, 160), and an item at
    // (0, 0) is centred on screen.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(GEPoint(0.5f, 0.5f));
    setContentSize(winSize);
    setPosition(GEPoint(winSize.width / 2.0f, winSize.height / 2.0f));

    if (items) {
        // The z order is the index in the given array and is counted for skipped non-items too.
        // Example: [item, string, item] adds the items at z 0 and 2.
        int z = 0;
        for (GEObject* object : *items) {
            if (auto* item = geDynamicCast<GEMenuItem>(object))
                addChild(item, z);
            z++;
        }
    }
    m_pSelectedItem = nullptr;
    m_eState = kMenuStateWaiting;
    m_nTrackedTouchId = -1;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void GEMenu::registerWithTouchDispatcher()
{
    GEDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(),
                                                                           m_bSwallowsTouches);
}

void GEMenu::releaseSelection()
{
    // The selection is forgotten before unselected runs, so code reached from that call already
    // sees no selected item.
    GEMenuItem* item = m_pSelectedItem;
    m_pSelectedItem = nullptr;
    m_nTrackedTouchId = -1;
    if (item)
        item->unselected();
}

void GEMenu::releaseItemBeingRemoved()
{
    // Released before it goes: a pressed button must not stay held. The tracking touch keeps the
    // menu busy until it ends.
    GEMenuItem* item = m_pSelectedItem;
    if (!item)
        return;
    item->retain();
    m_pSelectedItem = nullptr;
    item->unselected();
    item->release();
}

void GEMenu::removeChild(GENode* child, bool cleanup)
{
    // Only the selected item needs releasing; other children go straight to the base removal.
    if (child && child == m_pSelectedItem)
        releaseItemBeingRemoved();
    GELayerRGBA::removeChild(child, cleanup);
}

void GEMenu::removeAllChildrenWithCleanup(bool cleanup)
{
    // The children go without passing through removeChild: the selection must not outlive them.
    releaseItemBeingRemoved();
    GELayerRGBA::removeAllChildrenWithCleanup(cleanup);
}

void GEMenu::onExit()
{
    // A menu that is only waiting has nothing to release, and no item is activated on exit.
    if (m_eState == kMenuStateTracking) {
        releaseSelection();
        m_eState = kMenuStateWaiting;
    }
    GELayerRGBA::onExit();
}

GEMenuItem* GEMenu::itemForTouch(GETouch* touch)
{
    GEPoint location = touch->getLocation();
    GEArray* children = getChildren();
    if (!children)
        return nullptr;
    for (GEObject* object : *children) {
        auto* item = geDynamicCast<GEMenuItem>(object);
        if (!item || !item->isVisible() || !item->isEnabled())
            continue;
        // The touch is tested in the item's own space, from (0, 0) to its content size, so the
        // item's scale and rotation count. The first match in the children array wins.
        GEPoint local = item->convertToNodeSpace(location);
        GESize size = item->getContentSize();
        if (GERect(0.0f, 0.0f, size.width, size.height).containsPoint(local))
            return item;
    }
    return nullptr;
}

bool GEMenu::geTouchBegan(GETouch* touch, GEEvent*)
{
    // While tracking, any second touch is refused, so a held item cannot be taken over.
    if (m_eState != kMenuStateWaiting || !m_bVisible || !m_bEnabled)
        return false;
    for (GENode* ancestor = m_pParent; ancestor; ancestor = ancestor->getParent()) {
        if (!ancestor->isVisible())
            return false;
    }

    GEMenuItem* item = itemForTouch(touch);
    if (item) {
        m_pSelectedItem = item;
        m_eState = kMenuStateTracking;
        m_nTrackedTouchId = touch->getID();
        item->selected();
        return true;
    }
    // With no item hit, a swallowing menu declines the touch. A non-swallowing menu claims it,
    // with state still waiting and tracked id -1, so its moves pass the id check below and can
    // select an item.
    return !m_bSwallowsTouches;
}

void GEMenu::geTouchMoved(GETouch* touch, GEEvent*)
{
    // A touch other than the tracked one is ignored; with no tracked id, any delivered touch is
    // accepted.
    if (m_nTrackedTouchId != -1 && m_nTrackedTouchId != touch->getID())
        return;
    GEMenuItem* item = itemForTouch(touch);
    if (item == m_pSelectedItem)
        return;
    // Sliding off every item releases the selection and clears the tracked id but keeps the state.
    // A touch that began on an item therefore keeps the menu busy until it ends or is cancelled.
    releaseSelection();
    if (item) {
        m_pSelectedItem = item;
        m_nTrackedTouchId = touch->getID();
        // The menu is busy while the item is held, however the touch reached it: a touch that
        // began beside the items and slid onto one must not let a new touch take over the
        // selection without releasing it.
        m_eState = kMenuStateTracking;
        item->selected();
    }
}

void GEMenu::geTouchEnded(GETouch* touch, GEEvent*)
{
    if (m_nTrackedTouchId != -1 && m_nTrackedTouchId != touch->getID())
        return;
    GEMenuItem* item = m_pSelectedItem;
    // Kept alive through its own callback, which may remove it or the menu; the menu is idle
    // again before the callback runs.
    GE_SAFE_RETAIN(item);
    releaseSelection();
    m_eState = kMenuStateWaiting;
    if (item) {
        // activate runs the item's callback only if the item is still enabled.
        item->activate();
        item->release();
    }
}

void GEMenu::geTouchCancelled(GETouch* touch, GEEvent*)
{
    // A cancelled touch releases the item without activating it.
    if (m_nTrackedTouchId != -1 && m_nTrackedTouchId != touch->getID())
        return;
    releaseSelection();
    m_eState = kMenuStateWaiting;
}

} // namespace ge
