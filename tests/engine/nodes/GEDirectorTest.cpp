/*
 * Tests the director against a fake clock and a fake view. It covers frame-time measurement,
 * pausing and resuming, when scene switches happen within a frame, the autorelease pool drain,
 * ending, view setup, coordinate conversion, statistics and start-up. Scenes and views write into
 * one shared event log, so most tests clear it, run a frame and compare the exact ordered list of
 * events. Hooks on GEDirector capture the calls the director makes for blending, projection,
 * statistics, texture defaults and cache purging. runWithScene and replaceScene only queue a
 * scene; the switch happens inside the next drawn frame, after the view is cleared.
 */
#include "engine/nodes/GEDirector.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/kmGL.h"
#include "engine/nodes/GEActionManager.h"
#include "engine/nodes/GEScheduler.h"
#include "tests/support/DirectorFixture.h"
#include "tests/support/TestSupport.h"

using namespace ge;
using namespace testsupport;

namespace {

class DirectorTest : public EngineTest {
protected:
    RecordingNode* scene(const std::string& name)
    {
        RecordingNode* node = RecordingNode::create(name, &log);
        // Destruction is logged too, so tests can see exactly when a scene dies relative to the
        // frame's other events.
        node->logDestruction = true;
        return node;
    }
    // A view owned by the director from now on.
    FakeView* attachView(GESize design = GESize(1136.0f, 640.0f))
    {
        // The view writes into the same log and sets viewDeleted when destroyed, which shows when
        // the director deletes it.
        auto* view = new FakeView(design, &log, &viewDeleted);
        director->setOpenGLView(view);
        return view;
    }

    EventLog log;
    bool viewDeleted = false;
};

// --- Frame time ---------------------------------------------------------------------------------

struct FrameTimeCase {
    const char* name;
    std::vector<int64_t> advances; // microseconds before each frame
    std::vector<float> deltas;
};

class DirectorFrameTimeTest : public DirectorTest, public testing::WithParamInterface<FrameTimeCase> {};

TEST_P(DirectorFrameTimeTest, DeltaTimeIsTheTimeSinceTheLastFrameAndNeverNegative)
{
    const FrameTimeCase& c = GetParam();
    director->runWithScene(scene("S")); // starts the animation: the time is taken now
    for (size_t i = 0; i < c.advances.size(); i++) {
        SCOPED_TRACE(testing::Message() << "frame " << i);
        // Each row advances the fake clock and runs one loop. In ClockGoingBackGivesZero the -5000
        // step gives 0, and the next +10000 gives 0.01, so timing continues from the moved-back
        // time.
        clock.advance(c.advances[i]);
        director->mainLoop();
        EXPECT_NEAR(director->getDeltaTime(), c.deltas[i], 1e-6f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DirectorFrameTimeTest,
    testing::Values(FrameTimeCase{"SixtyHertz", {16667, 16667}, {0.016667f, 0.016667f}},
                    FrameTimeCase{"ClockGoingBackGivesZero", {16667, -5000, 10000}, {0.016667f, 0.0f, 0.01f}},
                    FrameTimeCase{"NoUpperLimit", {3000000}, {3.0f}},
                    FrameTimeCase{"AcrossASecondBoundary", {999999, 2}, {0.999999f, 0.000002f}}),
    [](const testing::TestParamInfo<FrameTimeCase>& info) { return std::string(info.param.name); });

TEST_F(DirectorTest, AFrameDrawnBeforeTheAnimationStartsHasNoFrameTime)
{
    // Far from the clock's zero: a first frame measured from the epoch would be huge.
    clock.setNow(int64_t{5000} * 1000000);
    // No animation was started, so this first drawScene has no earlier time and reports 0; the
    // second one measures from the first.
    director->drawScene();
    EXPECT_EQ(director->getDeltaTime(), 0.0f);
    clock.advance(20000);
    director->drawScene();
    EXPECT_NEAR(director->getDeltaTime(), 0.02f, 1e-6f);
}

TEST_F(DirectorTest, TheClockDrivesFramesAtTheAnimationInterval)
{
    director->runWithScene(scene("S"));
    EXPECT_TRUE(clock.isRunning());
    // The caller interval counts sixtieths of a second: 1 here for a 1/60 s period, 15 when
    // paused, since 15 / 60 = 0.25 s.
    EXPECT_DOUBLE_EQ(clock.period(), 1.0 / 60.0);
    EXPECT_EQ(GEDirectorCaller::sharedDirectorCaller()->getInterval(), 1);
    frame();
    frame();
    EXPECT_EQ(director->getTotalFrames(), 2u);
    EXPECT_NEAR(director->getDeltaTime(), 0.016667f, 1e-6f);
}

TEST_F(DirectorTest, PauseDrawsFourTimesASecondWithoutSteppingAndResumeMeasuresFromNow)
{
    RecordingNode* s = scene("S");
    director->runWithScene(s);
    s->schedule(schedule_selector(RecordingNode::tick));
    frame(); // enters the scene (paused timer resumes)
    frame(); // arms the timer
    frame();
    ASSERT_EQ(s->ticks.size(), 1u);

    director->pause();
    director->pause(); // a second pause changes nothing
    EXPECT_TRUE(director->isPaused());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.25);
    EXPECT_EQ(GEDirectorCaller::sharedDirectorCaller()->getInterval(), 15);
    EXPECT_DOUBLE_EQ(clock.period(), 0.25);
    log.clear();
    // Eight paused frames: the timer gets no tick, yet each frame still draws S once.
    for (int i = 0; i < 8; i++)
        frame();
    EXPECT_EQ(s->ticks.size(), 1u) << "no timer runs while paused";
    EXPECT_EQ(std::count(log.begin(), log.end(), "S.draw"), 8) << "frames are still drawn";

    director->resume();
    EXPECT_FALSE(director->isPaused());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_DOUBLE_EQ(clock.period(), 1.0 / 60.0);
    // Resume resets the frame time, so the first delta counts from the resume call and the paused
    // time never arrives as one large step.
    EXPECT_EQ(director->getDeltaTime(), 0.0f);
    clock.advance(10000);
    director->mainLoop();
    EXPECT_NEAR(director->getDeltaTime(), 0.01f, 1e-6f) << "measured from the resume, not the last frame";
    EXPECT_EQ(s->ticks.size(), 2u);
    EXPECT_NEAR(s->ticks.back(), 0.01f, 1e-6f);
    director->resume(); // not paused: nothing
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
}

// --- Scenes -------------------------------------------------------------------------------------

TEST_F(DirectorTest, RunWithScenePushesAndEntersInTheFirstFrame)
{
    attachView();
    RecordingNode* s = scene("S");
    // runWithScene only queues the scene. The log after the frame shows it entering inside
    // drawing, after the view is cleared and before it draws.
    director->runWithScene(s);
    EXPECT_EQ(director->getSceneCount(), 1u);
    EXPECT_EQ(director->getRunningScene(), nullptr) << "the switch waits for the frame";
    log.clear();
    frame();
    EXPECT_EQ(log, (EventLog{"view.clear", "S.onEnter", "S.enterFinish", "S.draw", "view.swap"}));
    EXPECT_EQ(director->getRunningScene(), s);
    EXPECT_FALSE(director->isSendCleanupToScene());
}

TEST_F(DirectorTest, ReplaceSceneFromATimerSwitchesAfterTheStepAndBeforeDrawing)
{
    attachView();
    RecordingNode* first = scene("A");
    RecordingNode* second = nullptr;
    director->runWithScene(first);
    first->schedule(schedule_selector(RecordingNode::tick));
    // The replace comes from inside the tick, which runs before the view is cleared. The old scene
    // exits, is cleaned up and destroyed before the new one enters, and the count stays at one.
    first->onTick = [&] {
        second = scene("B");
        director->replaceScene(second);
    };
    frame(); // A enters
    frame(); // A's timer is armed
    log.clear();
    frame();
    EXPECT_EQ(log, (EventLog{"A.tick", "view.clear", "A.exitStart", "A.onExit", "A.cleanup", "A.destroyed",
                             "B.onEnter", "B.enterFinish", "B.draw", "view.swap"}));
    EXPECT_EQ(director->getRunningScene(), second);
    EXPECT_EQ(director->getSceneCount(), 1u);
}

TEST_F(DirectorTest, ReplaceSceneWithAnEmptyStackSimplyRunsTheScene)
{
    RecordingNode* s = scene("S");
    // With no scene yet, replaceScene acts like runWithScene; the null replace is ignored and the
    // count stays at 1. No view is attached, so the log has no clear or swap entries.
    director->replaceScene(s);
    director->replaceScene(nullptr);
    EXPECT_EQ(director->getSceneCount(), 1u);
    log.clear();
    director->mainLoop();
    EXPECT_EQ(log, (EventLog{"S.onEnter", "S.enterFinish", "S.draw"}));
}

TEST_F(DirectorTest, ASceneReplacedBeforeItRanNeverEnters)
{
    director->runWithScene(scene("A"));
    frame();
    // Two replaces before one frame: A leaves first and only the last queued scene, C, enters.
    director->replaceScene(scene("B"));
    director->replaceScene(scene("C"));
    log.clear();
    frame();
    EXPECT_EQ(log, (EventLog{"A.exitStart", "A.onExit", "A.cleanup", "A.destroyed", "C.onEnter", "C.enterFinish",
                             "C.draw", "B.destroyed"}))
        << "B dies with the frame's autorelease pool, never having run";
}

// --- Frame housekeeping -------------------------------------------------------------------------

class Mortal : public GEObject {
public:
    explicit Mortal(bool* destroyed) : destroyed(destroyed) {}
    ~Mortal() override { *destroyed = true; }
    bool* destroyed;
};

TEST_F(DirectorTest, TheAutoreleasePoolIsDrainedAfterEveryDrawnFrame)
{
    RecordingNode* s = scene("S");
    director->runWithScene(s);
    frame();
    bool destroyed = false;
    // A Mortal made during drawing is autoreleased. It must still exist for the rest of the draw
    // and be gone once the frame's pool drains.
    s->onDraw = [&] {
        if (!destroyed)
            (new Mortal(&destroyed))->autorelease();
        EXPECT_FALSE(destroyed);
    };
    frame();
    EXPECT_TRUE(destroyed);

    // A stopped animation draws nothing and drains nothing, though the clock still calls.
    director->stopAnimation();
    s->onDraw = nullptr;
    destroyed = false;
    (new Mortal(&destroyed))->autorelease();
    log.clear();
    frame();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(destroyed);
    // Restarting lets the next drawn frame drain the pool that the stopped frames left alone.
    director->startAnimation();
    frame();
    EXPECT_TRUE(destroyed);
}

TEST_F(DirectorTest, EndPurgesAtTheNextFrameAndTheClockNeverCallsAgain)
{
    int purged = 0;
    // The hook counts purges: one, made at the next frame, not at the end() call.
    GEDirector::hooks().purgeCaches.push_back([&] { purged++; });
    FakeView* view = attachView();
    RecordingNode* s = scene("S");
    // The extra retain keeps S alive through cleanup, which is why no S.destroyed appears; the
    // release at the end balances it.
    s->retain();
    director->runWithScene(s);
    frame();
    director->end();
    log.clear();
    frame();
    EXPECT_EQ(log, (EventLog{"S.exitStart", "S.onExit", "S.cleanup", "view.end"}));
    EXPECT_TRUE(viewDeleted);
    (void)view;
    EXPECT_EQ(purged, 1);
    EXPECT_EQ(GEDirector::existingDirector(), nullptr);
    EXPECT_FALSE(clock.isRunning());
    // The stopped clock is asked for five frames and delivers none, so no frame can recreate a
    // director.
    EXPECT_EQ(clock.stepFrames(5), 0);
    EXPECT_EQ(GEDirector::existingDirector(), nullptr) << "no frame may create a new director";
    s->release();
}

// --- View, projection and coordinates -----------------------------------------------------------

TEST_F(DirectorTest, SettingTheViewTakesItsDesignSizeAndSetsTheGLDefaults)
{
    std::vector<std::pair<unsigned int, unsigned int>> blends;
    int projectionChanges = 0;
    // The hooks record the blend and projection calls that setting the view makes.
    GEDirector::hooks().setBlendFunc = [&](unsigned int s, unsigned int d) { blends.emplace_back(s, d); };
    GEDirector::hooks().projectionMatrixChanged = [&] { projectionChanges++; };
    float statsScale = 0.0f;
    GEDirector::hooks().createStatsLabels = [&](const GEPoint&, float scale) { statsScale = scale; };

    FakeView* view = attachView(GESize(1136.0f, 640.0f));
    EXPECT_EQ(director->getOpenGLView(), view);
    EXPECT_TRUE(director->getWinSize().equals(GESize(1136.0f, 640.0f)));
    EXPECT_TRUE(view->viewport.equals(GERect(0.0f, 0.0f, 1136.0f, 640.0f)));
    EXPECT_FALSE(view->depthTest);
    EXPECT_EQ(view->clearColor, (std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(blends, (std::vector<std::pair<unsigned int, unsigned int>>{{1u, 0x0303u}}));
    EXPECT_EQ(projectionChanges, 1);
    // The stats labels are scaled by height over width: 640 / 1136, about 0.563.
    EXPECT_FLOAT_EQ(statsScale, 640.0f / 1136.0f);

    director->setOpenGLView(view); // the same view: nothing
    EXPECT_FALSE(viewDeleted);
    auto* other = new FakeView(GESize(640.0f, 1136.0f));
    director->setOpenGLView(other); // the director owns views: the old one goes
    EXPECT_TRUE(viewDeleted);
    EXPECT_TRUE(director->getWinSize().equals(GESize(640.0f, 1136.0f)));
}

struct ConvertCase {
    const char* name;
    geDirectorProjection projection;
    GESize design;
    GEPoint offset;
    GEPoint viewPoint;
};

class DirectorConvertToGLTest : public DirectorTest, public testing::WithParamInterface<ConvertCase> {};

TEST_P(DirectorConvertToGLTest, InvertsTheProjection)
{
    const ConvertCase& c = GetParam();
    attachView(c.design);
    director->setContentOffset(c.offset);
    director->setProjection(c.projection);
    // For Corner3D, k = 1.1547 / 1.1566, about 0.99836, so (1136, 640) maps to about 568 + 568k =
    // 1135.07 and 320 - 320k = 0.53, within the 0.02 tolerance.
    GEPoint gl = director->convertToGL(c.viewPoint);

    // View y grows downwards, GL y upwards. In 3D the eye stands at h / 1.1566 rather than at
    // h / (2 tan 30 degrees), so the z = 0 plane fills 99.84% of the view about its centre; the
    // content offset moves everything drawn, so it is subtracted.
    const float w = c.design.width, h = c.design.height;
    GEPoint expected(c.viewPoint.x, h - c.viewPoint.y);
    if (c.projection == kProjection3D) {
        const double k = 2.0 * std::tan(30.0 * M_PI / 180.0) / 1.1566;
        expected = GEPoint(static_cast<float>(w / 2 + (c.viewPoint.x - w / 2) * k - c.offset.x),
                           static_cast<float>(h / 2 + (h / 2 - c.viewPoint.y) * k - c.offset.y));
    }
    EXPECT_NEAR(gl.x, expected.x, 0.02f);
    EXPECT_NEAR(gl.y, expected.y, 0.02f);
}

// OffsetIgnoredIn2D: the view point (0, 0) becomes (0, 640) with the 88 offset left in place,
// since only the 3D branch subtracts it.
INSTANTIATE_TEST_SUITE_P(
    Table, DirectorConvertToGLTest,
    testing::Values(
        ConvertCase{"Centre3D", kProjection3D, {1136, 640}, {0, 0}, {568, 320}},
        ConvertCase{"TopLeftIsUp3D", kProjection3D, {1136, 640}, {0, 0}, {0, 0}},
        ConvertCase{"Corner3D", kProjection3D, {1136, 640}, {0, 0}, {1136, 640}},
        ConvertCase{"Flip2D", kProjection2D, {1136, 640}, {0, 0}, {100, 40}},
        ConvertCase{"OffsetIgnoredIn2D", kProjection2D, {1312, 640}, {88, 0}, {0, 0}},
        // Fixed height on a wider screen: the design width grows to 1312 and the content moves
        // right by 88, so the centre of the view is the centre of the requested 1136.
        ConvertCase{"ContentOffsetCentre3D", kProjection3D, {1312, 640}, {88, 0}, {656, 320}},
        ConvertCase{"ContentOffsetCorner3D", kProjection3D, {1312, 640}, {88, 0}, {0, 640}}),
    [](const testing::TestParamInfo<ConvertCase>& info) { return std::string(info.param.name); });

TEST_F(DirectorTest, ContentOffsetCentresTheRequestedDesignWidth)
{
    attachView(GESize(1312.0f, 640.0f));
    // As in the table test, the projection is applied after the offset is set, here through
    // setGLDefaultValues. The view centre 656 then maps to 656 - 88 = 568, the centre of 1136.
    director->setContentOffset(GEPoint(88.0f, 0.0f));
    director->setGLDefaultValues();
    GEPoint gl = director->convertToGL(GEPoint(656.0f, 320.0f));
    EXPECT_NEAR(gl.x, 568.0f, 0.01f);
    EXPECT_NEAR(gl.y, 320.0f, 0.01f);
}

TEST_F(DirectorTest, VisibleAreaComesFromTheViewLessTheContentOffset)
{
    // With no view attached, the visible size, the origin and any conversion are all zero.
    EXPECT_TRUE(director->getVisibleSize().equals(GESizeZero));
    EXPECT_TRUE(director->getVisibleOrigin().equals(GEPointZero));
    EXPECT_TRUE(director->convertToGL(GEPoint(1.0f, 1.0f)).equals(GEPointZero)) << "no window: no conversion";
    FakeView* view = attachView(GESize(1312.0f, 640.0f));
    view->visibleSize = GESize(1312.0f, 640.0f);
    director->setContentOffset(GEPoint(88.0f, 0.0f));
    // The origin is the content offset negated, and the size is the view's visible size.
    EXPECT_TRUE(director->getVisibleOrigin().equals(GEPoint(-88.0f, 0.0f)));
    EXPECT_TRUE(director->getVisibleSize().equals(GESize(1312.0f, 640.0f)));
    EXPECT_TRUE(director->getWinSizeInPixels().equals(GESize(1312.0f, 640.0f)));
}

TEST_F(DirectorTest, StatisticsAreShownTwiceASecondWhenEnabled)
{
    std::vector<std::string> texts;
    int draws = 0;
    GEDirector::hooks().createStatsLabels = [](const GEPoint&, float) {};
    GEDirector::hooks().setStatsTexts = [&](const char* fps, const char* spf, const char* drawCount) {
        texts = {fps, spf, drawCount};
    };
    GEDirector::hooks().drawStatsLabels = [&] { draws++; };
    attachView();
    director->setDisplayStats(true);
    RecordingNode* s = scene("S");
    // Each draw of S adds 3 to the draw counter, which the stats report and then reset.
    s->onDraw = [] { g_uNumberOfDraws += 3; };
    director->runWithScene(s);
    // At 60 Hz, 29 frames fall short of half a second and the 30th reaches it. The texts become
    // 60.0 frames per second, 0.000 seconds per frame and the draw count 3 padded to four
    // characters. The labels themselves are drawn on all 30 frames, and the counter is back at 0
    // afterwards.
    for (int i = 0; i < 29; i++)
        frame();
    EXPECT_TRUE(texts.empty()) << "not yet half a second";
    frame();
    EXPECT_EQ(texts, (std::vector<std::string>{"60.0", "0.000", "   3"}));
    EXPECT_EQ(draws, 30);
    EXPECT_EQ(g_uNumberOfDraws, 0u);
}

TEST_F(DirectorTest, InitSchedulesTheActionManagerFirstAndAppliesTextureDefaults)
{
    // A fresh director to see its start-up.
    purgeDirector();
    std::vector<std::pair<int, bool>> textureDefaults;
    GEDirector::hooks().setTextureDefaults = [&](int format, bool premultiplied) {
        textureDefaults.emplace_back(format, premultiplied);
    };
    GEDirectorCaller::sharedDirectorCaller()->setFrameClock(&clock);
    director = GEDirector::sharedDirector();
    EXPECT_EQ(textureDefaults, (std::vector<std::pair<int, bool>>{{0, false}}));
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(director->getProjection(), kProjection3D);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_NE(director->getKeypadDispatcher(), nullptr);
    EXPECT_EQ(director->getActionManager()->retainCount(), 2u) << "held by the director and its scheduler";
    EXPECT_NE(director->getClassTypeInfo(), 0);
}

} // namespace
