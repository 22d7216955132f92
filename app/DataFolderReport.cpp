#include "app/DataFolderReport.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

#include "engine/base/GEDictionary.h"
#include "engine/platform/GEPropertyList.h"
#include "game/model/RZDataFileReader.h"
#include "host/storage/PropertyList.h"

namespace app {

namespace {

// Counts the entries under "ROOT" as the file is read, keeping none of them: the report costs
// one entry's memory whatever the file's size.
class EntryCounter : public ge::GEPropertyListBuilder {
public:
    explicit EntryCounter(const std::string& path) : GEPropertyListBuilder(Root::dictionary, path)
    {
        streamEntriesOf("ROOT");
    }
    int entries = 0;

protected:
    void entryFinished(ge::GEDictionary* entry) override
    {
        entries++;
        entry->release();
    }
};

// The entries of a data file, or -1 when it cannot be read as one (the reader has said why).
int countEntries(const std::string& path)
{
    EntryCounter counter(path);
    host::PlistReader reader(counter);
    if (reader.openFile(path, RZDataFileReader::kMaxDataFileSize) != host::PlistStatus::ok)
        return -1;
    host::PlistStatus status;
    while ((status = reader.read()) == host::PlistStatus::paused) {
    }
    return status == host::PlistStatus::ok ? counter.entries : -1;
}

// Whether a status error only says that nothing is there (as opposed to a folder that cannot be
// searched, a circle of links, ...).
bool meansMissing(const std::error_code& error)
{
    return !error || error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

// Why a data file gave no entries, in the system's words where it cannot be opened.
std::string whyUnreadable(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::strerror(errno);
    ::close(fd);
    return "no entry could be read from it";
}

// Data files are named "<class>.<number>.attributes.xml", "<class>.<number>.connections.xml" or
// "<class>.<number>.xml"; the class is the text before the first dot.
std::string classOfDataFile(const std::string& fileName)
{
    return fileName.substr(0, fileName.find('.'));
}

} // namespace

int reportDataFolder(const std::string& root, std::FILE* out, std::FILE* err)
{
    namespace fs = std::filesystem;
    // Only the non-throwing forms: the folder is the user's, and anything may be in it.
    fs::path dataDir = fs::path(root) / "data";
    std::error_code error;
    fs::file_status folder = fs::status(dataDir, error);
    if (error || !fs::is_directory(folder)) {
        if (error && error != std::errc::no_such_file_or_directory)
            std::fprintf(err, "quorvel: cannot read the data folder %s: %s\n", dataDir.c_str(), error.message().c_str());
        else
            std::fprintf(out, "quorvel: no data folder at %s\n", dataDir.c_str());
        return 1;
    }
    fs::directory_iterator entries(dataDir, error);
    if (error) {
        std::fprintf(err, "quorvel: cannot list the data folder %s: %s\n", dataDir.c_str(), error.message().c_str());
        return 1;
    }
    std::vector<std::string> files;
    int problems = 0;
    for (fs::directory_iterator end; entries != end; entries.increment(error)) {
        if (error)
            break;
        std::string name = entries->path().filename().string();
        if (entries->path().extension() != ".xml")
            continue;
        std::error_code entryError;
        bool regular = entries->is_regular_file(entryError);
        if (entryError) {
            std::fprintf(err, "quorvel: cannot read data/%s: %s\n", name.c_str(), entryError.message().c_str());
            problems++;
            continue;
        }
        if (regular)
            files.push_back(name);
    }
    if (error) {
        std::fprintf(err, "quorvel: the listing of %s stopped early: %s\n", dataDir.c_str(), error.message().c_str());
        problems++;
    }
    std::sort(files.begin(), files.end());

    struct ClassSummary {
        int files = 0;
        int entries = 0;
        int unreadable = 0;
    };
    std::map<std::string, ClassSummary> classes;
    for (const std::string& name : files) {
        ClassSummary& summary = classes[classOfDataFile(name)];
        summary.files++;
        int entries = countEntries((dataDir / name).string());
        if (entries < 0) {
            // The reader has said why, unless the file vanished or cannot even be looked at.
            std::error_code statError;
            (void)fs::status(dataDir / name, statError);
            if (statError)
                std::fprintf(err, "quorvel: cannot read data/%s: %s\n", name.c_str(), statError.message().c_str());
            summary.unreadable++;
            continue;
        }
        summary.entries += entries;
    }

    std::fprintf(out, "quorvel: resource folder %s\n", root.c_str());
    std::fprintf(out, "quorvel: %zu data files in %zu classes", files.size(), classes.size());
    if (problems)
        std::fprintf(out, " (%d entr%s could not be read)", problems, problems == 1 ? "y" : "ies");
    std::fprintf(out, "\n");
    for (const auto& [className, summary] : classes) {
        std::fprintf(out, "  %-36s %3d files %6d entries", className.c_str(), summary.files, summary.entries);
        if (summary.unreadable)
            std::fprintf(out, "  (%d unreadable)", summary.unreadable);
        std::fprintf(out, "\n");
    }
    return 0;
}

std::string missingGame(const std::string& root)
{
    namespace fs = std::filesystem;
    // What cannot be read is named with the system's reason (no permission, a circle of links),
    // never reported as missing.
    std::error_code error;
    const fs::file_status folder = fs::status(root, error);
    if (!meansMissing(error))
        return root + " cannot be read: " + error.message();
    if (error || !fs::exists(folder))
        return root + " does not exist";
    if (!fs::is_directory(folder))
        return root + " is not a folder";
    const fs::path dataDir = fs::path(root) / "data";
    const fs::file_status data = fs::status(dataDir, error);
    if (!meansMissing(error))
        return "the data folder " + dataDir.string() + " cannot be read: " + error.message();
    if (error || !fs::is_directory(data))
        return root + " holds no data/ folder";
    fs::directory_iterator entries(dataDir, error);
    if (error)
        return "the data folder " + dataDir.string() + " cannot be listed: " + error.message();
    // The first screen file that could not be read, and why.
    std::string problem;
    for (fs::directory_iterator end; entries != end; entries.increment(error)) {
        if (error)
            break;
        const std::string name = entries->path().filename().string();
        if (classOfDataFile(name) != "RZModelScreen" || entries->path().extension() != ".xml" ||
            name.find(".connections.") != std::string::npos)
            continue;
        std::error_code entryError;
        const bool regular = entries->is_regular_file(entryError);
        if (entryError || !regular) {
            if (entryError && problem.empty())
                problem = name + ": " + entryError.message();
            continue;
        }
        if (countEntries(entries->path().string()) > 0)
            return std::string();
        if (problem.empty())
            problem = name + ": " + whyUnreadable(entries->path().string());
    }
    if (error && problem.empty())
        problem = "the listing stopped early: " + error.message();
    return dataDir.string() + " holds no readable screen (RZModelScreen data files): nothing to show" +
           (problem.empty() ? std::string() : " (" + problem + ")");
}

} // namespace app
