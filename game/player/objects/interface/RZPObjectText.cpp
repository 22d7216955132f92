#include "game/player/objects/interface/RZPObjectText.h"

#include "game/model/interface/RZModelObjectLabel.h"

using namespace ge;

// TODO(runtime): new, binding from "Action", autorelease.
RZPObjectText* RZPObjectText::create(RZModelObjectLabel*)
{
    return nullptr;
}

// TODO(runtime): the model's label as child 123 at the model's z depth.
RZPObjectText::RZPObjectText(RZModelObjectLabel* model) : m_fTime(0.0f), m_pLabelModel(model)
{
    m_uType = RZPObjectTypeLevelText;
}

RZPObjectText::~RZPObjectText() = default;

// TODO(runtime): placement and bound text.
void RZPObjectText::update(float dt)
{
    RZPObject::update(dt);
}

RZModelObjectLabel* RZPObjectText::model()
{
    return m_pLabelModel;
}
