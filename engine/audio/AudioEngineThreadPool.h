#pragma once
// The effect engine's decoding workers: six threads at start, one more whenever every thread is
// busy; the pool never shrinks. Each thread owns one task slot.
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

    // False when the starting threads could not be made; such a pool must not be used.
    bool isRunning() const { return _running && _threadCount == kInitialThreadCount; }
    // Puts the task into an idle thread's slot, or into a new thread when all are busy. False
    // only when a needed new thread cannot be started.
    bool addTask(const std::function<void()>& task);
    // Ends every thread after its current task and joins them.
    void destroy();
    int threadCount() const;

private:
    void threadFunc(int index);

    bool _running = true;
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
