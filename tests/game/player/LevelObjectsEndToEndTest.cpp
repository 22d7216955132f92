// The sample game's level objects that draw or act on their own, played end to end: the ribbon
// trail that streams behind the main menu's bee, and the bee that carries it, drawn into a real GL
// surface and read back; the crystal cave's rock spawner and the gatekeeper below it; the gaps in
// the sections' ground, drawn and read back.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/GEGeometry.h"
#include "game/model/RZModelController.h"
#include "game/model/RZRandom.h"
#include "game/model/actors/RZModelAssetObstacle.h"
#include "game/model/level/RZModelLevelSection.h"
#include "game/model/objects/RZModelObjectAsset.h"
#include "game/player/RZPGameFieldCamera.h"
#include "game/player/RZPInputController.h"
#include "game/player/objects/RZPObjectAsset.h"
#include "game/player/objects/effects/RZPObjectBackgroundLayer.h"
#include "game/player/screens/RZPScreenGameField.h"
#include "game/player/objects/effects/RZEffectDrawing.h"
#include "game/player/objects/effects/RZPObjectAssetTrail.h"
#include "game/player/screens/RZPScreenMainMenu.h"
#include "tests/game/player/SampleGameTestSupport.h"
#include "tests/game/player/ScreenTestSupport.h"

using namespace ge;

namespace {

class LevelObjectsEndToEndTest : public playertest::SampleGameTest {
protected:
    static RZPObjectAssetTrail* firstTrail()
    {
        RZPGameFieldCamera* camera = RZPGameFieldCamera::shared();
        if (!camera)
            return nullptr;
        for (RZPObject* object : camera->objects())
            if (auto* trail = geDynamicCast<RZPObjectAssetTrail>(object))
                return trail;
        return nullptr;
    }

    // The placed objects of the model's name that the camera holds now: spawned copies or not.
    static std::vector<RZPObjectAsset*> objectsNamed(const std::string& name, bool spawned)
    {
        std::vector<RZPObjectAsset*> found;
        if (RZPGameFieldCamera* camera = RZPGameFieldCamera::shared())
            for (RZPObject* object : camera->objects())
                if (auto* asset = geDynamicCast<RZPObjectAsset>(object))
                    if (asset->model() && asset->model()->name().m_sString == name &&
                        bool(asset->type() & RZPObjectTypeSpawned) == spawned)
                        found.push_back(asset);
        return found;
    }

    // Launches the game, taps PLAY on the menu and lets the run settle for half a second. The
    // sections that follow the start are chosen at random: seeded here, the run is the same on
    // every try, whatever the process ran before (the frames the loading and the menu took).
    void startRun(RZPScreenGameField** field)
    {
        ASSERT_TRUE(launch());
        ASSERT_NE(waitFor<RZPScreenMainMenu>(1200), nullptr);
        clock.stepFrames(10);
        rzSeedRandom(kSeed);
        screentest::tap(playertest::samplebuttons::kPlay);
        *field = waitFor<RZPScreenGameField>(5);
        ASSERT_NE(*field, nullptr);
        clock.stepFrames(30);
    }
};

TEST_F(LevelObjectsEndToEndTest, TheMenuBeesRibbonStreamsBehindItOnTheScreen)
{
    ASSERT_TRUE(launch());
    ASSERT_NE(waitFor<RZPScreenMainMenu>(1200), nullptr);
    // The bee flies its loop for six seconds: the ribbon has grown behind it.
    clock.stepFrames(360);
    RZPObjectAssetTrail* trail = firstTrail();
    ASSERT_NE(trail, nullptr) << "the menu's meadow has a trail that hangs under its bee";
    ASSERT_GT(trail->pointCount(), 12);

    // Spine points past the bee itself, where the ribbon is still mostly opaque: across the spine
    // the ribbon shows its pink band (its other bands are yellow and light blue), which neither
    // the bee nor the sky and clouds behind it have.
    RZPGameFieldCamera* camera = RZPGameFieldCamera::shared();
    for (int index : {6, 8, 10}) {
        SCOPED_TRACE("spine point " + std::to_string(index));
        const GEPoint onScreen = camera->convertToWorldSpace(trail->points()[index]);
        ASSERT_TRUE(onScreen.x > 0.0f && onScreen.x < 1136.0f && onScreen.y > 0.0f && onScreen.y < 640.0f);
        bool pink = false;
        for (int dy = -8; dy <= 8 && !pink; dy++) {
            const std::array<unsigned char, 4> pixel = screentest::pixelAt(onScreen + GEPoint(0.0f, float(dy)));
            pink = int(pixel[0]) > int(pixel[1]) + 40;
        }
        EXPECT_TRUE(pink) << "no ribbon across " << onScreen.x << ", " << onScreen.y;
    }

    // The bee that carries the ribbon still shows its dark stripes where it is, also once the
    // camera has moved (as it scrolls in a run).
    camera->setPosition(camera->getPosition() + GEPoint(-150.0f, 0.0f));
    frame();
    GENode* bee = trail->getParent();
    ASSERT_NE(bee, nullptr);
    const GEPoint beeOnScreen = camera->convertToWorldSpace(rzPositionInCameraSpace(static_cast<RZPObject*>(bee)));
    bool stripe = false;
    for (int dx = -16; dx <= 16 && !stripe; dx += 2)
        for (int dy = -16; dy <= 16 && !stripe; dy += 2) {
            const std::array<unsigned char, 4> pixel = screentest::pixelAt(beeOnScreen + GEPoint(float(dx), float(dy)));
            stripe = pixel[0] + pixel[1] + pixel[2] < 150;
        }
    EXPECT_TRUE(stripe) << "no bee at " << beeOnScreen.x << ", " << beeOnScreen.y;
}

TEST_F(LevelObjectsEndToEndTest, TheCrystalCavesRocksFallFromTheirSpawnerAndOnlyThreePassTheGatekeeper)
{
    RZPScreenGameField* field = nullptr;
    ASSERT_NO_FATAL_FAILURE(startRun(&field));

    // The crystal cave laid out so that its rock spawner (1,900 points into it) stands 600 points
    // ahead of the runner, within its wake-up distance.
    auto* cave = geDynamicCast<RZModelLevelSection>(RZModelController::shared()->getModel(457));
    ASSERT_NE(cave, nullptr);
    ASSERT_EQ(cave->name().m_sString, "Crystal Cave");
    const GEPoint runner = RZPInputController::shared()->charactersAveragePosition();
    field->addLevelSection(cave, runner.x + 600.0f - 1900.0f);
    std::vector<RZPObjectAsset*> spawners;
    ASSERT_TRUE(runUntil([&] { return !(spawners = objectsNamed("Rock", false)).empty(); }, 120));
    RZPObjectAsset* spawner = spawners.front();
    ASSERT_TRUE(spawner->isSpawner());
    const GEPoint source = spawner->getPosition();

    // Every rock starts where its spawner stands; the gatekeeper 60 points below lets three
    // through and deletes the rest as they reach it.
    std::vector<RZPObjectAsset*> seen;
    std::vector<RZPObjectAsset*> passed;
    for (int frame = 0; frame < 600; frame++) {
        clock.stepFrames(1);
        for (RZPObjectAsset* rock : objectsNamed("Rock", true)) {
            if (std::find(seen.begin(), seen.end(), rock) == seen.end()) {
                seen.push_back(rock);
                EXPECT_LT(std::fabs(rock->getPosition().x - source.x), 20.0f);
                EXPECT_LT(std::fabs(rock->getPosition().y - source.y), 20.0f);
            }
            if (rock->getPosition().y < source.y - 120.0f &&
                std::find(passed.begin(), passed.end(), rock) == passed.end())
                passed.push_back(rock);
        }
    }
    EXPECT_GT(seen.size(), 3u) << "more rocks than the gatekeeper lets through";
    EXPECT_EQ(passed.size(), 3u);
}

// The gaps between a section's ground blocks, in the section's own x: the blocks (the sample's
// ground obstacles, 256 points wide) merged into stretches, and the spaces between stretches.
struct GroundGap {
    float from;
    float to;
};

std::vector<GroundGap> groundGaps(RZModelLevelSection* section)
{
    const float halfBlock = 128.0f;
    std::vector<std::pair<float, float>> blocks;
    for (GEObject* child : *section->children()) {
        auto* unit = geDynamicCast<RZModelObjectAsset>(child);
        if (!unit || !geDynamicCast<RZModelAssetObstacle>(unit->asset()))
            continue;
        const std::string name = unit->asset()->name().m_sString;
        if (name.size() > 7 && name.compare(name.size() - 7, 7, " ground") == 0)
            blocks.emplace_back(unit->position(0).x - halfBlock, unit->position(0).x + halfBlock);
    }
    std::sort(blocks.begin(), blocks.end());
    std::vector<GroundGap> gaps;
    for (size_t i = 1; i < blocks.size(); i++) {
        if (blocks[i].first > blocks[i - 1].second + 1.0f)
            gaps.push_back({blocks[i - 1].second, blocks[i].first});
        blocks[i].second = std::max(blocks[i].second, blocks[i - 1].second);
    }
    return gaps;
}

TEST_F(LevelObjectsEndToEndTest, EveryGapInTheGroundShowsADropRatherThanTheHillsBehindIt)
{
    RZPScreenGameField* field = nullptr;
    ASSERT_NO_FATAL_FAILURE(startRun(&field));
    RZPGameFieldCamera* camera = RZPGameFieldCamera::shared();
    ASSERT_NE(camera, nullptr);

    // Each section with a gap is laid out far ahead of what the run has queued (nothing else
    // stands there), the camera is put over each gap in turn, and the runner is put in the air
    // beside it so that the run goes on meanwhile.
    const GEPoint middle(568.0f, 320.0f);
    // The background's layers hang under the camera and stand still on the screen: they go back
    // by the camera's jump, as they do when a run warps.
    auto centreOn = [&](float x) {
        const GEPoint jump(middle.x - camera->convertToWorldSpace(GEPoint(x, 0.0f)).x, 0.0f);
        camera->setPosition(camera->getPosition() + jump);
        for (GEObject* child : *camera->getChildren())
            if (auto* layer = geDynamicCast<RZPObjectBackgroundLayer>(child))
                layer->setPosition(layer->getPosition() - jump);
        // The runner's node goes with its body at once, so that the camera of the next frame sees
        // it where it was put (the camera kills a runner left behind its back edge).
        const GEPoint runner(x + 300.0f, 300.0f);
        RZPInputController::shared()->setCharactersPosition(runner);
        for (GEObject* character : *RZPInputController::shared()->characters())
            geDynamicCast<GENode>(character)->setPosition(runner);
    };
    float place = field->queuedEnd() + 5000.0f;
    int gapsSeen = 0;
    for (GEObject* object : *RZModelController::shared()->getModelArray("RZModelLevelSection")) {
        auto* section = geDynamicCast<RZModelLevelSection>(object);
        const std::vector<GroundGap> gaps = groundGaps(section);
        if (gaps.empty())
            continue;
        field->addLevelSection(section, place);
        centreOn(place);
        ASSERT_TRUE(runUntil([&] { return field->creationQueue().empty(); }, 120)) << section->name().m_sString;
        for (const GroundGap& gap : gaps) {
            gapsSeen++;
            const float centre = place + (gap.from + gap.to) / 2.0f;
            centreOn(centre);
            frame();
            ASSERT_TRUE(RZPInputController::shared()->anyCharacterAlive());
            // Across the middle of the gap, from 30 points below the ground's top (y 96, where
            // the far side of a drop may show its rim) down: the hills of the background are
            // green there; a drop shows something else (a dark pit, water, sky).
            const float gapCentreOnScreen = camera->convertToWorldSpace(GEPoint(centre, 0.0f)).x;
            const float reach = std::min(120.0f, (gap.to - gap.from) / 2.0f - 40.0f);
            for (float dx : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f})
                for (float y : {10.0f, 38.0f, 66.0f}) {
                    const GEPoint at(gapCentreOnScreen + dx * reach, y);
                    const std::array<unsigned char, 4> pixel = screentest::pixelAt(at);
                    const bool green = int(pixel[1]) > int(pixel[0]) + 30 && int(pixel[1]) > int(pixel[2]) + 30;
                    EXPECT_FALSE(green) << section->name().m_sString << ", gap " << gap.from << " to " << gap.to
                                        << ": green fill at " << at.x << ", " << at.y << " (" << int(pixel[0]) << ", "
                                        << int(pixel[1]) << ", " << int(pixel[2]) << ")";
                }
        }
        place += section->width() + 3000.0f;
    }
    EXPECT_GT(gapsSeen, 0) << "the sample's sections have gaps to jump";
}

} // namespace
