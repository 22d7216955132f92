#pragma once
// The game-wide settings: screen orientation and the design size derived from it, the
// screen-adjustment code, the gameplay angle, the game-speed range, physics and movement values
// for the characters, deletion distances, keyboard codes, texts and per-platform values. Its
// data-file entry mixes plain keys (read here) with attribute sub-dictionaries (read by RZModel).
#include <atomic>
#include <cstdint>

#include "engine/base/GEGeometry.h"
#include "engine/base/GERetained.h"
#include "engine/base/GEString.h"
#include "game/model/RZModel.h"

namespace ge {
class GEDictionary;
}

class RZPAttributeBoolean;
class RZPAttributeFloat;
class RZPAttributePoint;
class RZPAttributeSprite;
class RZModelSpriteContainer;
class RZPAttributeString;

class RZModelGeneralSettings : public RZModel {
public:
    RZModelGeneralSettings();
    ~RZModelGeneralSettings() override;

    // The most recently constructed settings; never null: when none is alive, the defaults
    // built with the model controller.
    static RZModelGeneralSettings* shared();

    // The id and attributes, then the plain keys. A plain key missing from the entry reads as
    // the empty text (0, empty, portrait), except "resetText" and the key codes, which only a
    // non-empty text replaces.
    void initWithDictionary(ge::GEDictionary* dictionary) override;
    void appendDataKeys(std::vector<const char*>& keys) const override;
    ge::GEDictionary* getDictionary() override;

    // The values of orientation(): "RZPScreenOrientationLandscape" in the data gives landscape,
    // any other text portrait.
    enum Orientation { OrientationLandscape = 0, OrientationPortrait = 1 };
    int32_t orientation() const { return m_nOrientation; }
    int32_t screenAdjustment() const { return m_nScreenAdjustment; }
    // 1156 x 640 in landscape, 640 x 1156 in portrait.
    ge::GESize designResolution() const { return m_designResolution; }
    ge::GERect objectFrameRect() const { return m_objectFrameRect; }
    // The edge state for index 0 to 3; 0 for any other index.
    int32_t objectFrameEdgeState(int index) const;
    // The edges of the object frame by index, and what each state does to a character that leaves
    // the frame by that edge (any other state follows it).
    enum ObjectFrameEdge { EdgeBottom = 0, EdgeRight = 1, EdgeTop = 2, EdgeLeft = 3 };
    enum ObjectFrameEdgeState { EdgeFollow = 0, EdgeBlock = 1, EdgeDeadly = 2 };

    // Degrees. Read by the game-field camera's worker thread while the main thread may set it.
    float gameplayAngleDirection() const { return m_fGameplayAngleDirection.load(std::memory_order_relaxed); }
    void setGameplayAngleDirection(float degrees) { m_fGameplayAngleDirection.store(degrees, std::memory_order_relaxed); }
    // The unit vector (cos a, -sin a) of the gameplay angle.
    ge::GEPoint gameplayDirection() const;

    float gameSpeedMin() const { return m_fGameSpeedMin; }
    void setGameSpeedMin(float speed) { m_fGameSpeedMin = speed; }
    float gameSpeedMax() const { return m_fGameSpeedMax; }
    void setGameSpeedMax(float speed) { m_fGameSpeedMax = speed; }
    float gameSpeedCurrent() const { return m_fGameSpeedCurrent; }
    void setGameSpeedCurrent(float speed) { m_fGameSpeedCurrent = speed; }
    float gameSpeedIncrease() const { return m_fGameSpeedIncrease; }
    void setGameSpeedIncrease(float increase) { m_fGameSpeedIncrease = increase; }
    // A constant, not a data value.
    float extraDeletionThreshold() const { return 300.0f; }

    // The text under the key in the platform's dictionary of "platformSpecificValues": null when
    // the platform has no dictionary, the empty text when the key is missing (or not text).
    const char* platformValue(const char* platformName, const char* key) const;

    uint32_t lastIdNumber() const { return m_uLastIdNumber; }
    ge::GEString versionNumber() const { return m_sVersionNumber; }
    ge::GEString applicationName() const { return m_sApplicationName; }
    // The game's app icon (a picture drawn on its own, outside the atlas); null when none is named.
    RZModelSpriteContainer* icon() const;
    ge::GEString comments() const { return m_sComments; }
    ge::GEString resetText() const { return m_sResetText; }
    ge::GEString scoreType() const { return m_sScoreType; }
    ge::GEString ibVersion() const { return m_sIbVersion; }
    int32_t moveUpKey() const { return m_nMoveUpKey; }
    int32_t moveDownKey() const { return m_nMoveDownKey; }
    int32_t moveLeftKey() const { return m_nMoveLeftKey; }
    int32_t moveRightKey() const { return m_nMoveRightKey; }
    int32_t motorCWKey() const { return m_nMotorCWKey; }
    int32_t motorCCWKey() const { return m_nMotorCCWKey; }
    int32_t rotateLeftKey() const { return m_nRotateLeftKey; }
    int32_t rotateRightKey() const { return m_nRotateRightKey; }
    int32_t shootKey() const { return m_nShootKey; }
    int32_t jumpKey() const { return m_nJumpKey; }

    // Attribute values at time 0; the setters set the value at time 0.
    bool isFixedPosition() const;
    bool isFixedRotation() const;
    bool isForcedMovement() const;
    ge::GEPoint moveSpeed() const;
    void setMoveSpeed(const ge::GEPoint& speed);
    ge::GEPoint upForce() const;
    void setUpForce(const ge::GEPoint& force);
    float upForceDuration() const;
    void setUpForceDuration(float duration);
    float upForceCounter() const;
    void setUpForceCounter(float counter);
    float jumpGroundThreshold() const;
    bool isUpForceFromGround() const;
    void setUpForceFromGround(bool fromGround);
    float leftLeanForce() const;
    void setLeftLeanForce(float force);
    float rightLeanForce() const;
    void setRightLeanForce(float force);
    float simulationTimeScale() const;
    void setSimulationTimeScale(float scale);
    float friction() const;
    void setFriction(float friction);
    ge::GEPoint characterFriction() const;
    void setCharacterFriction(const ge::GEPoint& friction);
    float velocityScale() const;
    void setVelocityScale(float scale);
    float rotationScale() const;
    void setRotationScale(float scale);
    ge::GEPoint gravity() const;
    void setGravity(const ge::GEPoint& gravity);
    bool autoImageDirection() const;
    float restitution() const;
    void setRestitution(float restitution);
    float scoreMultiplier() const;
    void setScoreMultiplier(float multiplier);
    float platformFriction() const;
    void setPlatformFriction(float friction);
    ge::GEPoint bounceForce() const;
    void setBounceForce(const ge::GEPoint& force);
    // Read by the game-field camera's worker thread: kept in atomics that follow the attributes
    // (read with the entry, or set here), so the worker never reads an attribute the main thread
    // writes.
    float backDeletionThreshold() const { return m_fBackDeletionThreshold.load(std::memory_order_relaxed); }
    void setBackDeletionThreshold(float threshold);
    float sidesDeletionThreshold() const { return m_fSidesDeletionThreshold.load(std::memory_order_relaxed); }
    void setSidesDeletionThreshold(float threshold);

    // The values that active Gameplay power-ups replaced (RZModelAssetPowerup): kept once for
    // overlapping activations. beginGameplayOverride counts an activation and answers true for
    // the first, whose caller stores the values in the snapshot; endGameplayOverride counts one
    // down and answers true when the last one ended, whose caller puts the values back. An end
    // without a begin answers false.
    bool beginGameplayOverride();
    bool endGameplayOverride();
    int gameplayOverrideCount() const { return m_nGameplayOverrides; }
    ge::GEDictionary* gameplaySnapshot() const { return m_pGameplaySnapshot; }

private:
    void setOrientation(int32_t orientation);

    uint32_t m_uLastIdNumber;
    ge::GEString m_sVersionNumber;
    ge::GEString m_sApplicationName;
    ge::GEString m_sComments;
    ge::GEString m_sResetText;
    int32_t m_nMoveUpKey;
    int32_t m_nMoveDownKey;
    int32_t m_nMoveLeftKey;
    int32_t m_nMoveRightKey;
    int32_t m_nMotorCWKey;
    int32_t m_nMotorCCWKey;
    int32_t m_nRotateLeftKey;
    int32_t m_nRotateRightKey;
    int32_t m_nShootKey;
    int32_t m_nJumpKey;
    ge::GEString m_sScoreType;
    ge::GEString m_sIbVersion;
    int32_t m_nOrientation;
    int32_t m_nScreenAdjustment;
    std::atomic<float> m_fGameplayAngleDirection;
    ge::GESize m_designResolution;
    ge::GERect m_objectFrameRect;
    int32_t m_nObjectFrameEdgeStates[4];
    float m_fGameSpeedMin;
    float m_fGameSpeedMax;
    float m_fGameSpeedCurrent;
    float m_fGameSpeedIncrease;
    // Platform name -> dictionary of texts (never null).
    ge::GERetained<ge::GEDictionary> m_pPlatformSpecificValues;

    RZPAttributeSprite* m_pIcon;
    RZPAttributeString* m_pGamePreset;
    RZPAttributeBoolean* m_pFixedPosition;
    RZPAttributeBoolean* m_pFixedRotation;
    RZPAttributeBoolean* m_pForcedMovement;
    RZPAttributePoint* m_pMoveSpeed;
    RZPAttributePoint* m_pJump;
    RZPAttributeFloat* m_pJumpTimeout;
    RZPAttributeFloat* m_pJumpCounter;
    RZPAttributeFloat* m_pJumpGroundThreshold;
    RZPAttributeBoolean* m_pJumpFromGround;
    RZPAttributeFloat* m_pLeftLeanForce;
    RZPAttributeFloat* m_pRightLeanForce;
    RZPAttributeFloat* m_pSimulationTimeScale;
    RZPAttributeFloat* m_pFriction;
    RZPAttributePoint* m_pCharacterFriction;
    RZPAttributeFloat* m_pVelocityScale;
    RZPAttributeFloat* m_pRotationScale;
    RZPAttributePoint* m_pGravity;
    RZPAttributeBoolean* m_pAutoImageDirection;
    RZPAttributeFloat* m_pRestitution;
    RZPAttributeFloat* m_pScoreMultiplier;
    RZPAttributeFloat* m_pPlatformFriction;
    RZPAttributePoint* m_pBounceForce;
    RZPAttributeFloat* m_pBackDeletionThreshold;
    RZPAttributeFloat* m_pSidesDeletionThreshold;
    std::atomic<float> m_fBackDeletionThreshold;
    std::atomic<float> m_fSidesDeletionThreshold;

    // Never null.
    ge::GERetained<ge::GEDictionary> m_pGameplaySnapshot;
    int m_nGameplayOverrides;
};
