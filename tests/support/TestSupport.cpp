/*
 * Helpers for tests about files, processes, descriptors, resource limits and log output. The
 * descriptor helpers work as a pair: openDescriptors gives a sorted snapshot, and
 * descriptorsOpenedSince compares two snapshots. LogCapture installs a sink that writes into heap
 * state shared with its readers under a mutex, and puts the previous sink back on destruction.
 */
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX of the buffer in place, which is why the pattern is assigned
    // only after it succeeds.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir()
{
    // Errors are ignored so that the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::write(const std::string& relativePath, const std::string& contents) const
{
    std::filesystem::path full = m_path / relativePath;
    std::filesystem::create_directories(full.parent_path());
    // An existing file at this path is truncated and replaced.
    std::ofstream out(full, std::ios::binary);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return full.string();
}

std::string commandOutput(const std::string& command)
{
    std::string text;
    // The "e" mode asks glibc to open the pipe close-on-exec. Only standard output is read; on
    // failure the result is empty.
    if (FILE* pipe = popen(command.c_str(), "re")) {
        char buffer[4096];
        size_t got = 0;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            text.append(buffer, got);
        pclose(pipe);
    }
    return text;
}

std::vector<int> openDescriptors()
{
    std::vector<int> numbers;
    DIR* folder = opendir("/proc/self/fd");
    if (!folder)
        return numbers;
    // The listing's own descriptor shows up in the folder; it is left out.
    const int own = dirfd(folder);
    while (dirent* entry = readdir(folder)) {
        // Skips "." and "..", whose names do not start with a digit.
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        const int fd = std::atoi(entry->d_name);
        if (fd != own)
            numbers.push_back(fd);
    }
    closedir(folder);
    // Sorted, as set_difference in descriptorsOpenedSince needs.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::vector<int> descriptorsOpenedSince(const std::vector<int>& before, const std::vector<int>& after)
{
    std::vector<int> opened;
    // Both inputs must be sorted: before {0,1,2} and after {0,1,2,5,7} give {5,7}.
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(opened));
    return opened;
}

bool isCloseOnExec(int fd)
{
    const int flags = fcntl(fd, F_GETFD);
    // A closed or invalid descriptor makes fcntl fail, which reads as false.
    return flags >= 0 && (flags & FD_CLOEXEC) != 0;
}

std::vector<int> listedDescriptors(const std::string& listing)
{
    std::vector<int> numbers;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] >= '0' && line[0] <= '9')
            numbers.push_back(std::atoi(line.c_str()));
    }
    return numbers;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    // A file that cannot be opened gives an empty string.
    buffer << in.rdbuf();
    return buffer.str();
}

int runCommand(const std::string& command, const std::string& outputBase)
{
    const int status = std::system((command + " >'" + outputBase + ".out' 2>'" + outputBase + ".err'").c_str());
    // A command killed by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool limitAddressSpaceGrowth(size_t roomBytes)
{
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file)
        return false;
    unsigned long long pages = 0;
    const bool read = std::fscanf(file, "%llu", &pages) == 1;
    std::fclose(file);
    if (!read)
        return false;
    // The first field of statm is the total program size in pages; for example 50000 pages of 4096
    // bytes is 204,800,000 bytes, to which roomBytes is added.
    const rlim_t size = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
    // Soft and hard limits are equal, so without privilege the limit cannot be raised again.
    struct rlimit limit = {size + roomBytes, size + roomBytes};
    return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

bool refuseNewThreadsForReal(size_t roomBytes)
{
    // Stacks of threads that ended are kept for new threads of the same size: a larger size makes
    // every new thread map a stack of its own, which the limit refuses.
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    const bool sized = pthread_attr_setstacksize(&attributes, size_t(1) << 30) == 0 &&
                       pthread_setattr_default_np(&attributes) == 0;
    pthread_attr_destroy(&attributes);
    // The room must be under the 1 GiB stack size, or one new stack could still fit.
    return sized && roomBytes < (size_t(1) << 30) && limitAddressSpaceGrowth(roomBytes);
}

size_t occurrences(const std::string& haystack, const std::string& text)
{
    size_t count = 0;
    // Searching again from at + 1 counts overlaps: "aa" occurs twice in "aaa". An empty text
    // counts haystack.size() + 1.
    for (size_t at = haystack.find(text); at != std::string::npos; at = haystack.find(text, at + 1))
        count++;
    return count;
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::string out;
    std::string err;
    std::string all;
};

LogCapture::LogCapture() : m_state(new State)
{
    State* state = m_state;
    // The sink captures the state pointer, not this, and the previous sink is kept so it can be
    // restored.
    m_previous = host::setLogSink([state](host::LogStream stream, const std::string& text) {
        std::lock_guard<std::mutex> lock(state->mutex);
        (stream == host::LogStream::out ? state->out : state->err) += text;
        state->all += text;
    });
}

LogCapture::~LogCapture()
{
    // The previous sink is restored before the state is freed, so the old sink is no longer
    // installed when its pointer becomes invalid.
    host::setLogSink(std::move(m_previous));
    delete m_state;
}

std::string LogCapture::out() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->out;
}

std::string LogCapture::err() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->err;
}

std::string LogCapture::all() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->all;
}

void LogCapture::clear()
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->out.clear();
    m_state->err.clear();
    m_state->all.clear();
}

bool setImmutable(const std::string& path, bool on)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // Only the immutable bit changes; every other attribute flag is written back as read.
        // Setting it usually needs privilege.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

} // namespace testsupport
