#pragma once
// The window backend's event source: drains SDL's event queue through an SDLEventTranslator.
// The one place where SDL events are read; anything else that needs them (controllers, for
// example) belongs here too.
#include "host/input/HostEvents.h"
#include "host/input/SDLEventTranslator.h"

namespace host {

class SDLEventSource : public EventSource {
public:
    explicit SDLEventSource(SDL_Window* window);

    void poll(std::vector<HostEvent>& out) override;
    void setSurfaceSize(int width, int height) override;

private:
    SDL_Window* m_window;
    SDLEventTranslator m_translator;
};

} // namespace host
