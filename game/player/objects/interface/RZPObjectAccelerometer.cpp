/*
 * Handles the tilt control's accelerometer samples. Each sample's x reading either leans every
 * character of the input controller (the rotate kind, landscape only) or moves them: absolutely,
 * to a screen x, or relatively, by a move vector. The control takes the delegate role in onEnter.
 * It gives it up in onExit and in its destructor through resignDelegate, which acts only while
 * isDelegate holds. Sensitivity comes from the accelerometer model, or from the manipulator when
 * there is none.
 */
#include "game/player/objects/interface/RZPObjectAccelerometer.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/GEDirector.h"
#include "engine/platform/AccelerometerDispatcher.h"
#include "game/model/interface/RZModelObjectAccelerometer.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/player/RZPInputController.h"
#include "game/player/objects/RZPObjectAssetCharacter.h"

using namespace ge;

RZPObjectAccelerometer* RZPObjectAccelerometer::create(RZModelObject* model)
{
    auto* control = new RZPObjectAccelerometer();
    if (!control->init()) {
        control->release();
        return nullptr;
    }
    control->setModel(model);
    control->autorelease();
    return control;
}

RZPObjectAccelerometer::RZPObjectAccelerometer() : m_pAccelerometerModel(nullptr) {}

RZPObjectAccelerometer::~RZPObjectAccelerometer()
{
    resignDelegate();
}

bool RZPObjectAccelerometer::isDelegate() const
{
    // The cast is needed because, with two bases, the delegate part of this object need not share
    // its address. Comparing the plain pointer could miss a match.
    return AccelerometerDispatcher::sharedAccelerometerDispather()->getDelegate() ==
           static_cast<const GEAccelerometerDelegate*>(this);
}

void RZPObjectAccelerometer::resignDelegate()
{
    if (!isDelegate())
        return;
    // With a director the delegate is cleared through its accelerometer. When existingDirector
    // gives none, the shared dispatcher is used directly, so a destructor that runs late still
    // clears the delegate.
    if (GEDirector* director = GEDirector::existingDirector())
        director->getAccelerometer()->setDelegate(nullptr);
    else
        AccelerometerDispatcher::sharedAccelerometerDispather()->addDelegate(nullptr);
}

void RZPObjectAccelerometer::onEnter()
{
    RZPObjectManipulator::onEnter();
    GEDirector::sharedDirector()->getAccelerometer()->setDelegate(this);
}

void RZPObjectAccelerometer::onExit()
{
    resignDelegate();
    RZPObjectManipulator::onExit();
}

void RZPObjectAccelerometer::setModel(RZModelObject* model)
{
    // A model that is not an accelerometer model leaves this null, and didAccelerate then ignores
    // every sample.
    m_pAccelerometerModel = model ? geDynamicCast<RZModelObjectAccelerometer>(model) : nullptr;
    RZPObjectManipulator::setModel(model);
}

float RZPObjectAccelerometer::sensitivity()
{
    return m_pAccelerometerModel ? m_pAccelerometerModel->sensitivity() : RZPObjectManipulator::sensitivity();
}

void RZPObjectAccelerometer::didAccelerate(GEAcceleration* acceleration)
{
    if (!acceleration || !m_pAccelerometerModel)
        return;
    const float ax = static_cast<float>(acceleration->x);
    // A NaN or infinite reading is dropped before it can reach any character.
    if (!std::isfinite(ax))
        return;
    RZModelGeneralSettings* settings = RZModelGeneralSettings::shared();
    const bool move = m_pAccelerometerModel->controlKind() == RZAccelerometerControl::Move;

    if (!move) {
        // Leaning is a landscape control.
        if (!settings || settings->orientation() != RZModelGeneralSettings::OrientationLandscape)
            return;
        // The lean strength is twice the tilt, kept in 0..1. For example, ax = 0.3 gives 0.6, and
        // ax = -0.7 gives 1.4, which is cut to 1.
        const float lean = std::clamp(std::fabs(ax) * 2.0f, 0.0f, 1.0f);
        RZPInputController::shared()->forEachCharacter([lean, ax](RZPObjectAssetCharacter* character) {
            character->setLeanMultiplier(lean);
            // One direction is pressed and the other released, so only one rotation is held at a
            // time. An ax of exactly 0 counts as left.
            if (ax > 0.0f) {
                character->actionRotateRightPressed();
                character->actionRotateLeftReleased();
            } else {
                character->actionRotateLeftPressed();
                character->actionRotateRightReleased();
            }
            return true;
        });
        return;
    }

    if (m_bAbsolute) {
        const float width = settings ? settings->designResolution().width : 0.0f;
        // The tilt maps around the screen's centre. With width 480, ax 0.5 and sensitivity 2, x =
        // 0.5 × 240 × 2 + 240 = 480. An ax of 0 gives the centre, 240. Without settings the width
        // is 0, so every target x is 0.
        const float x = ax * (width / 2.0f) * sensitivity() + width / 2.0f;
        RZPInputController::shared()->forEachCharacter([x](RZPObjectAssetCharacter* character) {
            character->setTargetPosition(GEPoint(x, character->getPosition().y));
            return true;
        });
    } else {
        const GEPoint vector(ax * sensitivity(), 0.0f);
        // The comparison is exact, so any change at all in the tilt sends a new vector.
        if (m_bMoveVectorSent && vector.x == m_obLastMoveVector.x && vector.y == m_obLastMoveVector.y)
            return;
        m_obLastMoveVector = vector;
        m_bMoveVectorSent = true;
        RZPInputController::shared()->applyMoveVectorOnCharacters(vector);
    }
}
