#include "game/model/RZModel.h"

#include "engine/base/GEArray.h"
#include "engine/base/GEDictionary.h"
#include "game/model/RZDataReading.h"
#include "game/model/RZModelController.h"
#include "game/model/RZPAttributeGroup.h"
#include "game/model/RZPAttributeValues.h"

using namespace ge;

RZModel::RZModel(const GEString& className, const GEString& name)
    : m_pNameAttribute(nullptr),
      m_sClassName(className),
      m_pAttributes(new GEArray()),
      m_uId(RZModelController::nextId()),
      m_fTime(0.0f),
      m_bCleaningUp(false)
{
    m_pAttributes->init();
    m_pNameAttribute = static_cast<RZPAttributeString*>(
        addAttribute("Name", RZPAttributeTypeString, 0, nullptr, 0, false));
    m_pNameAttribute->setValue(name);
}

RZModel::~RZModel()
{
    GE_SAFE_RELEASE(m_pAttributes);
}

RZPAttribute* RZModel::addAttribute(const GEString& name, RZPAttributeType type, RZPAttributeValueType valueType,
                                    RZPAttributeGroup* group, RZPAttributeDirection direction, bool connectable)
{
    RZPAttribute* attribute = RZPAttribute::createAttribute(this, type, valueType);
    if (!attribute)
        return nullptr;
    attribute->setConnectable(connectable);
    attribute->setName(name);
    attribute->setDirection(direction);
    m_pAttributes->addObject(attribute);
    if (group)
        group->addAttribute(attribute);
    // The list holds the attribute from here on; it lives as long as the model.
    attribute->release();
    return attribute;
}

void RZModel::initWithDictionary(GEDictionary* dictionary)
{
    if (!dictionary)
        return;
    m_uId = rzUIntForKey(dictionary, "id");
    // Last to first; two attributes may share a name, and each reads the same sub-dictionary.
    for (unsigned int i = m_pAttributes->count(); i > 0; i--) {
        auto* attribute = static_cast<RZPAttribute*>(m_pAttributes->objectAtIndex(i - 1));
        if (GEDictionary* subDictionary = dictionary->dictionaryForKey(attribute->nameText()))
            attribute->initWithDictionary(subDictionary);
    }
}

void RZModel::initConnectionsWithDictionary(GEDictionary* dictionary)
{
    if (!dictionary)
        return;
    for (unsigned int i = m_pAttributes->count(); i > 0; i--) {
        auto* attribute = static_cast<RZPAttribute*>(m_pAttributes->objectAtIndex(i - 1));
        if (GEDictionary* subDictionary = dictionary->dictionaryForKey(attribute->nameText()))
            attribute->initConnectionsWithDictionary(subDictionary);
    }
}

GEDictionary* RZModel::getDictionary()
{
    GEDictionary* dictionary = GEDictionary::create();
    dictionary->setObject(GEString::createWithFormat("%u", m_uId), "id");
    dictionary->setObject(GEString::create(m_sClassName.m_sString), "className");
    for (GEObject* object : *m_pAttributes) {
        auto* attribute = static_cast<RZPAttribute*>(object);
        GEDictionary* attributeDictionary = attribute->getDictionary();
        if (attributeDictionary && attributeDictionary->count() > 0)
            dictionary->setObject(attributeDictionary, attribute->nameText());
    }
    return dictionary;
}

GEDictionary* RZModel::getConnectionsDictionary()
{
    GEDictionary* dictionary = GEDictionary::create();
    dictionary->setObject(GEString::createWithFormat("%u", m_uId), "id");
    for (GEObject* object : *m_pAttributes) {
        auto* attribute = static_cast<RZPAttribute*>(object);
        GEDictionary* attributeDictionary = attribute->getConnectionDictionary();
        if (attributeDictionary && attributeDictionary->count() > 0)
            dictionary->setObject(attributeDictionary, attribute->nameText());
    }
    return dictionary;
}

void RZModel::cleanup()
{
    if (m_bCleaningUp)
        return;
    m_bCleaningUp = true;
    // Keep the model alive while it leaves the controller, which may hold its last reference.
    retain();
    RZModelController::shared()->removeModel(this);
    for (GEObject* object : *m_pAttributes)
        static_cast<RZPAttribute*>(object)->cleanup();
    m_bCleaningUp = false;
    release();
}

void RZModel::match(RZModel* other)
{
    if (!other || other == this)
        return;
    unsigned int count = m_pAttributes->count();
    GEArray* otherAttributes = other->m_pAttributes;
    for (unsigned int i = 0; i < count && i < otherAttributes->count(); i++) {
        static_cast<RZPAttribute*>(m_pAttributes->objectAtIndex(i))
            ->match(static_cast<RZPAttribute*>(otherAttributes->objectAtIndex(i)));
    }
}

void RZModel::update(float dt)
{
    for (GEObject* object : *m_pAttributes)
        object->update(dt);
}

void RZModel::attributeDidUpdated(RZPAttribute*)
{
}

void RZModel::attributeDidConnected(RZPAttribute*)
{
}

void RZModel::attributeWillDisconnected(RZPAttribute*)
{
}

GEString RZModel::name() const
{
    return m_pNameAttribute->value();
}

void RZModel::setName(const GEString& name)
{
    m_pNameAttribute->setValue(name);
}
