#pragma once
// The local leaderboards as the game services use them on the main thread: the scores are kept in
// memory there, and the leaderboards file (a LeaderboardStore) is read and written on a worker
// thread of the service, so that a game over never waits for the disk (reading and parsing a file
// at its size cap takes tens of milliseconds, a write waits for the disk's sync).
//
// The file is read once, at the first preload(), scores() or report(); scores() waits for that
// read when it has not finished (a preload early on leaves nothing to wait for). Every report is
// in memory at once and written in the order reported, each write whole and atomic (temporary
// file, sync, rename: LeaderboardStore). The service does not end before its worker has written
// every report made: a program that ends right after a game over keeps the score. When the system
// refuses the worker thread, the service does the worker's part itself on the main thread, at
// once, for the rest of its life (the completions still come from the main-thread queue).
//
// Main thread only (the worker is the service's own).
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/services/LeaderboardStore.h"

namespace app::services {

class LeaderboardService {
public:
    // Told on the main thread (from the main-thread queue, or in finishPendingWork) whether the
    // report's write succeeded.
    using Completion = std::function<void(bool written)>;

    // path empty: "<documents folder>/leaderboards.plist".
    explicit LeaderboardService(std::string path = {});
    // Waits for the worker's read and writes. Completions not delivered by then are dropped.
    ~LeaderboardService();
    LeaderboardService(const LeaderboardService&) = delete;
    LeaderboardService& operator=(const LeaderboardService&) = delete;

    const std::string& path() const { return m_path; }
    // Starts reading the file on the worker, unless it has been.
    void preload();
    // The scores of the leaderboard, best first (empty for an unknown id); reports included.
    std::vector<LeaderboardScore> scores(const std::string& leaderboardId);
    // The score is among the scores at once and written on the worker; done is told the outcome.
    void report(const std::string& leaderboardId, const LeaderboardScore& score, Completion done = {});
    // Waits until the worker has read the file (when asked to) and written every report, then tells
    // the completions of the writes done.
    void finishPendingWork();
    // The same without telling the completions: only the files are finished (the display is
    // lost, and nothing but them may be touched).
    void finishWriting();

private:
    struct Report {
        std::string leaderboardId;
        LeaderboardScore score;
    };
    struct Job {
        Report report;
        Completion done;
    };
    // What the main thread and the worker share; it outlives the service while a delivery of
    // completions waits in the main-thread queue.
    struct Shared {
        std::mutex mutex; // guards everything below
        std::condition_variable changed;
        bool loadRequested = false;
        bool loaded = false;
        // The file's leaderboards as read, until the main thread takes them.
        LeaderboardStore::Boards readBoards;
        std::deque<Job> jobs;
        bool writing = false;
        bool stopping = false;
        std::vector<std::pair<Completion, bool>> completed;
        bool deliveryPosted = false;
        // False once the service is gone: a delivery still queued tells nobody.
        bool serviceAlive = true;
    };

    static void work(const std::shared_ptr<Shared>& shared, const std::string& path);
    // The worker's part: reads the file when asked to and writes the reports waiting, until
    // nothing is left. Called with the lock held, which it lets go while it reads or writes.
    static void doPendingWork(const std::shared_ptr<Shared>& shared, LeaderboardStore& store,
                              std::unique_lock<std::mutex>& lock);
    static void deliverCompletions(Shared& shared);
    void startWorker();
    // Takes the leaderboards the worker read (waiting for them when wait is true) into memory,
    // with the reports made before.
    void takeReadBoards(bool wait);

    const std::string m_path;
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    std::thread m_worker;
    // The store of the main thread, once the worker could not be started (and none is tried again).
    std::unique_ptr<LeaderboardStore> m_mainThreadStore;

    // Main thread: the leaderboards once read, with every report since.
    bool m_haveBoards = false;
    LeaderboardStore::Boards m_boards;
    // Reports made before the file was read, in order.
    std::vector<Report> m_earlyReports;
};

} // namespace app::services
