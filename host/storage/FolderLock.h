#pragma once
// One program at a time keeps its progress in a data folder: two programs on one folder would
// each overwrite what the other saved, the last to write winning in silence. A program holds its
// folder while it runs with an exclusive flock() on the folder itself, opened read-only: nothing
// in the folder can stand in for it (a file there can be deleted, replaced by a link or made by
// another user), a folder cannot be deleted while it holds files, and closing some other
// descriptor of the folder elsewhere in the process does not end the lock (as it would a POSIX
// record lock). The system lets the lock go when the process ends, however it ends, so a folder
// whose holder has died is free at once.
#include <string>
#include <sys/types.h>

namespace host {

class FolderLock {
public:
    enum class Outcome {
        held,        // this process holds the folder until the lock ends (or the process does)
        inUse,       // another process holds it: holder() says which, where the system tells
        unavailable, // no lock could be had here (a folder that cannot be made or opened, a file
                     // system without locks): reason() says why; nothing stops a second program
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
    bool isHeld() const { return m_descriptor >= 0; }
    const std::string& reason() const { return m_reason; }

private:
    // The folder, open (close-on-exec) for as long as it is held.
    int m_descriptor = -1;
    pid_t m_holder = 0;
    std::string m_reason;
};

// The process that holds an flock() on the file or folder with this device and inode, as
// /proc/locks tells; 0 when none is listed or the holder is outside this PID namespace.
pid_t flockHolder(dev_t device, ino_t inode);

} // namespace host
