#pragma once
// Helpers shared by the test programs: temporary folders and captured log output.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "host/system/Log.h"

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string str() const { return m_path.string(); }
    // Writes a file below the folder (creating sub-folders) and returns its full path.
    std::string write(const std::string& relativePath, const std::string& contents) const;

private:
    std::filesystem::path m_path;
};

std::string readFile(const std::string& path);

// Runs the shell command with its standard output and error written to outputBase + ".out" and
// ".err"; the command's exit status, or -1 when it did not exit normally.
int runCommand(const std::string& command, const std::string& outputBase);

// How often the text occurs in the haystack (occurrences may overlap).
size_t occurrences(const std::string& haystack, const std::string& text);

// Sets or clears the file system's immutable attribute of a file or folder (what keeps root, whom
// modes do not stop, from changing it); false where the file system refuses.
bool setImmutable(const std::string& path, bool on);

// Captures everything written through the log sink while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::string out() const;
    std::string err() const;
    std::string all() const;
    void clear();

private:
    struct State;
    State* m_state;
    host::LogSink m_previous;
};

} // namespace testsupport
