/*
 * The first scene of the application: a launch image covering the window, a progress bar drawn
 * over the screen's nodes, and the driver of data loading. Nothing is scheduled. Instead, draw
 * increments a counter and runs the screen update itself, and from draw kFirstLoadingDraw on it
 * calls the application delegate's scheduledLoading on each frame. visit draws the bar after the
 * nodes, using the model controller's file loading progress. placeSplash runs at init and again
 * whenever the visible area changes.
 */
#include "game/player/screens/RZPScreenLoading.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GEScene.h"
#include "engine/platform/GEApplication.h"
#include "engine/platform/GEEGLView.h"
#include "engine/render/GEDrawingPrimitives.h"
#include "engine/render/GESprite.h"
#include "game/model/RZLog.h"
#include "game/model/RZModelController.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/player/RZPAppDelegate.h"

using namespace ge;

namespace {

// The bar: centred at (design width / 2, kBarCentreY), 400 x 4 points.
constexpr float kBarCentreY = 50.0f;
// Worked: half sizes of 200 and 2 give a 400 x 4 bar running from y 48 to y 52.
constexpr float kBarHalfWidth = 200.0f;
constexpr float kBarHalfHeight = 2.0f;

} // namespace

GEScene* RZPScreenLoading::scene()
{
    return sceneWithScreen(create());
}

// A failed init releases the new screen and yields null; otherwise the caller gets an autoreleased
// screen.
RZPScreenLoading* RZPScreenLoading::create()
{
    auto* screen = new RZPScreenLoading();
    if (!screen->init()) {
        screen->release();
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

const char* RZPScreenLoading::launchImageForLongSide(int longSide)
{
    // Worked: a long side of 1136 pixels, or 0 when no view exists, matches no case and gets the
    // default image.
    switch (longSide) {
    case 480:
        return "Default.png";
    case 960:
        return "Default@2x.png";
    case 1024:
        return "Default~ipad.png";
    case 2048:
        return "Default@2x~ipad.png";
    default:
        return "Default-568h@2x.png";
    }
}

RZPScreenLoading::RZPScreenLoading() : m_nDrawCounter(0), m_pSplash(nullptr) {}

RZPScreenLoading::~RZPScreenLoading() = default;

bool RZPScreenLoading::init()
{
    // A missing or empty start screen leaves the screen without children; splash, bar and
    // loading still run.
    load("RZPScreenStart");
    if (!RZPScreen::init())
        return false;

    GESize pixels(0.0f, 0.0f);
    if (GEEGLView* view = GEEGLView::existingOpenGLView())
        pixels = view->getFrameSize();
    RZModelGeneralSettings* settings = RZModelGeneralSettings::shared();
    // Without general settings the screen counts as landscape and uses the width.
    const bool portrait = settings && settings->orientation() == RZModelGeneralSettings::OrientationPortrait;
    const float longSide = portrait ? pixels.height : pixels.width;

    // The long side is truncated to int, so only exact pixel sizes match a named image.
    GESprite* sprite = GESprite::create(launchImageForLongSide(static_cast<int>(longSide)));
    if (sprite) {
        // The launch images are portrait pictures.
        if (!portrait)
            sprite->setRotation(-90.0f);
        const GESize image = sprite->getContentSize();
        RZLog("splash: %f %f", static_cast<double>(image.width), static_cast<double>(image.height));
        RZLog("surface: %f %f", static_cast<double>(pixels.width), static_cast<double>(pixels.height));
        addChild(sprite);
        m_pSplash = sprite;
        placeSplash();
        // The first frame shows the splash: the GL driver prepares for drawing it now.
        GESprite::drawUnseen(sprite->getTexture());
    }
    RZLog("[RZPScreenLoading] init");
    return true;
}

void RZPScreenLoading::placeSplash()
{
    if (!m_pSplash)
        return;
    GEDirector* director = GEDirector::sharedDirector();
    const GESize window = director->getWinSize();
    const GEPoint offset = director->contentOffset();
    m_pSplash->setPosition(GEPoint(window.width / 2.0f - offset.x, window.height / 2.0f - offset.y));
    // Turned a quarter in landscape, the picture stands on the window with its sides swapped.
    const GESize image = m_pSplash->getContentSize();
    const bool turned = m_pSplash->getRotation() != 0.0f;
    // Worked: a 640 x 1136 image turned on a 1024 x 768 window shows as 1136 x 640. The scale is
    // max(0.90, 1.2) = 1.2, so the picture becomes 1363 x 768 and its sides are cropped.
    const float shownWidth = turned ? image.height : image.width;
    const float shownHeight = turned ? image.width : image.height;
    // A zero size on either side leaves the scale unchanged.
    if (shownWidth > 0.0f && shownHeight > 0.0f && window.width > 0.0f && window.height > 0.0f)
        m_pSplash->setScale(std::max(window.width / shownWidth, window.height / shownHeight));
}

void RZPScreenLoading::visibleAreaDidChange(GEObject* sender)
{
    RZPScreen::visibleAreaDidChange(sender);
    placeSplash();
}

void RZPScreenLoading::draw()
{
    m_nDrawCounter++;
    // The update runs here with 0 elapsed time, since init schedules nothing.
    RZPScreen::update(0.0f);
    // Draws 1 to 9 only update; loading starts once the counter reaches 10.
    if (m_nDrawCounter < kFirstLoadingDraw)
        return;
    // An application delegate of another type gets no loading step.
    if (auto* application = dynamic_cast<RZPAppDelegate*>(GEApplication::sharedApplication()))
        application->scheduledLoading();
}

void RZPScreenLoading::visit()
{
    RZPScreen::visit();
    // The percentage becomes a fraction, so 45 gives 0.45.
    drawProgressBar(static_cast<float>(RZModelController::shared()->fileLoadingProgress()) / 100.0f);
}

void RZPScreenLoading::drawProgressBar(float progress)
{
    // NaN or infinity draws an empty bar, and values outside 0 to 1 are clamped.
    if (!std::isfinite(progress))
        progress = 0.0f;
    progress = std::clamp(progress, 0.0f, 1.0f);
    RZModelGeneralSettings* settings = RZModelGeneralSettings::shared();
    // Without settings, the bar is centred on x 0.
    const float centreX = settings ? settings->designResolution().width / 2.0f : 0.0f;
    const float left = centreX - kBarHalfWidth;
    const float bottom = kBarCentreY - kBarHalfHeight;
    const float top = kBarCentreY + kBarHalfHeight;
    const _geColor4F colour{0.75f, 0.75f, 0.75f, 0.75f};
    geDrawColor4F(colour.r, colour.g, colour.b, colour.a);
    geDrawRect(GEPoint(left, bottom), GEPoint(centreX + kBarHalfWidth, top));
    // Worked: progress 0.25 fills 400 * 0.25 = 100 points from the left edge, while 0 draws only
    // the outline.
    if (progress > 0.0f)
        geDrawSolidRect(GEPoint(left, bottom), GEPoint(left + 2.0f * kBarHalfWidth * progress, top), colour);
}
