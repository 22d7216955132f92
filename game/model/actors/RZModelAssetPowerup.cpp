/*
 * Defines a power-up asset. The key tables tie each power-up enum to its stored strings, and the
 * constructor builds the authored attributes from them. The enum readers turn a selected key back
 * into a kind through the same tables. For the Gameplay type, saveSettings copies the current
 * general settings as text into the settings model's shared snapshot dictionary. applySettings
 * then writes this power-up's gameplay values, scaled, into those settings, and restoreSettings
 * reads the snapshot back. m_nActiveSettings counts this instance's unmatched saves, while the
 * settings model's begin/end override calls decide which save writes the snapshot and which
 * restore reads it.
 */
#include "game/model/actors/RZModelAssetPowerup.h"

#include "engine/base/GEDictionary.h"
#include "game/model/RZDataReading.h"
#include "game/model/RZModelController.h"
#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributeGroup.h"
#include "game/model/attributes/RZPAttributePoint.h"
#include "game/model/attributes/RZPAttributeReference.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "game/model/media/RZModelAnimation.h"
#include "game/model/media/RZModelSound.h"
#include "game/model/settings/RZModelGeneralSettings.h"

using namespace ge;

namespace {

using Settings = RZModelGeneralSettings;

// Each row lists a kind and two strings. The constructor builds the enum attribute from this
// table, and blendModeKind() later reads the selected key through it.
constexpr auto kBlendModeKeys = rzEnumKeys<RZPowerupBlendMode>({{RZPowerupBlendMode::Normal, "Normal", "kBlendNormal"},
                                                                {RZPowerupBlendMode::Multiply, "Multiply", "kBlendMulitply"},
                                                                {RZPowerupBlendMode::Screen, "Screen", "kBlendScreen"},
                                                                {RZPowerupBlendMode::Add, "Add", "kBlendAdd"}});
// Unknown has no row, so it is never offered as a choice.
constexpr auto kPowerupTypeKeys = rzEnumKeys<RZPowerupKind>({
    {RZPowerupKind::None, "None", "kPowerupNone"},
    {RZPowerupKind::Coin, "Coin", "kPowerupCoin"},
    {RZPowerupKind::KillAllEnemies, "Kill All Enemies", "kPowerupKillAllEnemies"},
    {RZPowerupKind::Invincibility, "Invincibility", "kPowerupInvincibility"},
    {RZPowerupKind::Magnet, "Powerup Magnet", "kPowerupMagnet"},
    {RZPowerupKind::Strike, "Strike", "kPowerupStrike"},
    {RZPowerupKind::Checkpoint, "Set Checkpoint", "kPowerupCheckpoint"},
    {RZPowerupKind::NextCheckpoint, "Next Checkpoint", "kPowerupNextCheckpoint"},
    {RZPowerupKind::RestartCheckpoint, "Restart Checkpoint", "kPowerupRestartCheckpoint"},
    {RZPowerupKind::Gameplay, "Gameplay", "kPowerupGameplay"},
    {RZPowerupKind::EndGame, "End Game", "kPowerupEndGame"},
    {RZPowerupKind::Ghost, "Ghost", "kPowerupGhost"},
    {RZPowerupKind::CharacterDelete, "Character Delete", "kPowerupCharacterDelete"},
});
constexpr auto kPlacementKeys =
    rzEnumKeys<RZPowerupPlacement>({{RZPowerupPlacement::Character, "Character", "kPowerupCharacterConstraint"},
                                    {RZPowerupPlacement::Free, "Powerup", "kPowerupFreeConstraint"},
                                    {RZPowerupPlacement::Screen, "Full Screen", "kPowerupScreenConstraint"}});
constexpr auto kBehaviourKeys =
    rzEnumKeys<RZPowerupAnimationBehaviour>({{RZPowerupAnimationBehaviour::Overlay, "Overlay", "kOverlayBehaviour"},
                                             {RZPowerupAnimationBehaviour::Replace, "Replace", "kReplaceBehaviour"}});
constexpr auto kRepeatKeys =
    rzEnumKeys<RZPowerupAnimationRepeat>({{RZPowerupAnimationRepeat::Looped, "Looped", "kLoopedAnimation"},
                                          {RZPowerupAnimationRepeat::SinglePlay, "Single Play", "kSinglrPlayAnimation"}});
// The policy kind is stored but not acted on here; the four rows follow the enum's declared order.
constexpr auto kActivationKeys = rzEnumKeys<RZPowerupActivation>({
    {RZPowerupActivation::Free, "Free", "kFreeActivationPolicy"},
    {RZPowerupActivation::DurationAdd, "Duration Add", "kDurationAddActivationPolicy"},
    {RZPowerupActivation::WaitForEnd, "Wait For End", "kWaitForEndActivationPolicy"},
    {RZPowerupActivation::CancelPrevious, "Cancel Previous", "kCancelPreviousActivationPolicy"},
});

// One general-settings value of the snapshot: its key and how it is read and set. Points are
// stored "{%.3f,%.3f}", floats "%f", the boolean "%d".
struct SnapshotValue {
    // The settings key that saveSettings writes and restoreSettings reads for this value.
    const char* key;
    // Exactly one of the three getter/setter pairs below is non-null, as set by point(), number()
    // or flag(); both loops test getPoint, then getFloat, and otherwise use the boolean pair.
    GEPoint (Settings::*getPoint)() const;
    void (Settings::*setPoint)(const GEPoint&);
    float (Settings::*getFloat)() const;
    void (Settings::*setFloat)(float);
    bool (Settings::*getBool)() const;
    void (Settings::*setBool)(bool);
};

// Sets only the point pair, so both loops take their first branch for this entry.
SnapshotValue point(const char* key, GEPoint (Settings::*get)() const, void (Settings::*set)(const GEPoint&))
{
    return {key, get, set, nullptr, nullptr, nullptr, nullptr};
}

// Sets only the float pair; the point pointers are null, so the loops fall through to the float
// branch.
SnapshotValue number(const char* key, float (Settings::*get)() const, void (Settings::*set)(float))
{
    return {key, nullptr, nullptr, get, set, nullptr, nullptr};
}

// Sets only the boolean pair, which the loops reach as their final else.
SnapshotValue flag(const char* key, bool (Settings::*get)() const, void (Settings::*set)(bool))
{
    return {key, nullptr, nullptr, nullptr, nullptr, get, set};
}

// In the order the values are stored and restored.
const SnapshotValue kSnapshot[] = {
    point("moveSpeed", &Settings::moveSpeed, &Settings::setMoveSpeed),
    point("gravity", &Settings::gravity, &Settings::setGravity),
    point("upForce", &Settings::upForce, &Settings::setUpForce),
    number("upForceCounter", &Settings::upForceCounter, &Settings::setUpForceCounter),
    number("upForceDuration", &Settings::upForceDuration, &Settings::setUpForceDuration),
    flag("upForceFromGround", &Settings::isUpForceFromGround, &Settings::setUpForceFromGround),
    number("rightLeanForce", &Settings::rightLeanForce, &Settings::setRightLeanForce),
    number("leftLeanForce", &Settings::leftLeanForce, &Settings::setLeftLeanForce),
    number("gameSpeedMin", &Settings::gameSpeedMin, &Settings::setGameSpeedMin),
    number("gameSpeedMax", &Settings::gameSpeedMax, &Settings::setGameSpeedMax),
    number("gameSpeedIncrease", &Settings::gameSpeedIncrease, &Settings::setGameSpeedIncrease),
    number("friction", &Settings::friction, &Settings::setFriction),
    number("simulationTimeScale", &Settings::simulationTimeScale, &Settings::setSimulationTimeScale),
    number("velocityScale", &Settings::velocityScale, &Settings::setVelocityScale),
    number("rotationScale", &Settings::rotationScale, &Settings::setRotationScale),
    point("bounceForce", &Settings::bounceForce, &Settings::setBounceForce),
    number("restitution", &Settings::restitution, &Settings::setRestitution),
    number("scoreMultiplier", &Settings::scoreMultiplier, &Settings::setScoreMultiplier),
    point("characterFriction", &Settings::characterFriction, &Settings::setCharacterFriction),
    number("platformFriction", &Settings::platformFriction, &Settings::setPlatformFriction),
    number("gameplayAngleDirection", &Settings::gameplayAngleDirection, &Settings::setGameplayAngleDirection),
};

// Divides each coordinate by the same divisor, e.g. (300, 60) with 3 gives (100, 20). The callers
// here pass only the constants 2, 3, 4 and 100.
GEPoint scaled(const GEPoint& point, float divisor)
{
    return GEPoint(point.x / divisor, point.y / divisor);
}

} // namespace

// m_nActiveSettings starts at 0, so a restoreSettings call before any saveSettings returns at
// once.
RZModelAssetPowerup::RZModelAssetPowerup(const GEString& name)
    : RZModelAsset("RZModelAssetPowerup", name), m_nActiveSettings(0)
{
    m_pIdleAnimation = addAnimationAttribute("Idle Animation", {.connectable = true});
    m_pBlendMode = addEnumAttribute("Blend Mode", kBlendModeKeys);
    m_pPowerupType = addEnumAttribute("Powerup Type", kPowerupTypeKeys);
    m_pAnimationGroup = addGroupAttribute("Animation");
    m_pStartAnimation = addAnimationAttribute("Start Animation", {.group = m_pAnimationGroup, .connectable = true});
    m_pAnimationPlacement = addEnumAttribute("Animation Placement", kPlacementKeys, {.group = m_pAnimationGroup});
    // What the runtime makes of a key it does not read (RZPObjectAssetPowerup).
    m_pAnimationPlacement->setOtherKeyReading("\"kPowerupFreeConstraint\"");
    m_pAnimationBehaviour = addEnumAttribute("Animation Behaviour", kBehaviourKeys, {.group = m_pAnimationGroup});
    m_pAnimationRepeat = addEnumAttribute("Animation Repeat", kRepeatKeys, {.group = m_pAnimationGroup});
    // The same treatment as the placement attribute above, here with the single-play key.
    m_pAnimationRepeat->setOtherKeyReading("\"kSinglrPlayAnimation\"");
    m_pSoundGroup = addGroupAttribute("Sound");
    // One options value is shared by all three sounds, placing each in the "Sound" group as
    // connectable.
    const RZPAttributeOptions sound{.group = m_pSoundGroup, .connectable = true};
    m_pIdleSound = addSoundAttribute("Idle Sound", sound);
    m_pStartSound = addSoundAttribute("Start Sound", sound);
    m_pEndSound = addSoundAttribute("End Sound", sound);
    m_pProperties = addGroupAttribute("Properties");
    // The reward defaults to 0, which is what lets attributeDidUpdated give a newly chosen Coin
    // type its reward of 10.
    m_pReward = addFloatAttribute("Reward", 0.0f, {.group = m_pProperties});
    m_pShowReward = addBooleanAttribute("Show reward", true, {.group = m_pProperties});
    // Duration defaults to 1.0 and appearance chance to 100.0; appearanceChance() truncates the
    // latter to an int.
    m_pDuration = addFloatAttribute("Duration", 1.0f, {.group = m_pProperties});
    m_pActivationPolicy = addEnumAttribute("Activation Polcicy", kActivationKeys, {.group = m_pProperties});
    // The data key holds the Cyrillic letter es (U+0441) where a Latin c would stand.
    m_pAppearanceChance = addFloatAttribute("Appearance Chan\xD1\x81" "e", 100.0f, {.group = m_pProperties});
    m_pActivateEffects = addGroupAttribute("Activate Effects");
    m_pCameraShake = addFloatAttribute("Camera Shake", 0.0f, {.group = m_pActivateEffects});
    m_pCameraFlash = addFloatAttribute("Camera Flash", 0.0f, {.group = m_pActivateEffects});

    // The group starts hidden; initWithDictionary and attributeDidUpdated show it only while the
    // type reads as Gameplay.
    m_pGameplayProperties = addGroupAttribute("Gameplay properties", {.hidden = true});
    // Every gameplay value defaults to zero. Because applySettings writes them all, a Gameplay
    // power-up left at its defaults sets gravity, move speed and the rest to zero while active.
    const RZPAttributeOptions gameplay{.group = m_pGameplayProperties};
    m_pMaxSpeed = addPointAttribute("Max Speed", GEPoint(0.0f, 0.0f), gameplay);
    m_pGravity = addPointAttribute("Gravity", GEPoint(0.0f, 0.0f), gameplay);
    m_pJumpForce = addPointAttribute("Jump Force", GEPoint(0.0f, 0.0f), gameplay);
    m_pJumpCounter = addFloatAttribute("Jump Counter", 0.0f, gameplay);
    m_pJumpTimeout = addFloatAttribute("Jump Timeout", 0.0f, gameplay);
    m_pJumpFromGround = addBooleanAttribute("Jump From Ground", false, gameplay);
    m_pRightLeanForce = addFloatAttribute("Right Lean Force", 0.0f, gameplay);
    m_pLeftLeanForce = addFloatAttribute("Left Lean Force", 0.0f, gameplay);
    m_pGameSpeedMin = addFloatAttribute("Game Speed Min", 0.0f, gameplay);
    m_pGameSpeedMax = addFloatAttribute("Game Speed Max", 0.0f, gameplay);
    m_pSpeedIncrease = addFloatAttribute("Speed Increase", 0.0f, gameplay);
    m_pFriction = addFloatAttribute("Friction", 0.0f, gameplay);
    m_pTimeWarp = addFloatAttribute("Time Warp", 0.0f, gameplay);
    m_pVelocityDrag = addFloatAttribute("Velocity Drag", 0.0f, gameplay);
    m_pRotationDrag = addFloatAttribute("Rotation Drag", 0.0f, gameplay);
    m_pBounceForce = addPointAttribute("Bounce Force", GEPoint(0.0f, 0.0f), gameplay);
    m_pBounce = addFloatAttribute("Bounce", 0.0f, gameplay);
    m_pScoreMultiplier = addFloatAttribute("Score Multiplier", 0.0f, gameplay);
    m_pAirDrag = addPointAttribute("Air Drag", GEPoint(0.0f, 0.0f), gameplay);
    m_pPlatformFriction = addFloatAttribute("Platform Friction", 0.0f, gameplay);
    m_pGameDirection = addFloatAttribute("Game Direction", 0.0f, gameplay);
}

void RZModelAssetPowerup::initWithDictionary(GEDictionary* dictionary)
{
    // The base reading must come first, so that powerupKind() sees the loaded type and not the
    // constructor's default.
    RZModelAsset::initWithDictionary(dictionary);
    if (powerupKind() == RZPowerupKind::Gameplay)
        m_pGameplayProperties->show();
    else
        m_pGameplayProperties->hide();
}

void RZModelAssetPowerup::attributeDidUpdated(RZPAttribute* attribute)
{
    // Only an edit of the type changes visibility or the reward; every other attribute returns
    // here.
    if (attribute != m_pPowerupType)
        return;
    const RZPowerupKind kind = powerupKind();
    if (kind == RZPowerupKind::Gameplay)
        m_pGameplayProperties->show();
    else
        m_pGameplayProperties->hide();
    // The reward is replaced only when it reads exactly 0, so an authored coin reward such as 5 is
    // kept.
    if (kind == RZPowerupKind::Coin && m_pReward->value(0.0f) == 0.0f)
        m_pReward->setValue(10.0f, 0.0f);
}

RZModelSpriteContainer* RZModelAssetPowerup::sprite() const
{
    return m_pIdleAnimation->spriteValue();
}

RZModelAnimation* RZModelAssetPowerup::idelAnimation() const { return m_pIdleAnimation->value(); }
RZModelAnimation* RZModelAssetPowerup::startAnimation() const { return m_pStartAnimation->value(); }
GEString RZModelAssetPowerup::blendMode() const { return m_pBlendMode->stringValue(); }
GEString RZModelAssetPowerup::powerupType() const { return m_pPowerupType->stringValue(); }
// The table passed here must be the one the attribute was built with in the constructor, so that
// keys and kinds line up the same way.
RZPowerupKind RZModelAssetPowerup::powerupKind() const { return m_pPowerupType->selectedKind(kPowerupTypeKeys); }
RZPowerupBlendMode RZModelAssetPowerup::blendModeKind() const { return m_pBlendMode->selectedKind(kBlendModeKeys); }
GEString RZModelAssetPowerup::constraintType() const { return m_pAnimationPlacement->stringValue(); }
RZPowerupPlacement RZModelAssetPowerup::constraintKind() const
{
    return m_pAnimationPlacement->selectedKind(kPlacementKeys);
}
GEString RZModelAssetPowerup::animationBehaviour() const { return m_pAnimationBehaviour->stringValue(); }
RZPowerupAnimationBehaviour RZModelAssetPowerup::animationBehaviourKind() const
{
    return m_pAnimationBehaviour->selectedKind(kBehaviourKeys);
}
GEString RZModelAssetPowerup::animationRepeat() const { return m_pAnimationRepeat->stringValue(); }
RZPowerupAnimationRepeat RZModelAssetPowerup::animationRepeatKind() const
{
    return m_pAnimationRepeat->selectedKind(kRepeatKeys);
}
GEString RZModelAssetPowerup::activationPolicy() const { return m_pActivationPolicy->stringValue(); }
RZPowerupActivation RZModelAssetPowerup::activationPolicyKind() const
{
    return m_pActivationPolicy->selectedKind(kActivationKeys);
}
RZModelSound* RZModelAssetPowerup::idleSoundAttribute() const { return m_pIdleSound->value(); }
RZModelSound* RZModelAssetPowerup::startSoundAttribute() const { return m_pStartSound->value(); }
RZModelSound* RZModelAssetPowerup::endSoundAttribute() const { return m_pEndSound->value(); }
bool RZModelAssetPowerup::showReward() const { return m_pShowReward->value(); }
int RZModelAssetPowerup::reward() const { return m_pReward->intValue(0.0f); }
float RZModelAssetPowerup::duration() const { return m_pDuration->value(0.0f); }
int RZModelAssetPowerup::appearanceChance() const { return m_pAppearanceChance->intValue(0.0f); }
float RZModelAssetPowerup::cameraShake() const { return m_pCameraShake->value(0.0f); }
float RZModelAssetPowerup::cameraFlash() const { return m_pCameraFlash->value(0.0f); }

// Looks the model up by its class name; every caller returns without change when this gives null.
RZModelGeneralSettings* RZModelAssetPowerup::settingsModel()
{
    return geDynamicCast<RZModelGeneralSettings>(RZModelController::shared()->getModel("RZModelGeneralSettings"));
}

void RZModelAssetPowerup::saveSettings()
{
    RZModelGeneralSettings* settings = settingsModel();
    if (!settings)
        return;
    // The count rises before the override check, so every save is counted even when it writes
    // nothing, and each restore can undo exactly one save.
    m_nActiveSettings++;
    // Only the first of overlapping activations stores the values: later ones would store what
    // an active power-up applied.
    if (!settings->beginGameplayOverride())
        return;
    // The snapshot lives on the settings model, so overlapping activations from different
    // power-ups share one copy.
    GEDictionary* snapshot = settings->gameplaySnapshot();
    for (const SnapshotValue& value : kSnapshot) {
        GEString* text;
        if (value.getPoint) {
            GEPoint p = (settings->*value.getPoint)();
            // A move speed of (1.5, 2) is stored as "{1.500,2.000}". Because only three decimals
            // are kept, a restored point can differ from the original beyond the third decimal.
            text = GEString::createWithFormat("{%.3f,%.3f}", p.x, p.y);
        } else if (value.getFloat) {
            // "%f" keeps six decimals: 0.25 is stored as "0.250000".
            text = GEString::createWithFormat("%f", (settings->*value.getFloat)());
        } else {
            // A true flag is stored as "1" and a false one as "0".
            text = GEString::createWithFormat("%d", (settings->*value.getBool)() ? 1 : 0);
        }
        snapshot->setObject(text, value.key);
    }
}

void RZModelAssetPowerup::restoreSettings()
{
    RZModelGeneralSettings* settings = settingsModel();
    // The count is checked before anything else, so a power-up with no outstanding save neither
    // touches the settings nor calls endGameplayOverride.
    if (!settings || m_nActiveSettings == 0)
        return;
    // The count falls before the override check, mirroring saveSettings, so it drops even when
    // another activation keeps the override running.
    m_nActiveSettings--;
    // While another activation is active its values stay in force.
    if (!settings->endGameplayOverride())
        return;
    GEDictionary* snapshot = settings->gameplaySnapshot();
    // The same table and order as saveSettings; each entry is restored through the setter that
    // matches the branch it was saved with.
    for (const SnapshotValue& value : kSnapshot) {
        if (value.setPoint)
            (settings->*value.setPoint)(rzPointForKey(snapshot, value.key));
        else if (value.setFloat)
            (settings->*value.setFloat)(rzFloatForKey(snapshot, value.key));
        else
            (settings->*value.setBool)(rzBoolForKey(snapshot, value.key));
    }
}

// This must follow saveSettings. Without a save, m_nActiveSettings stays 0, restoreSettings
// returns early, and the values written here stay in force.
void RZModelAssetPowerup::applySettings()
{
    RZModelGeneralSettings* settings = settingsModel();
    if (!settings)
        return;
    // The power-up's values are authored in larger units than the settings' physics units.
    settings->setMoveSpeed(scaled(m_pMaxSpeed->value(0.0f), 3.0f));
    // Gravity is copied without scaling.
    settings->setGravity(m_pGravity->value(0.0f));
    // A Jump Force of (0, 800) becomes an up force of (0, 200).
    settings->setUpForce(scaled(m_pJumpForce->value(0.0f), 4.0f));
    settings->setUpForceCounter(m_pJumpCounter->value(0.0f));
    settings->setUpForceDuration(m_pJumpTimeout->value(0.0f));
    settings->setUpForceFromGround(m_pJumpFromGround->value());
    // Both lean forces are divided by 100, so 50 becomes 0.5.
    settings->setRightLeanForce(m_pRightLeanForce->value(0.0f) / 100.0f);
    settings->setLeftLeanForce(m_pLeftLeanForce->value(0.0f) / 100.0f);
    // The three game-speed values are divided by 25, so 250 becomes 10.
    settings->setGameSpeedMin(m_pGameSpeedMin->value(0.0f) / 25.0f);
    settings->setGameSpeedMax(m_pGameSpeedMax->value(0.0f) / 25.0f);
    settings->setGameSpeedIncrease(m_pSpeedIncrease->value(0.0f) / 25.0f);
    settings->setFriction(m_pFriction->value(0.0f) / 100.0f);
    // Time Warp is divided by 50, so 100 gives a time scale of 2.
    settings->setSimulationTimeScale(m_pTimeWarp->value(0.0f) / 50.0f);
    // Velocity Drag and Rotation Drag are each divided by 100.
    settings->setVelocityScale(m_pVelocityDrag->value(0.0f) / 100.0f);
    settings->setRotationScale(m_pRotationDrag->value(0.0f) / 100.0f);
    // Bounce Force is halved, so (0, 40) becomes (0, 20); Bounce is divided by 100 into the
    // restitution.
    settings->setBounceForce(scaled(m_pBounceForce->value(0.0f), 2.0f));
    settings->setRestitution(m_pBounce->value(0.0f) / 100.0f);
    settings->setScoreMultiplier(m_pScoreMultiplier->value(0.0f));
    // Air Drag sets the character friction, divided by 100: (50, 20) becomes (0.5, 0.2).
    settings->setCharacterFriction(scaled(m_pAirDrag->value(0.0f), 100.0f));
    // Platform Friction is divided by 40, so 80 becomes 2.
    settings->setPlatformFriction(m_pPlatformFriction->value(0.0f) / 40.0f);
    // The score multiplier and game direction are copied without scaling.
    settings->setGameplayAngleDirection(m_pGameDirection->value(0.0f));
}
