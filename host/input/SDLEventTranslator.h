#pragma once
// Turns SDL events into host events: SDL fingers and the mouse's left button (as one more finger)
// become touches in slots 0-4, window focus and minimising become life-cycle events. Positions
// are mapped into surface pixels. Pure bookkeeping: it never calls SDL, so it can be driven with
// hand-made SDL_Event values.
#include <SDL.h>

#include <vector>

#include "host/input/HostEvents.h"

namespace host {

class SDLEventTranslator {
public:
    static constexpr int kMaxTouches = 5;

    // The window's size in SDL window units (mouse coordinates) and the drawing surface's size in
    // pixels (touch coordinates). Finger positions arrive normalised to the window.
    void setGeometry(int windowWidth, int windowHeight, int surfaceWidth, int surfaceHeight);
    void setSurfaceSize(int surfaceWidth, int surfaceHeight);
    // Only window, mouse and finger events of this window are taken; 0 takes those of any window.
    void setWindowId(Uint32 windowId) { m_windowId = windowId; }

    // Appends the host events that one SDL event stands for (often none).
    void translate(const SDL_Event& event, std::vector<HostEvent>& out);

    int liveTouchCount() const;

private:
    struct Slot {
        bool live = false;
        bool mouse = false;
        SDL_TouchID touchId = 0;
        SDL_FingerID fingerId = 0;
        // Last reported position, repeated when the touch is cancelled.
        float x = 0;
        float y = 0;
    };

    void translateWindowEvent(const SDL_WindowEvent& event, std::vector<HostEvent>& out);
    void translateFinger(const SDL_TouchFingerEvent& event, std::vector<HostEvent>& out);
    void translateMouse(const SDL_Event& event, std::vector<HostEvent>& out);
    void translateKey(const SDL_KeyboardEvent& event, std::vector<HostEvent>& out);
    // Ends every live touch with one cancelled event (focus loss, minimising, quitting).
    void cancelLiveTouches(std::vector<HostEvent>& out);
    bool isOurWindow(Uint32 windowId) const { return m_windowId == 0 || windowId == m_windowId; }
    int findFinger(SDL_TouchID touchId, SDL_FingerID fingerId) const;
    int findMouse() const;
    int freeSlot() const;

    Slot m_slots[kMaxTouches];
    Uint32 m_windowId = 0;
    int m_windowWidth = 1;
    int m_windowHeight = 1;
    int m_surfaceWidth = 1;
    int m_surfaceHeight = 1;
    bool m_minimised = false;
};

} // namespace host
