// The sample game's level objects that draw or act on their own, played end to end: the ribbon
// trail that streams behind the main menu's bee, and the bee that carries it, drawn into a real GL
// surface and read back.
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/GEGeometry.h"
#include "game/player/RZPGameFieldCamera.h"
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

} // namespace
