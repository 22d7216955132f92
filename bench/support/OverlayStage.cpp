/*
 * Sets up a headless engine view running a sprite scene with an overlay attached, then times
 * single frames. The constructor wires the manual clock into the director caller and gives up
 * early if no view can be made. The destructor tears the stage down in reverse and resets shared
 * engine state for the next benchmark. timedFrame steps the clock once and paces to 60 Hz.
 */
#include "bench/support/OverlayStage.h"

#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GEScene.h"
#include "engine/platform/GEConfiguration.h"
#include "engine/platform/GEDirectorCaller.h"
#include "engine/platform/GEEGLView.h"
#include "engine/platform/GEImage.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GERenderHooks.h"
#include "engine/render/GESprite.h"
#include "engine/render/GETexture2D.h"
#include "host/system/Log.h"
#include "host/system/MainThreadQueue.h"

namespace benchsupport {
namespace {

// The image and texture references created here are released once the texture and sprites have
// been made from them.
ge::GEScene* spriteScene(int width, int height)
{
    std::vector<unsigned char> pixels(32 * 32 * 4, 200);
    auto* image = new ge::GEImage();
    image->initWithImageData(pixels.data(), long(pixels.size()), ge::GEImage::kFormatRawData, 32, 32);
    auto* texture = new ge::GETexture2D();
    texture->initWithImage(image);
    image->release();
    ge::GEScene* scene = ge::GEScene::create();
    for (int i = 0; i < 200; i++) {
        ge::GESprite* sprite = ge::GESprite::createWithTexture(texture);
        // The multipliers scatter sprites across the view; e.g. i = 100 lands at (3700 % 1136,
        // 5300 % 640) = (292, 180).
        sprite->setPosition(ge::GEPoint(float(i * 37 % width), float(i * 53 % height)));
        scene->addChild(sprite);
    }
    texture->release();
    return scene;
}

} // namespace

OverlayStage::OverlayStage(benchmark::State& state) : m_clock(1000000), m_overlay(kWidth, kHeight)
{
    // Swallows all log output for the benchmark's lifetime.
    host::setLogSink([](host::LogStream, const std::string&) {});
    ge::geConnectRendererToDirector();
    ge::GEDirectorCaller::sharedDirectorCaller()->setFrameClock(&m_clock);
    host::GLSurfaceOptions options;
    options.headless = true;
    ge::EAGLView::setSurfaceOptions(options);
    m_view = ge::EAGLView::viewWithFrame(ge::GERect(0, 0, kWidth, kHeight), ge::kEAGLColorFormatRGBA8,
                                         ge::kGLDepthComponent16);
    // Returning here leaves m_view null, which ready() reports and the destructor uses to skip
    // director teardown.
    if (!m_view) {
        state.SkipWithError("no headless GL surface here");
        return;
    }
    ge::geGLResetStateCacheForNewContext();
    ge::GEConfiguration::sharedConfiguration()->gatherGPUInfo();
    ge::GEDirector* director = ge::GEDirector::sharedDirector();
    ge::GEEGLView* glView = ge::GEEGLView::sharedOpenGLView();
    director->setOpenGLView(glView);
    glView->setDesignResolutionSize(kWidth, kHeight, ge::kPolicyStretch);
    director->runWithScene(spriteScene(kWidth, kHeight));
    m_overlay.attach(m_view.get());
}

OverlayStage::~OverlayStage()
{
    // The director is ended and given one main-loop pass while the view still exists.
    if (m_view) {
        m_overlay.attach(nullptr);
        ge::GEDirector* director = ge::GEDirector::sharedDirector();
        director->end();
        director->mainLoop();
    }
    // Shared caller, hooks and queued main-thread work are cleared so the next stage starts fresh.
    ge::GEDirectorCaller::destroy();
    ge::GEDirector::hooks() = ge::GEDirectorHooks();
    host::MainThreadQueue::shared().clear();
    m_view.reset();
    host::setLogSink({});
}

double OverlayStage::timedFrame()
{
    const auto start = std::chrono::steady_clock::now();
    timespec cpuStart{}, cpuEnd{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuStart);
    m_clock.step();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuEnd);
    const auto end = std::chrono::steady_clock::now();
    // Seconds and nanoseconds are differenced separately; e.g. 2.9 s to 3.1 s gives 1000 - 800 =
    // 200 ms.
    m_lastFrameCpuMs = double(cpuEnd.tv_sec - cpuStart.tv_sec) * 1e3 + double(cpuEnd.tv_nsec - cpuStart.tv_nsec) * 1e-6;
    // A frame longer than 16.667 ms gets no sleep, and the returned time excludes the sleep.
    std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    return std::chrono::duration<double, std::milli>(end - start).count();
}

} // namespace benchsupport
