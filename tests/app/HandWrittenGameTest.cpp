// A game written by hand from the data-format reference (tests/fixtures/games/hopper: a menu, a game
// field with its pause and game-over screens, one character, a level section that follows itself,
// an atlas of a few pictures), played by the built quorvel program as a player would run it; and
// copies of it with the mistakes a hand-written game makes, which the program names instead of
// playing them in silence.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/image/ImageDecoder.h"
#include "tests/support/FixtureGames.h"
#include "tests/support/MachineProbes.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

const std::string kProgram = QUORVEL_PROGRAM;

// In the 960 x 640 view of the landscape game (fixed height: 88 points of the 1136-point layout are
// cut off at each side): the menu's PLAY button and the game field's JUMP button.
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
    // The game-over screen's RESTART button (blue) shows in the middle of the last frame.
    const std::string png = testsupport::readFile(shot("over"));
    host::DecodedImage image;
    ASSERT_TRUE(host::ImageDecoder::decode(png.data(), png.size(), image));
    ASSERT_EQ(image.width, 960u);
    const unsigned char* button = image.pixels.get() + (335 * image.width + 395) * 4;
    EXPECT_TRUE(std::abs(button[0] - 0x2f) < 8 && std::abs(button[1] - 0x7f) < 8 && std::abs(button[2] - 0xd6) < 8)
        << int(button[0]) << "," << int(button[1]) << "," << int(button[2]);
    for (const char* fault : {"is not one the class reads", "no reference", "no frame", "null sprite", "[RZModelAtlas]",
                              "[RZModelGeneralSettings]", "run out at distance", "lies off the"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << " in " << log;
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
        {"a sprite container where an animation belongs",
         [](const fs::path& data) {
             edit(data / "RZModelAssetCharacter.0.connections.xml", "<string>4001</string>", "<string>3001</string>");
         },
         0,
         "[RZPAttributeAnimation] RZModelAssetCharacter 300: Default Animation 3001 is a RZModelSpriteContainer, not an "
         "animation: no reference (name an RZModelAnimation whose \"children\" hold an RZModelObjectImage showing the "
         "picture in its \"Image\")",
         {}},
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
        for (const std::string& line : c.unsaid)
            EXPECT_EQ(said.find(line), std::string::npos) << line << " in " << said;
        if (c.status != 0) {
            // Nothing was started: no GL context, no window.
            EXPECT_EQ(output(name).find("GL_VENDOR"), std::string::npos) << output(name);
        }
    }
}

} // namespace
