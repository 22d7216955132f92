// Images: placement from the model, the autohide fade counted from creation or armed by a touch
// (real touches through the view and the touch dispatcher), touches left to the handlers below,
// the touch registration that goes with the image, and reset.
#include "game/player/objects/interface/RZPObjectImage.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/base/GEArray.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GETouchDispatcher.h"
#include "engine/render/GESprite.h"
#include "game/model/RZModelController.h"
#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/interface/RZModelObjectImage.h"
#include "game/model/media/RZModelSpriteContainer.h"
#include "tests/game/player/objects/SceneryTestSupport.h"

using namespace ge;
using playertest::setBoolean;
using playertest::setEnum;
using playertest::setFloat;
using scenerytest::kTouchBegan;
using scenerytest::kTouchEnded;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const GEPoint kPlace(300.0f, 300.0f);

// A touch handler at priority 0 that claims every touch: what lies under an image.
class ClaimingHandler : public GENode, public GETouchDelegate {
public:
    static ClaimingHandler* create()
    {
        auto* handler = new ClaimingHandler();
        handler->autorelease();
        return handler;
    }
    bool geTouchBegan(GETouch*, GEEvent*) override
    {
        began++;
        return true;
    }
    int began = 0;
};

class RZPObjectImageTest : public scenerytest::SceneryTest {
protected:
    RZModelObjectImage* makeModel(const std::string& event, float timer)
    {
        auto* model = new RZModelObjectImage();
        RZModelController::shared()->addModel(model);
        model->autorelease();
        scenerytest::connect(model, "Image", makeSpriteContainer(GESize(80.0f, 40.0f), {255, 0, 0, 255}));
        setEnum(model, "Autohide Start", event);
        setFloat(model, "Autohide Timer", timer);
        setBoolean(model, "Stick To Edge", false);
        model->setPosition(kPlace);
        return model;
    }

    RZPObjectImage* show(RZModelObjectImage* model)
    {
        RZPObjectImage* image = RZPObjectImage::create(model);
        EXPECT_TRUE(image && image->getChildrenCount() == 1) << "the image has no sprite";
        if (!image)
            return nullptr;
        camera->addChild(image);
        if (!m_bRunning)
            runScene(scene);
        m_bRunning = true;
        return image;
    }

    // The image's sprite; a stand-in sprite (failing the test) when the image has none.
    static GESprite* spriteOf(RZPObjectImage* image)
    {
        if (image && image->getChildrenCount() > 0)
            return static_cast<GESprite*>(image->getChildren()->objectAtIndex(0));
        ADD_FAILURE() << "no sprite";
        static GESprite* none = [] {
            auto* sprite = new GESprite();
            sprite->init();
            return sprite;
        }();
        return none;
    }

    // The screen's per-frame update of the image, and the frame that runs its fade.
    void run(RZPObjectImage* image, float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); i++) {
            image->update(kFrame);
            frame();
        }
    }

    void tap(const GEPoint& point)
    {
        touch(kTouchBegan, point);
        touch(kTouchEnded, point);
    }

    bool isRegistered(RZPObjectImage* image)
    {
        return director->getTouchDispatcher()->findHandler(image) != nullptr;
    }

private:
    bool m_bRunning = false;
};

TEST_F(RZPObjectImageTest, AnImageShownFadesOverTwoSecondsAfterItsTimer)
{
    RZPObjectImage* image = show(makeModel("kAutohideShow", 3.0f));
    EXPECT_TRUE(image->isAutohideArmed());
    EXPECT_FALSE(image->isTouchRegistered());
    EXPECT_EQ(image->getPositionX(), kPlace.x);
    EXPECT_EQ(image->getContentSize().width, 80.0f);
    run(image, 2.9f);
    EXPECT_EQ(spriteOf(image)->getOpacity(), 255);
    run(image, 1.1f);
    EXPECT_NEAR(spriteOf(image)->getOpacity(), 127, 12);
    EXPECT_FALSE(image->isAutohideArmed());
    run(image, 1.2f);
    EXPECT_EQ(spriteOf(image)->getOpacity(), 0);

    // Without a timer it never fades.
    RZPObjectImage* lasting = show(makeModel("kAutohideShow", 0.0f));
    run(lasting, 6.0f);
    EXPECT_EQ(spriteOf(lasting)->getOpacity(), 255);
}

TEST_F(RZPObjectImageTest, ATouchArmsTheFadeAtOnceOrWhenTheTimerComes)
{
    struct Case {
        const char* name;
        float touchedAt;
        // Seconds after creation when the fade has run one second.
        float halfFaded;
    };
    for (const Case& when : {Case{"Late", 5.0f, 6.0f}, Case{"Early", 1.0f, 4.0f}}) {
        SCOPED_TRACE(when.name);
        RZPObjectImage* image = show(makeModel("kAutohideTouch", 3.0f));
        EXPECT_FALSE(image->isAutohideArmed());
        EXPECT_TRUE(image->isTouchRegistered());
        EXPECT_TRUE(isRegistered(image));
        run(image, when.touchedAt);
        EXPECT_EQ(spriteOf(image)->getOpacity(), 255);
        // A touch beside the image arms nothing.
        tap(GEPoint(kPlace.x + 60.0f, kPlace.y));
        EXPECT_FALSE(image->isAutohideArmed());
        tap(GEPoint(kPlace.x + 30.0f, kPlace.y - 15.0f));
        EXPECT_TRUE(image->isAutohideArmed());
        run(image, when.halfFaded - when.touchedAt);
        EXPECT_NEAR(spriteOf(image)->getOpacity(), 127, 12);
        // Faded, it waits for no touch any more.
        EXPECT_FALSE(image->isTouchRegistered());
        EXPECT_FALSE(isRegistered(image));
        image->removeFromParent();
    }
}

TEST_F(RZPObjectImageTest, ATouchOnTheImageStillReachesTheHandlerBelow)
{
    ClaimingHandler* below = ClaimingHandler::create();
    director->getTouchDispatcher()->addTargetedDelegate(below, 0, true);
    // Added later at the same priority, the image is asked first.
    RZPObjectImage* image = show(makeModel("kAutohideTouch", 3.0f));
    tap(kPlace);
    EXPECT_TRUE(image->isAutohideArmed());
    EXPECT_EQ(below->began, 1);
    director->getTouchDispatcher()->removeDelegate(below);
}

TEST_F(RZPObjectImageTest, LeavingTheSceneRemovesTheRegistrationAndFreesTheImage)
{
    RZPObjectImage* image = show(makeModel("kAutohideTouch", 3.0f));
    image->retain();
    frame();
    EXPECT_TRUE(isRegistered(image));
    image->removeFromParent();
    frame();
    EXPECT_FALSE(isRegistered(image));
    EXPECT_FALSE(image->isTouchRegistered());
    // Nothing else holds it: no cycle through the dispatcher.
    EXPECT_EQ(image->retainCount(), 1u);
    // Back in a scene while it still waits for a touch, it registers again.
    camera->addChild(image);
    EXPECT_TRUE(isRegistered(image));
    image->release();
}

TEST_F(RZPObjectImageTest, ResetShowsTheImageAndArmsItAgain)
{
    RZPObjectImage* shown = show(makeModel("kAutohideShow", 1.0f));
    run(shown, 1.5f);
    EXPECT_LT(spriteOf(shown)->getOpacity(), 255);
    shown->reset();
    EXPECT_EQ(spriteOf(shown)->getOpacity(), 255);
    EXPECT_TRUE(shown->isAutohideArmed());
    // The fade that was under way is gone; the timer counts from the reset.
    run(shown, 0.9f);
    EXPECT_EQ(spriteOf(shown)->getOpacity(), 255);
    run(shown, 1.2f);
    EXPECT_LT(spriteOf(shown)->getOpacity(), 255);

    RZPObjectImage* touched = show(makeModel("kAutohideTouch", 1.0f));
    tap(kPlace);
    run(touched, 3.5f);
    EXPECT_EQ(spriteOf(touched)->getOpacity(), 0);
    touched->reset();
    EXPECT_EQ(spriteOf(touched)->getOpacity(), 255);
    // Waiting for a touch again, as when it was made.
    EXPECT_FALSE(touched->isAutohideArmed());
    EXPECT_TRUE(isRegistered(touched));
    tap(kPlace);
    EXPECT_TRUE(touched->isAutohideArmed());
}

TEST_F(RZPObjectImageTest, PlacementAndOpacityFollowTheModel)
{
    RZModelObjectImage* model = makeModel("kAutohideShow", 0.0f);
    model->setRotation(45.0f);
    model->setScale(GEPoint(2.0f, 3.0f));
    RZPObjectImage* image = show(model);
    EXPECT_EQ(image->getRotation(), 45.0f);
    EXPECT_EQ(image->getScaleY(), 3.0f);
    EXPECT_EQ(image->model(), model);
    EXPECT_EQ(image->getUserData(), model);
    // At exactly 1 the children keep their own opacity.
    spriteOf(image)->setOpacity(200);
    image->update(kFrame);
    EXPECT_EQ(spriteOf(image)->getOpacity(), 200);
    playertest::attribute<RZPAttributeFloat>(model, "Opacity")->setValue(0.5f, 0.0f);
    image->update(kFrame);
    EXPECT_EQ(spriteOf(image)->getOpacity(), 127);

    // Stuck to an edge, it keeps its distance to the right edge of the interface.
    setBoolean(model, "Stick To Edge", true);
    model->setPosition(GEPoint(1100.0f, 300.0f));
    image->update(kFrame);
    EXPECT_EQ(image->getPositionX(), model->autoAlignedPosition(0.0f).x);

    EXPECT_EQ(RZPObjectImage::create(nullptr), nullptr);
}

} // namespace
