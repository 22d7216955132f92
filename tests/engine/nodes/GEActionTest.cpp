/*
 * Tests timed actions run through the director's action manager: fades, repeats, endless repeats
 * and frame animations, plus the manager's lookup, pausing and removal rules. TestAnimation and
 * TestFrame supply an animation whose frames are told apart only by name. FrameNode records each
 * frame it is asked to show, so a test compares the shown list with the expected one. Table-driven
 * cases feed stepped times into the manager or into an animate directly and check exact opacities
 * or frame lists after each call. Nodes are entered before their actions run, and the manager's
 * first step counts as zero time, which the opacity table shows in its first rows.
 */
#include <cfloat>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/nodes/GEActionInterval.h"
#include "engine/nodes/GEActionManager.h"
#include "engine/nodes/GEAnimate.h"
#include "tests/support/DirectorFixture.h"
#include "tests/support/TestSupport.h"

using namespace ge;
using namespace testsupport;

namespace {

// A sprite frame stand-in: only its name matters.
class TestFrame : public GEObject {
public:
    explicit TestFrame(std::string name) : name(std::move(name)) {}
    // The copy is a new frame with the same name, which is all FrameNode records.
    GEObject* copyWithZone(GEZone*) override { return new TestFrame(name); }
    std::string name;
};

class TestAnimation : public GEAnimationBase {
public:
    // Each entry of units becomes a frame named prefix plus its index (f0, f1, ...) with that many
    // delay units. The animation owns each frame's one reference from new, which its destructor
    // releases, and the animation itself is returned autoreleased.
    static TestAnimation* create(const std::vector<float>& units, float delayPerUnit, unsigned int loops,
                                 bool restore = false, const std::string& prefix = "f")
    {
        auto* animation = new TestAnimation();
        for (size_t i = 0; i < units.size(); i++) {
            auto* frame = new TestFrame(prefix + std::to_string(i));
            animation->frames.emplace_back(frame, units[i]);
        }
        animation->delayPerUnit = delayPerUnit;
        animation->loops = loops;
        animation->restore = restore;
        animation->autorelease();
        return animation;
    }
    ~TestAnimation() override
    {
        for (auto& frame : frames)
            frame.first->release();
    }

    // Duration is total units times delayPerUnit: {1, 1, 2} at 0.25 gives 4 x 0.25 = 1.0 s.
    float getDuration() const override { return getTotalDelayUnits() * delayPerUnit; }
    float getTotalDelayUnits() const override
    {
        float total = 0.0f;
        for (const auto& frame : frames)
            total += frame.second;
        return total;
    }
    float getDelayPerUnit() const override { return delayPerUnit; }
    unsigned int getLoops() const override { return loops; }
    bool getRestoreOriginalFrame() const override { return restore; }
    unsigned int getFrameCount() const override { return static_cast<unsigned int>(frames.size()); }
    float getFrameDelayUnits(unsigned int index) const override { return frames[index].second; }
    GEObject* getFrameSpriteFrame(unsigned int index) const override { return frames[index].first; }
    // Reversal copies each frame in reverse order, so the new animation owns fresh frames whose
    // references its destructor releases; delayPerUnit, loops and restore carry over.
    GEAnimationBase* createReversed() const override
    {
        auto* reversed = new TestAnimation();
        for (auto it = frames.rbegin(); it != frames.rend(); ++it)
            reversed->frames.emplace_back(it->first->copy(), it->second);
        reversed->delayPerUnit = delayPerUnit;
        reversed->loops = loops;
        reversed->restore = restore;
        reversed->autorelease();
        return reversed;
    }
    // Unlike create and createReversed, the copy is not autoreleased, so the caller owns its one
    // reference. The frames are shared, and each gets an extra retain to match the release in the
    // copy's destructor.
    GEObject* copyWithZone(GEZone*) override
    {
        auto* copy = new TestAnimation();
        for (const auto& frame : frames) {
            frame.first->retain();
            copy->frames.push_back(frame);
        }
        copy->delayPerUnit = delayPerUnit;
        copy->loops = loops;
        copy->restore = restore;
        return copy;
    }

    std::vector<std::pair<GEObject*, float>> frames;
    float delayPerUnit = 0.0f;
    unsigned int loops = 1;
    bool restore = false;
};

// A sprite stand-in: records the frames it is told to show.
class FrameNode : public GENodeRGBA, public GEFrameDisplay {
public:
    static FrameNode* create()
    {
        auto* node = new FrameNode();
        node->init();
        node->autorelease();
        return node;
    }
    ~FrameNode() override { GE_SAFE_RELEASE(current); }

    // Retaining the new frame before releasing the old keeps it alive when the same frame is set
    // again; shown logs every call, including repeats and null.
    void setDisplayFrameObject(GEObject* frame) override
    {
        GE_SAFE_RETAIN(frame);
        GE_SAFE_RELEASE(current);
        current = frame;
        shown.push_back(frame ? static_cast<TestFrame*>(frame)->name : "null");
    }
    // Returns an autoreleased copy, not the held frame, so the caller gets a distinct object
    // carrying the same name.
    GEObject* displayFrameObject() override
    {
        if (!current)
            return nullptr;
        GEObject* copy = current->copy();
        copy->autorelease();
        return copy;
    }

    GEObject* current = nullptr;
    std::vector<std::string> shown;
};

class ActionTest : public EngineTest {
protected:
    // Runs the action on a running node through the director's action manager.
    template <typename Node>
    Node* runOn(Node* node, GEAction* action)
    {
        // The node is entered first so it is running before its action is added; the tests then
        // step the manager from actions(), not the action.
        node->onEnter();
        node->runAction(action);
        return node;
    }
    GEActionManager* actions() { return director->getActionManager(); }
};

// --- Opacity sequences --------------------------------------------------------------------------

enum class Kind { fadeOut, fadeIn, repeatFadeOut, repeatForeverFadeOut };

struct OpacityCase {
    const char* name;
    Kind kind;
    float duration;     // of the fade
    unsigned int times; // for the repeat
    std::vector<float> steps;
    std::vector<int> opacities; // after each step
    int doneAtStep;             // index of the step after which the action is gone; -1 never
};

class ActionOpacityTest : public ActionTest, public testing::WithParamInterface<OpacityCase> {};

TEST_P(ActionOpacityTest, StepsGiveExactOpacities)
{
    const OpacityCase& c = GetParam();
    GEAction* action = nullptr;
    switch (c.kind) {
    case Kind::fadeOut:
        action = GEFadeOut::create(c.duration);
        break;
    case Kind::fadeIn:
        action = GEFadeIn::create(c.duration);
        break;
    case Kind::repeatFadeOut:
        action = GERepeat::create(GEFadeOut::create(c.duration), c.times);
        break;
    case Kind::repeatForeverFadeOut:
        action = GERepeatForever::create(GEFadeOut::create(c.duration));
        break;
    }
    // The extra retain keeps the action readable after the manager drops it, for the getTarget and
    // retainCount checks; the release at the end balances it.
    action->retain();
    GENodeRGBA* node = runOn(GENodeRGBA::create(), action);
    // The first update after runAction counts as zero time whatever its value. In
    // FadeOutTwoSeconds the 0.1 s step leaves 255; then 0.5 s of 2 s gives 255 x 0.75 = 191.25,
    // truncated to 191, and 1.0, 1.5 and 2.0 s give 127, 63 and 0.
    for (size_t i = 0; i < c.steps.size(); i++) {
        SCOPED_TRACE(testing::Message() << "step " << i);
        actions()->update(c.steps[i]);
        EXPECT_EQ(node->getOpacity(), c.opacities[i]);
        bool gone = c.doneAtStep >= 0 && static_cast<int>(i) >= c.doneAtStep;
        EXPECT_EQ(actions()->numberOfRunningActionsInTarget(node), gone ? 0u : 1u);
        if (gone) {
            EXPECT_EQ(action->getTarget(), nullptr) << "a finished action is stopped";
        }
    }
    node->cleanup();
    // After cleanup only the test's own retain and any pending autorelease entries remain, so the
    // manager released every reference it held.
    EXPECT_EQ(action->retainCount(), 1u + action->autoreleaseCount());
    action->release();
}

// FadeInOneSecond: 0.25 s gives 63.75, truncated to 63, and 0.75 s gives 191.
// RepeatForeverCarriesTheOvershoot: the first run ends at 1.25 s, so the next starts 0.25 s in
// (191); 0.75 s later that run ends exactly and the next starts at zero (255).
INSTANTIATE_TEST_SUITE_P(
    Table, ActionOpacityTest,
    testing::Values(
        OpacityCase{"FadeOutTwoSeconds", Kind::fadeOut, 2.0f, 0, {0.1f, 0.5f, 0.5f, 0.5f, 0.5f}, {255, 191, 127, 63, 0}, 4},
        OpacityCase{"FadeOutOvershootClamps", Kind::fadeOut, 2.0f, 0, {0.0f, 5.0f}, {255, 0}, 1},
        OpacityCase{"FadeInOneSecond", Kind::fadeIn, 1.0f, 0, {0.0f, 0.25f, 0.5f, 0.25f}, {0, 63, 191, 255}, 3},
        OpacityCase{"ZeroDurationEndsInTheStepAfterItsFirst", Kind::fadeOut, 0.0f, 0, {0.0f, 0.001f}, {255, 0}, 1},
        OpacityCase{"RepeatOnceOfTwoSecondFadeOut", Kind::repeatFadeOut, 2.0f, 1,
                    {0.0f, 1.0f, 0.5f, 0.5f}, {255, 127, 63, 0}, 3},
        OpacityCase{"RepeatTwiceOfOneSecondFadeOut", Kind::repeatFadeOut, 1.0f, 2,
                    {0.0f, 0.5f, 0.5f, 0.5f, 0.5f}, {255, 127, 127, 191, 0}, 4},
        OpacityCase{"RepeatForeverCarriesTheOvershoot", Kind::repeatForeverFadeOut, 1.0f, 0,
                    {0.0f, 0.5f, 0.75f, 0.75f, 0.25f}, {255, 127, 191, 255, 191}, -1}),
    [](const testing::TestParamInfo<OpacityCase>& info) { return std::string(info.param.name); });

TEST_F(ActionTest, AFadeOnANodeWithoutTheColourInterfaceChangesNothing)
{
    // A plain GENode gets a fade with nothing to set; the fade still runs to its end and leaves
    // the manager.
    GENode* node = runOn(GENode::create(), GEFadeOut::create(1.0f));
    actions()->update(0.0f);
    actions()->update(2.0f);
    EXPECT_EQ(actions()->numberOfRunningActionsInTarget(node), 0u);
    node->onExit();
}

// --- Animate ------------------------------------------------------------------------------------

TEST_F(ActionTest, AnimateSplitTimesFollowTheDelayUnits)
{
    // Split times are the units before each frame over the total: 0/4, 1/4 and 2/4 for {1, 1, 2}.
    // update(0.6) passes all three, and a second update(0.6) adds nothing.
    GEAnimate* animate = GEAnimate::create(TestAnimation::create({1, 1, 2}, 0.25f, 1));
    EXPECT_EQ(animate->getSplitTimes(), (std::vector<float>{0.0f, 0.25f, 0.5f}));
    EXPECT_FLOAT_EQ(animate->getDuration(), 1.0f);

    FrameNode* sprite = FrameNode::create();
    animate->startWithTarget(sprite);
    animate->update(0.6f);
    EXPECT_EQ(sprite->shown, (std::vector<std::string>{"f0", "f1", "f2"}));
    animate->update(0.6f);
    EXPECT_EQ(sprite->shown.size(), 3u) << "a frame already shown is not shown again";
}

struct AnimateCase {
    const char* name;
    std::vector<float> units;
    float delayPerUnit;
    unsigned int loops;
    std::vector<float> progress; // update() calls after start
    std::vector<std::vector<std::string>> shownPerCall;
};

class AnimateSequenceTest : public ActionTest, public testing::WithParamInterface<AnimateCase> {};

TEST_P(AnimateSequenceTest, ShowsTheDueFrames)
{
    const AnimateCase& c = GetParam();
    GEAnimate* animate = GEAnimate::create(TestAnimation::create(c.units, c.delayPerUnit, c.loops));
    FrameNode* sprite = FrameNode::create();
    animate->startWithTarget(sprite);
    for (size_t i = 0; i < c.progress.size(); i++) {
        SCOPED_TRACE(testing::Message() << "progress " << c.progress[i]);
        // Clearing before each call makes each row list only the frames that one call showed.
        sprite->shown.clear();
        animate->update(c.progress[i]);
        EXPECT_EQ(sprite->shown, c.shownPerCall[i]);
    }
}

// Progress is scaled by loops. In ThreeLoops, 0.4 x 3 = 1.2 is 0.2 into the second loop, before
// the 0.5 split, so f0 shows again, and 0.7 x 3 = 2.1 gives f0 in the third. In ProgressOne, 0.6 x
// 2 = 1.2 is 0.2 into the second loop, still f0, and progress 1 shows the frames left. With all
// units zero every split is 0, so the first call shows every frame.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimateSequenceTest,
    testing::Values(
        AnimateCase{"ThreeLoopsRestartTheFrameIndex", {1, 1}, 0.5f, 3,
                    {0.0f, 0.2f, 0.4f, 0.5f, 0.7f, 1.0f},
                    {{"f0"}, {"f1"}, {"f0"}, {"f1"}, {"f0"}, {"f1"}}},
        AnimateCase{"ProgressOneShowsTheRestOfTheLastLoop", {1, 1, 1, 1}, 0.1f, 2,
                    {0.0f, 0.6f, 1.0f},
                    {{"f0"}, {"f0"}, {"f1", "f2", "f3"}}},
        AnimateCase{"ZeroDelayUnitsShowEveryFrameAtOnce", {0, 0, 0}, 0.1f, 1,
                    {0.0f, 0.5f},
                    {{"f0", "f1", "f2"}, {}}},
        AnimateCase{"ZeroDelayPerUnitShowsEveryFrameAtOnce", {1, 2}, 0.0f, 1,
                    {0.0f, 1.0f},
                    {{"f0", "f1"}, {}}},
        AnimateCase{"NoFrames", {}, 0.1f, 1, {0.0f, 1.0f}, {{}, {}}}),
    [](const testing::TestParamInfo<AnimateCase>& info) { return std::string(info.param.name); });

TEST_F(ActionTest, RepeatForeverOfAnimateRestartsWithTheOvershoot)
{
    FrameNode* sprite = FrameNode::create();
    runOn(sprite, GERepeatForever::create(GEAnimate::create(TestAnimation::create({1, 1, 1, 1}, 0.25f, 1))));
    actions()->update(0.0f);
    actions()->update(0.5f);
    actions()->update(0.8f); // 1.3 s: the end of the first run, then 0.3 s into the next
    EXPECT_EQ(sprite->shown, (std::vector<std::string>{"f0", "f1", "f2", "f3", "f0", "f1"}));
    sprite->onExit();
    sprite->cleanup();
}

TEST_F(ActionTest, AnimateRestoresTheOriginalFrameWhenItStops)
{
    FrameNode* sprite = FrameNode::create();
    // new gives the frame one reference and the node retains it, so dropping the test's reference
    // leaves the node as its only owner. shown is cleared so the list holds only the animation's
    // frames and the restore.
    auto* original = new TestFrame("original");
    sprite->setDisplayFrameObject(original);
    original->release();
    sprite->shown.clear();

    // With restore set, the frame shown before the start comes back after the last frame once the
    // action ends, in the same step that removes it from the manager.
    runOn(sprite, GEAnimate::create(TestAnimation::create({1, 1}, 0.5f, 1, true)));
    actions()->update(0.0f);
    actions()->update(1.0f);
    EXPECT_EQ(sprite->shown, (std::vector<std::string>{"f0", "f1", "original"}));
    EXPECT_EQ(actions()->numberOfRunningActionsInTarget(sprite), 0u);
    sprite->onExit();
}

TEST_F(ActionTest, AZeroLengthAnimationIsSafe)
{
    // Zero loops give zero length, stored as FLT_EPSILON, so the action ends in the step after its
    // first, as a zero-length fade does.
    GEAnimate* animate = GEAnimate::create(TestAnimation::create({1, 1}, 0.5f, 0));
    ASSERT_NE(animate, nullptr);
    EXPECT_EQ(animate->getDuration(), FLT_EPSILON);
    FrameNode* sprite = runOn(FrameNode::create(), animate);
    actions()->update(0.0f);
    actions()->update(0.1f);
    EXPECT_EQ(actions()->numberOfRunningActionsInTarget(sprite), 0u);
    EXPECT_EQ(GEAnimate::create(nullptr), nullptr);
    sprite->onExit();
}

// --- Removal during a step ----------------------------------------------------------------------

class StopsEverything : public GEActionInterval {
public:
    // A 10 s duration keeps it from ending by time within this test; only the stopAllActions in
    // its second update removes it.
    explicit StopsEverything(bool* destroyed) : destroyed(destroyed) { initWithDuration(10.0f); }
    ~StopsEverything() override { *destroyed = true; }
    void update(float) override
    {
        // The manager's first step counts as zero time, so the second update, and the
        // stopAllActions, come in the 0.5 s manager step.
        updates++;
        if (updates == 2)
            m_pTarget->stopAllActions();
    }
    int updates = 0;
    bool* destroyed;
};

TEST_F(ActionTest, AnActionThatStopsAllActionsOfItsTargetFinishesItsStepAndIsReleasedOnce)
{
    bool destroyed = false;
    // new gives one reference and the manager holds another, so after the release below the
    // manager is the only owner and destroyed turns true exactly when it lets go.
    auto* action = new StopsEverything(&destroyed);
    GENodeRGBA* node = GENodeRGBA::create();
    GEAction* later = GEFadeOut::create(1.0f);
    // Retained so its reference count can still be checked after stopAllActions removes it.
    later->retain();
    runOn(node, action);
    node->runAction(later);
    action->release(); // the manager holds it
    actions()->update(0.0f);
    EXPECT_FALSE(destroyed);
    actions()->update(0.5f); // stops everything, itself included
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(actions()->numberOfRunningActionsInTarget(node), 0u);
    EXPECT_EQ(node->getOpacity(), 255) << "the action after it in the list no longer steps";
    actions()->update(0.5f);
    // One more step after the stop: later is held only by the test and the pending autorelease
    // entries, so the manager no longer references it.
    EXPECT_EQ(later->retainCount(), 1u + later->autoreleaseCount());
    later->release();
    node->onExit();
}

// --- Copies, reverses and the manager's bookkeeping -----------------------------------------------

TEST_F(ActionTest, CopiesAndReversesKeepParametersAndHaveNoTarget)
{
    // A zero duration is stored as FLT_EPSILON; the copy keeps that value and the tag.
    GEFadeIn* fadeIn = GEFadeIn::create(0.0f);
    fadeIn->setTag(7);
    EXPECT_EQ(fadeIn->getDuration(), FLT_EPSILON);
    auto* fadeInCopy = static_cast<GEFadeIn*>(fadeIn->copy());
    EXPECT_EQ(fadeInCopy->getDuration(), FLT_EPSILON);
    EXPECT_EQ(fadeInCopy->getTag(), 7);
    EXPECT_NE(dynamic_cast<GEFadeOut*>(fadeIn->reverse()), nullptr);
    fadeInCopy->release();

    GERepeat* repeat = GERepeat::create(GEFadeOut::create(2.0f), 3);
    // A repeat lasts its inner duration times its count: 2 x 3 = 6 s. A copy taken while the
    // original runs has no target and its own inner action.
    EXPECT_FLOAT_EQ(repeat->getDuration(), 6.0f);
    GENodeRGBA* node = runOn(GENodeRGBA::create(), repeat);
    auto* repeatCopy = static_cast<GERepeat*>(repeat->copy());
    EXPECT_EQ(repeatCopy->getTarget(), nullptr);
    EXPECT_EQ(repeatCopy->getTimes(), 3u);
    EXPECT_NE(repeatCopy->getInnerAction(), repeat->getInnerAction());
    EXPECT_FLOAT_EQ(repeatCopy->getDuration(), 6.0f);
    repeatCopy->release();
    auto* reversed = dynamic_cast<GERepeat*>(repeat->reverse());
    ASSERT_NE(reversed, nullptr);
    EXPECT_NE(dynamic_cast<GEFadeIn*>(reversed->getInnerAction()), nullptr);

    GERepeatForever* forever = GERepeatForever::create(GEFadeIn::create(1.0f));
    EXPECT_FALSE(forever->isDone());
    auto* foreverReversed = dynamic_cast<GERepeatForever*>(forever->reverse());
    ASSERT_NE(foreverReversed, nullptr);
    EXPECT_NE(dynamic_cast<GEFadeOut*>(foreverReversed->getInnerAction()), nullptr);

    // Reversing units {1, 2} gives f1 then f0 with units {2, 1}, so the splits are 0 and 2/3 of 3
    // units; loops and the restore flag carry over.
    GEAnimate* animate = GEAnimate::create(TestAnimation::create({1, 2}, 0.25f, 2, true));
    auto* animateReversed = dynamic_cast<GEAnimate*>(animate->reverse());
    ASSERT_NE(animateReversed, nullptr);
    auto* reversedAnimation = static_cast<TestAnimation*>(animateReversed->getAnimation());
    EXPECT_EQ(static_cast<TestFrame*>(reversedAnimation->getFrameSpriteFrame(0))->name, "f1");
    EXPECT_EQ(reversedAnimation->getLoops(), 2u);
    EXPECT_TRUE(reversedAnimation->getRestoreOriginalFrame());
    EXPECT_EQ(animateReversed->getSplitTimes(), (std::vector<float>{0.0f, 2.0f / 3.0f}));
    auto* animateCopy = static_cast<GEAnimate*>(animate->copy());
    EXPECT_NE(animateCopy->getAnimation(), animate->getAnimation());
    EXPECT_FLOAT_EQ(animateCopy->getDuration(), animate->getDuration());
    animateCopy->release();

    // A null inner action makes both repeat factories return null.
    EXPECT_EQ(GERepeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(GERepeatForever::create(nullptr), nullptr);
    node->onExit();
    node->cleanup();
}

TEST_F(ActionTest, ManagerLooksUpByTagKeepsPausedRecordsAndIgnoresNulls)
{
    testsupport::LogCapture capture;
    GENodeRGBA* node = GENodeRGBA::create();
    GEFadeOut* tagged = GEFadeOut::create(1.0f);
    tagged->setTag(3);
    // The third argument pauses. The first add makes the node's record paused, and the second add,
    // with false, leaves it paused.
    actions()->addAction(tagged, node, true);
    actions()->addAction(GEFadeIn::create(1.0f), node, false); // the record stays paused
    EXPECT_TRUE(actions()->isTargetPaused(node));
    EXPECT_EQ(node->getActionByTag(3), tagged);
    EXPECT_EQ(node->getActionByTag(4), nullptr);
    // A null action or a null target is ignored, as is removing a null or an action the manager
    // never held; the count stays at 2.
    actions()->addAction(nullptr, node, false);
    actions()->addAction(tagged, nullptr, false);
    actions()->removeAction(nullptr);
    actions()->removeAction(GEFadeIn::create(1.0f)); // never started: nothing
    EXPECT_EQ(actions()->numberOfRunningActionsInTarget(node), 2u);
    actions()->removeAction(tagged);
    EXPECT_EQ(actions()->numberOfRunningActionsInTarget(node), 1u);
    EXPECT_EQ(tagged->getTarget(), node) << "a removed action is not stopped";
    node->stopAllActions();
    // Once every action has stopped, only autorelease entries still hold the node, so the manager
    // released its own reference to it.
    EXPECT_EQ(node->retainCount(), node->autoreleaseCount());
}

} // namespace
