/*
 * Tests a menu's touch handling against a joystick-like targeted delegate at priority 0, which
 * gets every touch the menu does not swallow. RecordingItem and RecordingTouchDelegate write to
 * one shared log, and only filters that log by prefix, so each test compares an exact sequence of
 * selection, activation and joystick calls. The fixture builds a running scene with one menu and
 * one item. It feeds touches in GL points through down, move, up and cancel, which keep each
 * finger's GETouch by id so later phases reuse it. The last test runs every two-finger
 * interleaving to check that selection and release always pair up.
 */
#include "engine/nodes/GEMenu.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/nodes/GEMenuItem.h"
#include "engine/nodes/GEScene.h"
#include "engine/nodes/GETouchDispatcher.h"
#include "engine/nodes/GETouchHandler.h"
#include "tests/engine/nodes/TouchTestSupport.h"
#include "tests/support/DirectorFixture.h"

using namespace ge;
using namespace enginetest;
using namespace testsupport;

namespace {

using Log = std::vector<std::string>;

// Height of the fake view; it both sizes the view and flips y between GL points and view
// coordinates.
constexpr float kDesignHeight = 640.0f;

// An item that logs its selection and activation; its images are plain 100 x 50 nodes.
class RecordingItem : public GEMenuItemSprite {
public:
    static RecordingItem* create(const std::string& name, Log* log)
    {
        auto* item = new RecordingItem();
        item->name = name;
        item->log = log;
        // The normal image's 100 x 50 becomes the item's size, which gives the box the tests
        // touch; the other arguments are null.
        item->initWithNormalSprite(image(), image(), nullptr, nullptr, nullptr);
        item->autorelease();
        return item;
    }
    static GENode* image()
    {
        GENode* node = GENodeRGBA::create();
        node->setContentSize(GESize(100.0f, 50.0f));
        return node;
    }

    void selected() override
    {
        // Calls the base first, so the log entry follows the real state change.
        GEMenuItemSprite::selected();
        log->push_back(name + ".selected");
    }
    void unselected() override
    {
        GEMenuItemSprite::unselected();
        log->push_back(name + ".unselected");
    }
    void activate() override
    {
        // Logs before the base call, so activate comes ahead of anything its target does.
        log->push_back(name + ".activate");
        GEMenuItemSprite::activate();
    }

    std::string name;
    Log* log = nullptr;
};

class ClickTarget : public GEObject {
public:
    // Records each sender, so tests can check which item fired the callback and how many times.
    void clicked(GEObject* sender) { senders.push_back(sender); }
    std::vector<GEObject*> senders;
};

class MenuTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        director->setOpenGLView(new FakeView(GESize(1136.0f, kDesignHeight)));
        dispatcher = director->getTouchDispatcher();
        scene = GEScene::create();
    }

    // A menu at the origin with one item whose box is x 150..250, y 275..325 (GL points), and a
    // joystick-like handler at priority 0 that claims and swallows every touch.
    void build(bool swallows)
    {
        menu = GEMenu::create(swallows);
        menu->setPosition(GEPoint(0.0f, 0.0f));
        item = RecordingItem::create("item", &log);
        item->setPosition(GEPoint(200.0f, 300.0f));
        menu->addChild(item);
        scene->addChild(menu);
        // Priority 0 comes after the menu's -128, so the joystick is asked after the menu and gets
        // only the touches the menu does not swallow.
        joystick = RecordingTouchDelegate::create("joystick", &log, true);
        dispatcher->addTargetedDelegate(joystick, 0, true);
        director->runWithScene(scene);
        frame();
        ASSERT_TRUE(menu->isRunning());
    }

    // Touches by GL point: the view's coordinates have y downwards.
    GETouch* touchAt(int id, GEPoint gl)
    {
        // Flips y for the view: the item centre (200, 300) in GL points becomes (200, 340). The
        // touch is stored by id, so ids must stay in 0..4.
        GETouch* touch = makeTouch(id, gl.x, kDesignHeight - gl.y);
        touches[id] = touch;
        return touch;
    }
    void down(int id, GEPoint gl) { dispatcher->touchesBegan(setOf({touchAt(id, gl)}), nullptr); }
    void move(int id, GEPoint gl)
    {
        // Reuses the touch that down stored for this id, so each finger must go down before it
        // moves, lifts or is cancelled.
        touches[id]->setTouchInfo(id, gl.x, kDesignHeight - gl.y);
        dispatcher->touchesMoved(setOf({touches[id]}), nullptr);
    }
    void up(int id) { dispatcher->touchesEnded(setOf({touches[id]}), nullptr); }
    void cancel(int id) { dispatcher->touchesCancelled(setOf({touches[id]}), nullptr); }

    Log only(const std::string& prefix) const
    {
        Log result;
        for (const std::string& entry : log) {
            // rfind from position 0 can match only at the start, so this keeps the entries that
            // begin with prefix.
            if (entry.rfind(prefix, 0) == 0)
                result.push_back(entry);
        }
        return result;
    }

    const GEPoint onItem{200.0f, 300.0f};
    // Outside the item's box (x 150..250, y 275..325), so a touch or a move here is off the item.
    const GEPoint beside{600.0f, 100.0f};

    GETouchDispatcher* dispatcher = nullptr;
    GEScene* scene = nullptr;
    GEMenu* menu = nullptr;
    RecordingItem* item = nullptr;
    RecordingTouchDelegate* joystick = nullptr;
    GETouch* touches[5] = {};
    Log log;
};

TEST_F(MenuTest, AMenuRegistersAtMinus128WithItsSwallowFlag)
{
    build(false);
    GETouchHandler* handler = dispatcher->findHandler(menu);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getPriority(), -128);
    // A non-swallowing menu lets the touches it claims go on to lower-priority handlers.
    EXPECT_FALSE(static_cast<GETargetedTouchHandler*>(handler)->isSwallowsTouches());
    menu->removeFromParent();
    EXPECT_EQ(dispatcher->findHandler(menu), nullptr);
}

TEST_F(MenuTest, ASwallowingMenuKeepsTouchesOnItsItemFromTheJoystick)
{
    build(true);
    down(0, onItem);
    up(0);
    down(1, beside);
    up(1);
    // Finger 0 lands on the item and the swallowing menu keeps it, so the joystick never sees
    // touch 0. The item is unselected before it is activated. Finger 1 lands beside the item and
    // goes to the joystick.
    EXPECT_EQ(log, (Log{"item.selected", "item.unselected", "item.activate", "joystick.began#1", "joystick.ended#1"}));
}

TEST_F(MenuTest, ANonSwallowingMenuClaimsTouchesBesideItsItemsWithoutKeepingThem)
{
    build(false);
    ClickTarget target;
    item->setTarget(&target, object_selector(ClickTarget::clicked));
    down(0, beside);
    // The joystick sees the touch, while the menu presses nothing and stays waiting.
    EXPECT_EQ(log, Log{"joystick.began#0"});
    EXPECT_EQ(menu->getState(), kMenuStateWaiting);
    // Slides onto the item: it is pressed; lifted there: it is activated.
    move(0, onItem);
    up(0);
    EXPECT_EQ(only("item"), (Log{"item.selected", "item.unselected", "item.activate"}));
    // The target's callback ran exactly once, with the item as sender.
    EXPECT_EQ(target.senders, std::vector<GEObject*>{item});
    EXPECT_EQ(only("joystick"), (Log{"joystick.began#0", "joystick.moved#0", "joystick.ended#0"}));
}

TEST_F(MenuTest, TwoFingersOnlyTheFingerThatPressedTheItemReleasesIt)
{
    build(false);
    down(2, beside);
    down(1, onItem);
    // The menu tracks the finger that pressed the item; finger 2, which landed beside it first,
    // pressed nothing.
    EXPECT_EQ(menu->getTrackedTouchId(), 1);
    move(2, onItem);
    up(2);
    // Finger 2 is not the tracked finger, so sliding onto the item and lifting there neither
    // reselects nor activates it.
    EXPECT_EQ(only("item"), Log{"item.selected"});
    EXPECT_TRUE(item->isSelected());
    up(1);
    EXPECT_EQ(only("item"), (Log{"item.selected", "item.unselected", "item.activate"}));
    EXPECT_EQ(menu->getState(), kMenuStateWaiting);
}

TEST_F(MenuTest, AFingerThatSlidOntoTheItemKeepsItUntilLifted)
{
    build(false);
    down(0, beside);
    move(0, onItem);
    // The menu is busy: a second finger on the item neither takes nor repeats the selection.
    down(1, onItem);
    EXPECT_EQ(only("item"), Log{"item.selected"});
    up(1);
    EXPECT_EQ(only("item"), Log{"item.selected"});
    up(0);
    EXPECT_EQ(only("item"), (Log{"item.selected", "item.unselected", "item.activate"}));
    EXPECT_FALSE(item->isSelected());
}

TEST_F(MenuTest, MovingOffTheItemReleasesItAndLiftingThereActivatesNothing)
{
    build(true);
    down(0, onItem);
    move(0, beside);
    up(0);
    // Moving off unselects at once, so the later lift finds no selection and activates nothing.
    EXPECT_EQ(only("item"), (Log{"item.selected", "item.unselected"}));
}

TEST_F(MenuTest, ACancelledTouchReleasesWithoutActivating)
{
    build(true);
    down(0, onItem);
    cancel(0);
    EXPECT_EQ(only("item"), (Log{"item.selected", "item.unselected"}));
    EXPECT_EQ(menu->getState(), kMenuStateWaiting);
}

TEST_F(MenuTest, LeavingTheSceneWhilePressedReleasesTheItemWithoutItsCallback)
{
    build(true);
    ClickTarget target;
    item->setTarget(&target, object_selector(ClickTarget::clicked));
    down(0, onItem);
    // Retained so the menu survives removal from the scene and can still be inspected.
    menu->retain();
    menu->removeFromParent();
    // Exit releases the pressed item, and the touch's later end calls no target.
    EXPECT_EQ(only("item"), (Log{"item.selected", "item.unselected"}));
    EXPECT_EQ(menu->getState(), kMenuStateWaiting);
    menu->release();
    up(0);
    EXPECT_TRUE(target.senders.empty());
}

TEST_F(MenuTest, RemovingThePressedItemReleasesIt)
{
    build(true);
    // Retained so the item survives its cleanup removal and still logs.
    item->retain();
    down(0, onItem);
    menu->removeChild(item, true);
    // The menu forgets the removed item, so the lift that follows finds nothing to unselect or
    // activate.
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    EXPECT_EQ(only("item"), (Log{"item.selected", "item.unselected"}));
    up(0);
    EXPECT_EQ(only("item"), (Log{"item.selected", "item.unselected"}));
    EXPECT_EQ(menu->getState(), kMenuStateWaiting);
    item->release();
}

TEST_F(MenuTest, RemovingEveryItemWhilePressedReleasesTheSelection)
{
    build(true);
    down(0, onItem);
    menu->removeAllChildren();
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    up(0);
    EXPECT_EQ(only("item"), (Log{"item.selected", "item.unselected"}));
}

TEST_F(MenuTest, HiddenDisabledOrUnderAnInvisibleParentMenusClaimNothing)
{
    build(true);
    struct Case {
        const char* name;
        std::function<void(bool)> set;
    } cases[] = {
        {"menu invisible", [&](bool on) { menu->setVisible(!on); }},
        {"menu disabled", [&](bool on) { menu->setEnabled(!on); }},
        {"parent invisible", [&](bool on) { scene->setVisible(!on); }},
        {"item disabled", [&](bool on) { item->setEnabled(!on); }},
        {"item invisible", [&](bool on) { item->setVisible(!on); }},
    };
    // Each case gets a new touch id, so no case sees a finger left over from the one before; the
    // ids wrap at 5 to stay within touches.
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // The condition holds only for this touch and is undone after the lift, so every case
        // starts from a visible, enabled menu and item.
        c.set(true);
        down(id, onItem);
        up(id);
        c.set(false);
        // The touch goes on to the joystick.
        EXPECT_EQ(log, (Log{"joystick.began#" + std::to_string(id), "joystick.ended#" + std::to_string(id)}));
        id = (id + 1) % 5;
    }
}

TEST_F(MenuTest, AnItemWithoutATargetActivatesQuietly)
{
    build(true);
    down(0, onItem);
    up(0);
    EXPECT_EQ(only("item"), (Log{"item.selected", "item.unselected", "item.activate"}));
}

TEST_F(MenuTest, ByDefaultTheMenusOriginIsTheWindowCentre)
{
    GEMenu* centred = GEMenu::create(true);
    RecordingItem* middle = RecordingItem::create("middle", &log);
    centred->addChild(middle);
    scene->addChild(centred);
    director->runWithScene(scene);
    frame();
    // With no position set, the menu sits at the window centre: 1136 / 2 = 568 and 640 / 2 = 320.
    EXPECT_FLOAT_EQ(centred->getPosition().x, 568.0f);
    EXPECT_FLOAT_EQ(centred->getPosition().y, 320.0f);
    down(0, GEPoint(568.0f, 320.0f));
    // The item, left at its default position, is found under a touch at that centre.
    EXPECT_EQ(centred->getSelectedItem(), middle);
}

class MenuItemSpriteTest : public EngineTest {};

TEST_F(MenuItemSpriteTest, ShowsTheImageOfItsState)
{
    GENode* normal = GENodeRGBA::create();
    normal->setContentSize(GESize(40.0f, 30.0f));
    GENode* selected = GENodeRGBA::create();
    GENode* disabled = GENodeRGBA::create();
    GEMenuItemSprite* item = GEMenuItemSprite::create(normal, selected, disabled);
    ASSERT_NE(item, nullptr);
    EXPECT_FLOAT_EQ(item->getContentSize().width, 40.0f);
    // The three images are children under tags 1, 2 and 3, for normal, selected and disabled.
    EXPECT_EQ(item->getChildByTag(1), normal);
    EXPECT_EQ(item->getChildByTag(2), selected);
    EXPECT_EQ(item->getChildByTag(3), disabled);
    // Spells out which images are visible, e.g. "N" when only the normal one is shown.
    auto shown = [&] {
        return std::string(normal->isVisible() ? "N" : "") + (selected->isVisible() ? "S" : "") +
               (disabled->isVisible() ? "D" : "");
    };
    EXPECT_EQ(shown(), "N");
    item->selected();
    EXPECT_EQ(shown(), "S");
    item->unselected();
    EXPECT_EQ(shown(), "N");
    item->setEnabled(false);
    // When disabled, only the disabled image shows.
    EXPECT_EQ(shown(), "D");
    item->setEnabled(true);
    EXPECT_EQ(shown(), "N");

    // A new normal image replaces the old child and gives the item its size.
    GENode* bigger = GENodeRGBA::create();
    bigger->setContentSize(GESize(80.0f, 60.0f));
    item->setNormalImage(bigger);
    EXPECT_EQ(normal->getParent(), nullptr);
    EXPECT_EQ(item->getChildByTag(1), bigger);
    EXPECT_FLOAT_EQ(item->getContentSize().height, 60.0f);
    // The normal image cannot also be the selected one.
    item->setSelectedImage(bigger);
    // The item refuses its normal image as the selected one, and the old selected image stays.
    EXPECT_EQ(item->getSelectedImage(), selected);
}

// Every interleaving of two fingers (down, move, up each), each landing on or beside the item
// and moving on or beside it, on both kinds of menu: the item's selected and unselected calls
// alternate, and once both fingers are up nothing is held.
TEST_F(MenuTest, SelectionAndReleaseAlwaysPairUpForTwoFingers)
{
    struct Step {
        int finger;
        int phase; // 0 down, 1 move, 2 up
    };
    // The 20 interleavings of two three-step sequences.
    std::vector<std::vector<Step>> orders;
    // Each 6-bit mask with three bits set is one interleaving: a bit of 1 is a step of finger 1
    // and a 0 a step of finger 0, and each finger's steps run down, move, up. E.g. mask 7 (000111)
    // runs all of finger 1's steps, then finger 0's. There are C(6, 3) = 20 such masks.
    for (int mask = 0; mask < 64; mask++) {
        if (__builtin_popcount(mask) != 3)
            continue;
        std::vector<Step> order;
        int next[2] = {0, 0};
        for (int bit = 0; bit < 6; bit++) {
            int finger = (mask >> bit) & 1;
            order.push_back({finger, next[finger]++});
        }
        orders.push_back(order);
    }
    ASSERT_EQ(orders.size(), 20u);

    int cases = 0;
    for (bool swallows : {true, false}) {
        // Four bits choose on or beside for finger 0's down, finger 0's move, finger 1's down and
        // finger 1's move, so 2 menu kinds x 16 placements x 20 orders make 640 cases.
        for (int places = 0; places < 16; places++) {
            for (const std::vector<Step>& order : orders) {
                // cases % 20 is the order's index, because each placement runs all 20 orders.
                SCOPED_TRACE(testing::Message() << "swallows " << swallows << " places " << places << " order "
                                                << cases % 20);
                // A fresh menu each time.
                TearDown();
                SetUp();
                build(swallows);
                log.clear();
                for (const Step& step : order) {
                    // Bits of places: finger 0 down, finger 0 move, finger 1 down, finger 1 move.
                    bool onTheItem = (places >> (step.finger * 2 + (step.phase == 1 ? 1 : 0))) & 1;
                    GEPoint where = onTheItem ? onItem : beside;
                    if (step.phase == 0)
                        down(step.finger, where);
                    else if (step.phase == 1)
                        move(step.finger, where);
                    else
                        up(step.finger);
                }
                Log selection = only("item.");
                bool held = false;
                // Walks the item's log as a two-state check: a press while held, or a release
                // while free, fails at once.
                for (const std::string& entry : selection) {
                    if (entry == "item.selected") {
                        ASSERT_FALSE(held) << "selected twice without a release";
                        held = true;
                    } else if (entry == "item.unselected") {
                        ASSERT_TRUE(held) << "released without a press";
                        held = false;
                    }
                }
                EXPECT_FALSE(held);
                EXPECT_FALSE(item->isSelected());
                EXPECT_EQ(menu->getState(), kMenuStateWaiting);
                cases++;
            }
        }
    }
    EXPECT_EQ(cases, 640);
}

} // namespace
