/*
 * Keeps the model as a manipulator model (null for a model of another class) and reads from it the
 * absolute flag and the sensitivity, which is 0 without a model.
 */
#include "game/player/objects/interface/RZPObjectManipulator.h"

#include "game/model/interface/RZModelObjectManipulator.h"

using namespace ge;

RZPObjectManipulator::RZPObjectManipulator() : m_pManipulatorModel(nullptr), m_bAbsolute(false) {}

void RZPObjectManipulator::setModel(RZModelObject* model)
{
    m_pManipulatorModel = model ? geDynamicCast<RZModelObjectManipulator>(model) : nullptr;
    m_bAbsolute = m_pManipulatorModel && m_pManipulatorModel->controlStyleKind() == RZManipulatorStyle::Absolute;
}

float RZPObjectManipulator::sensitivity()
{
    return m_pManipulatorModel ? m_pManipulatorModel->sensitivity() : 0.0f;
}
