// A game written by hand from the data-format reference (tests/fixtures/games/hopper: a menu, a game
// field with its pause and game-over screens, one character, a level section that follows itself,
// an atlas of a few pictures), played by the built quorvel program as a player would run it; and
// copies of it with the mistakes a hand-written game makes, which the program names instead of
// playing them in silence.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/model/RZDataFormatReference.h"
#include "host/image/ImageDecoder.h"
#include "tests/support/DataMistakeTexts.h"
#include "tests/support/FixtureGames.h"
#include "tests/support/MachineProbes.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

const std::string kProgram = QUORVEL_PROGRAM;

// In the 960 x 640 view of the landscape game (screenAdjustment 1, fixed height: the view shows x 0
// to 960 of the 1136-point layout, and an element that sticks to the right edge moves 176 points
// left): the menu's PLAY button (at 568,260, wide) and the game field's JUMP button (at 1040,100).
const char* const kTapPlay = "--tap 480,380@300";
const char* const kTapJump = "--tap 864,540@340";
// The hero's colour in the atlas (media.txt).
constexpr unsigned char kHero[3] = {0xe8, 0x70, 0x2a};

class HandWrittenGameTest : public testing::Test {
protected:
    void SetUp() override
    {
        QUORVEL_REQUIRE_MACHINE(testsupport::machineHasHeadlessGL(), "a headless OpenGL ES context");
        std::string error;
        ASSERT_TRUE(testsupport::assembleFixtureGame("hopper", game(), error)) << error;
    }

    fs::path game() const { return folder.path() / "hopper"; }

    // Runs the program headless on the game with a seed, a data folder of its own and the
    // arguments; its output and errors go to files named after the run. Returns the exit status.
    int run(const std::string& name, const std::string& arguments)
    {
        return testsupport::runCommand("ALSOFT_DRIVERS=null LP_NUM_THREADS=2 '" + kProgram +
                                           "' --headless --seed 1 --resources '" + game().string() + "' --data-dir '" +
                                           folder.str() + "/" + name + "-data' " + arguments,
                                       folder.str() + "/" + name);
    }
    std::string output(const std::string& name) const { return testsupport::readFile(folder.str() + "/" + name + ".out"); }
    std::string errors(const std::string& name) const { return testsupport::readFile(folder.str() + "/" + name + ".err"); }
    std::string shot(const std::string& name) const { return folder.str() + "/" + name + ".png"; }

    // The topmost row of the hero's colour in the screenshot; -1 when it shows nowhere.
    static int heroTop(const std::string& path)
    {
        const std::string png = testsupport::readFile(path);
        host::DecodedImage image;
        if (png.empty() || !host::ImageDecoder::decode(png.data(), png.size(), image))
            return -1;
        for (size_t y = 0; y < image.height; y++)
            for (size_t x = 0; x < image.width; x++) {
                const unsigned char* p = image.pixels.get() + (y * image.width + x) * 4;
                if (std::abs(p[0] - kHero[0]) < 8 && std::abs(p[1] - kHero[1]) < 8 && std::abs(p[2] - kHero[2]) < 8)
                    return int(y);
            }
        return -1;
    }

    // The run's death line gives the distance that its game over shows and keeps as the best
    // one, cut to whole metres.
    void expectTheDeathLineToGiveTheDistanceKept(const std::string& name) const
    {
        const std::string log = output(name);
        ASSERT_NE(log.find("[RZPScreenGameOver] banner"), std::string::npos) << log;
        const std::string said = "run distance ";
        const size_t at = log.find(said, log.find(" died at frame "));
        ASSERT_NE(at, std::string::npos) << log;
        const long shown = std::strtol(log.c_str() + at + said.size(), nullptr, 10);
        const std::string progress = testsupport::readFile(folder.str() + "/" + name + "-data/UserDefaults.plist");
        const std::string key = "<key>RZP_BestDistance</key>";
        const size_t best = progress.find(key);
        ASSERT_NE(best, std::string::npos) << progress;
        const size_t value = progress.find('>', progress.find('<', best + key.size())) + 1;
        const double kept = std::strtod(progress.c_str() + value, nullptr);
        ASSERT_GT(kept, 0.0) << progress;
        EXPECT_EQ(shown, static_cast<long>(kept)) << "the death line said " << shown << ", the game over keeps " << kept;
    }

    testsupport::TempDir folder;
};

// Start, a run of a few seconds with a jump, a game over: the hero shows on the ground, the jump
// lifts it, the section after the first follows itself, and the run ends on the game-over screen
// when the hero falls into a gap. The game is clean: the log names no fault of its data.
TEST_F(HandWrittenGameTest, PlaysARunWithAJumpToAGameOver)
{
    ASSERT_EQ(run("ground", std::string(kTapPlay) + " --frames 352 --screenshot '" + shot("ground") + "'"), 0)
        << errors("ground");
    ASSERT_EQ(run("jump", std::string(kTapPlay) + " " + kTapJump + " --frames 352 --screenshot '" + shot("jump") + "'"), 0)
        << errors("jump");
    const int standing = heroTop(shot("ground"));
    const int jumping = heroTop(shot("jump"));
    ASSERT_GT(standing, 0) << "the hero is not seen on the ground";
    ASSERT_GT(jumping, 0) << "the hero is not seen in the air";
    EXPECT_LT(jumping, standing - 20) << "the jump did not lift the hero";

    ASSERT_EQ(run("over", std::string(kTapPlay) + " " + kTapJump + " --frames 1500 --screenshot '" + shot("over") + "'"), 0)
        << errors("over");
    const std::string log = output("over");
    EXPECT_NE(log.find("loading complete"), std::string::npos) << log;
    EXPECT_NE(log.find("add level section: 400"), std::string::npos) << log;
    EXPECT_GE(testsupport::occurrences(log, "add level section: 401"), 2u) << log;
    EXPECT_NE(log.find("[RZPScreenGameOver] banner"), std::string::npos) << "no game over: " << log;
    // The death is said in one line, with its cause: the fall into the gap.
    EXPECT_EQ(testsupport::occurrences(log, " died at frame "), 1u) << log;
    EXPECT_NE(log.find("by its bottom edge: a fall, which kills (objectFrameEdgeState_0 2)"), std::string::npos) << log;
    // The game-over screen's RESTART button (blue) shows in the middle of the last frame.
    const std::string png = testsupport::readFile(shot("over"));
    host::DecodedImage image;
    ASSERT_TRUE(host::ImageDecoder::decode(png.data(), png.size(), image));
    ASSERT_EQ(image.width, 960u);
    const unsigned char* button = image.pixels.get() + (335 * image.width + 395) * 4;
    EXPECT_TRUE(std::abs(button[0] - 0x2f) < 8 && std::abs(button[1] - 0x7f) < 8 && std::abs(button[2] - 0xd6) < 8)
        << int(button[0]) << "," << int(button[1]) << "," << int(button[2]);
    for (const char* fault : {"no reference", "no frame", "null sprite", "[RZModelAtlas]", "[RZModelGeneralSettings]",
                              "run out at distance", "lies off the"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << " in " << log;
    for (const std::string& mistake : testsupport::dataMistakeTexts())
        EXPECT_EQ(log.find(mistake), std::string::npos) << mistake << " in " << log;
}

// The main menu takes taps from the frame the data-format reference gives for a game of this
// many data files, and a tap just before it touches nothing.
TEST_F(HandWrittenGameTest, TheMenuTakesTapsFromTheFrameTheReferenceGives)
{
    const std::string reference = rzDataFormatReference();
    const std::string said = "The main menu takes taps from frame ";
    const size_t at = reference.find(said);
    ASSERT_NE(at, std::string::npos);
    int frame = std::atoi(reference.c_str() + at + said.size());
    ASSERT_GT(frame, 0);
    for (const fs::directory_entry& file : fs::directory_iterator(game() / "data"))
        frame += file.path().extension() == ".xml" ? 1 : 0;
    for (int tap : {frame - 1, frame}) {
        const std::string name = "menu" + std::to_string(tap);
        ASSERT_EQ(run(name, "--tap 480,380@" + std::to_string(tap) + " --frames " + std::to_string(frame + 4)), 0)
            << errors(name);
        EXPECT_EQ(output(name).find("[RZPScreenGameField] banner") != std::string::npos, tap == frame)
            << "a tap at frame " << tap << ": " << output(name);
    }
}

// Text edits of a data file of the game.
void edit(const fs::path& file, const std::string& from, const std::string& to)
{
    std::string text = testsupport::readFile(file.string());
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    text.replace(at, from.size(), to);
    std::FILE* out = std::fopen(file.string().c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
}

// Takes the entry of the id out of a data file of the game.
void removeEntry(const fs::path& file, const std::string& id)
{
    std::string text = testsupport::readFile(file.string());
    const size_t at = text.find("<key>id</key>\n\t\t\t<string>" + id + "</string>");
    ASSERT_NE(at, std::string::npos) << id << " not in " << file;
    const size_t start = text.rfind("\t\t<dict>\n", at);
    const std::string close = "\n\t\t</dict>\n";
    const size_t end = text.find(close, at);
    ASSERT_TRUE(start != std::string::npos && end != std::string::npos) << id << " in " << file;
    text.erase(start, end + close.size() - start);
    std::FILE* out = std::fopen(file.string().c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
}

// Writes a data file of the game whose ROOT array holds the entries (each a <dict> of two tabs).
void writeDataFile(const fs::path& file, const std::string& entries)
{
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n\t<key>ROOT</key>\n"
                             "\t<array>\n" +
                             entries + "\t</array>\n</dict>\n</plist>\n";
    std::FILE* out = std::fopen(file.string().c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
}

// An enumeration attribute's sub-dictionary under its name, as an entry holds it.
std::string enumeration(const std::string& name, const std::string& key, const std::string& valueKey = "selectedStringValue")
{
    return "\t\t\t<key>" + name + "</key>\n\t\t\t<dict>\n\t\t\t\t<key>" + valueKey + "</key>\n\t\t\t\t<string>" + key +
           "</string>\n\t\t\t</dict>\n";
}

// The mistakes of a hand-written game are each said in one line that names the file, the class,
// the id and the key and what to add; a game that cannot start a run ends at start with status 1
// before any window opens, as one without a screen does. The misleading lines they used to
// bring stay out.
TEST_F(HandWrittenGameTest, ItsMistakesAreNamedWithWhatToAddInsteadOfPlayedInSilence)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path& data)> spoil;
        int status;
        // The line, in the standard output (or, with status 1, the error output), exactly once.
        std::string said;
        std::vector<std::string> unsaid;
        // More lines said exactly once.
        std::vector<std::string> alsoSaid = {};
    };
    const std::string settings = "RZModelGeneralSettings.0.attributes.xml";
    const Case cases[] = {
        {"no level section",
         [](const fs::path& data) {
             fs::remove(data / "RZModelLevelSection.0.attributes.xml");
             fs::remove(data / "RZModelLevelSection.0.connections.xml");
         },
         1,
         "quorvel: the game cannot start a run: data/ holds no level section (no RZModelLevelSection entry in "
         "RZModelLevelSection.0.attributes.xml): a run would show a black field without a character; add a section "
         "whose connections entry lists under \"children\" the placed character",
         {}},
        {"no objectFrameRect",
         [&](const fs::path& data) {
             edit(data / settings, "\t\t\t<key>objectFrameRect</key>\n\t\t\t<string>{{0.1,0.1},{0.3,0.8}}</string>\n", "");
         },
         1,
         "quorvel: the game cannot start a run: data/RZModelGeneralSettings.0.attributes.xml: RZModelGeneralSettings 1 "
         "has no \"objectFrameRect\": the camera would keep the character in no part of the view, out of sight, and "
         "no run would end; add \"objectFrameRect\" = \"{{0.1,0.1},{0.3,0.8}}\"",
         {}},
        {"an objectFrameRect of no size",
         [&](const fs::path& data) { edit(data / settings, "{{0.1,0.1},{0.3,0.8}}", "{{0.1,0.1},{0,0}}"); }, 1,
         "RZModelGeneralSettings 1 has an \"objectFrameRect\" of no size (\"{{0.1,0.1},{0,0}}\")", {}},
        {"no orientation",
         [&](const fs::path& data) {
             edit(data / settings, "\t\t\t<key>orientation</key>\n\t\t\t<string>RZPScreenOrientationLandscape</string>\n",
                  "");
         },
         0,
         "[RZModelGeneralSettings] RZModelGeneralSettings 1 has no \"orientation\": played upright; add \"orientation\" = "
         "\"RZPScreenOrientationLandscape\" (or \"RZPScreenOrientationPortrait\") to "
         "data/RZModelGeneralSettings.0.attributes.xml",
         {}},
        {"a missing atlas picture", [](const fs::path& data) { fs::remove(data / "atlases/atlas_ID20.png"); }, 0,
         "[RZModelAtlas] RZModelAtlas 20: data/atlases/atlas_ID20.png, the picture of its sheet, is missing or no image: "
         "its 5 sprites are not shown; add it beside the sheet",
         {"[RZModelSprite]", "null sprite", "larger than its atlas sheet"}},
        {"an enumeration value that is not one of its keys",
         [](const fs::path& data) {
             edit(data / "RZModelObjectAssetUnit.0.attributes.xml", "<string>Ground 1</string>\n\t\t\t</dict>\n",
                  "<string>Ground 1</string>\n\t\t\t</dict>\n" + enumeration("Destroy Type", "kDestroyOnCollision"));
         },
         0,
         "[RZModelController] RZModelObjectAssetUnit 10001 \"Ground 1\": \"Destroy Type\" selects \"kDestroyOnCollision\", "
         "which is not one of its keys: read as \"kDestroyNo\"; write one of \"kDestroyCollision\" (the nearest), "
         "\"kDestroyNo\", \"kDestroyEnemyCollision\", \"kDestroyAllCollision\" in "
         "data/RZModelObjectAssetUnit.0.attributes.xml",
         {}},
        {"a misspelt key inside an attribute",
         [](const fs::path& data) {
             edit(data / "RZModelObjectButton.0.attributes.xml",
                  "<key>selectedStringValue</key>\n\t\t\t\t<string>kStartButton</string>",
                  "<key>selectedStringVaule</key>\n\t\t\t\t<string>kStartButton</string>");
         },
         0,
         "[RZModelController] RZModelObjectButton 6001 \"Play\": the key \"selectedStringVaule\" in \"Action\" is not one "
         "an Enum attribute reads: ignored; write \"selectedStringValue\" in data/RZModelObjectButton.0.attributes.xml",
         // PLAY does nothing, as before.
         {"[RZPScreenGameField] banner"}},
        {"a misspelt key inside a reference",
         [](const fs::path& data) {
             edit(data / "RZModelAssetCharacter.0.connections.xml", "<key>value</key>", "<key>vlaue</key>");
         },
         0,
         "[RZModelController] RZModelAssetCharacter 300 \"Hopper\": the key \"vlaue\" in \"Default Animation\" is not one "
         "an Animation attribute reads: ignored; write \"value\" in data/RZModelAssetCharacter.0.connections.xml",
         {}},
        {"a reference written in the attributes file",
         [](const fs::path& data) {
             edit(data / "RZModelAssetCharacter.0.attributes.xml", "\t\t\t<key>Name</key>",
                  "\t\t\t<key>Jump Sound</key>\n\t\t\t<dict>\n\t\t\t\t<key>value</key>\n\t\t\t\t<string>4001</string>\n"
                  "\t\t\t</dict>\n\t\t\t<key>Name</key>");
         },
         0,
         "[RZModelController] RZModelAssetCharacter 300 \"Hopper\": the key \"value\" in \"Jump Sound\" is not one a Sound "
         "attribute reads: ignored; a Sound attribute reads it from the connections file: write it in "
         "data/RZModelAssetCharacter.0.connections.xml",
         {}},
        {"an action the main menu does not bind",
         [](const fs::path& data) {
             edit(data / "RZModelObjectButton.0.attributes.xml", "<string>kStartButton</string>",
                  "<string>kPauseButton</string>");
         },
         0,
         "[RZModelScreen] RZModelObjectButton 6001 \"Play\" on RZPScreenMainMenu: its \"Action\" \"kPauseButton\" is not "
         "one RZPScreenMainMenu binds: a tap on it does nothing; write one of \"kStartButton\", "
         "\"kStartCheckpointButton\", \"kInfoButton\", \"kShareButton\", \"kExitButton\", \"kCoinShopButton\", "
         "\"kGameServices\", \"kSoundOff\", \"kSoundOn\" in data/RZModelObjectButton.0.attributes.xml",
         {"[RZPScreenGameField] banner"}},
        {"an action no screen binds",
         [](const fs::path& data) {
             edit(data / "RZModelObjectButton.0.attributes.xml", "<string>kStartButton</string>",
                  "<string>kStartButon</string>");
         },
         0,
         "[RZModelScreen] RZModelObjectButton 6001 \"Play\" on RZPScreenMainMenu: its \"Action\" \"kStartButon\" is not "
         "one RZPScreenMainMenu binds (no screen binds it): a tap on it does nothing; write one of \"kStartButton\" "
         "(the nearest), \"kStartCheckpointButton\", \"kInfoButton\", \"kShareButton\", \"kExitButton\", "
         "\"kCoinShopButton\", \"kGameServices\", \"kSoundOff\", \"kSoundOn\" in data/RZModelObjectButton.0.attributes.xml",
         {"[RZPScreenGameField] banner"}},
        {"no game-over screen", [](const fs::path& data) { removeEntry(data / "RZModelScreen.0.attributes.xml", "204"); },
         0,
         "[RZModelScreen] RZModelScreen 202 \"RZPScreenGameField\": the game has no game-over screen (no RZModelScreen "
         "named \"RZPScreenGameOver\" with \"children\"): each run starts again about a second after its last death, "
         "with no game over; add one, with buttons such as \"kRestartButton\" and \"kBackButton\" among its "
         "\"children\", to data/RZModelScreen.0.attributes.xml",
         // Said at the start, although no run ends in this one.
         {"the game over screen cannot be made"}},
        {"no pause screen", [](const fs::path& data) { removeEntry(data / "RZModelScreen.0.attributes.xml", "203"); }, 0,
         "[RZModelScreen] RZModelScreen 202 \"RZPScreenGameField\": the game has no pause screen (no RZModelScreen named "
         "\"RZPScreenPause\" with \"children\"): its \"kPauseButton\" opens nothing; add one, with buttons such as "
         "\"kContinueButton\" and \"kBackButton\" among its \"children\", to data/RZModelScreen.0.attributes.xml",
         {}},
        {"a sprite container where an animation belongs",
         [](const fs::path& data) {
             edit(data / "RZModelAssetCharacter.0.connections.xml", "<string>4001</string>", "<string>3001</string>");
         },
         0,
         "[RZPAttributeAnimation] RZModelAssetCharacter 300: Default Animation 3001 is a RZModelSpriteContainer, not an "
         "animation: no reference (name an RZModelAnimation whose \"children\" hold an RZModelObjectImage showing the "
         "picture in its \"Image\")",
         {}},
        {"a class name that is no class",
         [](const fs::path& data) {
             edit(data / "RZModelObjectButton.0.attributes.xml",
                  "<string>RZModelObjectButton</string>\n\t\t\t<key>id</key>\n\t\t\t<string>6002</string>",
                  "<string>RZModelObjectButon</string>\n\t\t\t<key>id</key>\n\t\t\t<string>6002</string>");
         },
         0,
         "[RZModelController] the entry RZModelObjectButon 6002 \"Jump\" of data/RZModelObjectButton.0.attributes.xml is "
         "skipped: \"RZModelObjectButon\" is no class name of the game; write one of \"RZModelObjectButton\" (the "
         "nearest), \"RZModelObjectVector\" as its \"className\"",
         {}},
        {"an id used twice",
         [](const fs::path& data) {
             edit(data / "RZModelObjectLabel.0.attributes.xml", "<string>6104</string>", "<string>6001</string>");
         },
         0,
         "[RZModelController] id 6001 is used twice, by RZModelObjectButton 6001 \"Play\" in "
         "data/RZModelObjectButton.0.attributes.xml and by RZModelObjectLabel 6001 \"Play text\" in "
         "data/RZModelObjectLabel.0.attributes.xml: the game keeps the later, RZModelObjectLabel 6001 \"Play text\", for "
         "the id (its connections entry and every reference to 6001 reach it alone); give one of them an id of its own",
         // PLAY is the label now: it starts no run, as before; the button's connections entry, which
         // the label reads, is not blamed on the label.
         {"[RZPScreenGameField] banner", "is not one the class reads"}},
        {"a number with a decimal comma",
         [&](const fs::path& data) { edit(data / settings, "<string>0.05</string>", "<string>0,05</string>"); }, 0,
         "[RZModelController] RZModelGeneralSettings 1: \"Score Multiplier\" \"value\" \"0,05\" has text after its "
         "number: read as 0; write \"0.05\" in data/RZModelGeneralSettings.0.attributes.xml",
         {}},
        {"a light's colour past 255 and below 0",
         [](const fs::path& data) {
             writeDataFile(data / "RZModelObjectAssetLight.0.attributes.xml",
                           "\t\t<dict>\n\t\t\t<key>className</key>\n\t\t\t<string>RZModelObjectAssetLight</string>\n"
                           "\t\t\t<key>id</key>\n\t\t\t<string>10200</string>\n\t\t\t<key>Color</key>\n\t\t\t<dict>\n"
                           "\t\t\t\t<key>r</key>\n\t\t\t\t<string>300</string>\n\t\t\t\t<key>g</key>\n"
                           "\t\t\t\t<string>-40</string>\n\t\t\t\t<key>b</key>\n\t\t\t\t<string>140</string>\n"
                           "\t\t\t\t<key>a</key>\n\t\t\t\t<string>220</string>\n\t\t\t</dict>\n\t\t</dict>\n");
         },
         0,
         "[RZModelController] RZModelObjectAssetLight 10200 \"Untitled\": \"Color\" \"r\" 300 is outside 0 to 255, the "
         "range of a colour's components: read as 300, which counts as 255; write a number from 0 to 255 in "
         "data/RZModelObjectAssetLight.0.attributes.xml",
         {},
         {"[RZModelController] RZModelObjectAssetLight 10200 \"Untitled\": \"Color\" \"g\" -40 is outside 0 to 255, the "
          "range of a colour's components: read as -40, which counts as 0; write a number from 0 to 255 in "
          "data/RZModelObjectAssetLight.0.attributes.xml"}},
        {"a sound without its file",
         [](const fs::path& data) {
             writeDataFile(data / "RZModelSound.0.attributes.xml",
                           "\t\t<dict>\n\t\t\t<key>className</key>\n\t\t\t<string>RZModelSound</string>\n"
                           "\t\t\t<key>id</key>\n\t\t\t<string>120</string>\n\t\t\t<key>Name</key>\n\t\t\t<dict>\n"
                           "\t\t\t\t<key>value</key>\n\t\t\t\t<string>Jump</string>\n\t\t\t</dict>\n\t\t</dict>\n");
             edit(data / "RZModelAssetCharacter.0.connections.xml", "\t\t\t<key>Default Animation</key>",
                  "\t\t\t<key>Jump Sound</key>\n\t\t\t<dict>\n\t\t\t\t<key>value</key>\n\t\t\t\t<string>120</string>\n"
                  "\t\t\t</dict>\n\t\t\t<key>Default Animation</key>");
         },
         0,
         "[RZModelSound] RZModelSound 120 \"Jump\": its sound file data/sounds/RZModelSound_ID120.mp3 is missing: it plays "
         "nothing; add it (an MP3 file named after the model's id)",
         {"is no known model"}},
        {"a misspelt attribute name",
         [](const fs::path& data) { edit(data / "RZModelObjectButton.0.attributes.xml", "<key>Position</key>", "<key>Postion</key>"); },
         0,
         "[RZModelController] RZModelObjectButton 6001 \"Play\": the key \"Postion\" is not one the class reads: ignored; "
         "write \"Position\" in data/RZModelObjectButton.0.attributes.xml",
         {}},
        {"a misspelt key of the entry",
         [&](const fs::path& data) {
             edit(data / settings, "<key>objectFrameEdgeState_0</key>", "<key>objectFrameEdgeStat_0</key>");
         },
         0,
         "[RZModelController] RZModelGeneralSettings 1: the key \"objectFrameEdgeStat_0\" is not one the class reads: "
         "ignored; write \"objectFrameEdgeState_0\" in data/RZModelGeneralSettings.0.attributes.xml",
         {}},
        {"an action the pause screen does not bind",
         [](const fs::path& data) {
             edit(data / "RZModelObjectButton.0.attributes.xml", "<string>kContinueButton</string>",
                  "<string>kContinueButon</string>");
         },
         0,
         // Each action once, although the pause screen binds the sound buttons of every screen too.
         "[RZModelScreen] RZModelObjectButton 6004 \"Continue\" on RZPScreenPause: its \"Action\" \"kContinueButon\" is "
         "not one RZPScreenPause binds (no screen binds it): a tap on it does nothing; write one of \"kContinueButton\" "
         "(the nearest), \"kRestartButton\", \"kRestartCheckpointButton\", \"kBackButton\", \"kSoundOff\", \"kSoundOn\", "
         "\"kCoinShopButton\", \"kGameServices\" in data/RZModelObjectButton.0.attributes.xml",
         {}},
        {"an orientation cut short",
         [&](const fs::path& data) {
             edit(data / settings, "RZPScreenOrientationLandscape", "RZPScreenOrientationLandscap");
         },
         0,
         "[RZModelGeneralSettings] RZModelGeneralSettings 1 has \"orientation\" \"RZPScreenOrientationLandscap\": played "
         "upright; add \"orientation\" = \"RZPScreenOrientationLandscape\" (or \"RZPScreenOrientationPortrait\") to "
         "data/RZModelGeneralSettings.0.attributes.xml",
         {}},
        {"sprites numbered from 1",
         [](const fs::path& data) {
             fs::rename(data / "RZModelSprite.0.attributes.xml", data / "RZModelSprite.1.attributes.xml");
         },
         0,
         "[RZModelController] data/RZModelSprite.1.attributes.xml is not read: the files of a class are read from number "
         "0 up to the first missing number, and data/RZModelSprite.0.attributes.xml (or data/RZModelSprite.0.xml) is "
         "missing; rename it data/RZModelSprite.0.attributes.xml",
         // The containers list their sprites' ids: no line asks to list them.
         {"list the ids"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(game());
        std::string error;
        ASSERT_TRUE(testsupport::assembleFixtureGame("hopper", game(), error)) << error;
        c.spoil(game() / "data");
        const std::string name = "spoilt";
        EXPECT_EQ(run(name, std::string(kTapPlay) + " --frames 420 --size 960x640"), c.status) << errors(name);
        const std::string said = c.status == 0 ? output(name) : errors(name);
        EXPECT_EQ(testsupport::occurrences(said, c.said), 1u) << said;
        for (const std::string& line : c.alsoSaid)
            EXPECT_EQ(testsupport::occurrences(said, line), 1u) << line << " in " << said;
        for (const std::string& line : c.unsaid)
            EXPECT_EQ(said.find(line), std::string::npos) << line << " in " << said;
        if (c.status != 0) {
            // Nothing was started: no GL context, no window.
            EXPECT_EQ(output(name).find("GL_VENDOR"), std::string::npos) << output(name);
        }
    }
}

// Without a game-over screen a run that ends starts again about a second after the death, as the
// data-format reference says (it used to say that such a run never ends).
TEST_F(HandWrittenGameTest, WithoutAGameOverScreenTheRunStartsAgainAsTheReferenceSays)
{
    const std::string reference = rzDataFormatReference();
    const size_t row = reference.find("| `RZPScreenGameOver` |");
    ASSERT_NE(row, std::string::npos);
    const std::string said = reference.substr(row, reference.find('\n', row) - row);
    EXPECT_NE(said.find("each run starts again about a second after its last death"), std::string::npos) << said;
    EXPECT_EQ(said.find("never ends"), std::string::npos) << said;

    removeEntry(game() / "data" / "RZModelScreen.0.attributes.xml", "204");
    ASSERT_EQ(run("again", std::string(kTapPlay) + " " + kTapJump + " --frames 1500"), 0) << errors("again");
    const std::string log = output("again");
    const size_t death = log.find(" died at frame ");
    ASSERT_NE(death, std::string::npos) << log;
    // After the death the first section is added again: a new run, and no game over.
    EXPECT_NE(log.find("add level section: 400", death), std::string::npos) << log;
    EXPECT_EQ(log.find("[RZPScreenGameOver] banner"), std::string::npos) << log;
}

// Every death says its one line with its cause, a power-up's too (one that takes the character out
// of the level, which used to end the run without a word), and the line gives the run's distance
// as the game over counts it (whole metres, cut, not rounded; with a "Score Multiplier" of 1, a
// metre a point, one frame's scroll would show).
TEST_F(HandWrittenGameTest, EveryDeathSaysItsCauseAndTheDistanceTheGameOverCounts)
{
    // A poison on the ground of the first section, in the hero's way.
    const fs::path data = game() / "data";
    edit(data / "RZModelGeneralSettings.0.attributes.xml", "<string>0.05</string>", "<string>1</string>");
    writeDataFile(data / "RZModelAssetPowerup.0.attributes.xml",
                  "\t\t<dict>\n\t\t\t<key>className</key>\n\t\t\t<string>RZModelAssetPowerup</string>\n"
                  "\t\t\t<key>id</key>\n\t\t\t<string>350</string>\n"
                  "\t\t\t<key>Name</key>\n\t\t\t<dict>\n\t\t\t\t<key>value</key>\n\t\t\t\t<string>Poison</string>\n\t\t\t</dict>\n" +
                      enumeration("Powerup Type", "kPowerupCharacterDelete") + "\t\t</dict>\n");
    writeDataFile(data / "RZModelAssetPowerup.0.connections.xml",
                  "\t\t<dict>\n\t\t\t<key>id</key>\n\t\t\t<string>350</string>\n\t\t\t<key>Idle Animation</key>\n"
                  "\t\t\t<dict>\n\t\t\t\t<key>value</key>\n\t\t\t\t<string>4001</string>\n\t\t\t</dict>\n\t\t</dict>\n");
    writeDataFile(data / "RZModelObjectAssetPowerup.0.attributes.xml",
                  "\t\t<dict>\n\t\t\t<key>className</key>\n\t\t\t<string>RZModelObjectAssetPowerup</string>\n"
                  "\t\t\t<key>id</key>\n\t\t\t<string>10100</string>\n\t\t\t<key>Position</key>\n\t\t\t<dict>\n"
                  "\t\t\t\t<key>value</key>\n\t\t\t\t<string>{800,128}</string>\n\t\t\t</dict>\n\t\t</dict>\n");
    writeDataFile(data / "RZModelObjectAssetPowerup.0.connections.xml",
                  "\t\t<dict>\n\t\t\t<key>id</key>\n\t\t\t<string>10100</string>\n\t\t\t<key>Asset</key>\n"
                  "\t\t\t<dict>\n\t\t\t\t<key>value</key>\n\t\t\t\t<string>350</string>\n\t\t\t</dict>\n\t\t</dict>\n");
    edit(data / "RZModelLevelSection.0.connections.xml", "<string>10005</string>\n",
         "<string>10005</string>\n\t\t\t\t<string>10100</string>\n");
    ASSERT_EQ(run("poison", std::string(kTapPlay) + " --frames 700"), 0) << errors("poison");
    const std::string poisoned = output("poison");
    EXPECT_EQ(testsupport::occurrences(poisoned, " died at frame "), 1u) << poisoned;
    EXPECT_EQ(testsupport::occurrences(poisoned, "[RZPObjectAssetCharacter] RZModelAssetCharacter 300 \"Hopper\" died at "
                                                 "frame "),
              1u)
        << poisoned;
    EXPECT_NE(poisoned.find(": it took RZModelObjectAssetPowerup 10100 (RZModelAssetPowerup 350 \"Poison\"), a "
                            "\"kPowerupCharacterDelete\" power-up, which takes it out of the level\n"),
              std::string::npos)
        << poisoned;
    expectTheDeathLineToGiveTheDistanceKept("poison");
}

// The part of a row of the data-format reference's table of the class (the row starting "| name |")
// after `before`: its first number.
double referenceNumber(const std::string& className, const std::string& name, const std::string& before)
{
    const std::string reference = rzDataFormatReference();
    const size_t section = reference.find("\n## " + className + "\n");
    const size_t row = reference.find("\n| " + name + " |", section);
    const size_t end = reference.find('\n', row + 1);
    const size_t at = reference.find(before, row);
    if (section == std::string::npos || row == std::string::npos || at == std::string::npos || at > end)
        return -1.0;
    return std::strtod(reference.c_str() + at + before.size(), nullptr);
}

// The columns and rows of the screenshot's pixels of the light's yellow: {left, right, top, bottom,
// count}; a count of 0 when it shows nowhere.
std::vector<size_t> yellowExtent(const std::string& path)
{
    std::vector<size_t> extent = {SIZE_MAX, 0, SIZE_MAX, 0, 0};
    const std::string png = testsupport::readFile(path);
    host::DecodedImage image;
    if (png.empty() || !host::ImageDecoder::decode(png.data(), png.size(), image))
        return extent;
    for (size_t y = 0; y < image.height; y++)
        for (size_t x = 0; x < image.width; x++) {
            const unsigned char* p = image.pixels.get() + (y * image.width + x) * 4;
            if (p[0] > 240 && p[1] > 240 && p[2] < 16) {
                extent = {std::min(extent[0], x), std::max(extent[1], x), std::min(extent[2], y),
                          std::max(extent[3], y), extent[4] + 1};
            }
        }
    return extent;
}

// A light placed in the first section as the data-format reference says (its colour's components
// from 0 to the top of the range its "Color" row gives, alpha too) shows its colour over the square
// its "Radius" row gives; written as fractions from 0 to 1, as the reference used to say, it does
// not show at all, as the reference now warns.
TEST_F(HandWrittenGameTest, ALightWrittenAsTheReferenceSaysShowsItsColourOverTheSquareItGives)
{
    const double top = referenceNumber("RZModelObjectAssetLight", "Color", "components 0 to ");
    ASSERT_GT(top, 1.0) << "the reference gives no range for the light's colour";
    const double reach = referenceNumber("RZModelObjectAssetLight", "Radius", "a square reaching ");
    ASSERT_GT(reach, 0.0) << "the reference gives no extent for the light's radius";
    const double radius = 3.0;
    struct Case {
        const char* name;
        double full;
        bool shows;
    };
    const Case cases[] = {{"as-said", top, true}, {"fractions", 1.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(game());
        std::string error;
        ASSERT_TRUE(testsupport::assembleFixtureGame("hopper", game(), error)) << error;
        const fs::path data = game() / "data";
        // A white light map: the light shows its own colour.
        fs::create_directories(data / "fx");
        testsupport::writePng((data / "fx" / "lightMap.png").string(),
                              testsupport::solidPixels(16, 16, {255, 255, 255, 255}), 16, 16);
        char full[32];
        std::snprintf(full, sizeof full, "%g", c.full);
        const auto component = [&](const char* key, const std::string& value) {
            return std::string("\t\t\t\t<key>") + key + "</key>\n\t\t\t\t<string>" + value + "</string>\n";
        };
        writeDataFile(data / "RZModelObjectAssetLight.0.attributes.xml",
                      "\t\t<dict>\n\t\t\t<key>className</key>\n\t\t\t<string>RZModelObjectAssetLight</string>\n"
                      "\t\t\t<key>id</key>\n\t\t\t<string>10200</string>\n\t\t\t<key>Position</key>\n\t\t\t<dict>\n"
                      "\t\t\t\t<key>value</key>\n\t\t\t\t<string>{700,420}</string>\n\t\t\t</dict>\n"
                      "\t\t\t<key>Radius</key>\n\t\t\t<dict>\n\t\t\t\t<key>value</key>\n\t\t\t\t<string>3</string>\n"
                      "\t\t\t</dict>\n\t\t\t<key>Color</key>\n\t\t\t<dict>\n" +
                          component("r", full) + component("g", full) + component("b", "0") + component("a", full) +
                          "\t\t\t</dict>\n\t\t</dict>\n");
        edit(data / "RZModelLevelSection.0.connections.xml", "<string>10005</string>\n",
             "<string>10005</string>\n\t\t\t\t<string>10200</string>\n");
        ASSERT_EQ(run(c.name, std::string(kTapPlay) + " --frames 330 --screenshot '" + shot(c.name) + "'"), 0)
            << errors(c.name);
        ASSERT_NE(output(c.name).find("[RZPScreenGameField] banner"), std::string::npos) << output(c.name);
        const std::vector<size_t> yellow = yellowExtent(shot(c.name));
        if (!c.shows) {
            EXPECT_EQ(yellow[4], 0u);
            continue;
        }
        ASSERT_GT(yellow[4], 0u) << "the light does not show";
        // A point is a pixel of the 960 x 640 view: the lit square is 2 x reach x Radius wide and
        // high, and stands wholly in the view, above the ground.
        const double side = 2.0 * reach * radius;
        EXPECT_NEAR(double(yellow[1] - yellow[0] + 1), side, 2.0);
        EXPECT_NEAR(double(yellow[3] - yellow[2] + 1), side, 2.0);
        EXPECT_NEAR(double(yellow[4]), side * side, 4.0 * side);
        // Centred 420 points above the bottom of the view.
        EXPECT_NEAR(double(yellow[2] + yellow[3]) / 2.0, 640.0 - 420.0, 2.0);
    }
}

// The fall's death line gives the distance that the game over shows and keeps as the best one,
// cut to whole metres: with a "Score Multiplier" that ends the run past a half metre (84.7) a
// rounded line would say one more, and with a multiplier of 1 (a metre a point) the line used to
// say 4 less, the scroll of the frame of the death, which the run counted after the line. At
// 1136 x 640, where the layout is the view (PLAY at its own place), and at 960 x 640.
TEST_F(HandWrittenGameTest, TheDeathLineGivesTheDistanceAsTheGameOverCountsIt)
{
    struct Case {
        const char* name;
        const char* size;
        const char* tapPlay;
        const char* multiplier;
    };
    const Case cases[] = {
        {"wide", "1136x640", "568,380@300", "0.0502"},
        {"wide-metre-a-point", "1136x640", "568,380@300", "1"},
        {"metre-a-point", "960x640", "480,380@300", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(game());
        std::string error;
        ASSERT_TRUE(testsupport::assembleFixtureGame("hopper", game(), error)) << error;
        edit(game() / "data" / "RZModelGeneralSettings.0.attributes.xml", "<string>0.05</string>",
             std::string("<string>") + c.multiplier + "</string>");
        ASSERT_EQ(run(c.name, std::string("--size ") + c.size + " --tap " + c.tapPlay + " --frames 1500"), 0)
            << errors(c.name);
        EXPECT_NE(output(c.name).find("by its bottom edge: a fall"), std::string::npos) << output(c.name);
        expectTheDeathLineToGiveTheDistanceKept(c.name);
    }
}

} // namespace
