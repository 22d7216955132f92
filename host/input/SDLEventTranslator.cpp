/*
 * Turns raw SDL events into HostEvents, using a table of kMaxTouches slots that fingers and the
 * left mouse button share. A slot holds a touch from its began event to its ended or cancelled
 * event. It records which finger, or the mouse, holds it and its last position, so
 * cancelLiveTouches can report where each touch was. Finger positions arrive as fractions and are
 * scaled by the surface size. Mouse positions arrive in window units and are scaled by
 * surface/window, which is why both sizes are kept and clamped to at least 1. Quit, focus loss and
 * hiding cancel every live touch before their own event. m_minimised collapses repeated
 * minimise/hide and restore/show reports into one event each.
 */
#include "host/input/SDLEventTranslator.h"

namespace host {

void SDLEventTranslator::setGeometry(int windowWidth, int windowHeight, int surfaceWidth, int surfaceHeight)
{
    // Sizes below 1 (a window being created or minimised) would divide by zero in the mapping.
    m_windowWidth = windowWidth > 0 ? windowWidth : 1;
    m_windowHeight = windowHeight > 0 ? windowHeight : 1;
    setSurfaceSize(surfaceWidth, surfaceHeight);
}

void SDLEventTranslator::setSurfaceSize(int surfaceWidth, int surfaceHeight)
{
    // The same clamp applies to the surface size, which is also set alone through
    // EventSource::setSurfaceSize.
    m_surfaceWidth = surfaceWidth > 0 ? surfaceWidth : 1;
    m_surfaceHeight = surfaceHeight > 0 ? surfaceHeight : 1;
}

int SDLEventTranslator::liveTouchCount() const
{
    int count = 0;
    // Finger slots and the mouse slot count alike.
    for (const Slot& slot : m_slots)
        count += slot.live ? 1 : 0;
    return count;
}

int SDLEventTranslator::findFinger(SDL_TouchID touchId, SDL_FingerID fingerId) const
{
    for (int i = 0; i < kMaxTouches; ++i) {
        const Slot& slot = m_slots[i];
        // Mouse slots are skipped, so a finger can never match the slot the mouse holds.
        if (slot.live && !slot.mouse && slot.touchId == touchId && slot.fingerId == fingerId)
            return i;
    }
    return -1;
}

int SDLEventTranslator::findMouse() const
{
    for (int i = 0; i < kMaxTouches; ++i) {
        // At most one mouse slot is live, because a second button-down is refused while one is
        // held.
        if (m_slots[i].live && m_slots[i].mouse)
            return i;
    }
    return -1;
}

int SDLEventTranslator::freeSlot() const
{
    // Lowest free index first; a freed slot 0 is reused before slot 3.
    for (int i = 0; i < kMaxTouches; ++i) {
        if (!m_slots[i].live)
            return i;
    }
    return -1;
}

void SDLEventTranslator::translate(const SDL_Event& event, std::vector<HostEvent>& out)
{
    switch (event.type) {
    case SDL_QUIT:
        // Live touches are cancelled before quit, so the engine is left with no open touch.
        cancelLiveTouches(out);
        out.push_back(HostEvent::make(HostEvent::Type::quit));
        break;
    case SDL_WINDOWEVENT:
        // Window and key events from other windows are dropped; finger and mouse events make the
        // same check inside their handlers.
        if (isOurWindow(event.window.windowID))
            translateWindowEvent(event.window, out);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        translateFinger(event.tfinger, out);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        translateMouse(event, out);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (isOurWindow(event.key.windowID))
            translateKey(event.key, out);
        break;
    default:
        break;
    }
}

void SDLEventTranslator::translateWindowEvent(const SDL_WindowEvent& event, std::vector<HostEvent>& out)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // A finger or button held while the window loses focus never sends its end to us.
        cancelLiveTouches(out);
        out.push_back(HostEvent::make(HostEvent::Type::focusLost));
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        out.push_back(HostEvent::make(HostEvent::Type::focusGained));
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        // Runs on every minimise or hide; a second call finds nothing live and adds no event.
        cancelLiveTouches(out);
        // Minimised and hidden can both arrive for one minimise, but only the first produces the
        // event.
        if (!m_minimised) {
            m_minimised = true;
            out.push_back(HostEvent::make(HostEvent::Type::minimised));
        }
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        // SDL also reports "restored" after un-maximising a window that was never minimised.
        if (m_minimised) {
            m_minimised = false;
            out.push_back(HostEvent::make(HostEvent::Type::restored));
        }
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        // Kept clamped for the mouse mapping. The event carries the raw values, which
        // SDLEventSource then replaces with drawable pixels.
        m_windowWidth = event.data1 > 0 ? event.data1 : 1;
        m_windowHeight = event.data2 > 0 ? event.data2 : 1;
        HostEvent resized = HostEvent::make(HostEvent::Type::resized);
        resized.width = event.data1;
        resized.height = event.data2;
        out.push_back(resized);
        break;
    }
    default:
        break;
    }
}

void SDLEventTranslator::translateFinger(const SDL_TouchFingerEvent& event, std::vector<HostEvent>& out)
{
    // Touches that SDL makes up from the mouse; the mouse is handled as a finger of its own.
    if (event.touchId == SDL_MOUSE_TOUCHID || !isOurWindow(event.windowID))
        return;
    HostTouch touch;
    // SDL gives finger coordinates as fractions of the window; 0.25 on an 800-pixel-wide surface
    // gives x 200.
    touch.x = event.x * float(m_surfaceWidth);
    touch.y = event.y * float(m_surfaceHeight);
    int slot = findFinger(event.touchId, event.fingerId);
    if (event.type == SDL_FINGERDOWN) {
        // A sixth finger gets no slot; it and everything it does later are ignored.
        if (slot >= 0 || (slot = freeSlot()) < 0)
            return;
        m_slots[slot] = Slot{true, false, event.touchId, event.fingerId, touch.x, touch.y};
        touch.slot = slot;
        out.push_back(HostEvent::makeTouches(TouchPhase::began, {touch}));
        return;
    }
    // Motion or lift of a finger without a slot, such as one refused at finger-down, is dropped.
    if (slot < 0)
        return;
    touch.slot = slot;
    if (event.type == SDL_FINGERMOTION) {
        m_slots[slot].x = touch.x;
        m_slots[slot].y = touch.y;
        out.push_back(HostEvent::makeTouches(TouchPhase::moved, {touch}));
    } else {
        m_slots[slot] = Slot();
        out.push_back(HostEvent::makeTouches(TouchPhase::ended, {touch}));
    }
}

void SDLEventTranslator::translateMouse(const SDL_Event& event, std::vector<HostEvent>& out)
{
    Uint32 windowId = event.type == SDL_MOUSEMOTION ? event.motion.windowID : event.button.windowID;
    Uint32 which = event.type == SDL_MOUSEMOTION ? event.motion.which : event.button.which;
    // Mouse events that SDL makes up from touches: the fingers already arrived as themselves.
    if (which == SDL_TOUCH_MOUSEID || !isOurWindow(windowId))
        return;
    int x = event.type == SDL_MOUSEMOTION ? event.motion.x : event.button.x;
    int y = event.type == SDL_MOUSEMOTION ? event.motion.y : event.button.y;
    HostTouch touch;
    // Window units are scaled to surface pixels; on a 400-wide window with an 800-wide drawable,
    // mouse x 100 gives 200.
    touch.x = float(x) * float(m_surfaceWidth) / float(m_windowWidth);
    touch.y = float(y) * float(m_surfaceHeight) / float(m_windowHeight);
    int slot = findMouse();

    if (event.type == SDL_MOUSEMOTION) {
        // Motion while the left button is not held is not a touch.
        if (slot < 0)
            return;
        touch.slot = slot;
        m_slots[slot].x = touch.x;
        m_slots[slot].y = touch.y;
        out.push_back(HostEvent::makeTouches(TouchPhase::moved, {touch}));
        return;
    }
    // Only the left button makes a touch; other buttons are ignored.
    if (event.button.button != SDL_BUTTON_LEFT)
        return;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        // As with fingers, a second press while the mouse slot is live, or a press with every slot
        // taken, is ignored.
        if (slot >= 0 || (slot = freeSlot()) < 0)
            return;
        m_slots[slot] = Slot{true, true, 0, 0, touch.x, touch.y};
        touch.slot = slot;
        out.push_back(HostEvent::makeTouches(TouchPhase::began, {touch}));
    } else {
        if (slot < 0)
            return;
        m_slots[slot] = Slot();
        touch.slot = slot;
        out.push_back(HostEvent::makeTouches(TouchPhase::ended, {touch}));
    }
}

void SDLEventTranslator::translateKey(const SDL_KeyboardEvent& event, std::vector<HostEvent>& out)
{
    if (event.repeat)
        return;
    HostKey key;
    switch (event.keysym.sym) {
    case SDLK_LEFT: key = HostKey::left; break;
    case SDLK_RIGHT: key = HostKey::right; break;
    case SDLK_UP: key = HostKey::up; break;
    case SDLK_DOWN: key = HostKey::down; break;
    // Escape and the AC back key both map to back.
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: key = HostKey::back; break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: key = HostKey::enter; break;
    case SDLK_SPACE: key = HostKey::space; break;
    // Keys outside this set produce no event.
    default: return;
    }
    HostEvent result = HostEvent::make(event.type == SDL_KEYDOWN ? HostEvent::Type::keyDown : HostEvent::Type::keyUp);
    result.key = key;
    out.push_back(result);
}

void SDLEventTranslator::cancelLiveTouches(std::vector<HostEvent>& out)
{
    std::vector<HostTouch> cancelled;
    for (int i = 0; i < kMaxTouches; ++i) {
        if (!m_slots[i].live)
            continue;
        HostTouch touch;
        touch.slot = i;
        touch.x = m_slots[i].x;
        touch.y = m_slots[i].y;
        cancelled.push_back(touch);
        m_slots[i] = Slot();
    }
    // All live touches go out together in one cancelled event; with none live, nothing is added.
    if (!cancelled.empty())
        out.push_back(HostEvent::makeTouches(TouchPhase::cancelled, std::move(cancelled)));
}

} // namespace host
