#pragma once
// A menu: a full-window layer holding menu items, registered as a targeted touch handler at
// priority -128 (before the game's other handlers at 0). It is made with a swallow flag: a
// swallowing menu claims (and swallows) only touches that begin on one of its items; a
// non-swallowing menu claims every touch that begins while it is idle, without keeping it from
// the other handlers, so a finger that lands beside an item and slides onto it can still press it.
//
// The menu tracks the touch that selected an item: only that touch moves, releases or cancels
// the selection, and while an item is selected no new touch is claimed, so every `selected` of an
// item is followed by exactly one `unselected` (a pressed button always gets released).
#include "engine/nodes/GELayer.h"

namespace ge {

class GEArray;
class GEMenuItem;

enum geMenuState {
    kMenuStateWaiting = 0,
    kMenuStateTracking = 1,
};

constexpr int kGEMenuHandlerPriority = -128;

class GEMenu : public GELayerRGBA {
public:
    // The only way the system makes a menu: empty, with the swallow flag set before it can enter
    // a scene. Null without a director.
    static GEMenu* create(bool swallowsTouches);
    // Menus of the given items (each added with its index as z order); they swallow touches.
    static GEMenu* createWithItems(GEMenuItem* item, ...);
    static GEMenu* createWithArray(GEArray* items);

    GEMenu();
    ~GEMenu() override;

    bool init() override;
    bool initWithArray(GEArray* items);

    void registerWithTouchDispatcher() override;
    bool geTouchBegan(GETouch* touch, GEEvent* event) override;
    void geTouchMoved(GETouch* touch, GEEvent* event) override;
    void geTouchEnded(GETouch* touch, GEEvent* event) override;
    void geTouchCancelled(GETouch* touch, GEEvent* event) override;

    // Removing the selected item releases it first.
    void removeChild(GENode* child, bool cleanup) override;
    using GELayerRGBA::removeChild;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // An item still pressed is released (not activated) when the menu leaves the scene.
    void onExit() override;

    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() const override { return false; }

    virtual bool isEnabled() const { return m_bEnabled; }
    // A disabled menu claims no touch.
    virtual void setEnabled(bool enabled) { m_bEnabled = enabled; }

    bool isSwallowsTouches() const { return m_bSwallowsTouches; }
    geMenuState getState() const { return m_eState; }
    GEMenuItem* getSelectedItem() const { return m_pSelectedItem; }
    // The id of the touch that selected the item; -1 for none.
    int getTrackedTouchId() const { return m_nTrackedTouchId; }

protected:
    // The first visible, enabled item under the touch, in child order; null when none.
    GEMenuItem* itemForTouch(GETouch* touch);
    // Ends the current selection: the item is unselected (released) and forgotten.
    void releaseSelection();
    // The same for a selected item leaving the menu; the tracked touch stays tracked.
    void releaseItemBeingRemoved();

    bool m_bEnabled;
    geMenuState m_eState;
    GEMenuItem* m_pSelectedItem;
    int m_nTrackedTouchId;
    bool m_bSwallowsTouches;
};

} // namespace ge
