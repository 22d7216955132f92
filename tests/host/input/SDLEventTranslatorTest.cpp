#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "host/input/SDLEventTranslator.h"

using host::HostEvent;
using host::HostKey;
using host::SDLEventTranslator;
using host::TouchPhase;

namespace {

constexpr Uint32 kWindow = 3;

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1)
{
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = device;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    event.tfinger.windowID = kWindow;
    return event;
}

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    event.button.which = which;
    event.button.windowID = kWindow;
    return event;
}

SDL_Event mouseMotion(int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.windowID = kWindow;
    return event;
}

SDL_Event windowEvent(Uint8 kind, int data1 = 0, int data2 = 0, Uint32 window = kWindow)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    event.window.data1 = data1;
    event.window.data2 = data2;
    event.window.windowID = window;
    return event;
}

SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = sym;
    event.key.repeat = repeat;
    event.key.windowID = kWindow;
    return event;
}

// A window of 480 x 320 units over a surface of 960 x 640 pixels.
class SDLEventTranslatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        translator.setGeometry(480, 320, 960, 640);
        translator.setWindowId(kWindow);
    }

    std::vector<HostEvent> feed(const SDL_Event& event)
    {
        std::vector<HostEvent> out;
        translator.translate(event, out);
        return out;
    }

    // The one touch of a one-touch event.
    static host::HostTouch only(const std::vector<HostEvent>& events, TouchPhase phase)
    {
        EXPECT_EQ(events.size(), 1u);
        if (events.size() != 1 || events[0].touches.size() != 1)
            return {-1, 0, 0};
        EXPECT_EQ(events[0].type, HostEvent::Type::touches);
        EXPECT_EQ(events[0].phase, phase);
        return events[0].touches[0];
    }

    SDLEventTranslator translator;
};

TEST_F(SDLEventTranslatorTest, FingerPositionsArriveInSurfacePixels)
{
    host::HostTouch began = only(feed(finger(SDL_FINGERDOWN, 100, 0.25f, 0.5f)), TouchPhase::began);
    EXPECT_EQ(began.slot, 0);
    EXPECT_FLOAT_EQ(began.x, 240);
    EXPECT_FLOAT_EQ(began.y, 320);
    host::HostTouch moved = only(feed(finger(SDL_FINGERMOTION, 100, 0.5f, 1.0f)), TouchPhase::moved);
    EXPECT_EQ(moved.slot, 0);
    EXPECT_FLOAT_EQ(moved.x, 480);
    EXPECT_FLOAT_EQ(moved.y, 640);
    EXPECT_EQ(only(feed(finger(SDL_FINGERUP, 100, 0.5f, 1.0f)), TouchPhase::ended).slot, 0);
    EXPECT_EQ(translator.liveTouchCount(), 0);
}

// Five fingers get slots 0-4; a sixth is ignored for its whole life, even after a slot frees up;
// a new finger takes the lowest free slot.
TEST_F(SDLEventTranslatorTest, FiveSlotsAreSharedAndReused)
{
    for (SDL_FingerID id = 0; id < 5; ++id)
        EXPECT_EQ(only(feed(finger(SDL_FINGERDOWN, 10 + id, 0.1f, 0.1f)), TouchPhase::began).slot, int(id));
    EXPECT_TRUE(feed(finger(SDL_FINGERDOWN, 99, 0.1f, 0.1f)).empty());
    EXPECT_EQ(only(feed(finger(SDL_FINGERUP, 12, 0.1f, 0.1f)), TouchPhase::ended).slot, 2);
    EXPECT_TRUE(feed(finger(SDL_FINGERMOTION, 99, 0.2f, 0.2f)).empty());
    EXPECT_TRUE(feed(finger(SDL_FINGERUP, 99, 0.2f, 0.2f)).empty());
    EXPECT_EQ(only(feed(finger(SDL_FINGERDOWN, 50, 0.3f, 0.3f)), TouchPhase::began).slot, 2);
    // The same finger id on another touch device is another finger.
    EXPECT_TRUE(feed(finger(SDL_FINGERUP, 50, 0.3f, 0.3f, 2)).empty());
    EXPECT_EQ(translator.liveTouchCount(), 5);
}

TEST_F(SDLEventTranslatorTest, LeftMouseButtonIsOneMoreFinger)
{
    EXPECT_TRUE(feed(mouseMotion(10, 10)).empty()) << "moving without a button is no touch";
    EXPECT_TRUE(feed(mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT)).empty());
    EXPECT_EQ(only(feed(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)), TouchPhase::began).slot, 0);

    host::HostTouch began = only(feed(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50)), TouchPhase::began);
    EXPECT_EQ(began.slot, 1);
    EXPECT_FLOAT_EQ(began.x, 200);
    EXPECT_FLOAT_EQ(began.y, 100);
    host::HostTouch moved = only(feed(mouseMotion(120, 60)), TouchPhase::moved);
    EXPECT_EQ(moved.slot, 1);
    EXPECT_FLOAT_EQ(moved.x, 240);
    EXPECT_TRUE(feed(mouseButton(SDL_MOUSEBUTTONUP, 120, 60, SDL_BUTTON_RIGHT)).empty());
    EXPECT_EQ(only(feed(mouseButton(SDL_MOUSEBUTTONUP, 120, 60)), TouchPhase::ended).slot, 1);
    EXPECT_TRUE(feed(mouseMotion(130, 60)).empty());
    EXPECT_EQ(translator.liveTouchCount(), 1);
}

// SDL can make mouse events out of touches and touches out of the mouse; with both arriving as
// themselves those copies would be duplicates.
TEST_F(SDLEventTranslatorTest, SyntheticCopiesAreIgnored)
{
    EXPECT_TRUE(feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)).empty());
    EXPECT_TRUE(feed(finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)).empty());
    EXPECT_EQ(translator.liveTouchCount(), 0);
}

TEST_F(SDLEventTranslatorTest, FocusLossCancelsEveryLiveTouchAtItsLastPosition)
{
    feed(finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f));
    feed(finger(SDL_FINGERDOWN, 8, 0.2f, 0.2f));
    feed(finger(SDL_FINGERMOTION, 8, 0.5f, 0.25f));
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
    feed(finger(SDL_FINGERUP, 7, 0.1f, 0.1f));

    std::vector<HostEvent> events = feed(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, HostEvent::Type::touches);
    EXPECT_EQ(events[0].phase, TouchPhase::cancelled);
    std::set<int> slots;
    for (const host::HostTouch& touch : events[0].touches) {
        slots.insert(touch.slot);
        if (touch.slot == 1) {
            EXPECT_FLOAT_EQ(touch.x, 480);
            EXPECT_FLOAT_EQ(touch.y, 160);
        }
    }
    EXPECT_EQ(slots, (std::set<int>{1, 2}));
    EXPECT_EQ(events[1].type, HostEvent::Type::focusLost);
    EXPECT_EQ(translator.liveTouchCount(), 0);

    // The cancelled fingers' later events belong to no touch; the slots are free again.
    EXPECT_TRUE(feed(finger(SDL_FINGERUP, 8, 0.5f, 0.25f)).empty());
    EXPECT_TRUE(feed(mouseButton(SDL_MOUSEBUTTONUP, 10, 20)).empty());
    EXPECT_EQ(only(feed(finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f)), TouchPhase::began).slot, 0);

    events = feed(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, HostEvent::Type::focusGained);
}

TEST_F(SDLEventTranslatorTest, WindowLifeCycle)
{
    struct Step {
        const char* name;
        SDL_Event event;
        std::vector<HostEvent::Type> expected;
    };
    using T = HostEvent::Type;
    const Step steps[] = {
        {"restored without minimising first (un-maximise)", windowEvent(SDL_WINDOWEVENT_RESTORED), {}},
        {"finger down", finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), {T::touches}},
        {"minimised cancels the finger", windowEvent(SDL_WINDOWEVENT_MINIMIZED), {T::touches, T::minimised}},
        {"hidden while minimised", windowEvent(SDL_WINDOWEVENT_HIDDEN), {}},
        {"restored", windowEvent(SDL_WINDOWEVENT_RESTORED), {T::restored}},
        {"shown after restoring", windowEvent(SDL_WINDOWEVENT_SHOWN), {}},
        {"another window's focus", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST, 0, 0, kWindow + 1), {}},
        {"quit", SDL_Event{SDL_QUIT}, {T::quit}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        std::vector<HostEvent> events = feed(step.event);
        std::vector<T> types;
        for (const HostEvent& event : events)
            types.push_back(event.type);
        EXPECT_EQ(types, step.expected);
    }
}

// A new window size changes how mouse positions map to surface pixels.
TEST_F(SDLEventTranslatorTest, ResizeIsReportedAndRemapsTheMouse)
{
    std::vector<HostEvent> events = feed(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 960, 640));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, HostEvent::Type::resized);
    EXPECT_EQ(events[0].width, 960);
    EXPECT_EQ(events[0].height, 640);
    host::HostTouch touch = only(feed(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50)), TouchPhase::began);
    EXPECT_FLOAT_EQ(touch.x, 100);
    EXPECT_FLOAT_EQ(touch.y, 50);
    // A zero size (minimised on some systems) must not break the mapping.
    feed(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0));
    touch = only(feed(mouseMotion(3, 4)), TouchPhase::moved);
    EXPECT_TRUE(std::isfinite(touch.x));
    EXPECT_TRUE(std::isfinite(touch.y));
}

TEST_F(SDLEventTranslatorTest, KeysTheEngineListensTo)
{
    struct KeyCase {
        SDL_Keycode sym;
        HostKey key;
    };
    const KeyCase cases[] = {{SDLK_LEFT, HostKey::left},   {SDLK_RIGHT, HostKey::right}, {SDLK_UP, HostKey::up},
                             {SDLK_DOWN, HostKey::down},   {SDLK_ESCAPE, HostKey::back}, {SDLK_AC_BACK, HostKey::back},
                             {SDLK_RETURN, HostKey::enter}, {SDLK_SPACE, HostKey::space}};
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.sym);
        std::vector<HostEvent> down = feed(key(SDL_KEYDOWN, c.sym));
        ASSERT_EQ(down.size(), 1u);
        EXPECT_EQ(down[0].type, HostEvent::Type::keyDown);
        EXPECT_EQ(down[0].key, c.key);
        EXPECT_TRUE(feed(key(SDL_KEYDOWN, c.sym, 1)).empty()) << "auto-repeat";
        std::vector<HostEvent> up = feed(key(SDL_KEYUP, c.sym));
        ASSERT_EQ(up.size(), 1u);
        EXPECT_EQ(up[0].type, HostEvent::Type::keyUp);
    }
    EXPECT_TRUE(feed(key(SDL_KEYDOWN, SDLK_q)).empty());
}

} // namespace
