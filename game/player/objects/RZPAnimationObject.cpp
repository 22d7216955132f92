/*
 * Plays an animation model as a node: the constructor turns each child model into a sprite, a
 * sub-object from RZPObjectMaker, or a level object handed to the game field. A sprite whose
 * texture matches the camera's batch node may live in that batch node instead of under this node;
 * m_sprites maps each child model to its retained sprite either way, so visibility, tags, removal
 * and destruction walk that map explicitly. advance() moves the animation clock, steps the
 * sub-objects, fires the end callback and copies each child's pose onto its sprite, adding this
 * node's transform up to the camera for batched sprites. It runs from update() unless the owner
 * drives it.
 */
#include "game/player/objects/RZPAnimationObject.h"

#include <cmath>

#include "engine/nodes/GEActionManager.h"
#include "engine/nodes/GEScheduler.h"
#include "engine/render/GESprite.h"
#include "engine/render/GESpriteBatchNode.h"
#include "engine/render/GETexture2D.h"
#include "game/model/RZLog.h"
#include "game/model/media/RZModelAnimation.h"
#include "game/model/media/RZModelSpriteContainer.h"
#include "game/model/objects/RZModelObject.h"
#include "game/player/RZPGameFieldCamera.h"
#include "game/player/objects/RZPObjectAsset.h"
#include "game/player/objects/RZPObjectMaker.h"
#include "game/player/objects/RZPScreenProtocol.h"

using namespace ge;

namespace {

// Whether a sprite can draw through the camera's batch node: a batch node draws one texture, so a
// sprite of another texture (an image kept out of the atlas) would draw with the wrong picture.
bool canBatch(RZPGameFieldCamera* camera, GESprite* sprite)
{
    GESpriteBatchNode* batchNode = camera->batchNode();
    if (!batchNode)
        return true;
    GETexture2D* batchTexture = batchNode->getTexture();
    GETexture2D* texture = sprite->getTexture();
    return !batchTexture || !texture || batchTexture->getName() == texture->getName();
}

} // namespace

// Returned autoreleased, so a caller that keeps the node must retain it.
RZPAnimationObject* RZPAnimationObject::create(RZModelAnimation* animation, GENode* parentNode, bool batch)
{
    auto* object = new RZPAnimationObject(animation, parentNode, batch);
    object->init();
    object->autorelease();
    return object;
}

// Without a model the object counts as looped and has no sprites; a model without frames leaves an
// empty content rect.
RZPAnimationObject::RZPAnimationObject(RZModelAnimation* animation, GENode* parentNode, bool batch)
    : m_fTime(0.0f), m_pAnimation(animation), m_pCamera(nullptr), m_bBatchMode(false), m_bUpdatedByOwner(false),
      m_bLooped(!animation || animation->isLooped())
{
    if (!animation || !animation->hasFrames()) {
        updateContentRect();
        return;
    }
    // Every sprite and sub-object takes the parent's z order, read once here.
    const int z = parentNode ? parentNode->getZOrder() : 0;
    RZPGameFieldCamera* camera = RZPGameFieldCamera::shared();
    bool anyBatched = false;
    bool anyUnbatched = false;
    for (unsigned int i = 0; i < animation->childrenCount(); i++) {
        RZModelObject* child = animation->childAt(i);
        if (!child)
            continue;
        if (child->isKindOf("RZModelObjectAssetUnit")) {
            RZPGameFieldProtocol* field = RZPGameFieldProtocol::shared();
            // Spawner children stay here as sub-objects; other asset children become separate
            // level objects that this node does not keep.
            if (field && !child->isSpawner()) {
                // An independent level object; while the world steps its creation waits for the
                // end of the step (a body made inside a contact callback aborts Box2D).
                if (rzIsWorldLocked(field->world()))
                    field->scheduleCreateAsset(child, parentNode);
                else
                    field->createAsset(child, parentNode);
                continue;
            }
            RZPObjectAsset* object = RZPObjectMaker::create(child);
            if (!object)
                continue;
            // Sub-objects start hidden; advance() steps them only while this node is visible.
            object->setSpawner(child->isSpawner());
            object->setPosition(child->position(0.0f));
            object->setCameraNode(camera);
            object->setVisible(false);
            m_subObjects.push_back(object);
            addChild(object, z);
            continue;
        }
        RZModelSpriteContainer* container = child->sprite();
        if (!container)
            continue;
        // The container hands over one reference: the map keeps it.
        auto sprite = GERetained<GESprite>::adopt(container->getSprite(animation->animationSpeed()));
        if (!sprite)
            continue;
        // A sprite goes to the camera's batch node only when batching was asked for, the camera is
        // in batch mode and the textures match.
        if (batch && camera && camera->isBatchNodeMode() && canBatch(camera, sprite)) {
            camera->addChild(sprite, z);
            anyBatched = true;
        } else {
            addChild(sprite, z);
            anyUnbatched = true;
        }
        // try_emplace leaves sprite unmoved when the key exists, so it can still be detached here,
        // and its reference drops at the end of the iteration.
        if (!m_sprites.try_emplace(child, std::move(sprite)).second) {
            // The same child model twice: the first sprite stands for it.
            sprite->removeFromParent();
        }
    }
    // Batch mode needs every sprite batched; m_pCamera is kept whenever any sprite went to the
    // camera.
    m_bBatchMode = anyBatched && !anyUnbatched;
    m_pCamera = anyBatched ? camera : nullptr;
    if (anyBatched && anyUnbatched)
        RZLog("[RZPAnimationObject] animation %u mixes textures: drawn outside the batch node", animation->id());
    updateContentRect();
}

RZPAnimationObject::~RZPAnimationObject()
{
    // Batched sprites are children of the camera's batch node, not of this node, so they are
    // detached explicitly.
    for (auto& entry : m_sprites)
        entry.second->removeFromParent();
    m_sprites.clear();
    m_subObjects.clear();
}

void RZPAnimationObject::update(float dt)
{
    // When the owner calls advance() itself, this flag keeps the tick from stepping the animation
    // a second time.
    if (!m_bUpdatedByOwner)
        advance(dt);
}

void RZPAnimationObject::advance(float dt)
{
    // Keeps the node alive through the callback, which may end its owner's use of it.
    retain();
    if (isVisible()) {
        for (unsigned int i = 0; i < m_subObjects.size(); i++) {
            RZPObject* object = m_subObjects[i];
            // Sub-objects get this node's transform combined with the parent's, and only while a
            // parent is set.
            if (m_pParent)
                object->setAdditionalTransform(
                    GEAffineTransformConcat(nodeToParentTransform(), m_pParent->nodeToParentTransform()));
            object->update(dt);
        }
    }
    if (m_pAnimation) {
        // Example: speed 1, duration 2, dt 0.5: after the fifth step the time is 2.5, above 2, so
        // it returns to 0 and the callback fires; at exactly 2.0 it does not yet.
        m_fTime += dt * m_pAnimation->animationSpeed();
        if (m_fTime > m_pAnimation->duration()) {
            m_fTime = 0.0f;
            if (!m_bLooped) {
                // The run stands on its last frame.
                for (auto& entry : m_sprites)
                    entry.second->pauseSchedulerAndActions();
            }
            // A copy: the callback may set another one.
            VoidSelector callback = m_callback;
            callback();
        }
    }
    if (m_pParent) {
        const bool batched = isBatchedWithCamera();
        // The batch node lies in the camera node: its sprites take this node's place in the
        // camera's space (up the parents to the camera, whether or not the owner is in its tree).
        GEAffineTransform world = GEAffineTransformIdentity;
        // Only batched sprites need the composed transform; the walk stops at the camera or at the
        // top of the tree.
        if (batched) {
            world = nodeToParentTransform();
            for (GENode* parent = m_pParent; parent && parent != m_pCamera; parent = parent->getParent())
                world = GEAffineTransformConcat(world, parent->nodeToParentTransform());
        }
        for (auto& entry : m_sprites) {
            GESprite* sprite = entry.second;
            RZModelObject* child = entry.first;
            // Marked dirty so the batch node takes up the new transform.
            if (batched && sprite->getBatchNode()) {
                sprite->setAdditionalTransform(world);
                sprite->setDirty(true);
            }
            // Each sprite copies its child model's position, rotation and scale on every step
            // while a parent is set.
            sprite->setPosition(child->position(0.0f));
            sprite->setRotation(child->rotation(0.0f));
            GEPoint scale = child->scale(0.0f);
            sprite->setScaleX(scale.x);
            sprite->setScaleY(scale.y);
        }
    }
    release();
}

bool RZPAnimationObject::isBatchedWithCamera() const
{
    // The camera is not retained (it holds the objects that own this node): it is used only while
    // it is still the shared camera.
    return m_bBatchMode && m_pCamera && m_pCamera == RZPGameFieldCamera::shared() && m_pCamera->isBatchNodeMode();
}

void RZPAnimationObject::setZOrder(int zOrder)
{
    // In batch mode the sprites sit in the camera's batch node, so the z order is set on them and
    // this node's own z order stays unchanged.
    if (isBatchedWithCamera()) {
        for (auto& entry : m_sprites)
            entry.second->setZOrder(zOrder);
    } else {
        GENode::setZOrder(zOrder);
    }
    // Sub-objects are placed one step below the given z order.
    for (RZPObject* object : m_subObjects)
        object->setZOrder(zOrder - 1);
}

int RZPAnimationObject::getZOrder() const
{
    // Reports the parent's z order when there is one, not the value set on this node.
    return m_pParent ? m_pParent->getZOrder() : GENode::getZOrder();
}

void RZPAnimationObject::setVisible(bool visible)
{
    GENode::setVisible(visible);
    // Batched sprites are outside this node's tree, so visibility is pushed to each sprite.
    for (auto& entry : m_sprites)
        entry.second->setVisible(visible);
}

void RZPAnimationObject::setParent(GENode* parent)
{
    GENode::setParent(parent);
    if (!parent)
        return;
    // Sprites take the parent's tag too, so those in the batch node carry the owner's tag.
    setTag(parent->getTag());
    for (auto& entry : m_sprites)
        entry.second->setTag(parent->getTag());
}

void RZPAnimationObject::removeFromParent()
{
    // Held across the removal: detaching from the parent can drop the last reference before the
    // sprites are detached.
    retain();
    GENode::removeFromParent();
    for (auto& entry : m_sprites)
        entry.second->removeFromParent();
    release();
}

void RZPAnimationObject::updateContentRect()
{
    bool first = true;
    m_obContentRect = GERectZero;
    for (auto& entry : m_sprites) {
        GESprite* sprite = entry.second;
        const GESize& size = sprite->getContentSize();
        const float width = std::fabs(size.width * sprite->getScaleX());
        const float height = std::fabs(size.height * sprite->getScaleY());
        // Each sprite's scaled rect is centred on this node's position: size 40x20, scale -2 by 1
        // and position (100, 50) give the rect (60, 40, 80, 20).
        GERect rect(m_obPosition.x - width / 2.0f, m_obPosition.y - height / 2.0f, width, height);
        m_obContentRect = first ? rect : m_obContentRect.united(rect);
        first = false;
    }
}

unsigned int RZPAnimationObject::childrenCount() const
{
    // Counts every child of the model, including those skipped or handed to the game field.
    return m_pAnimation ? m_pAnimation->childrenCount() : 0;
}

void RZPAnimationObject::setBlendFunc(const _geBlendFunc& blendFunc)
{
    for (auto& entry : m_sprites)
        entry.second->setBlendFunc(blendFunc);
}

void RZPAnimationObject::reset()
{
    m_fTime = 0.0f;
    for (auto& entry : m_sprites) {
        GESprite* sprite = entry.second;
        GEAction* action = sprite->getActionByTag(RZModelSpriteContainer::kAnimationActionTag);
        // Resuming undoes the pause that a finished non-looped run applied in advance().
        if (sprite->getScheduler())
            sprite->getScheduler()->resumeTarget(sprite);
        if (sprite->getActionManager())
            sprite->getActionManager()->resumeTarget(sprite);
        if (!action)
            continue;
        // Kept alive while every action stops, then run again from its start.
        action->retain();
        sprite->stopAllActions();
        sprite->runAction(action);
        action->release();
    }
    // Spawner sub-objects start counting spawns afresh.
    for (RZPObject* object : m_subObjects)
        if (auto* asset = dynamic_cast<RZPObjectAsset*>(object))
            asset->resetSpawnCounter();
}

void RZPAnimationObject::stop()
{
    m_fTime = 0.0f;
    for (auto& entry : m_sprites)
        if (entry.second->getActionByTag(RZModelSpriteContainer::kAnimationActionTag))
            entry.second->stopAllActions();
}

void RZPAnimationObject::setFrame(int frame)
{
    for (auto& entry : m_sprites) {
        RZModelSpriteContainer* container = entry.first->sprite();
        // A frame index the container lacks leaves that sprite's frame as it is.
        GESpriteFrame* spriteFrame = container ? container->spriteFrame(frame) : nullptr;
        if (spriteFrame)
            entry.second->setDisplayFrame(spriteFrame);
    }
}

void RZPAnimationObject::setAnimationCallback(GEObject* target, VoidFunction callback)
{
    // advance() calls it each time the animation time passes its duration.
    m_callback = VoidSelector(target, callback);
}
