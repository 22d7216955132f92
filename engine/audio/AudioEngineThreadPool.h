#pragma once
// The effect engine's decoding workers: six threads at start, one more whenever every thread is
// busy; the pool never shrinks. Each thread owns one task slot. A thread the system refuses is
// done without: while no thread of the pool is free and no new one can be started, a task runs
// on the thread that adds it, before addTask returns. A pool that cannot start its first six
// ends the ones it started and runs every task that way (threadless): under such a shortage its
// idle threads would take what the rest of the program needs.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ge {
namespace experimental {

class AudioEngineThreadPool {
public:
    static constexpr int kInitialThreadCount = 6;

    AudioEngineThreadPool();
    ~AudioEngineThreadPool();
    AudioEngineThreadPool(const AudioEngineThreadPool&) = delete;
    AudioEngineThreadPool& operator=(const AudioEngineThreadPool&) = delete;

    // True until destroy().
    bool isRunning() const { return _running; }
    // Puts the task into an idle thread's slot, or into a new thread when all are busy, or runs it
    // now when no new thread can be started. False only once the pool is destroyed (the task
    // does not run).
    bool addTask(const std::function<void()>& task);
    // Ends every thread after its current task and joins them.
    void destroy();
    int threadCount() const;
    // The system refused the starting threads: every task runs on the thread that adds it.
    bool isThreadless() const { return _threadless; }

private:
    void threadFunc(int index);
    // Starts one more thread with its empty slot; false when the system refuses it. Called with
    // the lock held.
    bool startThreadLocked();

    bool _running = true;
    // Set once by the constructor, under the lock; constant afterwards.
    bool _threadless = false;
    std::vector<std::thread> _threads;
    std::vector<std::function<void()>> _taskQueue;
    int _threadCount = 0;
    // One lock guards the slots and the sleeping: a worker checks its slot and goes to sleep under
    // the same lock that addTask fills the slot under, so no task can slip past a sleeping worker.
    mutable std::mutex _queueMutex;
    std::condition_variable _sleepCondition;
};

} // namespace experimental
} // namespace ge
