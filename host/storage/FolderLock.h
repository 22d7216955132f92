#pragma once
// One program at a time keeps its progress in a data folder: two programs on one folder would
// each overwrite what the other saved, the last to write winning in silence. A program holds its
// folder while it runs with an advisory lock on a file in it (kFileName). The system lets the lock
// go when the process ends, however it ends, so a folder whose holder has died is free at once.
// The file stays (empty): removing it on the way out would let two programs lock two files.
#include <string>
#include <sys/types.h>

namespace host {

class FolderLock {
public:
    static constexpr const char* kFileName = "quorvel.lock";

    enum class Outcome {
        held,        // this process holds the folder until the lock ends (or the process does)
        inUse,       // another process holds it: holder() says which
        unavailable, // no lock could be had here (a read-only folder, a file system without
                     // locks): reason() says why; nothing stops a second program
    };

    FolderLock() = default;
    // Lets the folder go.
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Makes the folder where it does not exist and takes its lock without waiting.
    Outcome acquire(const std::string& folder);

    // The process that holds the folder (inUse; 0 where the system does not say, as for a holder
    // in another PID namespace).
    pid_t holder() const { return m_holder; }
    const std::string& reason() const { return m_reason; }

private:
    // Open for as long as the lock is held: closing any descriptor of the file ends this process's
    // lock, so nothing else in the process opens it.
    int m_descriptor = -1;
    pid_t m_holder = 0;
    std::string m_reason;
};

} // namespace host
