/*
 * Checks interface models read from the "interface" fixture, which SetUp loads before each test.
 * These are an image and a background layer drawn through sprite container 305, a joystick and a
 * tilt control, and a character selector whose label defaults to a loaded font. The tests cover
 * fixture values, connections that resolve only to a model of the right kind, and visibility that
 * depends on another attribute. Each enumerated choice is read into its kind through
 * expectReadings.
 */
#include <gtest/gtest.h>

#include "game/model/interface/RZModelObjectAccelerometer.h"
#include "game/model/interface/RZModelObjectBackground.h"
#include "game/model/interface/RZModelObjectCharacterSelector.h"
#include "game/model/interface/RZModelObjectImage.h"
#include "game/model/media/RZModelFont.h"
#include "game/model/media/RZModelSound.h"
#include "game/model/media/RZModelSpriteContainer.h"
#include "tests/game/model/ModelTestSupport.h"

using namespace ge;
using modeltest::attributeNamed;

namespace {

class RZModelObjectImageTest : public modeltest::ModelControllerFixture {
protected:
    void SetUp() override
    {
        ModelControllerFixture::SetUp();
        loadFixture("interface");
    }
};

TEST_F(RZModelObjectImageTest, ImageFollowsItsContainerAndSticksToEdges)
{
    auto* image = model<RZModelObjectImage>(211);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->isStickToEdge());
    EXPECT_EQ(image->autohideEvent().m_sString, "kAutohideShow");
    EXPECT_EQ(image->autohide(), 0.0f);
    RZModelSpriteContainer* container = image->sprite();
    // ASSERT_EQ rather than EXPECT_EQ, because the lines below use container and would otherwise
    // read another model.
    ASSERT_EQ(container, model<RZModelSpriteContainer>(305));
    // The content size is the container's source size; update hands the image's time over.
    EXPECT_EQ(image->contentSize(), GESize(64, 32));
    image->setTime(2.5f);
    image->update(0.1f);
    // After update(0.1f) the container reads 2.5, not 2.6, so update copies the image's time over
    // rather than advancing it by the step.
    EXPECT_EQ(container->time(), 2.5f);
}

TEST_F(RZModelObjectImageTest, BackgroundLayerReadsOneOpacityTwice)
{
    auto* layer = model<RZModelObjectBackground>(216);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->opacity(), 0.5f);
    // The overload taking 0.0f still returns the stored 0.5.
    EXPECT_EQ(layer->opacity(0.0f), 0.5f);
    EXPECT_EQ(layer->speed(), 0.3f);
    EXPECT_TRUE(layer->isFixedImageRotation());
    EXPECT_EQ(layer->tilingOffset(), 0.0f);
    EXPECT_EQ(layer->sprite(), model<RZModelSpriteContainer>(305));
    // A background layer does not write its Name.
    EXPECT_EQ(layer->getDictionary()->objectForKey("Name"), nullptr);
    EXPECT_TRUE(layer->duplicated()->isKindOf("RZModelObjectBackground"));
}

TEST_F(RZModelObjectImageTest, JoystickAndTilt)
{
    auto* joystick = model<RZModelObjectManipulator>(217);
    auto* tilt = model<RZModelObjectAccelerometer>(218);
    // Both pointers are checked at once, ending the test before either is dereferenced.
    ASSERT_TRUE(joystick && tilt);
    EXPECT_EQ(joystick->controlStyle().m_sString, "kControlStyleRelative");
    EXPECT_EQ(joystick->sensitivity(), 2.0f);
    EXPECT_EQ(tilt->controlType().m_sString, "kControlTypeRotate");
    EXPECT_EQ(tilt->controlStyle().m_sString, "kControlStyleAbsolute");
    // Turning tilt hides the style (authoring).
    EXPECT_FALSE(attributeNamed(tilt, "Control Style")->isVisible());
    // A fresh tilt control shows the style, so the hiding comes from the fixture's rotate type and
    // not from the class.
    EXPECT_TRUE(attributeNamed(make<RZModelObjectAccelerometer>(), "Control Style")->isVisible());
}

TEST_F(RZModelObjectImageTest, SelectorOffersTheLoadedFonts)
{
    auto* selector = model<RZModelObjectCharacterSelector>(219);
    ASSERT_NE(selector, nullptr);
    // The fonts loaded before the selector: the first one is the default.
    EXPECT_EQ(selector->labelModelId(), 301);
    EXPECT_EQ(selector->spread(), 150.0f);
    EXPECT_EQ(selector->unlockYesSound(), model<RZModelSound>(303));
    EXPECT_EQ(selector->unlockButtonSprite(), model<RZModelSpriteContainer>(305));
    // A sprite container where a sound belongs reads as none.
    EXPECT_EQ(selector->unlockNoSound(), nullptr);
    // An unset suggestion sprite also reads as null.
    EXPECT_EQ(selector->unlockSuggestionSprite(), nullptr);

    // With no font loaded yet the default is empty.
    controller->clean();
    EXPECT_EQ(make<RZModelObjectCharacterSelector>()->labelModelId(), 0);
}

// The controls' and the images' choices are read once into kinds that the runtime switches on at
// every tilt sample, touch and reset: each offered key gives its kind, any other Unknown.
TEST_F(RZModelObjectImageTest, EveryOfferedControlAndAutohideKeyGivesItsKind)
{
    auto* image = make<RZModelObjectImage>();
    // kAutohideTap is not an offered key and reads Unknown.
    modeltest::expectReadings(image, "Autohide Start", &RZModelObjectImage::autohideKind,
                              {{"kAutohideShow", RZAutohideStart::Show},
                               {"kAutohideTouch", RZAutohideStart::Touch},
                               {"kAutohideTap", RZAutohideStart::Unknown}});
    auto* joystick = make<RZModelObjectManipulator>();
    // The bare "Absolute", without the key's prefix, reads Unknown: only the whole key text
    // matches.
    modeltest::expectReadings(joystick, "Control Style", &RZModelObjectManipulator::controlStyleKind,
                              {{"kControlStyleAbsolute", RZManipulatorStyle::Absolute},
                               {"kControlStyleRelative", RZManipulatorStyle::Relative},
                               {"Absolute", RZManipulatorStyle::Unknown}});
    auto* tilt = make<RZModelObjectAccelerometer>();
    // kControlTypeLean is a stray key that reads Unknown.
    modeltest::expectReadings(tilt, "Control Type", &RZModelObjectAccelerometer::controlKind,
                              {{"kControlTypeMove", RZAccelerometerControl::Move},
                               {"kControlTypeRotate", RZAccelerometerControl::Rotate},
                               {"kControlTypeLean", RZAccelerometerControl::Unknown}});
}

} // namespace
