/*
 * Opens files without ever waiting on a pipe or device, checks through the open descriptor that
 * each is a regular file within the caller's size limit, and reads it in pieces or whole.
 * InputFile owns the descriptor from openForReading and records the size at open.
 * readWholeFileInto sizes one buffer from that size through the caller's allocator and fills it
 * with InputFile::read.
 */
#include "host/storage/FileReading.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/system/Log.h"

namespace host {

int openForReading(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    // A success, or any failure other than EWOULDBLOCK, goes back unchanged; EWOULDBLOCK is the
    // leased-file case the header describes.
    if (fd >= 0 || errno != EWOULDBLOCK)
        return fd;
    struct stat info;
    // Only a regular file gets the blocking retry: anything else, or a path stat cannot reach,
    // reports the first EWOULDBLOCK.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        errno = EWOULDBLOCK;
        return -1;
    }
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
}

InputFile::~InputFile()
{
    close();
}

InputFile::InputFile(InputFile&& other) noexcept
    : m_fd(other.m_fd), m_size(other.m_size), m_path(std::move(other.m_path)), m_who(other.m_who)
{
    // The source keeps no descriptor, so its destructor cannot close the one now owned here.
    other.m_fd = -1;
}

InputFile& InputFile::operator=(InputFile&& other) noexcept
{
    // A self-move would otherwise close the descriptor and then take over the -1 that close()
    // left.
    if (this != &other) {
        close();
        m_fd = other.m_fd;
        m_size = other.m_size;
        m_path = std::move(other.m_path);
        m_who = other.m_who;
        other.m_fd = -1;
    }
    return *this;
}

void InputFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Reset even when nothing was open, so close() may be called any number of times.
    m_fd = -1;
}

FileReadStatus InputFile::open(const std::string& path, size_t maxSize, const char* who)
{
    close();
    m_path = path;
    // Only the pointer is kept, so the caller's string must outlive this object: read() logs with
    // it later.
    m_who = who ? who : "";
    int fd = openForReading(path);
    if (fd < 0) {
        // A missing file or folder on the path is not logged, so callers can probe optional files.
        if (errno == ENOENT || errno == ENOTDIR)
            return FileReadStatus::missing;
        platformLog("%s: cannot open '%s': %s", m_who, path.c_str(), std::strerror(errno));
        return FileReadStatus::unreadable;
    }
    // The checks use the open file itself, so they hold for what is read.
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        platformLog("%s: cannot read '%s': %s", m_who, path.c_str(), std::strerror(errno));
        ::close(fd);
        return FileReadStatus::unreadable;
    }
    if (!S_ISREG(info.st_mode)) {
        platformLog("%s: cannot read '%s': not a regular file", m_who, path.c_str());
        ::close(fd);
        return FileReadStatus::unreadable;
    }
    // st_size is signed, so it is widened before the compare; with a limit of 1024, a 1025-byte
    // file is tooLarge.
    if (static_cast<unsigned long long>(info.st_size) > maxSize) {
        platformLog("%s: cannot read '%s': %lld bytes is more than the limit of %zu", m_who, path.c_str(),
                    static_cast<long long>(info.st_size), maxSize);
        ::close(fd);
        return FileReadStatus::tooLarge;
    }
    m_fd = fd;
    m_size = static_cast<size_t>(info.st_size);
    return FileReadStatus::ok;
}

long InputFile::read(char* buffer, size_t capacity)
{
    if (m_fd < 0)
        return -1;
    while (true) {
        ssize_t got = ::read(m_fd, buffer, capacity);
        if (got >= 0)
            return static_cast<long>(got);
        // A signal that interrupts the read is retried rather than reported.
        if (errno == EINTR)
            continue;
        platformLog("%s: cannot read '%s': %s", m_who, m_path.c_str(), std::strerror(errno));
        return -1;
    }
}

FileReadStatus readWholeFileInto(const std::string& path, size_t maxSize, const std::function<char*(size_t)>& allocate,
                                 size_t& length, const char* who)
{
    // Zero on every failure path, since the loop below is the only place that raises it.
    length = 0;
    InputFile file;
    FileReadStatus status = file.open(path, maxSize, who);
    if (status != FileReadStatus::ok)
        return status;
    // allocate is called even for an empty file; a null buffer is accepted only then.
    char* buffer = allocate(file.size());
    if (!buffer && file.size() > 0) {
        platformLog("%s: cannot read '%s': no memory for %zu bytes", who, path.c_str(), file.size());
        return FileReadStatus::noMemory;
    }
    // Reads stop at the size seen at open: a file that grew from 10 to 12 bytes since then gives
    // its first 10.
    while (length < file.size()) {
        long got = file.read(buffer + length, file.size() - length);
        if (got < 0)
            return FileReadStatus::unreadable;
        if (got == 0)
            break; // the file shrank while it was read: what was there
        length += static_cast<size_t>(got);
    }
    return FileReadStatus::ok;
}

FileReadStatus readWholeFile(const std::string& path, size_t maxSize, std::string& bytes, const char* who)
{
    bytes.clear();
    size_t length = 0;
    FileReadStatus status = readWholeFileInto(
        path, maxSize,
        [&bytes](size_t size) {
            bytes.resize(size);
            return bytes.data();
        },
        length, who);
    // On failure the string is emptied, though allocate may already have sized it.
    bytes.resize(status == FileReadStatus::ok ? length : 0);
    return status;
}

} // namespace host
