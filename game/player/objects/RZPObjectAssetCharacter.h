#pragma once
// The player's character: a dynamic body driven by the input controller's moves, jumps, leans and
// shooting, with idle, shooting, jump, move, death and bullet animations, four sounds, a grounded
// test by ray casts, contact friction that depends on the slope, death with camera flash and
// shake, and an optional fixed-position mode in which a mouse joint pulls the body towards a
// target point. Its look is the character asset the player selected; its tuning comes from the
// general settings.
//
// The input controller keeps the characters (retained) and forgets one when the camera removes it
// or when its scene goes away. The bullet spawner and the made-up bullet models are owned here.
#include <cstdint>
#include <string>
#include <utility>

#include "engine/base/GEGeometry.h"
#include "engine/base/GERetained.h"
#include "game/player/objects/RZPObjectAsset.h"

class RZModelAnimation;
class RZModelAssetObstacle;
class RZModelObjectAssetCharacter;
class RZModelObjectAssetUnit;
class RZPAnimationObject;
class RZPObjectAssetCharacter;

// Bits of the character's flags.
enum RZPObjectAssetCharacterFlag : uint32_t {
    RZPObjectAssetCharacterFlagJumpHeld = 0x1,
    RZPObjectAssetCharacterFlagMoving = 0x2,
    RZPObjectAssetCharacterFlagRotateLeftHeld = 0x4,
    RZPObjectAssetCharacterFlagRotateRightHeld = 0x8,
    RZPObjectAssetCharacterFlagGrounded = 0x10,
    RZPObjectAssetCharacterFlagShooting = 0x20,
};

// The grounded test's ray: keeps the nearest acceptable fixture; skips sensors, fixtures without
// an asset, the casting character and assets of destroy type 1 or 3.
class RZPObjectAssetCharacterRaycastCallback : public b2RayCastCallback {
public:
    explicit RZPObjectAssetCharacterRaycastCallback(RZPObjectAssetCharacter* character);
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override;

    // The asset hit; null when nothing acceptable was hit.
    RZPObjectAsset* asset;
    RZPObjectAssetCharacter* character;
};

class RZPObjectAssetCharacter : public RZPObjectAsset {
public:
    explicit RZPObjectAssetCharacter(RZModelObjectAssetCharacter* model);
    ~RZPObjectAssetCharacter() override;

    // GENode.
    void update(float dt) override;
    // Also every animation's z order.
    void setZOrder(int zOrder) override;
    // The node's position.
    const ge::GEPoint& getPosition() const override;
    using RZPObjectAsset::getPosition;
    // Always true.
    bool isVisible() const override;
    // Draws nothing itself.
    void draw() override;
    // RZPObject.
    // Refuses 4 while invincible and anything but 7 once dead; shows the animations and plays the
    // sounds of the new state.
    // Refuses state 4 while invincible, anything but 7 while in state 4, and anything at all once
    // in state 7 (a character dies once).
    void setState(RZPObjectState state) override;
    // In fixed-position mode, moved to where the mouse joint pulls.
    b2AABB physicsBoundingBox() override;
    // 100 while invincible, else 0.
    float damage() override;
    bool isCastShadow() override;
    // True unless some animation's sprites could not go into the camera's batch node.
    bool isBatchNode() override;
    // RZPObjectAsset.
    void setHidden(bool hidden) override;
    void initPhysics(b2World* world) override;
    void beginContact(RZPObjectAsset* other, b2Contact* contact) override;
    void preSolve(RZPObjectAsset* other, b2Contact* contact, const b2Manifold* oldManifold) override;
    void setMoveVector(const ge::GEPoint& vector) override;

    void actionJumpPressed();
    void actionJumpReleased();
    void actionRotateLeftPressed();
    void actionRotateLeftReleased();
    void actionRotateRightPressed();
    void actionRotateRightReleased();
    // True: shooting flag and state 2; false: flag cleared and state 0.
    void setShooting(bool shooting);
    void setInvincibilityMode(bool invincible);
    bool isInvincible() const { return m_bInvincible; }
    // What kills the character if its next death comes now ("it touched ..."): the one line its
    // death logs names it, so that whoever made the level sees why a run ended. The next update
    // forgets a cause that killed nothing (an invincible character). A living character taken
    // out of the level at once (state 7: a power-up, a gatekeeper, a teleport with nowhere to send
    // it, the camera's deletion area) logs the same line when a cause was given: the one that took
    // it out sets it just before.
    void setDeathCause(std::string cause) override { m_sDeathCause = std::move(cause); }
    // The ghost: while on, the character passes through whatever would hurt it (its contacts with
    // objects that destroy characters are off and no destroy collision touches it) and keeps
    // standing on, and bumping into, everything else. Each ghost that starts turns it on and each
    // that ends takes its own share back, so overlapping ghosts end with the last one.
    void setGhostMode(bool ghost);
    bool isGhost() const { return m_nGhosts > 0; }
    // False while a ghost.
    bool takesPartInDestroyCollisions() const override { return !isGhost(); }
    // Adds (a x moveSpeed.x, b x moveSpeed.y) to the target position (fixed-position mode) or to
    // the move vector.
    void move(float a, float b);
    // Fixed-position mode: move; otherwise the body's linear velocity becomes (a, b) m/s.
    void applyForce(float a, float b);
    // Moves the body (and every body joined to it) to the point, keeping its angle.
    void setPhysicsPosition(const ge::GEPoint& position);
    void setTargetPosition(const ge::GEPoint& position);
    ge::GEPoint moveVector() const { return m_obMoveVector; }
    void setGrounded(bool grounded);
    void updateGroundedState();
    void jumpAnimationDidEnd();
    void deathAnimationDidEnd();
    // Multiplies the lean forces (the accelerometer control sets it).
    void setLeanMultiplier(float multiplier) { m_fLeanMultiplier = multiplier; }
    uint32_t flags() const { return m_uFlags; }

private:
    // An animation object of the character (batched), added as a child; null without one.
    ge::GERetained<RZPAnimationObject> makeAnimation(RZModelAnimation* animation, bool visible);
    // The general settings ask for a fixed position (a mouse joint pulls the body).
    bool isFixedPositionMode() const;
    // State 4: one log line naming the character, where and when it died and the death cause;
    // the death animation (or state 7 at once), music, camera effects, sounds.
    void enterDeath();
    // The death's log line, taking the death cause (set with setDeathCause; empty: "it was
    // killed"): the frame, the place, the run's distance as the game over counts it, and why.
    void logDeath();
    // The spawner of the character's bullets, from made-up models, when the character has a
    // bullet animation with frames.
    void makeBulletSpawner(b2World* world);

    float m_fLeanMultiplier;
    ge::GERetained<RZPAnimationObject> m_pIdleAnimation;
    ge::GERetained<RZPAnimationObject> m_pShootingAnimation;
    ge::GERetained<RZPAnimationObject> m_pJumpAnimation;
    ge::GERetained<RZPAnimationObject> m_pDeathAnimation;
    ge::GERetained<RZPAnimationObject> m_pMoveAnimation;
    RZModelObjectAssetCharacter* m_pCharacterModel;
    int32_t m_nJumpSoundChannel;
    int32_t m_nDeathSoundChannel;
    int32_t m_nShootSoundChannel;
    ge::GEPoint m_obTargetPosition;
    b2MouseJoint* m_pMouseJoint;
    b2Body* m_pAnchorBody;
    ge::GEPoint m_obMoveVector;
    ge::GEPoint m_obFrameVelocityIncrement;
    uint32_t m_uFlags;
    float m_fJumpTimer;
    int32_t m_nJumpCount;
    float m_fTilt;
    bool m_bInvincible;
    int32_t m_nGhosts = 0;
    b2WorldManifold m_worldManifold;
    // The made-up bullet models: they live as long as the character's bullet spawner.
    ge::GERetained<RZModelAssetObstacle> m_pBulletAsset;
    ge::GERetained<RZModelObjectAssetUnit> m_pBulletModel;
    // The ground the grounding ray found last (weak: the camera may free it), and whether this
    // character's own begin ran for it: each runs once per ground contact.
    RZPWeakRef<RZPObjectAsset> m_groundAsset;
    bool m_bGroundBegun;
    // An accepted jump has not yet left the ground: in its first frames the grounding ray still
    // finds the ground it starts from, which must not count as a landing (that would give the
    // jump back and, with "Jump From Ground", refuse every press in the air).
    bool m_bTakingOff;
    // What the next death is for (setDeathCause); empty: the line says only that it was killed.
    std::string m_sDeathCause;
};
