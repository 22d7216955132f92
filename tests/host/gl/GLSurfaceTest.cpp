#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>

#include "host/gl/GLSurface.h"
#include "host/image/ImageDecoder.h"
#include "host/input/HostEvents.h"
#include "tests/support/MachineProbes.h"
#include "tests/support/TestSupport.h"

using host::GLSurface;
using host::GLSurfaceOptions;
using testsupport::LogCapture;

namespace {

using Pixel = std::array<unsigned char, 4>;

Pixel pixelAt(const std::vector<unsigned char>& rgba, int width, int x, int y)
{
    const unsigned char* p = rgba.data() + (size_t(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

GLuint compile(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    EXPECT_EQ(ok, GL_TRUE);
    return shader;
}

// A program that draws attribute 0 (x, y, z) in one uniform colour.
GLuint makeFlatProgram()
{
    GLuint program = glCreateProgram();
    GLuint vertex = compile(GL_VERTEX_SHADER, "attribute vec3 a_position;\n"
                                              "void main() { gl_Position = vec4(a_position, 1.0); }\n");
    GLuint fragment = compile(GL_FRAGMENT_SHADER, "precision mediump float;\n"
                                                  "uniform vec4 u_color;\n"
                                                  "void main() { gl_FragColor = u_color; }\n");
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, 0, "a_position");
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    EXPECT_EQ(ok, GL_TRUE);
    return program;
}

// Client-side vertex arrays: only valid with vertex array object 0 bound, which is the state a
// fresh surface leaves.
void drawTriangles(GLuint program, const std::vector<GLfloat>& xyz, const std::array<GLfloat, 4>& colour)
{
    glUseProgram(program);
    glUniform4f(glGetUniformLocation(program, "u_color"), colour[0], colour[1], colour[2], colour[3]);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, xyz.data());
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(xyz.size() / 3));
    glDisableVertexAttribArray(0);
}

std::unique_ptr<GLSurface> makeHeadless(int width, int height)
{
    GLSurfaceOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    return GLSurface::create(options);
}

TEST(GLSurfaceHeadlessTest, DrawsIntoItsFramebufferAndReadsTheFrameBackTopRowFirst)
{
    std::unique_ptr<GLSurface> surface = makeHeadless(64, 48);
    ASSERT_NE(surface, nullptr) << "headless EGL (Mesa surfaceless) must be available";
    EXPECT_FALSE(surface->hasWindow());
    EXPECT_EQ(surface->getWidth(), 64);
    EXPECT_EQ(surface->getHeight(), 48);

    // The surface's own framebuffer is bound for drawing, never framebuffer 0.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_NE(surface->getFramebuffer(), 0u);
    EXPECT_EQ(GLuint(bound), surface->getFramebuffer());
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 64);
    EXPECT_EQ(viewport[3], 48);

    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A triangle over the top-left half: from the top-left corner along the top edge and down
    // the left edge. In GL's bottom-up rows it lies in the last rows.
    GLuint program = makeFlatProgram();
    drawTriangles(program, {-1, 1, 0, 1, 1, 0, -1, -1, 0}, {1, 0.5f, 0, 1});
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    surface->present();

    std::vector<unsigned char> frame;
    ASSERT_TRUE(surface->readPixels(frame));
    ASSERT_EQ(frame.size(), size_t(64 * 48 * 4));
    const Pixel triangle = {255, 128, 0, 255};
    const Pixel clear = {51, 102, 153, 255};
    EXPECT_EQ(pixelAt(frame, 64, 1, 1), triangle);
    EXPECT_EQ(pixelAt(frame, 64, 20, 10), triangle);
    EXPECT_EQ(pixelAt(frame, 64, 62, 46), clear);
    EXPECT_EQ(pixelAt(frame, 64, 50, 40), clear);
    glDeleteProgram(program);
}

TEST(GLSurfaceHeadlessTest, HasASixteenBitDepthBuffer)
{
    std::unique_ptr<GLSurface> surface = makeHeadless(16, 16);
    ASSERT_NE(surface, nullptr);
    ASSERT_NE(surface->getDepthRenderbuffer(), 0u);
    GLint depthBits = 0;
    glBindRenderbuffer(GL_RENDERBUFFER, surface->getDepthRenderbuffer());
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_DEPTH_SIZE, &depthBits);
    EXPECT_EQ(depthBits, 16);

    // A near square drawn first keeps a farther one drawn afterwards from covering it.
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    GLuint program = makeFlatProgram();
    auto square = [](GLfloat z) {
        return std::vector<GLfloat>{-1, -1, z, 1, -1, z, 1, 1, z, -1, -1, z, 1, 1, z, -1, 1, z};
    };
    drawTriangles(program, square(-0.5f), {1, 0, 0, 1});
    drawTriangles(program, square(0.5f), {0, 1, 0, 1});
    glDisable(GL_DEPTH_TEST);
    std::vector<unsigned char> frame;
    ASSERT_TRUE(surface->readPixels(frame));
    EXPECT_EQ(pixelAt(frame, 16, 8, 8), (Pixel{255, 0, 0, 255}));
    glDeleteProgram(program);

    GLSurfaceOptions noDepth;
    noDepth.headless = true;
    noDepth.width = 8;
    noDepth.height = 8;
    noDepth.depth = false;
    std::unique_ptr<GLSurface> flat = GLSurface::create(noDepth);
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->getDepthRenderbuffer(), 0u);
}

TEST(GLSurfaceHeadlessTest, ResizeGivesNewStorageAndRefusesImpossibleSizes)
{
    std::unique_ptr<GLSurface> surface = makeHeadless(32, 32);
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(surface->resize(20, 10));
    EXPECT_EQ(surface->getWidth(), 20);
    EXPECT_EQ(surface->getHeight(), 10);
    glViewport(0, 0, 20, 10);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    std::vector<unsigned char> frame;
    ASSERT_TRUE(surface->readPixels(frame));
    ASSERT_EQ(frame.size(), size_t(20 * 10 * 4));
    EXPECT_EQ(pixelAt(frame, 20, 19, 9), (Pixel{0, 255, 0, 255}));

    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    LogCapture log;
    EXPECT_FALSE(surface->resize(0, 10));
    EXPECT_FALSE(surface->resize(maxSize + 1, 10));
    EXPECT_NE(log.err().find("GLSurface: a surface of 0x10 pixels is not possible"), std::string::npos) << log.err();
    // The old storage stays, contents and all.
    EXPECT_EQ(surface->getWidth(), 20);
    EXPECT_EQ(surface->getHeight(), 10);
    surface->bindFramebuffer();
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    ASSERT_TRUE(surface->readPixels(frame));
    EXPECT_EQ(pixelAt(frame, 20, 0, 0), (Pixel{0, 255, 0, 255}));
}

// The screenshot is the last drawn frame, as a PNG that decodes to exactly the pixels read back.
TEST(GLSurfaceHeadlessTest, ScreenshotRoundTripsThroughPng)
{
    std::unique_ptr<GLSurface> surface = makeHeadless(40, 30);
    ASSERT_NE(surface, nullptr);
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    GLuint program = makeFlatProgram();
    drawTriangles(program, {-1, -1, 0, 1, -1, 0, 0, 1, 0}, {0.9f, 0.8f, 0.1f, 1});
    glDeleteProgram(program);

    testsupport::TempDir dir;
    std::string path = (dir.path() / "frame.png").string();
    ASSERT_TRUE(surface->writeScreenshot(path));
    std::vector<unsigned char> frame;
    ASSERT_TRUE(surface->readPixels(frame));

    std::string file = testsupport::readFile(path);
    host::DecodedImage decoded;
    ASSERT_TRUE(host::ImageDecoder::decode(file.data(), file.size(), decoded));
    EXPECT_EQ(decoded.width, 40u);
    EXPECT_EQ(decoded.height, 30u);
    EXPECT_EQ(std::vector<unsigned char>(decoded.pixels.get(), decoded.pixels.get() + decoded.byteCount()), frame);
}

// Headless, events come only from code: the application loop is driven through the queue.
TEST(GLSurfaceHeadlessTest, EventsArePostedThroughAQueue)
{
    std::unique_ptr<GLSurface> surface = makeHeadless(8, 8);
    ASSERT_NE(surface, nullptr);
    auto* queue = dynamic_cast<host::QueuedEventSource*>(&surface->getEventSource());
    ASSERT_NE(queue, nullptr);
    queue->post(host::HostEvent::makeTouches(host::TouchPhase::began, {{0, 3, 4}}));
    queue->post(host::HostEvent::make(host::HostEvent::Type::quit));
    std::vector<host::HostEvent> events;
    surface->getEventSource().poll(events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].touches.at(0).x, 3);
    EXPECT_EQ(events[1].type, host::HostEvent::Type::quit);
    events.clear();
    surface->getEventSource().poll(events);
    EXPECT_TRUE(events.empty());
}

// ---- The window backend -------------------------------------------------------------------------
//
// Runs SDL's real window code on SDL's offscreen video driver, which needs no display, so that
// the suite never opens windows on a developer's desktop. With QUORVEL_TEST_DISPLAY=1 it uses the
// display in DISPLAY instead, for example under Xvfb:
//   QUORVEL_TEST_DISPLAY=1 ASAN_OPTIONS=detect_leaks=0 xvfb-run -a tests_host --gtest_filter='GLSurfaceWindow*'
// (on X11, SDL's D-Bus connection leaves a block behind that the leak checker reports).

class GLSurfaceWindowTest : public ::testing::Test {
protected:
    // SDL's video system and GL library stay loaded for the whole program, as they do in the
    // application: SDL unloads the GL driver with the last GL window, and Mesa's driver keeps
    // caches (some per sampled texture) that the leak checker would then report as lost.
    static void SetUpTestSuite()
    {
        const char* useDisplay = std::getenv("QUORVEL_TEST_DISPLAY");
        if (!useDisplay || std::string(useDisplay) != "1")
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        s_videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    }

    void SetUp() override
    {
        QUORVEL_REQUIRE_MACHINE(s_videoStarted && testsupport::machineHasWindowGL(),
                                "an SDL video driver with OpenGL ES windows");
        GLSurfaceOptions options;
        options.width = 96;
        options.height = 64;
        options.title = "Quorvel test";
        surface = GLSurface::create(options);
        ASSERT_TRUE(surface) << "SDL opens GL ES windows here, but GLSurface made none";
    }

    static bool s_videoStarted;
    std::unique_ptr<GLSurface> surface;
};

bool GLSurfaceWindowTest::s_videoStarted = false;

// Presenting draws with its own program, texture and vertex data: everything it changes must be
// back as the engine left it, or the engine's GL state cache would be wrong from then on.
TEST_F(GLSurfaceWindowTest, PresentShowsTheFrameAndPutsTheGLStateBack)
{
    EXPECT_TRUE(surface->hasWindow());
    int drawableWidth = 0;
    int drawableHeight = 0;
    surface->getDrawableSize(drawableWidth, drawableHeight);
    EXPECT_EQ(surface->getWidth(), drawableWidth);
    EXPECT_EQ(surface->getHeight(), drawableHeight);

    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    GLuint program = makeFlatProgram();
    GLuint texture = 0;
    GLuint buffer = 0;
    glGenTextures(1, &texture);
    glGenBuffers(1, &buffer);
    glUseProgram(program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glActiveTexture(GL_TEXTURE1);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    glEnable(GL_BLEND);
    glEnable(GL_SCISSOR_TEST);
    glViewport(3, 4, 50, 40);

    surface->present();
    surface->present();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    GLint value = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &value);
    EXPECT_EQ(GLuint(value), surface->getFramebuffer());
    glGetIntegerv(GL_CURRENT_PROGRAM, &value);
    EXPECT_EQ(GLuint(value), program);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &value);
    EXPECT_EQ(value, GL_TEXTURE1);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(GLuint(value), texture);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &value);
    EXPECT_EQ(GLuint(value), buffer);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &value);
    EXPECT_EQ(value, GL_TRUE);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_SIZE, &value);
    EXPECT_EQ(value, 3);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &value);
    EXPECT_EQ(value, 12);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 3);
    EXPECT_EQ(viewport[3], 40);

    // The frame is still there to read after presenting.
    std::vector<unsigned char> frame;
    ASSERT_TRUE(surface->readPixels(frame));
    EXPECT_EQ(pixelAt(frame, surface->getWidth(), 0, 0), (Pixel{255, 0, 255, 255}));

    glDisableVertexAttribArray(0);
    glDeleteBuffers(1, &buffer);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
}

// SDL's own queue, through the pump: a finger put into SDL's queue comes out as a touch in
// surface pixels.
TEST_F(GLSurfaceWindowTest, PumpTurnsQueuedSDLEventsIntoHostEvents)
{
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    std::vector<host::HostEvent> events;
    surface->getEventSource().poll(events); // whatever the window system sent on opening

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 7;
    finger.tfinger.fingerId = 1;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    finger.tfinger.windowID = SDL_GetWindowID(window);
    ASSERT_EQ(SDL_PushEvent(&finger), 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);

    events.clear();
    surface->getEventSource().poll(events);
    // The finger begins; the quit request cancels it before quitting.
    ASSERT_GE(events.size(), 3u);
    const host::HostEvent& began = events[events.size() - 3];
    const host::HostEvent& cancelled = events[events.size() - 2];
    ASSERT_EQ(began.type, host::HostEvent::Type::touches);
    EXPECT_EQ(began.phase, host::TouchPhase::began);
    ASSERT_EQ(began.touches.size(), 1u);
    EXPECT_FLOAT_EQ(began.touches[0].x, 0.5f * float(surface->getWidth()));
    EXPECT_FLOAT_EQ(began.touches[0].y, 0.25f * float(surface->getHeight()));
    ASSERT_EQ(cancelled.type, host::HostEvent::Type::touches);
    EXPECT_EQ(cancelled.phase, host::TouchPhase::cancelled);
    ASSERT_EQ(cancelled.touches.size(), 1u);
    EXPECT_EQ(cancelled.touches[0].slot, began.touches[0].slot);
    EXPECT_EQ(events.back().type, host::HostEvent::Type::quit);
}

} // namespace
