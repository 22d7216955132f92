#pragma once
// The fixture of the overlay and cross-promotion tests: a headless GL view of 320 x 240 pixels
// (320 x 240 points) with the engine's director drawn by a manual clock, a scene whose layer
// records the touches that reach the game, and the overlay layer attached over the view.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ui/OverlayLayer.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GELayer.h"
#include "engine/nodes/GEScene.h"
#include "engine/nodes/GETouch.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GEConfiguration.h"
#include "engine/platform/GEDirectorCaller.h"
#include "engine/platform/GEEGLView.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GERenderHooks.h"
#include "host/image/PngWriter.h"
#include "host/system/FrameClock.h"
#include "host/system/MainThreadQueue.h"
#include "tests/support/MachineProbes.h"

namespace overlaytest {

using Pixel = std::array<int, 4>;

// A layer that claims every touch that reaches the game and remembers where it began, and which
// touches ended or were cancelled.
class TouchRecordingLayer : public ge::GELayer {
public:
    static TouchRecordingLayer* create()
    {
        auto* layer = new TouchRecordingLayer();
        layer->init();
        layer->setTouchMode(ge::kTouchModeOneByOne);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool geTouchBegan(ge::GETouch* touch, ge::GEEvent*) override
    {
        began.push_back(touch->getID());
        beganAt.push_back(touch->getLocation());
        return true;
    }
    void geTouchEnded(ge::GETouch* touch, ge::GEEvent*) override { ended.push_back(touch->getID()); }
    void geTouchCancelled(ge::GETouch* touch, ge::GEEvent*) override { cancelled.push_back(touch->getID()); }
    void forget()
    {
        began.clear();
        beganAt.clear();
        ended.clear();
        cancelled.clear();
    }

    std::vector<int> began;
    std::vector<ge::GEPoint> beganAt; // GL points, y up
    std::vector<int> ended;
    std::vector<int> cancelled;
};

class OverlayTest : public testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override
    {
        QUORVEL_REQUIRE_MACHINE(testsupport::machineHasHeadlessGL(), "a headless OpenGL ES context");
        purge();
        host::MainThreadQueue::shared().clear();
        ge::geConnectRendererToDirector();
        ge::GEDirectorCaller::sharedDirectorCaller()->setFrameClock(&clock);
        host::GLSurfaceOptions options;
        options.headless = true;
        ge::EAGLView::setSurfaceOptions(options);
        view = ge::EAGLView::viewWithFrame(ge::GERect(0, 0, kWidth, kHeight), ge::kEAGLColorFormatRGBA8,
                                           ge::kGLDepthComponent16);
        ASSERT_TRUE(view) << "the machine makes headless contexts, but the view made none";
        ge::geGLResetStateCacheForNewContext();
        ge::GEConfiguration::sharedConfiguration()->gatherGPUInfo();
        ge::GEDirector* director = ge::GEDirector::sharedDirector();
        ge::GEEGLView* glView = ge::GEEGLView::sharedOpenGLView();
        director->setOpenGLView(glView);
        glView->setDesignResolutionSize(kWidth, kHeight, ge::kPolicyStretch);
        ge::GEScene* scene = ge::GEScene::create();
        game = TouchRecordingLayer::create();
        scene->addChild(game);
        director->runWithScene(scene);
        frames(1); // the scene runs from the first frame on
        overlay = std::make_unique<app::ui::OverlayLayer>(float(kWidth), float(kHeight));
        overlay->attach(view.get());
    }

    void TearDown() override
    {
        overlay.reset();
        host::MainThreadQueue::shared().clear();
        purge();
        view.reset();
        ge::EAGLView::setSurfaceOptions(host::GLSurfaceOptions());
    }

    static void purge()
    {
        if (ge::GEDirector* existing = ge::GEDirector::existingDirector()) {
            existing->end();
            existing->mainLoop();
        }
        ge::GEDirectorCaller::destroy();
        ge::GEDirector::hooks() = ge::GEDirectorHooks();
    }

    // Frames of the manual clock (1/60 s each); each drains the main-thread queue first.
    void frames(int count) { clock.stepFrames(count); }

    void touch(host::TouchPhase phase, std::vector<host::HostTouch> touches)
    {
        std::vector<host::HostEvent> lifeCycle;
        auto& events = dynamic_cast<host::QueuedEventSource&>(view->surface().getEventSource());
        events.post(host::HostEvent::makeTouches(phase, std::move(touches)));
        view->pumpEvents(lifeCycle);
    }
    void tap(int slot, float x, float y)
    {
        touch(host::TouchPhase::began, {{slot, x, y}});
        touch(host::TouchPhase::ended, {{slot, x, y}});
    }

    // The last drawn frame's pixel at (x, y) from the top-left, in points (= pixels here).
    Pixel pixel(int x, int y)
    {
        if (frame.empty()) {
            EXPECT_TRUE(view->readPixels(frame));
        }
        const unsigned char* p = frame.data() + (size_t(y) * kWidth + size_t(x)) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    void drawFrame()
    {
        frames(1);
        frame.clear();
    }

    host::ManualClock clock{1000000};
    std::unique_ptr<ge::EAGLView> view;
    std::unique_ptr<app::ui::OverlayLayer> overlay;
    TouchRecordingLayer* game = nullptr;
    std::vector<unsigned char> frame;
};

inline ::testing::AssertionResult near(const Pixel& actual, const Pixel& expected, int tolerance = 3)
{
    for (int i = 0; i < 4; i++) {
        if (std::abs(actual[i] - expected[i]) > tolerance) {
            return ::testing::AssertionFailure() << "pixel (" << actual[0] << "," << actual[1] << "," << actual[2]
                                                 << "," << actual[3] << ") expected (" << expected[0] << ","
                                                 << expected[1] << "," << expected[2] << "," << expected[3] << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// PNG bytes of width x height pixels of one colour, with the top row in another (to see which
// way up a picture is drawn).
inline std::string pngBytes(int width, int height, std::array<unsigned char, 4> colour,
                            std::array<unsigned char, 4> topRow)
{
    std::vector<unsigned char> rgba(size_t(width) * height * 4);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            const auto& c = y == 0 ? topRow : colour;
            std::copy(c.begin(), c.end(), rgba.begin() + (long(y) * width + x) * 4);
        }
    }
    std::vector<unsigned char> png;
    EXPECT_TRUE(host::PngWriter::encode(rgba.data(), size_t(width), size_t(height), png));
    return std::string(png.begin(), png.end());
}

} // namespace overlaytest
