/*
 * Turns a Game description into a finished output folder. generate resets the report and runs a
 * Build, which validates the game into a media plan and builds everything in a staging folder
 * named after the output with ".partial" appended. Only at the end does it swap the staging folder
 * in for the output. A failure before that swap removes the staging folder and leaves any existing
 * output as it was. The steps run in a fixed order because each feeds the next: fonts first, since
 * picture text and the layout check read them, then pictures and the atlas before the data files
 * that record atlas positions, and finally counting and the move. Fonts come from an external font
 * generator run as a child process; pictures and sounds are made on worker threads.
 */
#include "tools/samplegen/Generator.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "tools/samplegen/DataWriter.h"
#include "tools/samplegen/ScreenLayout.h"
#include "tools/samplegen/TextFont.h"
#include "tools/samplegen/Validator.h"

// The process environment, passed unchanged to the spawned program.
extern char** environ;

namespace samplegen {

// A folder holding this file may be replaced by a later run.
const char* const kMarkerFileName = ".quorvel-samplegen";

namespace {

namespace fs = std::filesystem;

// Runs fn(0) .. fn(count - 1) on up to `jobs` threads; the first error (by index) wins.
bool parallelFor(size_t count, int jobs, const std::function<bool(size_t, std::string&)>& fn, std::string& error)
{
    // One error slot and one flag per index, so threads write only distinct elements and need no
    // lock.
    std::vector<std::string> errors(count);
    std::vector<char> failed(count, 0);
    std::atomic<size_t> next{0};
    auto work = [&] {
        // Each thread claims the next index by atomic increment until the counter passes count.
        for (size_t i = next++; i < count; i = next++)
            failed[i] = fn(i, errors[i]) ? 0 : 1;
    };
    std::vector<std::thread> threads;
    // The calling thread is one of the workers, so at most jobs threads run in total and never
    // more than count. For example, jobs 4 and count 2 start one extra thread; jobs of 1 or less
    // run everything on the caller.
    for (int t = 1; t < jobs && size_t(t) < count; t++)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();
    // Every index runs even after a failure; the lowest failing index's message wins, whatever
    // order the threads finished in.
    for (size_t i = 0; i < count; i++) {
        if (failed[i]) {
            error = errors[i];
            return false;
        }
    }
    return true;
}

// Runs a program with arguments (never through a shell); its standard output is discarded.
bool runProgram(const std::vector<std::string>& arguments, std::string& error)
{
    // argv points into the strings of arguments, which must stay alive until the spawn returns.
    // posix_spawn needs the terminating null.
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output goes to /dev/null; standard error is inherited.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn does no PATH search, so arguments[0] must be a path to the program.
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        error = "cannot run " + arguments[0] + ": " + std::strerror(spawned);
        return false;
    }
    int status = 0;
    // A wait interrupted by a signal is retried rather than reported.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            error = "cannot wait for " + arguments[0];
            return false;
        }
    }
    // Death by a signal counts as failure, as does any non-zero exit.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = arguments[0] + " failed";
        return false;
    }
    return true;
}

// The printable ASCII characters 32 through 126, 95 in all.
std::string characterRange()
{
    std::string chars;
    for (char c = 32; c < 127; c++)
        chars += c;
    return chars;
}

// The generator is given a 512-pixel page width and writes its output under outBase; callers then
// read outBase + ".fnt".
bool renderFont(const GenerateOptions& options, const std::string& outBase, int pixelSize, int spacing,
                const std::string& characters, std::string& error)
{
    return runProgram({options.fontgenPath, "--font", options.fontFile, "--size", std::to_string(pixelSize), "--out",
                       outBase, "--chars", characters, "--page-width", "512", "--spacing", std::to_string(spacing)},
                      error);
}

// An already existing folder is not an error.
bool ensureFolder(const fs::path& folder, std::string& error)
{
    std::error_code code;
    fs::create_directories(folder, code);
    if (code) {
        error = "cannot create " + folder.string() + ": " + code.message();
        return false;
    }
    return true;
}

// A folder may be replaced only when it is missing, empty, or made by this generator.
bool replaceable(const fs::path& folder, std::string& error)
{
    std::error_code code;
    if (!fs::exists(folder, code))
        return true;
    if (!fs::is_directory(folder, code)) {
        error = folder.string() + " exists and is not a folder";
        return false;
    }
    // An empty folder or one holding the marker may be replaced; anything else is refused.
    if (fs::is_empty(folder, code) || fs::exists(folder / kMarkerFileName, code))
        return true;
    error = folder.string() + " is not empty and was not made by the generator; refusing to replace it";
    return false;
}

// Holds references to the game, options, report and error, so they must outlive run. The entries
// are copied, so writeData can add keys without touching the caller's game.
class Build {
public:
    Build(const Game& game, const GenerateOptions& options, GenerateReport& report, std::string& error)
        : m_game(game), m_options(options), m_report(report), m_error(error), m_entries(game.entries)
    {
    }

    bool run()
    {
        // Fills m_plan (atlas layout, atlas id, sprites with their own files), which the picture
        // and data steps read.
        if (!validate(m_game, m_plan, m_error))
            return false;
        fs::path out(m_options.outFolder);
        if (out.empty()) {
            m_error = "no output folder given";
            return false;
        }
        if (!replaceable(out, m_error))
            return false;
        // For example, "games/bee" is staged in "games/bee.partial". Any leftover from an
        // interrupted run is removed first so old files cannot mix in.
        m_stage = out.string() + ".partial";
        std::error_code code;
        fs::remove_all(m_stage, code);
        if (!ensureFolder(m_stage / "data", m_error))
            return false;
        // Each step runs only when the previous one succeeded.
        bool ok = makeFonts() && checkLayouts() && makePictures() && makeSounds() && writeData() && finish(out);
        if (!ok)
            fs::remove_all(m_stage, code);
        return ok;
    }

private:
    // The display font is rendered at 96 pixels with spacing 4 over printable ASCII. Each game
    // font is rendered into data/fonts with spacing 2 × outline + 2, for example 8 for an outline
    // of 3, and then outlineInPlace adds the outline to the rendered files.
    bool makeFonts()
    {
        fs::path scratch = m_stage / "display-font";
        if (!ensureFolder(scratch, m_error) || !ensureFolder(m_stage / "data" / "fonts", m_error))
            return false;
        // A large rendering of the font for the words drawn into pictures; not shipped.
        std::string display = (scratch / "Display").string();
        if (!renderFont(m_options, display, 96, 4, characterRange(), m_error) || !m_display.load(display + ".fnt", m_error))
            return false;
        for (const auto& [id, recipe] : m_game.fonts) {
            std::string base = (m_stage / "data" / "fonts" / ("RZModelFont_ID" + std::to_string(id))).string();
            if (!renderFont(m_options, base, recipe.pixelSize, 2 * recipe.outline + 2, recipe.characters, m_error))
                return false;
            TextFont font;
            if (!font.outlineInPlace(base + ".fnt", recipe.outline, recipe.top, recipe.bottom, recipe.outlineColor,
                                     m_error))
                return false;
        }
        return true;
    }

    // The screens' layout on every screen shape, with the labels measured in the game's first font
    // as rendered (the runtime draws every label in it).
    bool checkLayouts()
    {
        TextFont labels;
        if (!m_game.fonts.empty()) {
            const std::string fnt =
                (m_stage / "data" / "fonts" / ("RZModelFont_ID" + std::to_string(firstFontId()) + ".fnt")).string();
            if (!labels.load(fnt, m_error))
                return false;
        }
        // Gives a label's width at scale 1 and the font's line height.
        const TextMeasure measure = [&labels](const std::string& text) {
            return Vec2{labels.measure(text, 1), float(labels.lineHeight())};
        };
        return checkScreenLayouts(m_game, measure, m_error);
    }

    // The font model that draws the labels: the first one of the data files.
    Id firstFontId() const
    {
        // The first RZModelFont entry in entry order. The map fallback is reached only when no
        // such entry exists, and checkLayouts calls this only when fonts is non-empty, so begin()
        // is valid.
        for (const Entry& e : m_game.entries)
            if (e.className == "RZModelFont")
                return e.id;
        return m_game.fonts.begin()->first;
    }

    bool makePictures()
    {
        // Points at m_display, which stays alive through all drawing.
        ArtContext context{&m_display};
        // Every sprite picture, drawn once.
        std::vector<Id> ids;
        for (const auto& [id, art] : m_game.sprites)
            ids.push_back(id);
        // The vector is sized up front so each worker writes only its own slot. It is not resized
        // afterwards, so the pointers stored in pictures stay valid.
        std::vector<Canvas> canvases(ids.size());
        if (!parallelFor(ids.size(), m_options.jobs,
                         [&](size_t i, std::string&) {
                             const SpriteArt& art = m_game.sprites.at(ids[i]);
                             canvases[i] = Canvas(art.width, art.height);
                             art.draw(canvases[i], context);
                             return true;
                         },
                         m_error))
            return false;
        std::map<Id, const Canvas*> pictures;
        for (size_t i = 0; i < ids.size(); i++)
            pictures[ids[i]] = &canvases[i];

        // A sheet is made only when the plan has an atlas id and at least one placement.
        if (m_plan.atlasId != 0 && !m_plan.atlas.placements.empty()) {
            const AtlasLayout& layout = m_plan.atlas;
            Canvas sheet(layout.width, layout.height);
            for (const auto& [id, place] : layout.placements) {
                sheet.copyCanvas(*pictures.at(id), place.x, place.y);
                // After each copy, the picture's border pixels are repeated outwards by the
                // padding.
                sheet.extrude(place.x, place.y, place.width, place.height, m_game.atlasPadding);
            }
            std::string base = "atlas_ID" + std::to_string(m_plan.atlasId);
            fs::path folder = m_stage / "data" / "atlases";
            if (!ensureFolder(folder, m_error) || !sheet.writePng((folder / (base + ".png")).string(), m_error))
                return false;
            if (!host::writePropertyListFile((folder / (base + ".plist")).string(),
                                             atlasSheet(layout, base + ".png"))) {
                m_error = "cannot write the atlas property list";
                return false;
            }
            m_report.atlasSprites = layout.placements.size();
            m_report.atlasWidth = layout.width;
            m_report.atlasHeight = layout.height;
        }
        if (!m_plan.ownFiles.empty() && !ensureFolder(m_stage / "data" / "images", m_error))
            return false;
        // Sprites the plan keeps off the sheet are written as separate PNG files.
        for (Id id : m_plan.ownFiles) {
            fs::path path = m_stage / "data" / "images" / ("RZModelSprite_ID" + std::to_string(id) + ".png");
            if (!pictures.at(id)->writePng(path.string(), m_error))
                return false;
        }
        m_report.pictures = ids.size();
        // The extra images are drawn in parallel; each creates its own parent folder first, since
        // paths may nest.
        return parallelFor(m_game.images.size(), m_options.jobs,
                           [&](size_t i, std::string& error) {
                               const ImageFile& image = m_game.images[i];
                               fs::path path = m_stage / image.path;
                               if (!ensureFolder(path.parent_path(), error))
                                   return false;
                               Canvas canvas(image.width, image.height);
                               image.draw(canvas, context);
                               return canvas.writePng(path.string(), error);
                           },
                           m_error);
    }

    bool makeSounds()
    {
        if (m_game.sounds.empty())
            return true;
        fs::path folder = m_stage / "data" / "sounds";
        if (!ensureFolder(folder, m_error))
            return false;
        // Pointers into the map give the workers an index-to-id table; the map is not changed
        // while they run.
        std::vector<std::pair<Id, const SoundFunction*>> sounds;
        for (const auto& [id, make] : m_game.sounds)
            sounds.emplace_back(id, &make);
        m_report.sounds = sounds.size();
        return parallelFor(sounds.size(), m_options.jobs,
                           [&](size_t i, std::string& error) {
                               AudioClip clip = (*sounds[i].second)();
                               std::string name = "RZModelSound_ID" + std::to_string(sounds[i].first) + ".mp3";
                               return writeMp3((folder / name).string(), clip, error);
                           },
                           m_error);
    }

    // The sprites' places on the sheet and the atlas's size and sprite list go into the entries.
    bool writeData()
    {
        std::vector<Id> atlasSprites;
        // Every sprite entry must have art in game.sprites. A sprite not on the sheet gets
        // position (0,0). For example, a 64×32 sprite at (4,8) gets pos "{4.00,8.00}", size
        // "{64.00,32.00}" and sourceRect "{{0.00,0.00},{64.00,32.00}}".
        for (Entry& e : m_entries) {
            if (e.className == "RZModelSprite") {
                const SpriteArt& art = m_game.sprites.at(e.id);
                auto place = m_plan.atlas.placements.find(e.id);
                int x = place == m_plan.atlas.placements.end() ? 0 : place->second.x;
                int y = place == m_plan.atlas.placements.end() ? 0 : place->second.y;
                if (place != m_plan.atlas.placements.end())
                    atlasSprites.push_back(e.id);
                e.plain("pos", formatSize(x, y));
                e.plain("offset", formatSize(0, 0));
                e.plain("size", formatSize(art.width, art.height));
                e.plain("sourceSize", formatSize(art.width, art.height));
                e.plain("sourceRect", formatRect(0, 0, art.width, art.height));
            }
        }
        // This runs after the sprite loop because that loop builds atlasSprites, in entry order.
        // Every RZModelAtlas entry receives the same size, padding and list.
        for (Entry& e : m_entries) {
            if (e.className == "RZModelAtlas") {
                e.set("width", floatValue(m_plan.atlas.width));
                e.set("height", floatValue(m_plan.atlas.height));
                e.set("padding", floatValue(m_game.atlasPadding));
                e.list("sprites", atlasSprites);
            }
        }
        m_report.models = m_entries.size();
        return writeDataFiles(m_stage.string(), m_entries, m_error);
    }

    bool finish(const fs::path& out)
    {
        std::error_code code;
        // The scratch display font is removed before counting, so it is neither shipped nor
        // counted.
        fs::remove_all(m_stage / "display-font", code);
        {
            // The block closes the marker file before the folder is walked.
            std::ofstream marker(m_stage / kMarkerFileName, std::ios::binary | std::ios::trunc);
            marker << "Made by quorvel-samplegen: this folder is replaced whenever the game is generated again.\n";
        }
        m_report.files = 0;
        m_report.bytes = 0;
        // The counts include the marker file.
        for (const auto& item : fs::recursive_directory_iterator(m_stage)) {
            if (item.is_regular_file()) {
                m_report.files++;
                m_report.bytes += item.file_size();
            }
        }
        // remove_all on a missing folder is not an error, so a first run goes straight to the
        // rename.
        fs::remove_all(out, code);
        if (code) {
            m_error = "cannot remove the old " + out.string() + ": " + code.message();
            return false;
        }
        // The stage sits beside the output, so this is a rename within the same parent folder.
        fs::rename(m_stage, out, code);
        if (code) {
            m_error = "cannot move the game into " + out.string() + ": " + code.message();
            return false;
        }
        return true;
    }

    const Game& m_game;
    const GenerateOptions& m_options;
    GenerateReport& m_report;
    std::string& m_error;
    EntryList m_entries;
    MediaPlan m_plan;
    fs::path m_stage;
    // Loaded in makeFonts and read by picture drawing through ArtContext.
    TextFont m_display;
};

} // namespace

bool generate(const Game& game, const GenerateOptions& options, GenerateReport& report, std::string& error)
{
    // The report is reset so counters from an earlier run cannot remain; fields of steps that
    // never run stay at their defaults.
    report = GenerateReport();
    return Build(game, options, report, error).run();
}

} // namespace samplegen
