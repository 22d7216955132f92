#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <future>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "host/storage/FileReading.h"
#include "tests/support/MachineProbes.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::TempDir;

// A write lease on a file, taken the way a file server or a backup tool takes one: every other
// open of the file waits until the holder lets go (the kernel tells the holder with SIGIO,
// ignored here so that it does not end the test program).
class FileLease {
public:
    explicit FileLease(const std::string& path)
    {
        m_previousHandler = std::signal(SIGIO, SIG_IGN);
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        m_held = m_fd >= 0 && ::fcntl(m_fd, F_SETLEASE, F_WRLCK) == 0;
    }
    ~FileLease()
    {
        release();
        if (m_fd >= 0)
            ::close(m_fd);
        std::signal(SIGIO, m_previousHandler);
    }
    FileLease(const FileLease&) = delete;
    FileLease& operator=(const FileLease&) = delete;

    bool held() const { return m_held; }
    // Whether another open is waiting for the lease to go.
    bool breakPending() const { return m_held && ::fcntl(m_fd, F_GETLEASE) != F_WRLCK; }
    void release()
    {
        if (m_held)
            ::fcntl(m_fd, F_SETLEASE, F_UNLCK);
        m_held = false;
    }

private:
    int m_fd = -1;
    bool m_held = false;
    void (*m_previousHandler)(int) = SIG_DFL;
};

} // namespace

// A regular file under another holder's lease is read once the holder lets go, not refused as
// unreadable; a named pipe is still refused at once instead of blocking the open.
TEST(FileReadingTest, ALeasedFileIsReadOnceItsHolderLetsGoAndAPipeIsRefusedAtOnce)
{
    TempDir dir;
    const std::string path = dir.write("leased.plist", "the whole file");
    FileLease lease(path);
    QUORVEL_REQUIRE_MACHINE(lease.held(), "file leases in the temporary folder");

    std::future<std::pair<host::FileReadStatus, std::string>> reading = std::async(std::launch::async, [&] {
        std::string bytes;
        const host::FileReadStatus status = host::readWholeFile(path, 1024, bytes, "FileReadingTest");
        return std::make_pair(status, bytes);
    });
    // The reader's open has reached the lease (whether it waits or, failing, has already given up).
    while (!lease.breakPending())
        std::this_thread::yield();
    lease.release();
    const auto [status, bytes] = reading.get();
    EXPECT_EQ(status, host::FileReadStatus::ok);
    EXPECT_EQ(bytes, "the whole file");

    const std::string pipe = dir.str() + "/pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string nothing;
    EXPECT_EQ(host::readWholeFile(pipe, 1024, nothing, "FileReadingTest"), host::FileReadStatus::unreadable);
}
