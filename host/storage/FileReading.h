#pragma once
// Reading files the system did not write itself: data files, property lists, settings, images.
// Only regular files are read (a folder, a named pipe or a device is refused without blocking),
// and never more than a size limit the caller gives, checked before anything is allocated.
// Failures other than a missing file are logged, naming the file and the caller.
#include <cstddef>
#include <functional>
#include <string>

namespace host {

// The largest file read whole unless a caller asks for less.
constexpr size_t kMaxWholeFileSize = 256u * 1024 * 1024;

enum class FileReadStatus {
    ok,
    missing,    // no such file or folder (not logged: callers probe optional files)
    unreadable, // not a regular file, no permission, a read error (logged)
    tooLarge,   // larger than the limit (logged)
    noMemory,   // the buffer for it could not be had (logged)
};

// Opens path for reading, close-on-exec, without blocking on a named pipe or a device: the
// descriptor, or -1 with errno set. A regular file that another process holds a lease on is opened
// the ordinary way instead, which waits until the holder lets go (a non-blocking open of it fails
// at once). Callers still check that what they opened is a regular file.
int openForReading(const std::string& path);

// One regular file open for reading in pieces.
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens path when it is a regular file of at most maxSize bytes. `who` starts the log lines
    // ("PropertyList", "UserDefaults").
    FileReadStatus open(const std::string& path, size_t maxSize, const char* who);
    bool isOpen() const { return m_fd >= 0; }
    // The size the file had when it was opened.
    size_t size() const { return m_size; }
    // Up to `capacity` bytes into buffer: the count read, 0 at the end, -1 on a read error (logged).
    long read(char* buffer, size_t capacity);
    void close();

private:
    int m_fd = -1;
    size_t m_size = 0;
    std::string m_path;
    const char* m_who = "";
};

// The whole file into bytes. A file that shrinks while it is read gives what was there.
FileReadStatus readWholeFile(const std::string& path, size_t maxSize, std::string& bytes, const char* who);

// The same into a buffer of the caller's kind: allocate(size) gives room for size bytes (null
// when it cannot), length receives the count read. The buffer is the caller's also on failure.
FileReadStatus readWholeFileInto(const std::string& path, size_t maxSize, const std::function<char*(size_t)>& allocate,
                                 size_t& length, const char* who);

} // namespace host
