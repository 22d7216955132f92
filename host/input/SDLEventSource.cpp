/*
 * Drains an SDL window's event queue. The constructor gives the translator the window size,
 * drawable size and window id. poll feeds each pending event through the translator and then
 * replaces resize sizes with drawable pixels.
 */
#include "host/input/SDLEventSource.h"

namespace host {

SDLEventSource::SDLEventSource(SDL_Window* window) : m_window(window)
{
    int windowWidth = 0;
    int windowHeight = 0;
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    m_translator.setGeometry(windowWidth, windowHeight, drawableWidth, drawableHeight);
    m_translator.setWindowId(SDL_GetWindowID(window));
}

void SDLEventSource::setSurfaceSize(int width, int height)
{
    m_translator.setSurfaceSize(width, height);
}

void SDLEventSource::poll(std::vector<HostEvent>& out)
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Only the events added by this translate call are checked, so entries already in out stay
        // as they are.
        size_t first = out.size();
        m_translator.translate(event, out);
        // The translator sees window units; a resize is reported in drawable pixels.
        for (size_t i = first; i < out.size(); ++i) {
            if (out[i].type == HostEvent::Type::resized)
                SDL_GL_GetDrawableSize(m_window, &out[i].width, &out[i].height);
        }
    }
}

} // namespace host
