// The animation object on a headless GL view: sprites of the animation's images, unit children
// made into runtime objects, the run's time with its end callback, and the frame controls.
#include "game/player/objects/RZPAnimationObject.h"

#include <gtest/gtest.h>

#include "engine/base/GEArray.h"
#include "engine/nodes/GEActionManager.h"
#include "engine/nodes/GEScene.h"
#include "engine/render/GESprite.h"
#include "engine/render/GESpriteFrame.h"
#include "game/model/actors/RZModelObjectAssetUnit.h"
#include "game/model/media/RZModelAnimation.h"
#include "game/model/media/RZModelSpriteContainer.h"
#include "game/player/objects/RZPObjectAsset.h"
#include "tests/game/player/objects/ActorTestSupport.h"

using namespace ge;

namespace {

// Counts the end-of-run callbacks.
class CallbackCounter : public GEObject {
public:
    void ended() { count++; }
    int count = 0;
};

// Only direct children that are sprites, in child order; a node with no children array gives an
// empty list.
std::vector<GESprite*> spritesOf(GENode* node)
{
    std::vector<GESprite*> sprites;
    GEArray* children = node->getChildren();
    for (unsigned int i = 0; children && i < children->count(); i++)
        if (auto* sprite = dynamic_cast<GESprite*>(children->objectAtIndex(i)))
            sprites.push_back(sprite);
    return sprites;
}

class RZPAnimationObjectTest : public actortest::ActorTest {};

TEST_F(RZPAnimationObjectTest, RunEndsCallTheCallbackByTheScaledTime)
{
    struct Case {
        float duration;
        float speed;
        bool looped;
        int frames;
        int expectedCalls;
    };
    // 60 frames are one second of update time; the counts stay clear of the run ends.
    const Case cases[] = {
        {1.0f, 2.0f, true, 45, 1},   // ends after 0.5 s ...
        {1.0f, 2.0f, true, 100, 3},  // ... and again every 0.5 s
        {1.0f, 1.0f, true, 50, 0},
        {0.5f, 1.0f, false, 100, 3}, // a run that does not loop still reports each pass of the time
    };
    // Worked through: 1 s at speed 2 is a 0.5 s run, 30 frames, so 45 frames pass one end and 100
    // frames pass three (at 30, 60 and 90); 1 s at speed 1 needs 60 frames, more than 50; 0.5 s at
    // speed 1 also ends at 30, 60 and 90.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " s at " << c.speed << " for " << c.frames);
        RZModelAnimation* model = animation({container(2)}, c.duration, c.speed, c.looped);
        // The counter is on the stack, so it is the callback target only within this iteration.
        CallbackCounter counter;
        RZPAnimationObject* object = RZPAnimationObject::create(model, nullptr, false);
        object->setAnimationCallback(&counter, void_selector(CallbackCounter::ended));
        for (int i = 0; i < c.frames; i++)
            object->update(kStep);
        EXPECT_EQ(counter.count, c.expectedCalls);
    }
}

TEST_F(RZPAnimationObjectTest, ARunThatDoesNotLoopStandsOnItsLastFrameUntilReset)
{
    // 0.25 s is 15 frames of update; the 16 updates below pass the end by one frame.
    RZModelAnimation* model = animation({container(3)}, 0.25f, 1.0f, false);
    GEScene* scene = GEScene::create();
    runScene(scene);
    GENode* owner = GENode::create();
    scene->addChild(owner);
    RZPAnimationObject* object = RZPAnimationObject::create(model, owner, false);
    owner->addChild(object);
    std::vector<GESprite*> sprites = spritesOf(object);
    ASSERT_EQ(sprites.size(), 1u);
    GESprite* sprite = sprites[0];
    GEActionManager* actions = sprite->getActionManager();
    ASSERT_NE(sprite->getActionByTag(RZModelSpriteContainer::kAnimationActionTag), nullptr);
    for (int i = 0; i < 16; i++)
        object->update(kStep);
    // At the end the sprite's actions are paused, not removed: the run stands on its last frame.
    EXPECT_TRUE(actions->isTargetPaused(sprite));
    // Reset resumes the sprite, puts the animation action back and sets the time to 0.
    object->reset();
    EXPECT_FALSE(actions->isTargetPaused(sprite));
    EXPECT_NE(sprite->getActionByTag(RZModelSpriteContainer::kAnimationActionTag), nullptr);
    EXPECT_EQ(object->time(), 0.0f);
    // Stop, unlike the end of a run, removes the animation action.
    object->stop();
    EXPECT_EQ(sprite->getActionByTag(RZModelSpriteContainer::kAnimationActionTag), nullptr);
}

TEST_F(RZPAnimationObjectTest, WithoutABatchingCameraTheSpritesAreItsChildren)
{
    RZModelAnimation* model = animation({container(), container()}, 1.0f);
    GENode* owner = GENode::create();
    owner->setZOrder(3);
    owner->setTag(41);
    // Batching is asked for, but with no batching camera the object does not batch, and the
    // sprites are its own children.
    RZPAnimationObject* object = RZPAnimationObject::create(model, owner, true);
    EXPECT_FALSE(object->isBatchMode());
    EXPECT_EQ(object->childrenCount(), 2u);
    std::vector<GESprite*> sprites = spritesOf(object);
    ASSERT_EQ(sprites.size(), 2u);
    for (GESprite* sprite : sprites)
        EXPECT_EQ(sprite->getZOrder(), 3);
    // Two 16 x 16 sprites centred on the node: the rectangle they cover.
    EXPECT_EQ(object->contentRect().size.width, 16.0f);
    EXPECT_EQ(object->contentRect().origin.x, -8.0f);

    owner->addChild(object);
    // Added to the owner, the object and each of its sprites take the owner's tag 41.
    EXPECT_EQ(object->getTag(), 41);
    for (GESprite* sprite : sprites)
        EXPECT_EQ(sprite->getTag(), 41);
    EXPECT_EQ(object->getZOrder(), 3) << "the owner's order while it has one";

    object->setVisible(false);
    for (GESprite* sprite : sprites)
        EXPECT_FALSE(sprite->isVisible());

    // Frame 1 of a one-frame container is its frame 0 (clamped).
    object->setFrame(5);
    // Retained so that removal from the owner does not free it before the checks below; its
    // sprites leave the tree with it.
    object->retain();
    object->removeFromParent();
    EXPECT_EQ(object->getParent(), nullptr);
    for (GESprite* sprite : sprites)
        EXPECT_EQ(sprite->getParent(), nullptr);
    object->release();
}

TEST_F(RZPAnimationObjectTest, ANullAnimationHasNothing)
{
    // Built with a null model, every call below must do nothing; the test passes as long as none
    // of them crashes.
    RZPAnimationObject* object = RZPAnimationObject::create(nullptr, nullptr, true);
    EXPECT_EQ(object->childrenCount(), 0u);
    EXPECT_TRUE(spritesOf(object).empty());
    EXPECT_EQ(object->contentRect().size.width, 0.0f);
    EXPECT_EQ(object->contentRect().size.height, 0.0f);
    object->update(kStep);
    object->reset();
    object->stop();
    object->setFrame(2);
}

TEST_F(RZPAnimationObjectTest, UnitChildrenBecomeHiddenSubObjectsOneBelowTheOrder)
{
    RZModelAnimation* model = simpleAnimation();
    // The unit sits at (30, 10) in the animation's own space.
    RZModelObjectAssetUnit* unit = unitModel(obstacle(simpleAnimation()), GEPoint(30.0f, 10.0f));
    model->children()->addObject(unit);
    GENode* owner = GENode::create();
    RZPAnimationObject* object = RZPAnimationObject::create(model, owner, false);
    owner->addChild(object);

    RZPObjectAsset* sub = nullptr;
    for (GEObject* child : *object->getChildren())
        if (auto* asset = dynamic_cast<RZPObjectAsset*>(child))
            sub = asset;
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(sub->isVisible());
    EXPECT_EQ(sub->getPosition().x, 30.0f);
    EXPECT_EQ(sub->getPosition().y, 10.0f);
    object->setZOrder(5);
    // The sub-object is kept one below the object's order: 5 gives 4.
    EXPECT_EQ(sub->getZOrder(), 4);
    // The object's own order stays with its owner's rather than the 5 just set.
    EXPECT_EQ(object->getZOrder(), owner->getZOrder());
    // Hidden nodes do not advance their sub-objects; visible ones place them under the owner.
    owner->setPosition(GEPoint(100.0f, 0.0f));
    object->setVisible(true);
    object->update(kStep);
    // The owner's 100 plus the unit's 30 gives 130 in x once a visible update places it.
    EXPECT_EQ(sub->nodeToParentTransform().tx, 130.0f);
}

} // namespace
