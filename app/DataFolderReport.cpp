#include "app/DataFolderReport.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

#include "engine/base/GEDictionary.h"
#include "engine/base/GEGeometry.h"
#include "engine/base/GEString.h"
#include "engine/platform/GEPropertyList.h"
#include "game/model/RZDataFileReader.h"
#include "host/storage/FileReading.h"
#include "host/storage/PropertyList.h"

namespace app {

namespace {

// Counts the entries under "ROOT" as the file is read, keeping none of them but the first (when
// asked to): the report costs one entry's memory whatever the file's size.
class EntryCounter : public ge::GEPropertyListBuilder {
public:
    EntryCounter(const std::string& path, bool keepFirst)
        : GEPropertyListBuilder(Root::dictionary, path), m_bKeepFirst(keepFirst)
    {
        streamEntriesOf("ROOT");
    }
    ~EntryCounter() override
    {
        if (first)
            first->release();
    }
    EntryCounter(const EntryCounter&) = delete;
    EntryCounter& operator=(const EntryCounter&) = delete;

    int entries = 0;
    // The first entry (retained), when kept.
    ge::GEDictionary* first = nullptr;

protected:
    void entryFinished(ge::GEDictionary* entry) override
    {
        if (entries++ == 0 && m_bKeepFirst)
            first = entry;
        else
            entry->release();
    }

private:
    bool m_bKeepFirst;
};

// Reads the data file into the counter: false when it cannot be read as one (the reader has said
// why).
bool readEntries(const std::string& path, EntryCounter& counter)
{
    host::PlistReader reader(counter);
    if (reader.openFile(path, RZDataFileReader::kMaxDataFileSize) != host::PlistStatus::ok)
        return false;
    host::PlistStatus status;
    while ((status = reader.read()) == host::PlistStatus::paused) {
    }
    return status == host::PlistStatus::ok;
}

// The entries of a data file, or -1 when it cannot be read as one (the reader has said why).
int countEntries(const std::string& path)
{
    EntryCounter counter(path, false);
    return readEntries(path, counter) ? counter.entries : -1;
}

// The file the loading queue reads as number `number` of the class in the attributes pass: its
// attributes file, else its fallback file; empty when neither is a regular file.
std::string attributesFileOf(const std::filesystem::path& dataDir, const std::string& className, int number)
{
    for (const char* suffix : {".attributes.xml", ".xml"}) {
        const std::string name = className + "." + std::to_string(number) + suffix;
        std::error_code error;
        if (std::filesystem::is_regular_file(dataDir / name, error))
            return name;
    }
    return std::string();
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
    const int fd = host::openForReading(path);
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

std::string unplayableGame(const std::string& root)
{
    const std::filesystem::path dataDir = std::filesystem::path(root) / "data";
    // A run starts on the first level section and holds only what sections bring: without any,
    // the field stays black and has no character.
    int sections = 0;
    for (int number = 0;; number++) {
        const std::string name = attributesFileOf(dataDir, "RZModelLevelSection", number);
        if (name.empty())
            break;
        sections += std::max(0, countEntries((dataDir / name).string()));
    }
    if (sections == 0)
        return "data/ holds no level section (no RZModelLevelSection entry in RZModelLevelSection.0.attributes.xml): a "
               "run would show a black field without a character; add a section whose connections entry lists under "
               "\"children\" the placed character (an RZModelObjectAssetCharacter) and the ground it runs on";

    // The general settings that start-up reads: a missing "objectFrameRect" reads as an empty
    // rectangle, which leaves the character out of sight and no run ever ends.
    const std::string settingsFile = attributesFileOf(dataDir, "RZModelGeneralSettings", 0);
    if (settingsFile.empty())
        return std::string();
    EntryCounter settings((dataDir / settingsFile).string(), true);
    if (!readEntries((dataDir / settingsFile).string(), settings) || !settings.first)
        return std::string();
    const ge::GEString* idText = ge::geDynamicCast<ge::GEString>(settings.first->objectForKey("id"));
    const std::string model = "RZModelGeneralSettings " + (idText ? idText->m_sString : std::string("0"));
    const ge::GEString* frameText = ge::geDynamicCast<ge::GEString>(settings.first->objectForKey("objectFrameRect"));
    const ge::GERect frame = frameText ? ge::GERectFromString(frameText->m_sString) : ge::GERect();
    if (frame.size.width > 0.0f && frame.size.height > 0.0f)
        return std::string();
    const std::string what = frameText ? "an \"objectFrameRect\" of no size (\"" + frameText->m_sString + "\")"
                                       : "no \"objectFrameRect\"";
    return "data/" + settingsFile + ": " + model + " has " + what +
           ": the camera would keep the character in no part of the view, out of sight, and no run would end; add "
           "\"objectFrameRect\" = \"{{0.1,0.1},{0.3,0.8}}\" (the part of the view the camera keeps the character in: "
           "x, y, width and height as fractions of the view, from its bottom left corner)";
}

} // namespace app
