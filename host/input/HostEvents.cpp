/*
 * Builds HostEvent values and implements the queue behind QueuedEventSource: post appends under a
 * mutex, and poll takes the whole pending list at once.
 */
#include "host/input/HostEvents.h"

#include <utility>

namespace host {

HostEvent HostEvent::makeTouches(TouchPhase phase, std::vector<HostTouch> touches)
{
    HostEvent event;
    event.type = Type::touches;
    event.phase = phase;
    event.touches = std::move(touches);
    return event;
}

HostEvent HostEvent::make(Type type)
{
    HostEvent event;
    event.type = type;
    return event;
}

void QueuedEventSource::post(HostEvent event)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.push_back(std::move(event));
}

void QueuedEventSource::poll(std::vector<HostEvent>& out)
{
    std::vector<HostEvent> taken;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Swapping the list out keeps the lock short. The events move into out after unlocking,
        // and anything posted meanwhile waits for the next poll.
        taken.swap(m_pending);
    }
    for (HostEvent& event : taken)
        out.push_back(std::move(event));
}

} // namespace host
