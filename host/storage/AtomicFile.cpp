#include "host/storage/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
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

// The temporary file's path: the target's name with ".tmp-XXXXXX" appended, its name cut short
// where the whole would pass the file system's limit on a name's length.
std::string temporaryPathFor(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string name = path.substr(nameStart);
    const size_t room = kMaxFileNameLength - std::strlen(kTemporarySuffix);
    if (name.size() > room)
        name.resize(room);
    return path.substr(0, nameStart) + name + kTemporarySuffix;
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

// The target's name when name is one of its temporary files ("<target>.tmp-" and six letters or
// digits); empty otherwise.
std::string_view targetOfTemporaryName(std::string_view name)
{
    const std::string_view suffix = std::string_view(kTemporarySuffix).substr(0, std::strlen(kTemporarySuffix) - 6);
    if (name.size() <= suffix.size() + 6 || name.substr(name.size() - 6 - suffix.size(), suffix.size()) != suffix)
        return {};
    for (char c : name.substr(name.size() - 6))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return {};
    return name.substr(0, name.size() - 6 - suffix.size());
}

// Removes the regular files of folder that are temporary files of a target isTarget accepts and
// were last written at least minimumAgeSeconds ago. Returns how many went.
int removeTemporaryFilesOlderThan(const std::string& folder,
                                  const std::function<bool(std::string_view target)>& isTarget, int minimumAgeSeconds)
{
    DIR* directory = ::opendir(folder.c_str());
    if (!directory)
        return 0;
    int removed = 0;
    const time_t now = ::time(nullptr);
    while (dirent* entry = ::readdir(directory)) {
        const std::string_view target = targetOfTemporaryName(entry->d_name);
        if (target.empty() || !isTarget(target))
            continue;
        struct stat info;
        if (::fstatat(::dirfd(directory), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
            now - info.st_mtime < minimumAgeSeconds)
            continue;
        if (::unlinkat(::dirfd(directory), entry->d_name, 0) == 0)
            removed++;
    }
    ::closedir(directory);
    return removed;
}

} // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes)
{
    if (path.empty() || path.back() == '/') {
        platformLog("AtomicFile: cannot write '%s': not a file path", path.c_str());
        return false;
    }
    // Only a regular file or a new name is replaced: renaming over a device, a named pipe or a
    // symbolic link would put a regular file in its place (and a folder cannot be replaced).
    struct stat target;
    if (::lstat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
        const char* kind = S_ISLNK(target.st_mode)   ? "a symbolic link"
                           : S_ISDIR(target.st_mode) ? "a folder"
                           : S_ISFIFO(target.st_mode) ? "a named pipe"
                           : S_ISCHR(target.st_mode) || S_ISBLK(target.st_mode) ? "a device"
                                                                                 : "not a regular file";
        platformLog("AtomicFile: cannot write '%s': it is %s, and only regular files are replaced", path.c_str(),
                    kind);
        return false;
    }
    // The temporary file must live in the target's folder: rename() only replaces atomically
    // within one file system.
    std::string temporary = temporaryPathFor(path);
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

int removeStaleTemporaryFiles(const std::string& path, int minimumAgeSeconds)
{
    const std::string pattern = temporaryPathFor(path);
    const size_t slash = pattern.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : pattern.substr(0, slash);
    // The target's name as its temporary files carry it (cut short where it was too long).
    std::string target = pattern.substr(slash == std::string::npos ? 0 : slash + 1);
    target.resize(target.size() - std::strlen(kTemporarySuffix));
    return removeTemporaryFilesOlderThan(
        folder, [&target](std::string_view name) { return name == target; }, minimumAgeSeconds);
}

int removeTemporaryFiles(const std::string& folder, const std::function<bool(std::string_view target)>& isTarget)
{
    return removeTemporaryFilesOlderThan(folder, isTarget, 0);
}

} // namespace host
