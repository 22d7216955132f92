/*
 * Keeps the leaderboards in main-thread memory while a worker thread reads the file once and
 * writes each reported score through its own LeaderboardStore. When the thread cannot be started,
 * the main thread does that same work itself through its own store. The two sides meet in a Shared
 * block under one mutex: requests (loadRequested, jobs) go in, and the read boards, the writing
 * flag and the finished writes come out, with `changed` notified on each change. Finished writes
 * are batched into one posted delivery at a time, which deliverCompletions runs on the main
 * thread. The destructor stops and joins the worker, then marks Shared dead so a delivery still
 * queued does nothing.
 */
#include "app/services/LeaderboardService.h"

#include "host/storage/Folders.h"
#include "host/system/MainThreadQueue.h"
#include "host/system/ThreadStart.h"

namespace app::services {

LeaderboardService::LeaderboardService(std::string path)
    : m_path(path.empty() ? host::documentsFolder() + "/" + LeaderboardStore::kFileName : std::move(path))
{
}

LeaderboardService::~LeaderboardService()
{
    {
        // stopping is set under the lock, so the worker cannot test it, miss this notify and then
        // wait forever.
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->stopping = true;
    }
    m_shared->changed.notify_all();
    // The worker returns only after doPendingWork has emptied jobs, so every report queued so far
    // is on disk once join returns.
    if (m_worker.joinable())
        m_worker.join();
    // Shared may outlive the service inside a posted delivery; clearing completed and serviceAlive
    // makes that delivery return without calling anyone.
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->serviceAlive = false;
    m_shared->completed.clear();
}

void LeaderboardService::startWorker()
{
    // A running worker is only woken by the caller's notify_all.
    if (m_worker.joinable())
        return;
    // The lambda copies the shared_ptr and the path, so the worker never touches this. Once
    // m_mainThreadStore exists, no thread is tried again.
    if (!m_mainThreadStore &&
        host::startThread(m_worker, "the leaderboards' worker", "the leaderboards are read and written on the main thread",
                          [shared = m_shared, path = m_path] { work(shared, path); }))
        return;
    // No worker: what it would do is done now, in the same order, by a store of the main thread's.
    if (!m_mainThreadStore)
        m_mainThreadStore = std::make_unique<LeaderboardStore>(m_path);
    // Without a worker, every preload or report ends here and is read or written before it
    // returns.
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    doPendingWork(m_shared, *m_mainThreadStore, lock);
}

void LeaderboardService::work(const std::shared_ptr<Shared>& shared, const std::string& path)
{
    // The store is the worker's alone: every file access of the service happens here.
    LeaderboardStore store(path);
    std::unique_lock<std::mutex> lock(shared->mutex);
    for (;;) {
        doPendingWork(shared, store, lock);
        // Stopping waits for the jobs above: every report made is written before the worker ends.
        if (shared->stopping)
            return;
        // There is no predicate: a spurious wakeup loops back through doPendingWork, which returns
        // at once when nothing is pending.
        shared->changed.wait(lock);
    }
}

void LeaderboardService::doPendingWork(const std::shared_ptr<Shared>& shared, LeaderboardStore& store,
                                       std::unique_lock<std::mutex>& lock)
{
    for (;;) {
        // A report needs the file read first, so that what it writes keeps what was there.
        const bool mustRead = !shared->loaded && (shared->loadRequested || !shared->jobs.empty());
        if (mustRead) {
            lock.unlock();
            // The boards are copied out of the store, so the worker's store and the main thread's
            // copy evolve separately from here.
            LeaderboardStore::Boards boards = store.allScores();
            lock.lock();
            shared->readBoards = std::move(boards);
            shared->loaded = true;
            shared->changed.notify_all();
            continue;
        }
        if (shared->jobs.empty())
            return;
        Job job = std::move(shared->jobs.front());
        shared->jobs.pop_front();
        // writing covers a job already popped but not yet written, so finishWriting cannot return
        // with jobs empty while a write is still in flight.
        shared->writing = true;
        lock.unlock();
        const bool written = store.report(job.report.leaderboardId, job.report.score);
        lock.lock();
        shared->writing = false;
        if (job.done) {
            shared->completed.emplace_back(std::move(job.done), written);
            // Only one delivery is queued at a time; later results join completed until
            // deliverCompletions clears the flag.
            if (!shared->deliveryPosted) {
                shared->deliveryPosted = true;
                host::postToMainThread([shared] { deliverCompletions(*shared); });
            }
        }
        shared->changed.notify_all();
    }
}

void LeaderboardService::deliverCompletions(Shared& shared)
{
    std::vector<std::pair<Completion, bool>> completed;
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        // The completions are swapped out and called after the lock is released, so a completion
        // can call back into the service without deadlocking on the mutex.
        shared.deliveryPosted = false;
        if (!shared.serviceAlive)
            return;
        completed.swap(shared.completed);
    }
    for (auto& [done, written] : completed)
        done(written);
}

void LeaderboardService::preload()
{
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        // report() also sets loadRequested, so a preload after a report adds nothing.
        if (m_shared->loadRequested)
            return;
        m_shared->loadRequested = true;
    }
    startWorker();
    m_shared->changed.notify_all();
}

void LeaderboardService::takeReadBoards(bool wait)
{
    if (m_haveBoards)
        return;
    {
        std::unique_lock<std::mutex> lock(m_shared->mutex);
        if (wait)
            m_shared->changed.wait(lock, [this] { return m_shared->loaded; });
        if (!m_shared->loaded)
            return;
        // The moved-from map is cleared so that it is left in a known empty state.
        m_boards = std::move(m_shared->readBoards);
        m_shared->readBoards.clear();
    }
    m_haveBoards = true;
    // The worker applies the same reports to what it read, in the same order: both agree.
    for (const Report& report : m_earlyReports)
        LeaderboardStore::addScore(m_boards[report.leaderboardId], report.score);
    m_earlyReports.clear();
}

std::vector<LeaderboardScore> LeaderboardService::scores(const std::string& leaderboardId)
{
    preload();
    takeReadBoards(true);
    auto found = m_boards.find(leaderboardId);
    return found == m_boards.end() ? std::vector<LeaderboardScore>() : found->second;
}

void LeaderboardService::report(const std::string& leaderboardId, const LeaderboardScore& score, Completion done)
{
    // This does not wait: once the read has been taken, the score goes straight into m_boards;
    // before that it is kept as an early report.
    takeReadBoards(false);
    if (m_haveBoards)
        LeaderboardStore::addScore(m_boards[leaderboardId], score);
    else
        m_earlyReports.push_back({leaderboardId, score});
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        // Setting loadRequested makes finishWriting also wait for the read that this job needs
        // first.
        m_shared->loadRequested = true;
        m_shared->jobs.push_back({{leaderboardId, score}, std::move(done)});
    }
    startWorker();
    m_shared->changed.notify_all();
}

void LeaderboardService::finishPendingWork()
{
    finishWriting();
    // Called after finishWriting, so every write's result is already in completed. A delivery
    // still queued later finds the list empty.
    deliverCompletions(*m_shared);
}

void LeaderboardService::finishWriting()
{
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    m_shared->changed.wait(lock, [this] {
        // The condition holds when the read has finished (if it was requested), no job is queued
        // and no write is in progress.
        return (m_shared->loaded || !m_shared->loadRequested) && m_shared->jobs.empty() && !m_shared->writing;
    });
}

} // namespace app::services
