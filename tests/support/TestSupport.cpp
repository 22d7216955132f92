#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::write(const std::string& relativePath, const std::string& contents) const
{
    std::filesystem::path full = m_path / relativePath;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return full.string();
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

int runCommand(const std::string& command, const std::string& outputBase)
{
    const int status = std::system((command + " >'" + outputBase + ".out' 2>'" + outputBase + ".err'").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

size_t occurrences(const std::string& haystack, const std::string& text)
{
    size_t count = 0;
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
    m_previous = host::setLogSink([state](host::LogStream stream, const std::string& text) {
        std::lock_guard<std::mutex> lock(state->mutex);
        (stream == host::LogStream::out ? state->out : state->err) += text;
        state->all += text;
    });
}

LogCapture::~LogCapture()
{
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
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

} // namespace testsupport
