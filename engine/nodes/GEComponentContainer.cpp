/*
 * Implements a set of named components held in a GEDictionary, together with the calls that enter,
 * update and remove them. The dictionary is made on the first add, which also schedules the
 * owner's update; removeAll releases the dictionary and unschedules that update. Each component
 * has its owner set before onEnter and cleared after onExit.
 */
#include "engine/nodes/GEComponentContainer.h"

#include "engine/base/GEDictionary.h"
#include "engine/nodes/GENode.h"

namespace ge {

GEComponent::GEComponent() : m_pOwner(nullptr)
{
}

GEComponent::~GEComponent() = default;

bool GEComponent::init()
{
    return true;
}

void GEComponent::onEnter()
{
}

void GEComponent::onExit()
{
}

void GEComponent::update(float)
{
}

GEComponentContainer::GEComponentContainer(GENode* owner) : m_pComponents(nullptr), m_pOwner(owner)
{
}

GEComponentContainer::~GEComponentContainer()
{
    GE_SAFE_RELEASE_NULL(m_pComponents);
}

GEComponent* GEComponentContainer::get(const char* name) const
{
    if (!m_pComponents || !name)
        return nullptr;
    return static_cast<GEComponent*>(m_pComponents->objectForKey(std::string(name)));
}

bool GEComponentContainer::add(GEComponent* component)
{
    // setName turns a null name into an empty one, so testing the first character catches both
    // cases.
    if (!component || component->getName()[0] == '\0')
        return false;
    if (!m_pComponents) {
        m_pComponents = new GEDictionary();
        // Components are updated from the owner's per-frame update.
        m_pOwner->scheduleUpdate();
    }
    // A duplicate name leaves the existing component in place and does not touch the new one.
    if (m_pComponents->objectForKey(std::string(component->getName())))
        return false;
    component->setOwner(m_pOwner);
    m_pComponents->setObject(component, std::string(component->getName()));
    component->onEnter();
    return true;
}

bool GEComponentContainer::remove(const char* name)
{
    GEComponent* component = get(name);
    if (!component)
        return false;
    // The retain keeps the component alive through onExit and the owner reset while the dictionary
    // drops its reference.
    component->retain();
    component->onExit();
    component->setOwner(nullptr);
    m_pComponents->removeObjectForKey(std::string(name));
    component->release();
    return true;
}

void GEComponentContainer::removeAll()
{
    if (!m_pComponents)
        return;
    // Every component gets onExit and loses its owner before the dictionary and its references are
    // released.
    for (GEDictElement* element = m_pComponents->firstElement(); element; element = element->next()) {
        auto* component = static_cast<GEComponent*>(element->getObject());
        component->onExit();
        component->setOwner(nullptr);
    }
    // The dictionary goes with its components, so that a later add schedules the update again.
    GE_SAFE_RELEASE_NULL(m_pComponents);
    m_pOwner->unscheduleUpdate();
}

void GEComponentContainer::visit(float dt)
{
    if (!m_pComponents)
        return;
    // Components are updated in the dictionary's element order.
    for (GEDictElement* element = m_pComponents->firstElement(); element; element = element->next())
        static_cast<GEComponent*>(element->getObject())->update(dt);
}

bool GEComponentContainer::isEmpty() const
{
    return !m_pComponents || m_pComponents->count() == 0;
}

} // namespace ge
