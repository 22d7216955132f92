#pragma once
// Fixtures of the tests that draw. Every test starts from an empty renderer: no shared caches
// (textures, shaders, sprite frames, animations, bitmap fonts), a state cache that knows
// nothing, a fresh director on a manual clock and a configuration that reports a GPU.
//  - FakeGLRenderTest: the recording GL table (no GPU), for counting GL work;
//  - RealGLRenderTest: Mesa's llvmpipe through a headless EGL context drawing into an offscreen
//    framebuffer, for pictures checked pixel by pixel. It needs the machine's headless GL (see
//    MachineProbes.h); given that, a surface that cannot be made fails the test.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/nodes/GEDirector.h"
#include "host/gl/GLSurface.h"
#include "host/system/FrameClock.h"
#include "tests/support/RecordingGL.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

using Pixel = std::array<unsigned char, 4>;

// Writes width x height RGBA pixels as a PNG file at path.
void writePng(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height);
// width x height pixels of one colour.
std::vector<unsigned char> solidPixels(int width, int height, Pixel colour);

class RenderTestBase : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Drops caches and the director, and forgets the GL state.
    static void resetRenderer();
    // The configuration's GPU facts, as gatherGPUInfo would store them.
    static void reportGPU(int maxTextureSize, const char* extensions);
    // Called after the reset and before the director is made: where a fixture connects the
    // subsystems it needs to the director's hooks.
    virtual void connectToDirector() {}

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
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 64;
    explicit RealGLRenderTest(int width = kWidth, int height = kHeight, bool depth = true)
        : m_width(width), m_height(height), m_depth(depth)
    {
    }

    void SetUp() override;
    void TearDown() override;

    // Binds the surface's framebuffer, sets the viewport over it, clears to the colour and sets an
    // orthographic projection over the surface in pixels with an identity model-view.
    void beginFrame(std::array<float, 4> clearColour = {0.0f, 0.0f, 0.0f, 0.0f});
    // Reads the whole framebuffer once; pixel() reads from this copy afterwards.
    void readBack();
    // The pixel at (x, y), y up from the bottom, of the last read-back.
    Pixel pixel(int x, int y) const;

    std::unique_ptr<host::GLSurface> surface;
    std::vector<unsigned char> frame;

private:
    int m_width;
    int m_height;
    bool m_depth;
};

} // namespace testsupport
