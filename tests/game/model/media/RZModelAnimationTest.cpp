/*
 * Checks animations: children filtered to placed objects and ordered by depth, the speed, loop
 * flag and duration read from data with bad numbers replaced and logged, a one-time log for an
 * animation with no frames, and update passing time into the images' containers. Most tests load
 * the "media" fixture into the shared controller; the speed test builds animations from
 * dictionaries instead, so their log lines name id 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/interface/RZModelObjectImage.h"
#include "game/model/media/RZModelAnimation.h"
#include "game/model/media/RZModelSpriteContainer.h"
#include "game/model/media/RZSpriteUtils.h"
#include "tests/game/model/ModelTestSupport.h"

using namespace ge;

namespace {

class RZModelAnimationTest : public modeltest::ModelControllerFixture {};

TEST_F(RZModelAnimationTest, ChildrenSortedByDepthAndOnlyPlacedObjects)
{
    testsupport::LogCapture log;
    loadFixture("media");
    auto* animation = model<RZModelAnimation>(501);
    ASSERT_NE(animation, nullptr);
    // Animation 501 lists more entries than this; the font child is dropped, so three remain.
    ASSERT_EQ(animation->childrenCount(), 3u);
    std::vector<int> depths;
    for (unsigned int i = 0; i < animation->childrenCount(); i++)
        depths.push_back(animation->childAt(i)->zDepth());
    EXPECT_EQ(depths, (std::vector<int>{1, 2, 3}));
    // An index past the last child gives null rather than failing.
    EXPECT_EQ(animation->childAt(3), nullptr);
    EXPECT_NE(log.out().find("[RZModelAnimation] child 301 skipped: RZModelFont is no placed object"), std::string::npos);
    // Without children the line is logged and the list stays empty.
    EXPECT_EQ(model<RZModelAnimation>(502)->childrenCount(), 0u);
    // The depth comparator answers true when its first argument has the lower depth, here depth 1
    // against 2.
    EXPECT_EQ(RZSpriteUtils::objectDepthSort(animation->childAt(0), animation->childAt(1)), true);
}

TEST_F(RZModelAnimationTest, SpeedDurationAndLooped)
{
    struct Case {
        const char* speed;
        const char* looped;
        float expectedSpeed;
        bool expectedLooped;
        // The log line a bad speed gives; empty: nothing logged.
        const char* logged;
    };
    // Speed 0 and nan fall back to 1, values outside -100 to 100 are clamped to the nearer bound,
    // and negatives inside the range are kept; an empty "looped" keeps the default true, while "0"
    // and "false" turn it off and "yes" does not.
    const Case cases[] = {
        {"0", "", 1.0f, true, "[RZModelAnimation] RZModelAnimation 0: animationSpeed 0 would stop the animation: 1 used"},
        {"2.5", "0", 2.5f, false, ""},
        {"", "false", 1.0f, false, ""},
        {"nan", "1", 1.0f, true, "[RZModelAnimation] RZModelAnimation 0: animationSpeed nan is not a finite number: 1 used"},
        {"-2", "yes", -2.0f, true, ""},
        {"1e30", "1", 100.0f, true,
         "[RZModelAnimation] RZModelAnimation 0: animationSpeed 1e30 is outside [-100, 100]: 100 used"},
        {"-1e30", "1", -100.0f, true,
         "[RZModelAnimation] RZModelAnimation 0: animationSpeed -1e30 is outside [-100, 100]: -100 used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        testsupport::LogCapture log;
        auto* animation = make<RZModelAnimation>();
        animation->initWithDictionary(modeltest::dict({{"animationSpeed", modeltest::text(c.speed)},
                                                       {"looped", modeltest::text(c.looped)},
                                                       {"duration", modeltest::text("0.75")}}));
        EXPECT_EQ(animation->animationSpeed(), c.expectedSpeed);
        EXPECT_EQ(animation->isLooped(), c.expectedLooped);
        EXPECT_EQ(animation->duration(), 0.75f);
        // Each log line gets the "[Quorvel] - " prefix and a newline; an empty expected text means
        // nothing at all was logged.
        EXPECT_EQ(log.out(), *c.logged ? "[Quorvel] - " + std::string(c.logged) + "\n" : std::string());
    }
    auto* missing = make<RZModelAnimation>();
    // With no keys at all the defaults stay: looped, at speed 1.
    missing->initWithDictionary(modeltest::dict({}));
    EXPECT_TRUE(missing->isLooped());
    EXPECT_EQ(missing->animationSpeed(), 1.0f);

    testsupport::LogCapture log;
    auto* badDuration = make<RZModelAnimation>();
    badDuration->initWithDictionary(modeltest::dict({{"duration", modeltest::text("nan")}}));
    // A duration that is not finite becomes 0, with its own log line.
    EXPECT_EQ(badDuration->duration(), 0.0f);
    EXPECT_NE(log.out().find("RZModelAnimation 0: duration nan is not a finite number: 0 used"), std::string::npos);
}

// An animation without frames draws nothing and says so once, however often it is used.
TEST_F(RZModelAnimationTest, AnAnimationWithoutFramesIsLoggedOnceWhenUsed)
{
    loadFixture("media");
    testsupport::LogCapture log;
    EXPECT_TRUE(model<RZModelAnimation>(501)->hasFrames());
    auto* empty = model<RZModelAnimation>(502);
    ASSERT_NE(empty, nullptr);
    // Three calls, yet the check at the end allows the line to appear only once.
    for (int i = 0; i < 3; i++)
        EXPECT_FALSE(empty->hasFrames());
    const std::string out = log.out();
    const std::string line = "RZModelAnimation 502 \"" + empty->name().m_sString +
                             "\": children empty, the animation has no frames: nothing drawn\n";
    ASSERT_NE(out.find(line), std::string::npos) << out;
    // The first and last occurrence of the line coincide only when it is logged exactly once.
    EXPECT_EQ(out.find(line), out.rfind(line));
}

TEST_F(RZModelAnimationTest, UpdateReachesTheChildrensImages)
{
    loadFixture("media");
    auto* animation = model<RZModelAnimation>(501);
    auto* image = model<RZModelObjectImage>(601);
    ASSERT_TRUE(animation && image);
    image->setTime(0.5f);
    // update is expected to carry the 0.5 set on image 601 into sprite container 201.
    animation->update(0.016f);
    EXPECT_EQ(model<RZModelSpriteContainer>(201)->time(), 0.5f);
    // An image whose "Image" names a sound has no image.
    EXPECT_EQ(model<RZModelObjectImage>(603)->sprite(), nullptr);
    EXPECT_FALSE(model<RZModelObjectImage>(603)->isStickToEdge());
    // 1.5 is read from image 602's entry in the fixture.
    EXPECT_EQ(model<RZModelObjectImage>(602)->autohide(), 1.5f);
}

} // namespace
