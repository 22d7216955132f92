#include "host/storage/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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
    const std::string path = folder + "/" + kFileName;
    // Close-on-exec: a program the game starts must not hold the file open (its lock is this
    // process's own either way: record locks are not inherited).
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (descriptor < 0) {
        m_reason = path + " cannot be opened: " + std::strerror(errno);
        return Outcome::unavailable;
    }
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    whole.l_start = 0;
    whole.l_len = 0;
    if (::fcntl(descriptor, F_SETLK, &whole) == 0) {
        m_descriptor = descriptor;
        return Outcome::held;
    }
    const int error = errno;
    if (error != EACCES && error != EAGAIN) {
        ::close(descriptor);
        m_reason = path + " cannot be locked: " + std::strerror(error);
        return Outcome::unavailable;
    }
    // Held elsewhere: the system names the holder. It may let go between the two calls; the
    // folder is still reported in use (a new start finds it free).
    struct flock asked = whole;
    if (::fcntl(descriptor, F_GETLK, &asked) == 0 && asked.l_type != F_UNLCK)
        m_holder = asked.l_pid;
    ::close(descriptor);
    return Outcome::inUse;
}

} // namespace host
