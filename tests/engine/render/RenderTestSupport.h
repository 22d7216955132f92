#pragma once
// Fixtures of the renderer tests. Every test starts from an empty renderer: no shared caches, a
// state cache that knows nothing, a fresh director and a configuration that reports a GPU.
//  - FakeGLRenderTest: the recording GL table (no GPU), for counting GL work;
//  - RealGLRenderTest: Mesa's llvmpipe through a headless EGL context drawing into an offscreen
//    framebuffer, for pictures checked pixel by pixel.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/nodes/GEDirector.h"
#include "host/gl/GLSurface.h"
#include "host/system/FrameClock.h"
#include "tests/engine/render/RecordingGL.h"
#include "tests/support/TestSupport.h"

namespace rendertest {

// Writes width x height RGBA pixels as a PNG file at path.
void writePng(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height);
// width x height pixels of one colour.
std::vector<unsigned char> solidPixels(int width, int height, std::array<unsigned char, 4> colour);

class RenderTestBase : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Drops caches and the director, and forgets the GL state.
    static void resetRenderer();
    // The configuration's GPU facts, as gatherGPUInfo would store them.
    static void reportGPU(int maxTextureSize, const char* extensions);

    testsupport::TempDir dir;
    host::ManualClock clock{1000000};
};

class FakeGLRenderTest : public RenderTestBase {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<RecordingGL> fake;
};

class RealGLRenderTest : public RenderTestBase {
protected:
    void SetUp() override;
    void TearDown() override;

    // An orthographic projection over the surface in pixels, identity model-view, viewport and
    // clear to transparent black.
    void beginFrame();
    std::array<unsigned char, 4> pixel(int x, int y);
    // Reads the whole framebuffer once; pixel() reads from this copy afterwards.
    void readBack();

    static constexpr int kWidth = 64;
    static constexpr int kHeight = 64;
    std::unique_ptr<host::GLSurface> surface;
    std::vector<unsigned char> frame;
};

} // namespace rendertest
