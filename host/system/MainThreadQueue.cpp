/*
 * Implements the shared queue: each post stamps its task with a due time in microseconds from the
 * time source (a set FrameClock, else the steady clock) and a sequence number, and appends it
 * unsorted. A drain moves out every task due by the time it is given, sorts only those, and runs
 * them with the mutex released. The free postToMainThread helpers forward to shared().
 */
#include "host/system/MainThreadQueue.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "host/system/FrameClock.h"

namespace host {

MainThreadQueue& MainThreadQueue::shared()
{
    // A function-local static is built on first use, and its construction is thread-safe since
    // C++11.
    static MainThreadQueue queue;
    return queue;
}

MainThreadQueue::MainThreadQueue() = default;

int64_t MainThreadQueue::now() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_timeSource ? m_timeSource->now() : steadyMicroseconds();
}

void MainThreadQueue::post(Task task)
{
    postDelayed(std::move(task), 0.0);
}

void MainThreadQueue::postDelayed(Task task, double delaySeconds)
{
    if (!task)
        return;
    // The negated test also catches NaN, which compares false with everything, so NaN becomes a
    // zero delay.
    if (!(delaySeconds > 0.0))
        delaySeconds = 0.0;
    // Far-future delays saturate instead of overflowing the 64-bit time.
    double delayMicroseconds = std::min(delaySeconds * 1e6, 4.0e18);
    std::lock_guard<std::mutex> lock(m_mutex);
    int64_t now = m_timeSource ? m_timeSource->now() : steadyMicroseconds();
    // Rounding up keeps a task from running early: a delay of 0.0000015 s is 1.5 µs, which becomes
    // 2 µs after now.
    int64_t due = now + static_cast<int64_t>(std::ceil(delayMicroseconds));
    // The sequence breaks ties between equal due times in drain's sort.
    m_items.push_back(Item{due, m_nextSequence++, std::move(task)});
}

size_t MainThreadQueue::drain(int64_t nowMicroseconds)
{
    // Take the due tasks out under the lock and run them outside it, so that a task may post.
    std::vector<Item> due;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_items.empty())
            return 0;
        // std::partition is not stable, so posting order is lost here; the sort below restores it.
        auto firstLater = std::partition(m_items.begin(), m_items.end(),
                                         [&](const Item& item) { return item.due <= nowMicroseconds; });
        due.assign(std::make_move_iterator(m_items.begin()), std::make_move_iterator(firstLater));
        m_items.erase(m_items.begin(), firstLater);
    }
    std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
        // Tasks due at 100 with sequences 5 and 3 run as 3, then 5.
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    // A task posted from here lands in m_items and waits for the next drain.
    for (Item& item : due)
        item.task();
    return due.size();
}

size_t MainThreadQueue::pendingCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_items.size();
}

void MainThreadQueue::clear()
{
    std::vector<Item> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The swap leaves m_items empty.
        dropped.swap(m_items);
    }
    // The tasks (and what they captured) are destroyed outside the lock.
}

void MainThreadQueue::setTimeSource(const FrameClock* clock)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_timeSource = clock;
}

void MainThreadQueue::forgetTimeSource(const FrameClock* clock)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A clock clears the source only while it is still the current one, so the destruction of a
    // replaced clock leaves its successor in place.
    if (m_timeSource == clock)
        m_timeSource = nullptr;
}

void postToMainThread(std::function<void()> task)
{
    MainThreadQueue::shared().post(std::move(task));
}

void postToMainThreadDelayed(std::function<void()> task, double delaySeconds)
{
    MainThreadQueue::shared().postDelayed(std::move(task), delaySeconds);
}

} // namespace host
