#include "host/storage/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/system/Log.h"

namespace host {
namespace {

std::string folderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool writeAll(int fd, std::string_view bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

} // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes)
{
    if (path.empty() || path.back() == '/') {
        platformLog("AtomicFile: cannot write '%s': not a file path", path.c_str());
        return false;
    }
    // The temporary file must live in the target's folder: rename() only replaces atomically
    // within one file system.
    std::string temporary = path + ".tmp-XXXXXX";
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        platformLog("AtomicFile: cannot write '%s': %s", path.c_str(), std::strerror(errno));
        return false;
    }
    const char* failedStep = nullptr;
    int error = 0;
    // mkstemp creates the file private to the user; give it the usual permissions of a new file.
    if (::fchmod(fd, 0644) != 0) {
        failedStep = "fchmod";
        error = errno;
    } else if (!writeAll(fd, bytes)) {
        failedStep = "write";
        error = errno;
    } else if (::fsync(fd) != 0) {
        failedStep = "fsync";
        error = errno;
    }
    if (::close(fd) != 0 && !failedStep) {
        failedStep = "close";
        error = errno;
    }
    if (!failedStep && ::rename(temporary.c_str(), path.c_str()) != 0) {
        failedStep = "rename";
        error = errno;
    }
    if (failedStep) {
        ::unlink(temporary.c_str());
        platformLog("AtomicFile: cannot write '%s': %s failed: %s", path.c_str(), failedStep,
                    std::strerror(error));
        return false;
    }
    // Make the rename itself durable. A failure here does not undo the write, so it is not one.
    int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

} // namespace host
