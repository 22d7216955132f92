#include "host/storage/FolderLock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "host/storage/Folders.h"

namespace host {

FolderLock::~FolderLock()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

FolderLock::Outcome FolderLock::acquire(const std::string& folder)
{
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
        m_descriptor = -1;
    }
    m_holder = 0;
    m_reason.clear();
    if (!createFolders(folder)) {
        m_reason = std::string("the folder cannot be made: ") + std::strerror(errno);
        return Outcome::unavailable;
    }
    // Read-only is enough for flock(), so a folder this user may not write is held too; close-on-
    // exec, so that a program the game starts does not hold the folder after it has ended.
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        m_reason = std::string("the folder cannot be opened: ") + std::strerror(errno);
        return Outcome::unavailable;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
        m_descriptor = descriptor;
        return Outcome::held;
    }
    const int error = errno;
    if (error != EWOULDBLOCK) {
        ::close(descriptor);
        m_reason = std::string("the folder cannot be locked: ") + std::strerror(error);
        return Outcome::unavailable;
    }
    struct stat info;
    if (::fstat(descriptor, &info) == 0)
        m_holder = flockHolder(info.st_dev, info.st_ino);
    ::close(descriptor);
    return Outcome::inUse;
}

pid_t flockHolder(dev_t device, ino_t inode)
{
    // Lines such as "3: FLOCK  ADVISORY  WRITE 4242 fd:01:1835011 0 EOF"; the waiters of a lock
    // follow it with "->" and are no holders.
    FILE* locks = std::fopen("/proc/locks", "re");
    if (!locks)
        return 0;
    pid_t holder = 0;
    char line[256];
    while (holder == 0 && std::fgets(line, sizeof(line), locks)) {
        char kind[16] = {};
        long pid = 0;
        unsigned int major = 0, minor = 0;
        unsigned long long number = 0;
        if (std::sscanf(line, "%*d: %15s %*s %*s %ld %x:%x:%llu", kind, &pid, &major, &minor, &number) != 5)
            continue;
        if (std::strcmp(kind, "FLOCK") == 0 && pid > 0 && major == ::major(device) && minor == ::minor(device) &&
            number == static_cast<unsigned long long>(inode))
            holder = static_cast<pid_t>(pid);
    }
    std::fclose(locks);
    return holder;
}

} // namespace host
