#include "engine/audio/AudioEngineThreadPool.h"

#include <system_error>

#include "host/system/Log.h"

namespace ge {
namespace experimental {

AudioEngineThreadPool::AudioEngineThreadPool()
{
    std::lock_guard<std::mutex> lock(_queueMutex);
    _taskQueue.resize(kInitialThreadCount);
    try {
        for (int index = 0; index < kInitialThreadCount; ++index) {
            _threads.emplace_back(&AudioEngineThreadPool::threadFunc, this, index);
            ++_threadCount;
        }
    } catch (const std::system_error&) {
        host::platformLog("AudioEngineThreadPool: could not start its decoding threads");
    }
}

AudioEngineThreadPool::~AudioEngineThreadPool()
{
    destroy();
}

bool AudioEngineThreadPool::addTask(const std::function<void()>& task)
{
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        if (!_running)
            return false;
        bool placed = false;
        for (int index = 0; index < _threadCount; ++index) {
            if (!_taskQueue[index]) {
                _taskQueue[index] = task;
                placed = true;
                break;
            }
        }
        if (!placed) {
            _taskQueue.push_back(task);
            try {
                _threads.emplace_back(&AudioEngineThreadPool::threadFunc, this, _threadCount);
            } catch (const std::system_error&) {
                _taskQueue.pop_back();
                host::platformLog("AudioEngineThreadPool: could not start another decoding thread");
                return false;
            }
            ++_threadCount;
        }
    }
    _sleepCondition.notify_all();
    return true;
}

void AudioEngineThreadPool::threadFunc(int index)
{
    std::unique_lock<std::mutex> lock(_queueMutex);
    while (_running) {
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
