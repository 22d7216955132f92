#include "game/player/objects/interface/RZPObjectManipulator.h"

#include "game/model/interface/RZModelObjectManipulator.h"

RZPObjectManipulator::RZPObjectManipulator() : m_pManipulatorModel(nullptr), m_bAbsolute(false) {}

// TODO(runtime): the model and its control style.
void RZPObjectManipulator::setModel(RZModelObject*) {}

// TODO(runtime): the model's sensitivity.
float RZPObjectManipulator::sensitivity()
{
    return 0.0f;
}
