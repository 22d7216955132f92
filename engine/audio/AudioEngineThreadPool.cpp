#include "engine/audio/AudioEngineThreadPool.h"

#include "host/system/ThreadStart.h"

namespace ge {
namespace experimental {

AudioEngineThreadPool::AudioEngineThreadPool()
{
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        for (int index = 0; index < kInitialThreadCount && !_threadless; ++index)
            _threadless = !startThreadLocked();
    }
    if (!_threadless)
        return;
    // The system is short of memory or threads: idle threads (a stack each) are what the rest of
    // the program lacks. The pool lets go of those it started and decodes on the adding thread.
    _sleepCondition.notify_all();
    for (std::thread& thread : _threads)
        thread.join();
    std::lock_guard<std::mutex> lock(_queueMutex);
    _threads.clear();
    _taskQueue.clear();
    _threadCount = 0;
}

AudioEngineThreadPool::~AudioEngineThreadPool()
{
    destroy();
}

bool AudioEngineThreadPool::startThreadLocked()
{
    // The slot and the thread's place exist before the thread does: it reads its slot at once.
    _taskQueue.emplace_back();
    _threads.emplace_back();
    const int index = _threadCount;
    if (!host::startThread(_threads.back(), "an audio decoding thread", "sounds are decoded on the thread that plays them",
                           [this, index] { threadFunc(index); })) {
        _threads.pop_back();
        _taskQueue.pop_back();
        return false;
    }
    ++_threadCount;
    return true;
}

bool AudioEngineThreadPool::addTask(const std::function<void()>& task)
{
    bool placed = false;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        if (!_running)
            return false;
        for (int index = 0; index < _threadCount && !_threadless; ++index) {
            if (!_taskQueue[index]) {
                _taskQueue[index] = task;
                placed = true;
                break;
            }
        }
        if (!placed && !_threadless && startThreadLocked()) {
            _taskQueue[static_cast<size_t>(_threadCount - 1)] = task;
            placed = true;
        }
    }
    if (!placed) {
        // Outside the lock: the task takes long, and the workers go on meanwhile.
        task();
        return true;
    }
    _sleepCondition.notify_all();
    return true;
}

void AudioEngineThreadPool::threadFunc(int index)
{
    std::unique_lock<std::mutex> lock(_queueMutex);
    while (_running && !_threadless) {
        if (!_taskQueue[index]) {
            _sleepCondition.wait(lock);
            continue;
        }
        std::function<void()> task = _taskQueue[index];
        lock.unlock();
        task();
        // Whatever the task holds (a cache) goes before the slot reads as idle again.
        task = nullptr;
        lock.lock();
        _taskQueue[index] = nullptr;
    }
}

void AudioEngineThreadPool::destroy()
{
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        _running = false;
    }
    _sleepCondition.notify_all();
    for (std::thread& thread : _threads) {
        if (thread.joinable())
            thread.join();
    }
    _threads.clear();
}

int AudioEngineThreadPool::threadCount() const
{
    std::lock_guard<std::mutex> lock(_queueMutex);
    return _threadCount;
}

} // namespace experimental
} // namespace ge
