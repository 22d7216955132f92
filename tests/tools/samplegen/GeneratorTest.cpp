// The generator: the same description gives the same bytes, an inconsistent description is
// refused with a message naming the entry before anything is written, and a folder the generator
// did not make is never replaced.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "tests/support/MachineProbes.h"
#include "tests/support/TestSupport.h"
#include "tools/samplegen/Builder.h"
#include "tools/samplegen/Generator.h"
#include "tools/samplegen/SampleGame.h"

using namespace samplegen;

namespace {

namespace fs = std::filesystem;

GenerateOptions optionsFor(const fs::path& out)
{
    GenerateOptions options;
    options.outFolder = out.string();
    options.fontgenPath = QUORVEL_FONTGEN;
    options.fontFile = QUORVEL_SAMPLE_FONT;
    return options;
}

std::map<std::string, std::string> filesBelow(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(folder))
        if (item.is_regular_file())
            files[fs::relative(item.path(), folder).string()] = testsupport::readFile(item.path().string());
    return files;
}

Entry& firstOf(Game& game, const std::string& className)
{
    for (Entry& e : game.entries)
        if (e.className == className)
            return e;
    throw std::logic_error("no " + className);
}

Entry& named(Game& game, const std::string& className, const std::string& name)
{
    for (Entry& e : game.entries)
        if (e.className == className && e.name == name)
            return e;
    throw std::logic_error("no " + className + " " + name);
}

} // namespace

TEST(Generator, GeneratingAgainGivesTheBytesTheBuildMade)
{
    QUORVEL_REQUIRE_MACHINE(fs::exists(QUORVEL_SAMPLE_FONT), std::string("the font ") + QUORVEL_SAMPLE_FONT);
    testsupport::TempDir temp;
    fs::path out = temp.path() / "game";
    GenerateReport report;
    std::string error;
    ASSERT_TRUE(generate(sampleGame(), optionsFor(out), report, error)) << error;
    EXPECT_FALSE(fs::exists(out.string() + ".partial"));

    std::map<std::string, std::string> made = filesBelow(out);
    std::map<std::string, std::string> built = filesBelow(QUORVEL_SAMPLE_GAME_DIR);
    EXPECT_EQ(made.size(), report.files);
    ASSERT_EQ(made.size(), built.size());
    for (const auto& [path, bytes] : made) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(built.count(path));
        EXPECT_TRUE(built.at(path) == bytes) << "differs from the build's copy";
    }
}

TEST(Generator, RefusesAnInconsistentDescriptionBeforeWritingAnything)
{
    struct Case {
        const char* name;
        std::function<void(Game&)> spoil;
        // The message names the entry at fault and says what is wrong.
        std::function<std::string(Game&)> expected;
    };
    const Case cases[] = {
        {"an id used twice",
         [](Game& g) {
             Entry copy = firstOf(g, "RZModelSound");
             copy.name = "Twin";
             copy.id = firstOf(g, "RZModelSprite").id;
             g.entries.push_back(copy);
         },
         [](Game& g) {
             return "RZModelSound " + std::to_string(firstOf(g, "RZModelSprite").id) +
                    " \"Twin\": the id " + std::to_string(firstOf(g, "RZModelSprite").id) +
                    " is already used by RZModelSprite";
         }},
        {"a reference to nothing",
         [](Game& g) { named(g, "RZModelAssetCharacter", "Nova").set("Jump Sound", refValue(AttrType::Sound, 99999)); },
         [](Game&) {
             return std::string("RZModelAssetCharacter 301 \"Nova\": attribute \"Jump Sound\" refers to 99999, which "
                                "names no model");
         }},
        {"a reference to the wrong kind of model",
         [](Game& g) { firstOf(g, "RZModelObjectAssetUnit").set("Asset", refValue(AttrType::Asset, 100)); },
         [](Game& g) {
             return firstOf(g, "RZModelObjectAssetUnit").label() +
                    ": attribute \"Asset\" refers to RZModelSound 100 \"Menu theme\", but may only name "
                    "RZModelAssetObstacle";
         }},
        {"a sprite that does not fit the atlas (named by its name too)",
         [](Game& g) { g.sprites.at(named(g, "RZModelSprite", "Pip idle 1").id).width = 3000; },
         [](Game& g) {
             return "RZModelSprite " + std::to_string(named(g, "RZModelSprite", "Pip idle 1").id) +
                    " \"Pip idle 1\": its picture of 3000 x 72 pixels does not fit the atlas";
         }},
        {"a screen's panel too big for the atlas (not said to reach off the screen)",
         [](Game& g) { g.sprites.at(named(g, "RZModelSprite", "Panel").id).width = 2100; },
         [](Game& g) {
             const Entry& panel = named(g, "RZModelSprite", "Panel");
             return panel.label() + ": its picture of 2100 x " + std::to_string(g.sprites.at(panel.id).height) +
                    " pixels does not fit the atlas of at most 2048 x 2048 pixels (padding 2): draw it smaller";
         }},
        {"a misspelt attribute (a Latin c where the name has U+0441)",
         [](Game& g) { named(g, "RZModelAssetPowerup", "Gem").set("Appearance Chance", floatValue(50)); },
         [](Game&) { return std::string("RZModelAssetPowerup 401 \"Gem\": the class has no attribute \"Appearance Chance\""); }},
        {"an enumeration key the class does not offer",
         [](Game& g) { named(g, "RZModelAssetPowerup", "Ghost").set("Blend Mode", enumValue("kBlendMultiply")); },
         [](Game&) {
             return std::string("RZModelAssetPowerup 411 \"Ghost\": attribute \"Blend Mode\" selects "
                                "\"kBlendMultiply\", which the class does not offer");
         }},
        {"a collision shape the physics cannot make",
         [](Game& g) {
             ShapeValue flat;
             flat.points = {{-10, 0}, {0, 0}, {10, 0}};
             named(g, "RZModelAssetObstacle", "Crate").set("Collision Shape", shapeValue(flat));
         },
         [](Game&) { return std::string("RZModelAssetObstacle 333 \"Crate\": attribute \"Collision Shape\": corner 1 is collinear"); }},
        {"a first level section that is not the initial one",
         [](Game& g) { firstOf(g, "RZModelLevelSection").plain("initSection", "0"); },
         [](Game&) {
             return std::string("RZModelLevelSection 450 \"Start\": the first level section starts every run and "
                                "must be marked \"initSection\"");
         }},
        {"a button whose screen does not bind its action",
         [](Game& g) { named(g, "RZModelObjectButton", "Play").set("Action", enumValue("kPauseButton")); },
         [](Game& g) {
             return named(g, "RZModelObjectButton", "Play").label() +
                    ": the button's action \"kPauseButton\" is not bound by RZPScreenMainMenu";
         }},
        {"a screen element outside the screen",
         [](Game& g) { named(g, "RZModelObjectButton", "Play").set("Position", pointValue({1100, 340})); },
         [](Game& g) {
             return named(g, "RZModelObjectButton", "Play").label() + ": its picture reaches outside the 1136 x 640 screen";
         }},
        {"two buttons that come to overlap where the screen is narrower than the layout",
         [](Game& g) {
             named(g, "RZModelObjectButton", "Shop").set("Position", pointValue({790, 60}));
             named(g, "RZModelObjectButton", "Leaderboard").set("Position", pointValue({880, 60}));
         },
         [](Game& g) {
             return "screen RZPScreenMainMenu on a 3:2 screen under the cover resolution policy (screenAdjustment 0): " +
                    named(g, "RZModelObjectButton", "Shop").label() + " and " +
                    named(g, "RZModelObjectButton", "Leaderboard").label() + " overlap: a tap on one may reach the other";
         }},
        {"a text over a picture that is not its backdrop",
         [](Game& g) { named(g, "RZModelObjectLabel", "Shop note").set("Position", pointValue({568, 270})); },
         [](Game& g) {
             return "screen RZPScreenCoinShop on a 3:2 screen under the cover resolution policy (screenAdjustment 0): " +
                    named(g, "RZModelObjectLabel", "Shop note").label() + " (\"PAY WITH COINS OR WATCH A SHORT VIDEO\") covers";
         }},
        {"a label off the screen",
         [](Game& g) { named(g, "RZModelObjectLabel", "Victory title").set("Position", pointValue({568, 660})); },
         [](Game& g) {
             return "screen RZPScreenEndScene on a 3:2 screen under the cover resolution policy (screenAdjustment 0): " +
                    named(g, "RZModelObjectLabel", "Victory title").label() +
                    " (\"YOU MADE IT!\") reaches outside the visible area";
         }},
        {"a character of the selector out of reach of its taps (with the spread and the area that would reach it)",
         [](Game& g) { firstOf(g, "RZModelObjectCharacterSelector").set("Spread", floatValue(200)); },
         [](Game& g) {
             // The selector takes taps within 100 points times its scale around its centre; it
             // shows the three characters 200 points apart.
             const Entry& selector = firstOf(g, "RZModelObjectCharacterSelector");
             const Vec2 scale = selector.attribute("Scale") ? selector.attribute("Scale")->point : Vec2{1, 1};
             const auto text = [](double value) {
                 char number[32];
                 std::snprintf(number, sizeof number, "%g", value);
                 return std::string(number);
             };
             return selector.label() +
                    ": character 3 lies 400 points from its centre, outside the area that takes the selector's taps (" +
                    text(100 * scale.x) + " x " + text(100 * scale.y) +
                    " points around its centre: 100 points times its \"Scale\"): make \"Spread\" (now 200) at most " +
                    text(100 * scale.x / 2 / 2) + ", or its \"Scale\" x at least 8";
         }},
        {"a carousel that shows its first character off the screen once the last is selected",
         [](Game& g) {
             firstOf(g, "RZModelObjectCharacterSelector").set("Position", pointValue({290, 362}));
             firstOf(g, "RZModelObjectCharacterSelector").set("Spread", floatValue(110));
         },
         [](Game& g) {
             return firstOf(g, "RZModelObjectCharacterSelector").label() +
                    ": character 1 reaches outside the visible area (with character 3 selected)";
         }},
        {"an end-scene button where the run's jump button was",
         [](Game& g) { named(g, "RZModelObjectButtonPowerup", "Rewind button").set("Position", pointValue({1060, 70})); },
         [](Game& g) {
             return named(g, "RZModelObjectButtonPowerup", "Rewind button").label() + " lies where the run's " +
                    named(g, "RZModelObjectButton", "Jump").label() + " was";
         }},
        {"a game-over button where the run's shoot button was (at 4:3 it reaches in to 740 points)",
         [](Game& g) { named(g, "RZModelObjectButton", "Game over share").set("Position", pointValue({748, 120})); },
         [](Game& g) {
             return "screen RZPScreenGameOver on a 4:3 screen under the cover resolution policy (screenAdjustment 0): " +
                    named(g, "RZModelObjectButton", "Game over share").label() + " lies where the run's " +
                    named(g, "RZModelObjectButton", "Shoot").label() + " was";
         }},
        {"a pause button where the run's bomb button was",
         [](Game& g) { named(g, "RZModelObjectButton", "Restart").set("Position", pointValue({148, 358})); },
         [](Game& g) {
             return "screen RZPScreenPause on a 3:2 screen under the cover resolution policy (screenAdjustment 0): " +
                    named(g, "RZModelObjectButton", "Restart").label() + " lies where the run's " +
                    named(g, "RZModelObjectButtonPowerup", "Bomb button").label() + " was";
         }},
        {"a loading text over the launch picture's title and hero",
         [](Game& g) { named(g, "RZModelObjectLabel", "Loading").set("Position", pointValue({530, 240})); },
         [](Game& g) {
             return "screen RZPScreenStart on a 3:2 screen under the cover resolution policy (screenAdjustment 0): " +
                    named(g, "RZModelObjectLabel", "Loading").label() +
                    " (\"LOADING\") covers the subject of the launch picture Default@2x.png";
         }},
        {"no game speed",
         [](Game& g) { firstOf(g, "RZModelGeneralSettings").plain("gameSpeedMax", "0"); },
         [](Game& g) {
             return firstOf(g, "RZModelGeneralSettings").label() +
                    ": the game speed never rises above 0, so every run stands still at 0 m";
         }},
        {"level sections that run out",
         [](Game& g) {
             for (Entry& e : g.entries) {
                 if (e.className != "RZModelLevelSection")
                     continue;
                 e.plain("solo", "0");
                 if (e.attribute("End Distance")->number < 0 || e.attribute("End Distance")->number > 20000)
                     e.set("End Distance", floatValue(20000));
             }
         },
         [](Game&) {
             return std::string("the level sections run out at distance 20000, where this one ends: no section may "
                                "be picked from there on");
         }},
        {"no section but the initial one",
         [](Game& g) {
             for (Entry& e : g.entries)
                 if (e.className == "RZModelLevelSection" && e.plainKey("initSection")->text != "1")
                     e.plain("muted", "1");
         },
         [](Game&) {
             return std::string("the level sections run out at distance 0: no section but the initial one may be "
                                "picked there");
         }},
        {"no pause screen",
         [](Game& g) {
             for (auto it = g.entries.begin(); it != g.entries.end(); ++it)
                 if (it->className == "RZModelScreen" && it->name == "RZPScreenPause") {
                     g.entries.erase(it);
                     break;
                 }
         },
         [](Game& g) {
             return named(g, "RZModelScreen", "RZPScreenGameField").label() +
                    ": the game has no RZPScreenPause screen: the pause button would open nothing";
         }},
        {"no game-over screen",
         [](Game& g) {
             for (auto it = g.entries.begin(); it != g.entries.end(); ++it)
                 if (it->className == "RZModelScreen" && it->name == "RZPScreenGameOver") {
                     g.entries.erase(it);
                     break;
                 }
         },
         [](Game& g) {
             return named(g, "RZModelScreen", "RZPScreenGameField").label() +
                    ": the game has no RZPScreenGameOver screen: a run would never end in a game over, it would "
                    "start again about a second after the death";
         }},
        {"a linker joining an object of another section",
         [](Game& g) {
             Entry& linker = firstOf(g, "RZModelLinker");
             linker.single("objectB", firstOf(g, "RZModelObjectAssetCharacter").id);
         },
         [](Game& g) {
             return firstOf(g, "RZModelLinker").label() + ": its \"objectB\" " +
                    std::to_string(firstOf(g, "RZModelObjectAssetCharacter").id) + " is not an object of";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game = sampleGame();
        c.spoil(game);
        testsupport::TempDir temp;
        fs::path out = temp.path() / "game";
        GenerateReport report;
        std::string error;
        EXPECT_FALSE(generate(game, optionsFor(out), report, error));
        EXPECT_NE(error.find(c.expected(game)), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(out));
        EXPECT_FALSE(fs::exists(out.string() + ".partial"));
    }
}

TEST(Generator, NeverReplacesAFolderItDidNotMake)
{
    testsupport::TempDir temp;
    std::string keep = temp.write("game/notes.txt", "mine");
    GenerateReport report;
    std::string error;
    EXPECT_FALSE(generate(sampleGame(), optionsFor(temp.path() / "game"), report, error));
    EXPECT_NE(error.find("was not made by the generator"), std::string::npos) << error;
    EXPECT_EQ(testsupport::readFile(keep), "mine");
    EXPECT_FALSE(fs::exists(temp.path() / "game.partial"));
}

TEST(Generator, DescriptionsThatUseEveryClassAreCheckedForIt)
{
    Game game = sampleGame();
    // Without its only plain placed object the game misses a class of the registry.
    Entry& marker = firstOf(game, "RZModelObject");
    for (Entry& e : game.entries) {
        if (const std::vector<Id>* children = e.idList("children")) {
            std::vector<Id> kept;
            for (Id id : *children)
                if (id != marker.id)
                    kept.push_back(id);
            e.list("children", kept);
        }
    }
    marker.className = "RZModelObjectImage";
    testsupport::TempDir temp;
    GenerateReport report;
    std::string error;
    EXPECT_FALSE(generate(game, optionsFor(temp.path() / "game"), report, error));
    EXPECT_EQ(error, "the game uses no model of the class \"RZModelObject\"");
}
