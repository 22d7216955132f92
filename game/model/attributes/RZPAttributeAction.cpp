/*
 * Builds the Action and Path attributes. The action owns its curve, deleting it when replaced and
 * when destroyed, and its update walks outward links from itself to find the object whose member
 * function it calls.
 */
#include "game/model/attributes/RZPAttributeAction.h"

#include "game/model/attributes/RZAnimationCurve.h"
#include "game/model/RZModel.h"

using namespace ge;

RZPAttributeAction::RZPAttributeAction(GEObject* owner, RZPAttributeValueType valueType)
    : RZPAttribute(owner, RZPAttributeTypeAction, valueType), m_callback(nullptr), m_pCurve(nullptr)
{
}

RZPAttributeAction::~RZPAttributeAction()
{
    delete m_pCurve;
}

void RZPAttributeAction::setCurve(RZAnimationCurve* curve)
{
    if (curve == m_pCurve)
        return;
    delete m_pCurve;
    m_pCurve = curve;
}

void RZPAttributeAction::update(float)
{
    if (!m_pCurve || !m_callback)
        return;
    RZModel* owner = ownerModel();
    if (m_pCurve->value(owner ? owner->time() : 0.0f) <= 0.0f)
        return;
    // Only Out links are followed, so an In link stops the walk there; with no link the callback
    // runs on this attribute's own owner.
    RZPAttribute* reached = this;
    while (reached->linkSource() && reached->direction() == RZPAttributeDirectionOut)
        reached = reached->linkSource();
    if (GEObject* target = reached->model())
        (target->*m_callback)();
}

RZPAttributePath::RZPAttributePath(GEObject* owner, RZPAttributeValueType valueType)
    : RZPAttribute(owner, RZPAttributeTypePath, valueType)
{
}
