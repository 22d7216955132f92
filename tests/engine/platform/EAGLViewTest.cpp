/*
 * Runs the platform EAGLView on a headless OpenGL ES context: its surface and framebuffers, frames
 * drawn by the director and read back as pixels, host touches and resizes delivered by pumpEvents,
 * layout after setFrame, detaching from the engine and text input. The fixture makes a 320 x 240
 * RGBA8 view with 16-bit depth after switching surface options to headless, and attach() connects
 * the engine-side GEEGLView to the director with a 160 x 120 design area. SolidLayer draws its
 * rectangle through its own GL program, using the kmGL projection and modelview matrices the
 * director set, and records the touches that reach it. TearDown ends the engine before releasing
 * the view and restoring default surface options.
 */
#include "engine/platform/EAGLView.h"

#include <GLES2/gl2.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/kmGL.h"
#include "engine/math/kmMat4.h"
#include "engine/nodes/GELayer.h"
#include "engine/nodes/GEScene.h"
#include "engine/nodes/GETouch.h"
#include "engine/platform/GEEGLView.h"
#include "engine/platform/GEES2Renderer.h"
#include "engine/platform/GEIMEDispatcher.h"
#include "host/gl/GLContext.h"
#include "tests/support/DirectorFixture.h"
#include "tests/support/MachineProbes.h"
#include "tests/support/TestSupport.h"

using namespace ge;
using namespace testsupport;

namespace {

// A layer that fills a rectangle of its own space with one colour through a minimal GL program,
// and records the touches it claims (in GL points).
class SolidLayer : public GELayer {
public:
    // init runs before the rectangle and colour are set; the layer is autoreleased, so a scene
    // must retain it.
    static SolidLayer* create(GERect rect, const float rgba[4])
    {
        auto* layer = new SolidLayer();
        layer->init();
        layer->rect = rect;
        std::copy(rgba, rgba + 4, layer->colour);
        layer->autorelease();
        return layer;
    }
    // The program exists only if a draw built it, so a layer that never drew deletes nothing.
    ~SolidLayer() override
    {
        if (program)
            glDeleteProgram(program);
    }

    // The program is built on the first draw, when the director's context is current; if linking
    // fails the layer draws nothing and draws stays unchanged.
    void draw() override
    {
        if (!program && !buildProgram())
            return;
        kmMat4 projection, modelview, mvp;
        kmGLGetMatrix(KM_GL_PROJECTION, &projection);
        kmGLGetMatrix(KM_GL_MODELVIEW, &modelview);
        // mvp = projection × modelview, so the corners, given in the layer's own space, land where
        // the director's transforms place the layer.
        kmMat4Multiply(&mvp, &projection, &modelview);
        // Corner order bottom-left, bottom-right, top-left, top-right makes the four-vertex strip
        // below two triangles covering the rectangle.
        const GLfloat corners[] = {rect.origin.x,
                                   rect.origin.y,
                                   rect.origin.x + rect.size.width,
                                   rect.origin.y,
                                   rect.origin.x,
                                   rect.origin.y + rect.size.height,
                                   rect.origin.x + rect.size.width,
                                   rect.origin.y + rect.size.height};
        glUseProgram(program);
        glUniformMatrix4fv(glGetUniformLocation(program, "u_mvp"), 1, GL_FALSE, mvp.mat);
        glUniform4fv(glGetUniformLocation(program, "u_color"), 1, colour);
        // With no array buffer bound, the attribute pointer below reads straight from the local
        // corners array.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableVertexAttribArray(0);
        // Counts only draws that reached glDrawArrays.
        draws++;
    }

    // Stores the location the engine reports (GL points, origin bottom-left) and claims the touch,
    // so a later cancel for it reaches this layer.
    bool geTouchBegan(GETouch* touch, GEEvent*) override
    {
        began.push_back(touch->getLocation());
        return true;
    }
    // Records only the id, which is all the focus-loss test compares.
    void geTouchCancelled(GETouch* touch, GEEvent*) override { cancelled.push_back(touch->getID()); }

    GERect rect;
    float colour[4] = {1, 1, 1, 1};
    GLuint program = 0;
    int draws = 0;
    std::vector<GEPoint> began;
    std::vector<int> cancelled;

private:
    bool buildProgram()
    {
        const char* vertexSource = "uniform mat4 u_mvp;\n"
                                   "attribute vec2 a_position;\n"
                                   "void main() { gl_Position = u_mvp * vec4(a_position, 0.0, 1.0); }\n";
        const char* fragmentSource = "precision mediump float;\n"
                                     "uniform vec4 u_color;\n"
                                     "void main() { gl_FragColor = u_color; }\n";
        GLuint vertex = glCreateShader(GL_VERTEX_SHADER);
        glShaderSource(vertex, 1, &vertexSource, nullptr);
        glCompileShader(vertex);
        GLuint fragment = glCreateShader(GL_FRAGMENT_SHADER);
        glShaderSource(fragment, 1, &fragmentSource, nullptr);
        glCompileShader(fragment);
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        // Binding a_position to index 0 before linking matches the attribute index draw enables
        // and points at.
        glBindAttribLocation(program, 0, "a_position");
        glLinkProgram(program);
        // The linked program keeps what it needs, so the shader objects can go at once.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        // A failed link fails the running test as well as making draw skip.
        EXPECT_EQ(linked, GL_TRUE);
        return linked == GL_TRUE;
    }
};

class EAGLViewTest : public EngineTest {
protected:
    void SetUp() override
    {
        // The machine check comes first, ahead of any engine setup.
        QUORVEL_REQUIRE_MACHINE(testsupport::machineHasHeadlessGL(), "a headless OpenGL ES context");
        EngineTest::SetUp();
        host::GLSurfaceOptions options;
        options.headless = true;
        // Must precede viewWithFrame, which builds its surface from these options.
        EAGLView::setSurfaceOptions(options);
        // 320 x 240 pixels, RGBA8 colour and a 16-bit depth buffer, which the first test checks.
        view = EAGLView::viewWithFrame(GERect(0, 0, 320, 240), kEAGLColorFormatRGBA8, kGLDepthComponent16);
        ASSERT_TRUE(view) << "the machine makes headless contexts, but the view made none";
    }
    void TearDown() override
    {
        // The director's purge ends the engine-side view while the surface still exists.
        EngineTest::TearDown();
        view.reset();
        // Back to default options so the headless setting does not carry into other fixtures.
        EAGLView::setSurfaceOptions(host::GLSurfaceOptions());
    }

    // The engine-side view made the director's, with a design area of 160 x 120 points (each
    // point is 2 x 2 pixels).
    GEEGLView* attach()
    {
        GEEGLView* glView = GEEGLView::sharedOpenGLView();
        director->setOpenGLView(glView);
        // Stretch maps 160 x 120 design points onto 320 x 240 pixels, a factor of 2 on each axis.
        glView->setDesignResolutionSize(160, 120, kPolicyStretch);
        return glView;
    }
    // RGBA of the pixel at (x, y), y from the top.
    std::vector<int> pixel(const std::vector<unsigned char>& rgba, int x, int y) const
    {
        // Rows of 320 pixels, 4 bytes each; pixel (10, 10) starts at (10 × 320 + 10) × 4 = 12840.
        // Only valid for the 320-wide view.
        size_t at = (static_cast<size_t>(y) * 320 + x) * 4;
        return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
    }

    std::unique_ptr<EAGLView> view;
};

TEST_F(EAGLViewTest, TheViewOwnsAnOffscreenSurfaceOfItsPixelSize)
{
    EXPECT_EQ(EAGLView::sharedEGLView(), view.get());
    EXPECT_EQ(view->getWidth(), 320);
    EXPECT_EQ(view->getHeight(), 240);
    EXPECT_FLOAT_EQ(view->surfaceSize().width, 320.0f);
    EXPECT_FLOAT_EQ(view->contentScaleFactor(), 1.0f);
    ASSERT_NE(view->renderer(), nullptr);
    EXPECT_EQ(view->renderer()->getBackingWidth(), 320);
    // Drawing goes to the surface's framebuffer, never to framebuffer 0, with 16-bit depth.
    EXPECT_NE(view->renderer()->defaultFrameBuffer(), 0u);
    EXPECT_NE(view->renderer()->depthBuffer(), 0u);
    view->bindDrawingFramebuffer();
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // The framebuffer bound for drawing is the surface's own.
    EXPECT_EQ(static_cast<unsigned int>(bound), view->renderer()->defaultFrameBuffer());
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_EQ(depthBits, 16);
    // Headless: the context has no window behind it.
    EXPECT_FALSE(view->context()->hasWindow());
    EXPECT_NE(view->renderer()->description().find("size = 320x240"), std::string::npos);

    EXPECT_EQ(EAGLView::convertPixelFormat(kEAGLColorFormatRGB565), 0x8D62u);
    EXPECT_EQ(EAGLView::convertPixelFormat(kEAGLColorFormatRGBA8), 0x8058u);
}

TEST_F(EAGLViewTest, WithoutADepthFormatThereIsNoDepthBuffer)
{
    // Destroying the only view leaves no shared view.
    view.reset();
    EXPECT_EQ(EAGLView::sharedEGLView(), nullptr);
    // With the format and depth arguments left out, the view gets 565 colour and no depth buffer.
    view = EAGLView::viewWithFrame(GERect(0, 0, 64, 32));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->depthFormat(), 0u);
    EXPECT_EQ(view->renderer()->depthBuffer(), 0u);
    EXPECT_EQ(view->pixelFormat(), "EAGLColorFormat565");
}

TEST_F(EAGLViewTest, ImpossibleFramesMakeNoView)
{
    testsupport::LogCapture capture;
    // A zero width and a width of 1e9 both give no view; the capture keeps their log output out of
    // the test run.
    EXPECT_EQ(EAGLView::viewWithFrame(GERect(0, 0, 0, 240)), nullptr);
    EXPECT_EQ(EAGLView::viewWithFrame(GERect(0, 0, 1e9f, 240)), nullptr);
    // The view made before stays the shared one.
    EXPECT_EQ(EAGLView::sharedEGLView(), view.get());
}

TEST_F(EAGLViewTest, TheDirectorDrawsIntoTheSurfaceAndTheFrameReadsBack)
{
    GEEGLView* glView = attach();
    EXPECT_TRUE(glView->isOpenGLReady());
    EXPECT_FLOAT_EQ(glView->getFrameSize().width, 320.0f);

    // Red over the left half of the design area; the rest is the director's black clear colour.
    const float red[4] = {1, 0, 0, 1};
    GEScene* scene = GEScene::create();
    SolidLayer* layer = SolidLayer::create(GERect(0, 0, 80, 120), red);
    scene->addChild(layer);
    director->runWithScene(scene);
    // Three frames and three draws: one draw of the layer per frame.
    for (int i = 0; i < 3; i++)
        frame();
    EXPECT_EQ(layer->draws, 3);

    std::vector<unsigned char> rgba;
    ASSERT_TRUE(view->readPixels(rgba));
    ASSERT_EQ(rgba.size(), 320u * 240u * 4u);
    // The layer's 80 design points span pixels 0 to 159 at full height, so (10, 10) and (150, 230)
    // are red and (170, 10) and (310, 230) are not.
    EXPECT_EQ(pixel(rgba, 10, 10), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(rgba, 150, 230), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(rgba, 170, 10), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(pixel(rgba, 310, 230), (std::vector<int>{0, 0, 0, 255}));

    // A frame that binds something else before the next one still lands in the surface.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const float green[4] = {0, 1, 0, 1};
    std::copy(green, green + 4, layer->colour);
    // The next frame binds the surface's framebuffer again before drawing.
    frame();
    ASSERT_TRUE(view->readPixels(rgba));
    EXPECT_EQ(pixel(rgba, 10, 10), (std::vector<int>{0, 255, 0, 255}));

    testsupport::TempDir folder;
    std::string path = folder.str() + "/frame.png";
    ASSERT_TRUE(view->writeScreenshot(path));
    std::string png = testsupport::readFile(path);
    ASSERT_GT(png.size(), 8u);
    // Bytes 1 to 3 of the PNG signature spell "PNG".
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST_F(EAGLViewTest, HostTouchesReachTheEngineInDesignPointsAndFocusLossCancelsThem)
{
    attach();
    const float white[4] = {1, 1, 1, 1};
    GEScene* scene = GEScene::create();
    // The drawn rectangle is one point square, yet the touch at (50, 95) reaches the layer, which
    // claims it there.
    SolidLayer* layer = SolidLayer::create(GERect(0, 0, 1, 1), white);
    layer->setTouchMode(kTouchModeOneByOne);
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    director->runWithScene(scene);
    frame();

    // Events posted here are read by pumpEvents as if they came from the host.
    auto* events = dynamic_cast<host::QueuedEventSource*>(&view->surface().getEventSource());
    ASSERT_NE(events, nullptr);
    // Surface pixel (100, 50) from the top-left is design point (50, 25) from the top, GL point
    // (50, 95) from the bottom.
    events->post(host::HostEvent::makeTouches(host::TouchPhase::began, {{0, 100.0f, 50.0f}}));
    events->post(host::HostEvent::make(host::HostEvent::Type::focusLost));
    std::vector<host::HostEvent> lifeCycle;
    // pumpEvents handles the touches itself and passes life-cycle events such as focusLost back in
    // this vector.
    view->pumpEvents(lifeCycle);

    ASSERT_EQ(layer->began.size(), 1u);
    // Through the 3D projection's inverse: a small fraction of a pixel off.
    EXPECT_NEAR(layer->began[0].x, 50.0f, 0.1);
    // Trace: pixel (100, 50) halved is design point (50, 25); flipping y in the 120-point area
    // gives 120 - 25 = 95.
    EXPECT_NEAR(layer->began[0].y, 95.0f, 0.1);
    // The window lost the focus without ending the touch: the engine cancels it.
    EXPECT_EQ(layer->cancelled, std::vector<int>{0});
    // After the cancel the engine's view holds no touches.
    EXPECT_EQ(GEEGLView::sharedOpenGLView()->getLiveTouchCount(), 0);
    ASSERT_EQ(lifeCycle.size(), 1u);
    EXPECT_EQ(lifeCycle[0].type, host::HostEvent::Type::focusLost);
}

TEST_F(EAGLViewTest, OnlyTheFirstTenTouchesOfAnEventAreLookedAt)
{
    attach();
    std::vector<host::HostTouch> touches;
    for (int i = 0; i < 12; i++)
        touches.push_back({i, 1.0f, 1.0f});
    // Touches 10 and 11 never reach the view, so ending them is ignored and five stay down.
    view->touchesBegan(touches);
    EXPECT_EQ(GEEGLView::sharedOpenGLView()->getLiveTouchCount(), 5);
    // Ending the two touches that were never looked at leaves the count at five.
    view->touchesEnded({touches[10], touches[11]});
    EXPECT_EQ(GEEGLView::sharedOpenGLView()->getLiveTouchCount(), 5);
    // Cancelling the whole list clears the five that were down.
    view->touchesCancelled(touches);
    EXPECT_EQ(GEEGLView::sharedOpenGLView()->getLiveTouchCount(), 0);
}

TEST_F(EAGLViewTest, AResizedSurfaceIsLaidOutAndDrawnAtOnce)
{
    attach();
    GEScene* scene = GEScene::create();
    director->runWithScene(scene);
    frame();
    unsigned int frames = director->getTotalFrames();
    auto* events = dynamic_cast<host::QueuedEventSource*>(&view->surface().getEventSource());
    ASSERT_NE(events, nullptr);
    events->post(host::HostEvent::make(host::HostEvent::Type::resized));
    std::vector<host::HostEvent> lifeCycle;
    testsupport::LogCapture capture;
    view->pumpEvents(lifeCycle);
    // The resize is laid out and one frame drawn during pumpEvents, not at the next frame.
    EXPECT_EQ(director->getTotalFrames(), frames + 1);
    EXPECT_NE(capture.out().find("engine: surface size: 320x240"), std::string::npos);
    // The resize is also handed back as a life-cycle event.
    EXPECT_EQ(lifeCycle.size(), 1u);
}

TEST_F(EAGLViewTest, AHeadlessViewGivenANewFrameTakesItsSizeAtTheNextLayout)
{
    GEEGLView* glView = attach();
    director->runWithScene(GEScene::create());
    frame();
    // The new frame is only recorded; the surface keeps 320 x 240 until pumpEvents lays it out.
    view->setFrame(GERect(0, 0, 400, 100));
    // Nothing changes before the layout.
    EXPECT_FLOAT_EQ(view->surfaceSize().width, 320.0f);
    std::vector<host::HostEvent> lifeCycle;
    view->pumpEvents(lifeCycle);
    EXPECT_FLOAT_EQ(view->surfaceSize().width, 400.0f);
    EXPECT_FLOAT_EQ(view->surfaceSize().height, 100.0f);
    EXPECT_EQ(view->getWidth(), 400);
    EXPECT_EQ(view->getHeight(), 100);
    // The engine's view lays its design area out again on the new pixels.
    EXPECT_FLOAT_EQ(glView->getFrameSize().width, 400.0f);
    EXPECT_FLOAT_EQ(glView->getFrameSize().height, 100.0f);
    std::vector<unsigned char> rgba;
    ASSERT_TRUE(view->readPixels(rgba));
    // The read-back buffer follows the new size: 400 × 100 × 4 = 160000 bytes.
    EXPECT_EQ(rgba.size(), size_t(400) * 100 * 4);
}

TEST_F(EAGLViewTest, EndingTheEngineViewTakesThePlatformViewOffTheScreen)
{
    GEEGLView* glView = attach();
    EXPECT_TRUE(view->isInWindow());
    // Ending the engine-side view takes the platform view out of its window while the view object
    // still exists.
    glView->end();
    EXPECT_FALSE(view->isInWindow());
    view.reset();
    // Once the platform view is gone, the engine's view reports GL as not ready.
    EXPECT_FALSE(glView->isOpenGLReady());
}

TEST_F(EAGLViewTest, TextInputIsInert)
{
    struct Listener : GEIMEDelegate {
        void insertText(const char* text, int length) override { inserted.append(text, length); }
        std::string inserted;
    } listener;
    GEEGLView* glView = attach();
    EXPECT_FALSE(view->canBecomeFirstResponder());
    // Asking for the keyboard makes the view first responder even though canBecomeFirstResponder
    // is false, yet no keyboard shows and the view keeps no text.
    glView->setIMEKeyboardState(true);
    EXPECT_TRUE(view->isFirstResponder());
    view->setMarkedText("ab");
    view->insertText("typed");
    EXPECT_FALSE(view->markedText().has_value());
    EXPECT_FALSE(view->hasText());
    EXPECT_FALSE(view->isKeyboardShown());

    // Text reaches a delegate only when one has the keyboard, and this system attaches none.
    GEIMEDispatcher* ime = GEIMEDispatcher::sharedDispatcher();
    ime->addDelegate(&listener);
    // The listener becomes the current delegate; nothing typed before this, "typed" included,
    // reached a delegate.
    ime->setCurrentDelegate(&listener);
    view->setMarkedText("xy");
    // Unmarking commits the marked "xy" to the delegate; the empty insert adds nothing.
    view->unmarkText();
    view->insertText("");
    ime->removeDelegate(&listener);
    // After removal the listener gets nothing, so only "xy" arrives.
    view->insertText("lost");
    EXPECT_EQ(listener.inserted, "xy");
    glView->setIMEKeyboardState(false);
    EXPECT_FALSE(view->isFirstResponder());
}

} // namespace
