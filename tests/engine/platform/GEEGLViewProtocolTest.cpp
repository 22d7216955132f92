#include "engine/platform/GEEGLViewProtocol.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/GESet.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GENotificationCenter.h"
#include "engine/nodes/GETouch.h"
#include "engine/nodes/GETouchDelegateProtocol.h"
#include "host/gl/EGLSurfacelessContext.h"
#include "tests/support/DirectorFixture.h"
#include "tests/support/MachineProbes.h"
#include "tests/support/RecordingGL.h"
#include "tests/support/TestSupport.h"

using namespace ge;
using namespace testsupport;

namespace {

// Records every touch set the view hands over: phase, then "slot@x,y" sorted by slot.
class RecordingTouchSink : public EGLTouchDelegate {
public:
    void touchesBegan(GESet* touches, GEEvent*) override { record("began", touches); }
    void touchesMoved(GESet* touches, GEEvent*) override { record("moved", touches); }
    void touchesEnded(GESet* touches, GEEvent*) override { record("ended", touches); }
    void touchesCancelled(GESet* touches, GEEvent*) override { record("cancelled", touches); }

    void record(const char* phase, GESet* touches)
    {
        std::vector<GETouch*> sorted;
        for (GEObject* object : *touches)
            sorted.push_back(static_cast<GETouch*>(object));
        std::sort(sorted.begin(), sorted.end(), [](GETouch* a, GETouch* b) { return a->getID() < b->getID(); });
        std::string text = phase;
        for (GETouch* touch : sorted) {
            char entry[64];
            std::snprintf(entry, sizeof entry, " %d@%g,%g", touch->getID(), touch->getLocationInView().x,
                          touch->getLocationInView().y);
            text += entry;
        }
        calls.push_back(text);
    }

    std::vector<std::string> calls;
};

class ViewProtocolTest : public EngineTest {
protected:
    static void SetUpTestSuite() { s_context = host::EGLSurfacelessContext::create(); }
    static void TearDownTestSuite() { s_context.reset(); }

    void SetUp() override
    {
        QUORVEL_REQUIRE_MACHINE(testsupport::machineHasHeadlessGL(), "a headless OpenGL ES context");
        ASSERT_TRUE(s_context && s_context->makeCurrent()) << "no surfaceless context although the machine makes them";
        EngineTest::SetUp();
        view = new ProtocolView();
        view->setTouchDelegate(&sink);
    }
    void TearDown() override
    {
        // The director owns a view it was given.
        if (view && director && director->getOpenGLView() != view)
            delete view;
        EngineTest::TearDown();
    }
    // The view becomes the director's, as the game sets it up.
    void attach(float frameWidth, float frameHeight)
    {
        view->setFrameSize(frameWidth, frameHeight);
        director->setOpenGLView(view);
    }
    std::vector<GLint> glViewport() const
    {
        GLint box[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, box);
        return {box[0], box[1], box[2], box[3]};
    }

    static std::unique_ptr<host::EGLSurfacelessContext> s_context;
    ProtocolView* view = nullptr;
    RecordingTouchSink sink;
};

std::unique_ptr<host::EGLSurfacelessContext> ViewProtocolTest::s_context;

// The view's GL work goes through the GL function table, so the recording table sees it: the
// viewport and scissor box in pixels from design points, the scissor query, the depth test and
// the clear colour.
TEST(ViewProtocolGLTable, TheViewsGLWorkGoesThroughTheFunctionTable)
{
    testsupport::RecordingGL recording;
    ProtocolView view;
    view.setFrameSize(200, 100);
    // Without a design resolution the scale is 1 and the viewport rectangle starts at the origin.
    view.setViewPortInPoints(10, 20, 30, 40);
    view.setScissorInPoints(1, 2, 3, 4);
    view.setDepthTestEnabled(true);
    EXPECT_FALSE(view.isScissorEnabled());
    view.setDepthTestEnabled(false);
    view.setClearColor(0.5f, 0.25f, 0, 1);
    const std::vector<std::string> expected = {
        "Viewport(10,20,30,40)", "Scissor(1,2,3,4)",          "Enable(2929)",
        "IsEnabled(3089)",       "Disable(2929)",             "ClearColor(0.5,0.25,0,1)",
    };
    EXPECT_EQ(recording.calls, expected);
}

// --- Design resolution --------------------------------------------------------------------------

struct DesignCase {
    const char* name;
    GESize frame;
    GESize design;
    ResolutionPolicy policy;
    float scaleX;
    float scaleY;
    GERect viewport;
    std::vector<GLint> glViewport; // truncated toward zero
    GESize visibleSize;
    GEPoint visibleOrigin;
    GESize winSize;
    GEPoint contentOffset;
};

class DesignResolutionTest : public ViewProtocolTest, public testing::WithParamInterface<DesignCase> {
protected:
    // What the view, GL and the director hold against the case's figures.
    void expectLayout(const DesignCase& c)
    {
        EXPECT_EQ(view->getResolutionPolicy(), c.policy);
        EXPECT_FLOAT_EQ(view->getFrameSize().width, c.frame.width);
        EXPECT_FLOAT_EQ(view->getFrameSize().height, c.frame.height);
        EXPECT_FLOAT_EQ(view->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(view->getScaleY(), c.scaleY);
        const GERect& viewport = view->getViewPortRect();
        EXPECT_FLOAT_EQ(viewport.origin.x, c.viewport.origin.x);
        EXPECT_FLOAT_EQ(viewport.origin.y, c.viewport.origin.y);
        EXPECT_FLOAT_EQ(viewport.size.width, c.viewport.size.width);
        EXPECT_FLOAT_EQ(viewport.size.height, c.viewport.size.height);
        EXPECT_EQ(glViewport(), c.glViewport);

        EXPECT_FLOAT_EQ(view->getVisibleSize().width, c.visibleSize.width);
        EXPECT_FLOAT_EQ(view->getVisibleSize().height, c.visibleSize.height);
        EXPECT_FLOAT_EQ(view->getVisibleOrigin().x, c.visibleOrigin.x);
        EXPECT_FLOAT_EQ(view->getVisibleOrigin().y, c.visibleOrigin.y);

        EXPECT_FLOAT_EQ(director->getWinSize().width, c.winSize.width);
        EXPECT_FLOAT_EQ(director->getWinSize().height, c.winSize.height);
        EXPECT_FLOAT_EQ(director->contentOffset().x, c.contentOffset.x);
        EXPECT_FLOAT_EQ(director->contentOffset().y, c.contentOffset.y);
    }
};

TEST_P(DesignResolutionTest, PolicyGivesScaleViewportVisibleAreaAndOffset)
{
    const DesignCase& c = GetParam();
    attach(c.frame.width, c.frame.height);
    view->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
    expectLayout(c);
}

// A window resized to the case's frame after the design resolution was set (from a 3:2 window,
// then through a very different shape) is laid out as if the view had started at that size: the
// design resolution asked for, not the one the policy widened, under the same policy.
TEST_P(DesignResolutionTest, AFrameResizedLaterGivesTheSameLayout)
{
    const DesignCase& c = GetParam();
    attach(960, 640);
    view->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
    view->frameSizeDidChange(3000, 400);
    view->frameSizeDidChange(c.frame.width, c.frame.height);
    expectLayout(c);
    // A size that is no size changes nothing.
    view->frameSizeDidChange(0, c.frame.height);
    view->frameSizeDidChange(c.frame.width, -1);
    expectLayout(c);
}

DesignCase same(ResolutionPolicy policy, const char* name)
{
    return {name,
            {1136, 640},
            {1136, 640},
            policy,
            1.0f,
            1.0f,
            {0, 0, 1136, 640},
            {0, 0, 1136, 640},
            {1136, 640},
            {0, 0},
            {1136, 640},
            {0, 0}};
}

INSTANTIATE_TEST_SUITE_P(
    Table, DesignResolutionTest,
    testing::Values(
        same(kPolicyStretch, "SameSizeStretch"), same(kPolicyCover, "SameSizeCover"), same(kPolicyFit, "SameSizeFit"),
        same(kPolicyFixedHeight, "SameSizeFixedHeight"), same(kPolicyFixedWidth, "SameSizeFixedWidth"),
        // A 4:3 screen.
        DesignCase{"TabletStretch", {2048, 1536}, {1136, 640}, kPolicyStretch, 1.80281687f, 2.4f,
                   {0, 0, 2048, 1536}, {0, 0, 2048, 1536}, {1136, 640}, {0, 0}, {1136, 640}, {0, 0}},
        DesignCase{"TabletCover", {2048, 1536}, {1136, 640}, kPolicyCover, 2.4f, 2.4f,
                   {-339.2f, 0, 2726.4f, 1536}, {-339, 0, 2726, 1536}, {853.333333f, 640}, {141.333333f, 0},
                   {1136, 640}, {0, 0}},
        DesignCase{"TabletFit", {2048, 1536}, {1136, 640}, kPolicyFit, 1.80281687f, 1.80281687f,
                   {0, 191.098633f, 2048, 1153.80273f}, {0, 191, 2048, 1153}, {1136, 640}, {0, 0}, {1136, 640},
                   {0, 0}},
        DesignCase{"TabletFixedHeight", {2048, 1536}, {1136, 640}, kPolicyFixedHeight, 2.4f, 2.4f,
                   {-0.800048828f, 0, 2049.6001f, 1536}, {0, 0, 2049, 1536}, {854, 640}, {0, 0}, {854, 640},
                   {-141, 0}},
        DesignCase{"TabletFixedWidth", {2048, 1536}, {1136, 640}, kPolicyFixedWidth, 1.80281687f, 1.80281687f,
                   {0, 0, 2048, 1536}, {0, 0, 2048, 1536}, {1136, 852}, {0, 0}, {1136, 852}, {0, 106}},
        // A 16:9 screen a little wider than the design.
        DesignCase{"WideFixedHeight", {1334, 750}, {1136, 640}, kPolicyFixedHeight, 1.171875f, 1.171875f,
                   {-0.3828125f, 0, 1334.765625f, 750}, {0, 0, 1334, 750}, {1139, 640}, {0, 0}, {1139, 640},
                   {1.5f, 0}},
        DesignCase{"PortraitFixedWidth", {750, 1334}, {640, 1136}, kPolicyFixedWidth, 1.171875f, 1.171875f,
                   {0, -0.3828125f, 750, 1334.765625f}, {0, 0, 750, 1334}, {640, 1139}, {0, 0}, {640, 1139},
                   {0, 1.5f}}),
    [](const testing::TestParamInfo<DesignCase>& info) { return std::string(info.param.name); });

// Before any design resolution the frame and the design area are the new size, as at the start.
TEST_F(ViewProtocolTest, AFrameResizedBeforeAnyDesignResolutionIsTheDesignArea)
{
    attach(960, 640);
    view->frameSizeDidChange(1280, 720);
    EXPECT_EQ(view->getResolutionPolicy(), kPolicyUnknown);
    EXPECT_FLOAT_EQ(view->getFrameSize().width, 1280);
    EXPECT_FLOAT_EQ(view->getDesignResolutionSize().width, 1280);
    EXPECT_FLOAT_EQ(view->getDesignResolutionSize().height, 720);
    view->frameSizeDidChange(std::numeric_limits<float>::infinity(), 720);
    view->frameSizeDidChange(std::numeric_limits<float>::quiet_NaN(), 720);
    EXPECT_FLOAT_EQ(view->getFrameSize().width, 1280);
}

// What the screens on show see when the view tells them that the visible area changed: the
// director's window size and the view's visible area at that moment.
class VisibleAreaWatcher : public GEObject {
public:
    void changed(GEObject*)
    {
        GEDirector* director = GEDirector::sharedDirector();
        seen.push_back({director->getWinSize(), director->getVisibleOrigin(), director->getVisibleSize()});
    }
    struct Seen {
        GESize winSize;
        GEPoint visibleOrigin;
        GESize visibleSize;
    };
    std::vector<Seen> seen;
};

// A resized frame is announced once per new size, after the new layout is in place (so that
// what lays itself out again reads the new window size and visible area); the first layout, a
// size that does not change and a size that is no size announce nothing.
TEST_F(ViewProtocolTest, AResizedFrameAnnouncesTheNewVisibleAreaOnceItIsLaidOut)
{
    VisibleAreaWatcher watcher;
    GENotificationCenter* center = GENotificationCenter::sharedNotificationCenter();
    center->addObserver(&watcher, object_selector(VisibleAreaWatcher::changed), kEventVisibleAreaDidChange, nullptr);
    attach(960, 640);
    view->setDesignResolutionSize(1136, 640, kPolicyCover);
    view->frameSizeDidChange(960, 640);
    view->frameSizeDidChange(0, 640);
    view->frameSizeDidChange(std::numeric_limits<float>::quiet_NaN(), 640);
    EXPECT_TRUE(watcher.seen.empty());

    // 1200 x 500 under cover: scale 1200 / 1136, the visible height 500 / that.
    view->frameSizeDidChange(1200, 500);
    view->frameSizeDidChange(1200, 500);
    center->removeObserver(&watcher, kEventVisibleAreaDidChange);
    ASSERT_EQ(watcher.seen.size(), 1u);
    const float scale = 1200.0f / 1136.0f;
    EXPECT_FLOAT_EQ(watcher.seen[0].winSize.width, 1136);
    EXPECT_FLOAT_EQ(watcher.seen[0].visibleSize.width, 1136);
    EXPECT_FLOAT_EQ(watcher.seen[0].visibleSize.height, 500.0f / scale);
    EXPECT_FLOAT_EQ(watcher.seen[0].visibleOrigin.y, (640.0f - 500.0f / scale) / 2.0f);
}

TEST_F(ViewProtocolTest, AZeroDesignSizeChangesNothing)
{
    attach(2048, 1536);
    view->setDesignResolutionSize(0, 640, kPolicyCover);
    view->setDesignResolutionSize(1136, 0, kPolicyCover);
    view->setDesignResolutionSize(-1136, 640, kPolicyCover);
    EXPECT_EQ(view->getResolutionPolicy(), kPolicyUnknown);
    EXPECT_FLOAT_EQ(view->getDesignResolutionSize().width, 2048);
    EXPECT_FLOAT_EQ(view->getScaleX(), 1.0f);
}

TEST_F(ViewProtocolTest, AFrameWithoutSizeGetsNoDesignResolutionAndNoDivisionByZero)
{
    testsupport::LogCapture capture;
    for (ResolutionPolicy policy : {kPolicyStretch, kPolicyCover, kPolicyFit, kPolicyFixedHeight, kPolicyFixedWidth}) {
        SCOPED_TRACE(policy);
        view->setFrameSize(0, 0);
        view->setDesignResolutionSize(1136, 640, policy);
        EXPECT_TRUE(std::isfinite(view->getScaleX()) && view->getScaleX() > 0.0f);
        EXPECT_TRUE(std::isfinite(view->getScaleY()) && view->getScaleY() > 0.0f);
        EXPECT_TRUE(std::isfinite(view->getVisibleSize().width));
        EXPECT_TRUE(std::isfinite(view->getVisibleOrigin().x));
        EXPECT_TRUE(std::isfinite(view->getViewPortRect().origin.x));
        EXPECT_EQ(view->getResolutionPolicy(), kPolicyUnknown);
    }
    EXPECT_NE(capture.err().find("no design resolution"), std::string::npos);

    // Touches on such a view stay finite too.
    int id = 7;
    float x = 10;
    float y = 20;
    view->handleTouchesBegin(1, &id, &x, &y);
    ASSERT_EQ(sink.calls.size(), 1u);
    EXPECT_EQ(sink.calls[0], "began 0@10,20");
}

TEST_F(ViewProtocolTest, ScissorBoxRoundTripsThroughDesignPoints)
{
    attach(2048, 1536);
    view->setDesignResolutionSize(1136, 640, kPolicyCover);
    view->setScissorInPoints(200, 100, 300, 150);
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    // 200 x 2.4 - 339.2 = 140.8 -> 140; 300 x 2.4 = 720.
    EXPECT_EQ(std::vector<GLint>(box, box + 4), (std::vector<GLint>{140, 240, 720, 360}));
    GERect rect = view->getScissorRect();
    EXPECT_NEAR(rect.origin.x, 199.666672f, 1e-4);
    EXPECT_NEAR(rect.size.width, 300.0f, 1e-4);
    EXPECT_FALSE(view->isScissorEnabled());
    glEnable(GL_SCISSOR_TEST);
    EXPECT_TRUE(view->isScissorEnabled());
    glDisable(GL_SCISSOR_TEST);
}

TEST_F(ViewProtocolTest, TheViewNameKeepsFiftyCharactersAndItsTerminator)
{
    EXPECT_STREQ(view->getViewName(), "");
    view->setViewName("Quorvel");
    EXPECT_STREQ(view->getViewName(), "Quorvel");
    std::string longName(80, 'n');
    view->setViewName(longName.c_str());
    EXPECT_EQ(std::string(view->getViewName()), std::string(50, 'n'));
    view->setViewName(nullptr);
    view->setViewName("");
    EXPECT_EQ(std::string(view->getViewName()), std::string(50, 'n'));
    view->setViewName("short");
    EXPECT_STREQ(view->getViewName(), "short");
}

// --- Touch slots --------------------------------------------------------------------------------

TEST_F(ViewProtocolTest, TouchPositionsArriveInDesignPoints)
{
    attach(2048, 1536);
    view->setDesignResolutionSize(1136, 640, kPolicyCover);
    view->setTouchDelegate(&sink);
    // The frame's centre is the design area's centre; its left edge is 141.33 points in.
    float xs[] = {1024, 0};
    float ys[] = {768, 0};
    int ids[] = {100, 101};
    view->handleTouchesBegin(2, ids, xs, ys);
    ASSERT_EQ(sink.calls.size(), 1u);
    GETouch* centre = view->getTouchInSlot(0);
    GETouch* corner = view->getTouchInSlot(1);
    ASSERT_TRUE(centre && corner);
    EXPECT_FLOAT_EQ(centre->getLocationInView().x, 568.0f);
    EXPECT_FLOAT_EQ(centre->getLocationInView().y, 320.0f);
    EXPECT_FLOAT_EQ(corner->getLocationInView().x, 141.333333f);
    EXPECT_FLOAT_EQ(corner->getLocationInView().y, 0.0f);
}

TEST_F(ViewProtocolTest, SixFingersGetFiveSlotsAndTheSixthIsIgnoredForItsWholeLife)
{
    int ids[] = {11, 22, 33, 44, 55, 66};
    float xs[] = {1, 2, 3, 4, 5, 6};
    float ys[] = {10, 20, 30, 40, 50, 60};
    view->handleTouchesBegin(6, ids, xs, ys);
    EXPECT_EQ(sink.calls, std::vector<std::string>{"began 0@1,10 1@2,20 2@3,30 3@4,40 4@5,50"});
    EXPECT_EQ(view->getLiveTouchCount(), 5);

    float movedX[] = {7};
    float movedY[] = {70};
    view->handleTouchesMove(1, &ids[5], movedX, movedY);
    view->handleTouchesEnd(1, &ids[5], movedX, movedY);
    // The sixth finger's end is still passed on, as an empty set.
    EXPECT_EQ(sink.calls.back(), "ended");
    EXPECT_EQ(sink.calls.size(), 2u);
    EXPECT_EQ(view->getLiveTouchCount(), 5);

    // A finger already down that is reported again as beginning is skipped.
    view->handleTouchesBegin(1, &ids[0], xs, ys);
    EXPECT_EQ(sink.calls.size(), 2u);
}

TEST_F(ViewProtocolTest, ALiftedFingersSlotGoesToTheNextNewFinger)
{
    int ids[] = {11, 22, 33};
    float xs[] = {1, 2, 3};
    float ys[] = {1, 2, 3};
    view->handleTouchesBegin(3, ids, xs, ys);
    view->handleTouchesEnd(1, &ids[1], &xs[1], &ys[1]);
    EXPECT_EQ(view->getTouchInSlot(1), nullptr);
    int newId = 77;
    float x = 9;
    float y = 9;
    view->handleTouchesBegin(1, &newId, &x, &y);
    EXPECT_EQ(sink.calls.back(), "began 1@9,9");
    // Moves are passed on for known fingers only, with the previous point kept.
    float mx[] = {5, 6};
    float my[] = {5, 6};
    int moving[] = {77, 12345};
    view->handleTouchesMove(2, moving, mx, my);
    EXPECT_EQ(sink.calls.back(), "moved 1@5,5");
    EXPECT_FLOAT_EQ(view->getTouchInSlot(1)->getPreviousLocationInView().x, 9.0f);
    EXPECT_FLOAT_EQ(view->getTouchInSlot(1)->getStartLocationInView().x, 9.0f);
}

TEST_F(ViewProtocolTest, AnEndedTouchStaysAliveWhileItIsDispatched)
{
    struct KeepingSink : RecordingTouchSink {
        void touchesEnded(GESet* touches, GEEvent* event) override
        {
            RecordingTouchSink::touchesEnded(touches, event);
            ended = static_cast<GETouch*>(touches->anyObject());
            ended->retain();
        }
        GETouch* ended = nullptr;
    } keeping;
    view->setTouchDelegate(&keeping);
    int id = 5;
    float x = 1;
    float y = 2;
    view->handleTouchesBegin(1, &id, &x, &y);
    view->handleTouchesCancel(1, &id, &x, &y);
    EXPECT_EQ(keeping.calls.back(), "cancelled 0@1,2");
    view->handleTouchesBegin(1, &id, &x, &y);
    view->handleTouchesEnd(1, &id, &x, &y);
    ASSERT_NE(keeping.ended, nullptr);
    EXPECT_EQ(view->getLiveTouchCount(), 0);
    // Once the frame's sets are gone only this test holds it: the slot table let go.
    GEPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(keeping.ended->retainCount(), 1u);
    keeping.ended->release();
}

TEST_F(ViewProtocolTest, CancellingAllTouchesEndsEveryFingerStillDown)
{
    int ids[] = {3, 4};
    float xs[] = {10, 20};
    float ys[] = {30, 40};
    view->handleTouchesBegin(2, ids, xs, ys);
    view->cancelAllTouches();
    EXPECT_EQ(sink.calls.back(), "cancelled 0@10,30 1@20,40");
    EXPECT_EQ(view->getLiveTouchCount(), 0);
    view->cancelAllTouches();
    EXPECT_EQ(sink.calls.size(), 2u);
}

} // namespace
