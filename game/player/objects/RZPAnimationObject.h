#pragma once
// Shows an animation model (RZModelAnimation) for a runtime object: every child of the animation
// that has a sprite becomes a sprite node, every child that is a placed unit becomes a runtime
// object of its own. In a level whose camera draws through a sprite batch node the sprites live in
// that batch node and are placed each frame from this node's world transform, so level sprites
// draw in one batch. It also keeps the animation's time: a callback at the end of each run, and a
// run that does not loop stops on its last frame.
//
// The parent node given at construction is used for the z order and for placing sub-objects; it
// is not the scene-graph parent (the owner adds the animation object as its child). Units made
// while the world steps get their physics through RZPScreenScene::initObjectPhysics.
#include <map>
#include <vector>

#include "engine/base/GEGeometry.h"
#include "engine/base/GERetained.h"
#include "engine/nodes/GENode.h"
#include "engine/nodes/GESelector.h"

namespace ge {
class GESprite;
struct _geBlendFunc;
}
class RZModelAnimation;
class RZModelObject;
class RZPGameFieldCamera;
class RZPObject;

class RZPAnimationObject : public ge::GENode {
public:
    // A new animation object, initialised and autoreleased.
    static RZPAnimationObject* create(RZModelAnimation* animation, ge::GENode* parentNode, bool batch);

    // Builds the sprites and sub-objects of the animation (which may be null).
    RZPAnimationObject(RZModelAnimation* animation, ge::GENode* parentNode, bool batch);
    // Takes every sprite out of its parent (batched sprites leave the camera's batch node).
    ~RZPAnimationObject() override;

    // GENode, in this order.
    // advance(dt), unless the owner advances the animation itself (setUpdatedByOwner).
    void update(float dt) override;
    // Batch mode: every sprite's z order; otherwise the node's own. Sub-objects get z - 1.
    void setZOrder(int zOrder) override;
    // The parent's z order when there is a parent, else the own.
    int getZOrder() const override;
    // The node and every sprite.
    void setVisible(bool visible) override;
    // Also copies the new parent's tag to the node and to every sprite.
    void setParent(ge::GENode* parent) override;
    // The node and every sprite leave their parents.
    void removeFromParent() override;

    ge::GERect contentRect() const { return m_obContentRect; }
    void updateContentRect();
    // The animation's child count; 0 without an animation.
    unsigned int childrenCount() const;
    void setBlendFunc(const ge::_geBlendFunc& blendFunc);
    bool isBatchMode() const { return m_bBatchMode; }
    // Time 0, frame animations from their start, sub-objects' spawn timers 0.
    void reset();
    // Time 0; the frame animations stop.
    void stop();
    // Every sprite shows frame i of its child model's sprite container (clamped).
    void setFrame(int frame);
    // Called at the end of every run (target not retained; the owner outlives its animation).
    void setAnimationCallback(ge::GEObject* target, ge::VoidFunction callback);
    RZModelAnimation* animation() const { return m_pAnimation; }
    // Sub-objects, time and callback, sprites' placement: one frame of the animation.
    void advance(float dt);
    // Owners that advance the animation only in some of their states (units: the idle animation
    // at rest, the death animation when dead) set this, so that the pass over their children
    // does not advance it a second time in the same frame.
    void setUpdatedByOwner(bool updatedByOwner) { m_bUpdatedByOwner = updatedByOwner; }
    float time() const { return m_fTime; }
    // Whether this object's runs loop: the model's "looped" at construction, then the owner's
    // choice. Several objects show one shared model, so the choice stays with the object.
    bool isLooped() const { return m_bLooped; }
    void setLooped(bool looped) { m_bLooped = looped; }

private:
    // Batch mode with the camera still the shared one and still in batch-node mode.
    bool isBatchedWithCamera() const;

    float m_fTime;
    ge::GERect m_obContentRect;
    ge::VoidSelector m_callback;
    RZModelAnimation* m_pAnimation;
    // Child model -> its sprite.
    std::map<RZModelObject*, ge::GERetained<ge::GESprite>> m_sprites;
    // Runtime objects made from the animation's unit children (children of this node).
    std::vector<RZPObject*> m_subObjects;
    // Not retained (the camera holds the objects that own this node); see isBatchedWithCamera.
    RZPGameFieldCamera* m_pCamera;
    bool m_bBatchMode;
    bool m_bUpdatedByOwner;
    bool m_bLooped;
};
