#pragma once
// The one queue through which any thread hands work to the main thread. The frame clock drains
// it at the start of every frame, before the frame's own work. Tasks run in order of their due
// time, and tasks due at the same time in the order they were posted; a task posted while the
// queue is being drained (by a task or by another thread) waits for the next drain, so a task
// that posts itself again cannot starve the frame.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace host {

class FrameClock;

class MainThreadQueue {
public:
    using Task = std::function<void()>;

    // The process-wide queue that the frame clocks drain.
    static MainThreadQueue& shared();

    MainThreadQueue();
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // Any thread. An empty task is ignored.
    void post(Task task);
    // Any thread: runs at the first drain at least delaySeconds after now (negative or NaN delays
    // count as 0). "Now" is the time of the clock that drives the frames, so a manual clock's
    // delays follow its simulated time.
    void postDelayed(Task task, double delaySeconds);

    // Main thread: runs the tasks due at nowMicroseconds; returns how many ran.
    size_t drain(int64_t nowMicroseconds);

    size_t pendingCount() const;
    // Drops every pending task without running it.
    void clear();

    // The clock whose time stamps delayed tasks; null returns to the steady clock. A clock sets
    // itself when it starts and clears itself when it is destroyed.
    void setTimeSource(const FrameClock* clock);
    void forgetTimeSource(const FrameClock* clock);
    int64_t now() const;

private:
    struct Item {
        int64_t due;
        uint64_t sequence;
        Task task;
    };

    mutable std::mutex m_mutex; // guards everything below
    std::vector<Item> m_items;  // unsorted; the drain picks what is due
    uint64_t m_nextSequence = 0;
    const FrameClock* m_timeSource = nullptr;
};

// Shorthands for the shared queue.
void postToMainThread(std::function<void()> task);
void postToMainThreadDelayed(std::function<void()> task, double delaySeconds);

} // namespace host
