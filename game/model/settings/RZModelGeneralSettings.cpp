/*
 * Holds the game-wide settings and moves them between a data entry and the running game. The
 * constructor sets the defaults and registers the attributes. initWithDictionary lets RZModel read
 * the id and attributes, then reads the plain keys. getDictionary writes those same keys back, and
 * appendDataKeys lists them. A file-scope pointer tracks the latest constructed instance for
 * shared(). Orientation and design size change together only through setOrientation, and the two
 * deletion thresholds are copied into atomics after every read or set so the camera worker never
 * touches an attribute.
 */
#include "game/model/settings/RZModelGeneralSettings.h"

#include <cmath>

#include "engine/base/GEDictionary.h"
#include "game/model/RZDataReading.h"
#include "game/model/RZModelController.h"
#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributePoint.h"
#include "game/model/attributes/RZPAttributeReference.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "game/model/media/RZModelSpriteContainer.h"

using namespace ge;

namespace {

// The settings object most recently constructed and not yet destroyed; shared() answers it first
// and falls back to the controller's defaults.
RZModelGeneralSettings* s_sharedSettings = nullptr;

// Orientation texts are compared exactly, so any other spelling or casing counts as neither.
const char* const kLandscape = "RZPScreenOrientationLandscape";
const char* const kPortrait = "RZPScreenOrientationPortrait";

// The two design sizes are the same rectangle turned; setOrientation picks one from the
// orientation value.
const GESize kLandscapeDesignSize(1156.0f, 640.0f);
const GESize kPortraitDesignSize(640.0f, 1156.0f);
// The largest game speed (and speed increase) a data file may set, either way.
constexpr float kGameSpeedLimit = 1000.0f;

// The key codes, in the order the entry's keys are read.
struct KeyCodeField {
    const char* key;
    // A pointer to member, so one table in getDictionary can read every key code through
    // this->*field.
    int32_t RZModelGeneralSettings::*field;
};

// Replaces the code only with a non-empty text.
void readKeyCode(const RZModel& model, GEDictionary* dictionary, const char* key, int32_t& code)
{
    const GEString* text = rzTextObjectForKey(dictionary, key);
    model.checkNumberText(std::string("\"") + key + "\"", text, true);
    // A missing key or an empty text keeps the code already held; for example, an entry without
    // "jumpKey" keeps the constructor's 74.
    if (text && text->length() > 0)
        code = text->intValue();
}

} // namespace

// These defaults stand until initWithDictionary runs. The design resolution starts landscape to
// agree with m_nOrientation. The thresholds 300 and 550 match the attribute defaults below, so the
// atomic getters and the attributes agree on an object never read from data.
RZModelGeneralSettings::RZModelGeneralSettings()
    : RZModel("RZModelGeneralSettings", ""),
      m_uLastIdNumber(0),
      m_sVersionNumber("1.0"),
      m_sApplicationName("Untitled"),
      m_sComments("add comments here"),
      m_sResetText("PLEASE NOTE:  You are about to reset all your game progress and start completely over.  Are "
                   "you sure you want to do that?"),
      m_nMoveUpKey(16777235),
      m_nMoveDownKey(16777237),
      m_nMoveLeftKey(16777234),
      m_nMoveRightKey(16777236),
      m_nMotorCWKey(88),
      m_nMotorCCWKey(90),
      m_nRotateLeftKey(44),
      m_nRotateRightKey(46),
      m_nShootKey(32),
      m_nJumpKey(74),
      m_sScoreType("Distance"),
      m_nOrientation(OrientationLandscape),
      m_nScreenAdjustment(0),
      m_fGameplayAngleDirection(0.0f),
      m_designResolution(kLandscapeDesignSize),
      m_objectFrameRect(0.0f, 0.0f, 1.0f, 1.0f),
      m_nObjectFrameEdgeStates{0, 0, 0, 0},
      m_fGameSpeedMin(3.0f),
      m_fGameSpeedMax(10.0f),
      m_fGameSpeedCurrent(0.0f),
      m_fGameSpeedIncrease(0.1f),
      m_pPlatformSpecificValues(GERetained<GEDictionary>::adopt(new GEDictionary())),
      m_fBackDeletionThreshold(300.0f),
      m_fSidesDeletionThreshold(550.0f),
      m_pGameplaySnapshot(GERetained<GEDictionary>::adopt(new GEDictionary())),
      m_nGameplayOverrides(0)
{
    m_pNameAttribute->hide();

    // Each attribute pointer is kept so the accessors further down can read its value at time 0
    // without looking it up by name.
    m_pIcon = addSpriteAttribute("Icon", {.connectable = true});
    // The icon is drawn on its own, never packed into the sprite atlas.
    m_pIcon->setExcludeFromAtlas(true);
    m_pGamePreset = addStringAttribute("Game Preset", "Defaulyea");
    m_pFixedPosition = addBooleanAttribute("Fixed Position", false);
    m_pFixedRotation = addBooleanAttribute("Fixed Rotation", false);
    m_pForcedMovement = addBooleanAttribute("Forced Movement", true);
    m_pMoveSpeed = addPointAttribute("Move Speed", GEPoint(0.0f, 0.0f));
    // The upForce accessors are backed by the attributes named "Jump", "Jump Timeout", "Jump
    // Counter" and "Jump From Ground", so the data keys carry those names rather than the accessor
    // names.
    m_pJump = addPointAttribute("Jump", GEPoint(0.0f, 5.0f));
    m_pJumpTimeout = addFloatAttribute("Jump Timeout", 0.25f);
    m_pJumpCounter = addFloatAttribute("Jump Counter", 0.0f);
    m_pJumpGroundThreshold = addFloatAttribute("Jump Ground Threshold", 0.01f);
    m_pJumpFromGround = addBooleanAttribute("Jump From Ground", false);
    m_pLeftLeanForce = addFloatAttribute("Left Lean Force", 0.0f);
    m_pRightLeanForce = addFloatAttribute("Right Lean Force", 0.0f);
    m_pSimulationTimeScale = addFloatAttribute("Simulation Time Scale", 1.0f);
    m_pFriction = addFloatAttribute("Friction", 0.0f);
    m_pCharacterFriction = addPointAttribute("Character Friction", GEPoint(0.8f, 1.0f));
    m_pVelocityScale = addFloatAttribute("Velocity Scale", 1.0f);
    m_pRotationScale = addFloatAttribute("Rotation Scale", 1.0f);
    m_pGravity = addPointAttribute("Gravity", GEPoint(0.0f, -50.0f));
    m_pAutoImageDirection = addBooleanAttribute("Auto Image Direction", false);
    m_pRestitution = addFloatAttribute("Restitution", 0.0f);
    m_pScoreMultiplier = addFloatAttribute("Score Multiplier", 1.0f);
    m_pPlatformFriction = addFloatAttribute("Platform Friction", 0.0f);
    m_pBounceForce = addPointAttribute("Bounce Force", GEPoint(0.0f, 0.0f));
    m_pBackDeletionThreshold = addFloatAttribute("Back Deletion Threshold", 300.0f);
    m_pSidesDeletionThreshold = addFloatAttribute("Sides Deletion Threshold", 550.0f);

    // Registering here means any newer instance becomes what shared() answers until it is
    // destroyed.
    s_sharedSettings = this;
}

RZModelGeneralSettings::~RZModelGeneralSettings()
{
    // Only the registered object clears the pointer, so destroying an older instance does not
    // unregister a newer one.
    if (s_sharedSettings == this)
        s_sharedSettings = nullptr;
}

RZModelGeneralSettings* RZModelGeneralSettings::shared()
{
    if (s_sharedSettings)
        return s_sharedSettings;
    // No settings object is alive (none built yet, or the last one was destroyed): the
    // controller's defaults, which live as long as the controller.
    return static_cast<RZModelGeneralSettings*>(RZModelController::shared()->defaultSettingsModel());
}

// Any value other than OrientationLandscape gets the portrait size; for example, both 1 and 7 give
// 640 x 1156.
void RZModelGeneralSettings::setOrientation(int32_t orientation)
{
    m_nOrientation = orientation;
    m_designResolution = orientation == OrientationLandscape ? kLandscapeDesignSize : kPortraitDesignSize;
}

void RZModelGeneralSettings::initWithDictionary(GEDictionary* dictionary)
{
    // The base reads the attributes first, and that order is required: the atomics copied at the
    // end must take the thresholds just read.
    RZModel::initWithDictionary(dictionary);
    // With no dictionary, every plain field keeps its current value after the base call.
    if (!dictionary)
        return;

    // These keys overwrite unconditionally, so a missing "scoreType" or "_ibVersion" leaves an
    // empty text, not the default.
    m_uLastIdNumber = dataUInt(dictionary, "lastIdNumber");
    m_sIbVersion.m_sString = rzTextForKey(dictionary, "_ibVersion");
    m_sScoreType.m_sString = rzTextForKey(dictionary, "scoreType");

    GEDictionary* platformValues = dictionary->dictionaryForKey("platformSpecificValues");
    // A fresh empty dictionary replaces a missing one, which keeps m_pPlatformSpecificValues
    // non-null so platformValue can index it directly.
    if (!platformValues)
        platformValues = GEDictionary::create();
    m_pPlatformSpecificValues.set(platformValues);

    // The game speed moves the camera every frame: a speed that is not a number or beyond any
    // playable pace would throw the whole level out of reach in one step.
    const auto gameSpeed = [&](const char* key) {
        // The text is first checked under its quoted key for reporting. checkedNumber then
        // converts it with 0 as the default and ±kGameSpeedLimit as the bounds, so all three
        // speeds follow one rule.
        checkNumberText(std::string("\"") + key + "\"", rzTextObjectForKey(dictionary, key), false);
        return checkedNumber("RZModelGeneralSettings", key, rzTextObjectForKey(dictionary, key), 0.0f, -kGameSpeedLimit,
                             kGameSpeedLimit);
    };
    // m_fGameSpeedCurrent is neither read here nor written by getDictionary, so it keeps its
    // runtime value across loads.
    m_fGameSpeedMin = gameSpeed("gameSpeedMin");
    m_fGameSpeedMax = gameSpeed("gameSpeedMax");
    m_fGameSpeedIncrease = gameSpeed("gameSpeedIncrease");

    m_sVersionNumber.m_sString = rzTextForKey(dictionary, "versionNumber");
    m_sApplicationName.m_sString = rzTextForKey(dictionary, "applicationName");
    m_sComments.m_sString = rzTextForKey(dictionary, "comments");
    const GEString* resetText = rzTextObjectForKey(dictionary, "resetText");
    // Unlike "comments", which an absent key empties, the reset text keeps its long default unless
    // the entry gives a non-empty text.
    if (resetText && resetText->length() > 0)
        m_sResetText.m_sString = resetText->m_sString;

    // The keys objectFrameEdgeState_0 to _3 fill the slots indexed by ObjectFrameEdge (bottom,
    // right, top, left).
    for (int i = 0; i < 4; i++)
        m_nObjectFrameEdgeStates[i] = dataInt(dictionary, "objectFrameEdgeState_" + std::to_string(i));
    m_objectFrameRect = rzRectForKey(dictionary, "objectFrameRect");

    // Anything but the exact landscape text, a missing key included, means portrait. A game whose
    // data says neither is told so: it is played upright, which a landscape game is not made for.
    const std::string orientation = rzTextForKey(dictionary, "orientation");
    // For example, "RZPScreenOrientationPortrait", "landscape" and a missing key all give
    // portrait; only the exact landscape text gives landscape.
    setOrientation(orientation == kLandscape ? OrientationLandscape : OrientationPortrait);
    // The warning goes only to models read from a data file. The message names the text found, for
    // example "orientation" "landscape", or says no "orientation" when the key is absent.
    if (isFromData() && orientation != kLandscape && orientation != kPortrait) {
        const std::string found = rzTextObjectForKey(dictionary, "orientation")
                                      ? "\"orientation\" \"" + orientation + "\""
                                      : "no \"orientation\"";
        RZModelController::shared()->reportOnce("[RZModelGeneralSettings] " + logName() + " has " + found +
                                                ": played upright; add \"orientation\" = \"" + kLandscape + "\" (or \"" +
                                                kPortrait + "\") to " + dataFile());
    }

    m_nScreenAdjustment = dataInt(dictionary, "screenAdjustment");
    // Stored through the atomic setter because the camera worker thread reads the angle.
    setGameplayAngleDirection(dataFloat(dictionary, "gameplayAngleDirection"));

    // Read in the same order as the keyCodes table in getDictionary.
    readKeyCode(*this, dictionary, "moveUpKey", m_nMoveUpKey);
    readKeyCode(*this, dictionary, "moveDownKey", m_nMoveDownKey);
    readKeyCode(*this, dictionary, "moveLeftKey", m_nMoveLeftKey);
    readKeyCode(*this, dictionary, "moveRightKey", m_nMoveRightKey);
    readKeyCode(*this, dictionary, "motorCWKey", m_nMotorCWKey);
    readKeyCode(*this, dictionary, "motorCCWKey", m_nMotorCCWKey);
    readKeyCode(*this, dictionary, "rotateLeftKey", m_nRotateLeftKey);
    readKeyCode(*this, dictionary, "rotateRightKey", m_nRotateRightKey);
    readKeyCode(*this, dictionary, "shootKey", m_nShootKey);
    readKeyCode(*this, dictionary, "jumpKey", m_nJumpKey);

    // Without this copy after the attribute read, the worker thread would keep the previous data's
    // thresholds.
    m_fBackDeletionThreshold.store(m_pBackDeletionThreshold->value(0.0f), std::memory_order_relaxed);
    m_fSidesDeletionThreshold.store(m_pSidesDeletionThreshold->value(0.0f), std::memory_order_relaxed);
}

void RZModelGeneralSettings::setBackDeletionThreshold(float threshold)
{
    // The atomic takes the attribute's stored value back, not the argument, so both always hold
    // the same number.
    m_pBackDeletionThreshold->setValue(threshold, 0.0f);
    m_fBackDeletionThreshold.store(m_pBackDeletionThreshold->value(0.0f), std::memory_order_relaxed);
}

void RZModelGeneralSettings::setSidesDeletionThreshold(float threshold)
{
    m_pSidesDeletionThreshold->setValue(threshold, 0.0f);
    m_fSidesDeletionThreshold.store(m_pSidesDeletionThreshold->value(0.0f), std::memory_order_relaxed);
}

bool RZModelGeneralSettings::beginGameplayOverride()
{
    // True only on the step from 0 to 1; for example, two overlapping begins answer true, then
    // false, leaving the count at 2.
    return ++m_nGameplayOverrides == 1;
}

bool RZModelGeneralSettings::endGameplayOverride()
{
    // An unmatched end leaves the count at 0. After two begins, the ends answer false, then true.
    if (m_nGameplayOverrides == 0)
        return false;
    return --m_nGameplayOverrides == 0;
}

GEDictionary* RZModelGeneralSettings::getDictionary()
{
    // The plain keys are written over the base dictionary, formatted so initWithDictionary can
    // read each one back.
    GEDictionary* dictionary = RZModel::getDictionary();
    dictionary->setObject(GEString::createWithFormat("%u", m_uLastIdNumber), "lastIdNumber");
    // "%f" writes six decimals; for example, the default increase 0.1 is written as "0.100000".
    dictionary->setObject(GEString::createWithFormat("%f", m_fGameSpeedMin), "gameSpeedMin");
    dictionary->setObject(GEString::createWithFormat("%f", m_fGameSpeedMax), "gameSpeedMax");
    dictionary->setObject(GEString::createWithFormat("%f", m_fGameSpeedIncrease), "gameSpeedIncrease");
    dictionary->setObject(m_pPlatformSpecificValues, "platformSpecificValues");
    dictionary->setObject(GEString::create(m_sVersionNumber.m_sString), "versionNumber");
    dictionary->setObject(GEString::create(m_sApplicationName.m_sString), "applicationName");
    dictionary->setObject(GEString::create(m_sComments.m_sString), "comments");
    dictionary->setObject(GEString::create(m_sResetText.m_sString), "resetText");
    dictionary->setObject(GEString::create(m_sScoreType.m_sString), "scoreType");
    for (int i = 0; i < 4; i++)
        dictionary->setObject(GEString::createWithFormat("%d", m_nObjectFrameEdgeStates[i]),
                              "objectFrameEdgeState_" + std::to_string(i));
    // The rect uses the {{x,y},{w,h}} form with four decimals; for example, the default writes
    // "{{0.0000,0.0000},{1.0000,1.0000}}".
    dictionary->setObject(GEString::createWithFormat("{{%.4f,%.4f},{%.4f,%.4f}}", m_objectFrameRect.origin.x,
                                                     m_objectFrameRect.origin.y, m_objectFrameRect.size.width,
                                                     m_objectFrameRect.size.height),
                          "objectFrameRect");
    dictionary->setObject(GEString::create(m_sIbVersion.m_sString), "_ibVersion");
    // Only the two exact texts are written. An unknown orientation that fell back to portrait
    // therefore saves as the portrait text and raises no warning on the next load.
    dictionary->setObject(GEString::create(m_nOrientation == OrientationPortrait ? kPortrait : kLandscape), "orientation");
    dictionary->setObject(GEString::createWithFormat("%d", m_nScreenAdjustment), "screenAdjustment");
    // Saved as whole degrees, so a fractional angle such as 12.5 does not survive a save and
    // reload.
    dictionary->setObject(GEString::createWithFormat("%d", rzSaturatingInt(gameplayAngleDirection())),
                          "gameplayAngleDirection");
    // The key names and member pointers, in the reading order used by initWithDictionary.
    const KeyCodeField keyCodes[] = {
        {"moveUpKey", &RZModelGeneralSettings::m_nMoveUpKey},
        {"moveDownKey", &RZModelGeneralSettings::m_nMoveDownKey},
        {"moveLeftKey", &RZModelGeneralSettings::m_nMoveLeftKey},
        {"moveRightKey", &RZModelGeneralSettings::m_nMoveRightKey},
        {"motorCWKey", &RZModelGeneralSettings::m_nMotorCWKey},
        {"motorCCWKey", &RZModelGeneralSettings::m_nMotorCCWKey},
        {"rotateLeftKey", &RZModelGeneralSettings::m_nRotateLeftKey},
        {"rotateRightKey", &RZModelGeneralSettings::m_nRotateRightKey},
        {"shootKey", &RZModelGeneralSettings::m_nShootKey},
        {"jumpKey", &RZModelGeneralSettings::m_nJumpKey},
    };
    for (const KeyCodeField& keyCode : keyCodes)
        dictionary->setObject(GEString::createWithFormat("%d", this->*keyCode.field), keyCode.key);
    return dictionary;
}

int32_t RZModelGeneralSettings::objectFrameEdgeState(int index) const
{
    // An index outside 0 to 3 answers 0, the same value as EdgeFollow.
    return index >= 0 && index < 4 ? m_nObjectFrameEdgeStates[index] : 0;
}

GEPoint RZModelGeneralSettings::gameplayDirection() const
{
    const float pi = 3.14159265358979323846f;
    float angle = gameplayAngleDirection();
    // The sine is negated, which flips y: 0 degrees gives (1, 0), and 90 degrees gives about (0,
    // -1).
    return GEPoint(std::cos(angle * pi / 180.0f), std::sin(angle * -pi / 180.0f));
}

const char* RZModelGeneralSettings::platformValue(const char* platformName, const char* key) const
{
    // A null platform name or key is looked up as the empty name. Null comes back only when there
    // is no dictionary for the platform; a missing key gives "".
    GEDictionary* platform = m_pPlatformSpecificValues->dictionaryForKey(platformName ? platformName : "");
    if (!platform)
        return nullptr;
    const GEString* text = rzTextObjectForKey(platform, key ? key : "");
    return text ? text->getCString() : "";
}

bool RZModelGeneralSettings::isFixedPosition() const { return m_pFixedPosition->value(); }
bool RZModelGeneralSettings::isFixedRotation() const { return m_pFixedRotation->value(); }
bool RZModelGeneralSettings::isForcedMovement() const { return m_pForcedMovement->value(); }
GEPoint RZModelGeneralSettings::moveSpeed() const { return m_pMoveSpeed->value(0.0f); }
void RZModelGeneralSettings::setMoveSpeed(const GEPoint& speed) { m_pMoveSpeed->setValue(speed, 0.0f); }
GEPoint RZModelGeneralSettings::upForce() const { return m_pJump->value(0.0f); }
void RZModelGeneralSettings::setUpForce(const GEPoint& force) { m_pJump->setValue(force, 0.0f); }
float RZModelGeneralSettings::upForceDuration() const { return m_pJumpTimeout->value(0.0f); }
void RZModelGeneralSettings::setUpForceDuration(float duration) { m_pJumpTimeout->setValue(duration, 0.0f); }
float RZModelGeneralSettings::upForceCounter() const { return m_pJumpCounter->value(0.0f); }
void RZModelGeneralSettings::setUpForceCounter(float counter) { m_pJumpCounter->setValue(counter, 0.0f); }
float RZModelGeneralSettings::jumpGroundThreshold() const { return m_pJumpGroundThreshold->value(0.0f); }
bool RZModelGeneralSettings::isUpForceFromGround() const { return m_pJumpFromGround->value(); }
void RZModelGeneralSettings::setUpForceFromGround(bool fromGround) { m_pJumpFromGround->setValue(fromGround); }
float RZModelGeneralSettings::leftLeanForce() const { return m_pLeftLeanForce->value(0.0f); }
void RZModelGeneralSettings::setLeftLeanForce(float force) { m_pLeftLeanForce->setValue(force, 0.0f); }
float RZModelGeneralSettings::rightLeanForce() const { return m_pRightLeanForce->value(0.0f); }
void RZModelGeneralSettings::setRightLeanForce(float force) { m_pRightLeanForce->setValue(force, 0.0f); }
float RZModelGeneralSettings::simulationTimeScale() const { return m_pSimulationTimeScale->value(0.0f); }
void RZModelGeneralSettings::setSimulationTimeScale(float scale) { m_pSimulationTimeScale->setValue(scale, 0.0f); }
float RZModelGeneralSettings::friction() const { return m_pFriction->value(0.0f); }
void RZModelGeneralSettings::setFriction(float friction) { m_pFriction->setValue(friction, 0.0f); }
GEPoint RZModelGeneralSettings::characterFriction() const { return m_pCharacterFriction->value(0.0f); }
void RZModelGeneralSettings::setCharacterFriction(const GEPoint& friction) { m_pCharacterFriction->setValue(friction, 0.0f); }
float RZModelGeneralSettings::velocityScale() const { return m_pVelocityScale->value(0.0f); }
void RZModelGeneralSettings::setVelocityScale(float scale) { m_pVelocityScale->setValue(scale, 0.0f); }
float RZModelGeneralSettings::rotationScale() const { return m_pRotationScale->value(0.0f); }
void RZModelGeneralSettings::setRotationScale(float scale) { m_pRotationScale->setValue(scale, 0.0f); }
GEPoint RZModelGeneralSettings::gravity() const { return m_pGravity->value(0.0f); }
void RZModelGeneralSettings::setGravity(const GEPoint& gravity) { m_pGravity->setValue(gravity, 0.0f); }
bool RZModelGeneralSettings::autoImageDirection() const { return m_pAutoImageDirection->value(); }
float RZModelGeneralSettings::restitution() const { return m_pRestitution->value(0.0f); }
void RZModelGeneralSettings::setRestitution(float restitution) { m_pRestitution->setValue(restitution, 0.0f); }
float RZModelGeneralSettings::scoreMultiplier() const { return m_pScoreMultiplier->value(0.0f); }
void RZModelGeneralSettings::setScoreMultiplier(float multiplier) { m_pScoreMultiplier->setValue(multiplier, 0.0f); }
float RZModelGeneralSettings::platformFriction() const { return m_pPlatformFriction->value(0.0f); }
void RZModelGeneralSettings::setPlatformFriction(float friction) { m_pPlatformFriction->setValue(friction, 0.0f); }
GEPoint RZModelGeneralSettings::bounceForce() const { return m_pBounceForce->value(0.0f); }
void RZModelGeneralSettings::setBounceForce(const GEPoint& force) { m_pBounceForce->setValue(force, 0.0f); }

RZModelSpriteContainer* RZModelGeneralSettings::icon() const
{
    // Guarded so the call does not rely on the constructor having set the icon attribute.
    return m_pIcon ? m_pIcon->value() : nullptr;
}

void RZModelGeneralSettings::appendDataKeys(std::vector<const char*>& keys) const
{
    // The base keys come first. The list below must name every plain key that initWithDictionary
    // reads and getDictionary writes.
    RZModel::appendDataKeys(keys);
    keys.insert(keys.end(),
                {"lastIdNumber", "versionNumber", "applicationName", "comments", "resetText", "moveUpKey", "moveDownKey",
                 "moveLeftKey", "moveRightKey", "motorCWKey", "motorCCWKey", "rotateLeftKey", "rotateRightKey",
                 "shootKey", "jumpKey", "scoreType", "_ibVersion", "orientation", "screenAdjustment",
                 "gameplayAngleDirection", "objectFrameRect", "objectFrameEdgeState_0", "objectFrameEdgeState_1",
                 "objectFrameEdgeState_2", "objectFrameEdgeState_3", "gameSpeedMin", "gameSpeedMax", "gameSpeedIncrease",
                 "platformSpecificValues"});
}
