#include "game/model/attributes/RZPAttributeReference.h"

#include "engine/base/GEDictionary.h"
#include "game/model/RZDataReading.h"
#include "game/model/RZLog.h"
#include "game/model/RZModel.h"
#include "game/model/RZModelController.h"
#include "game/model/media/RZModelAnimation.h"
#include "game/model/media/RZModelSound.h"
#include "game/model/media/RZModelSpriteContainer.h"
#include "game/model/objects/RZModelAsset.h"

using namespace ge;

namespace {

// The result of reading a reference's "value".
struct ReferenceLookup {
    // False when "value" is missing or empty: the reference stays as it was.
    bool present;
    // The model registered under the id; null for an unknown id.
    RZModel* model;
};

ReferenceLookup lookUpSignedId(GEDictionary* dictionary)
{
    const GEString* text = rzTextObjectForKey(dictionary, "value");
    if (!text || text->length() == 0)
        return {false, nullptr};
    return {true, RZModelController::shared()->getModel(static_cast<uint32_t>(text->intValue()))};
}

ReferenceLookup lookUpUnsignedId(GEDictionary* dictionary)
{
    const GEString* text = rzTextObjectForKey(dictionary, "value");
    if (!text || text->length() == 0)
        return {false, nullptr};
    return {true, RZModelController::shared()->getModel(text->uintValue())};
}

GEDictionary* withReference(GEDictionary* dictionary, RZModel* model, bool isUnsigned)
{
    if (dictionary && model) {
        if (isUnsigned)
            dictionary->setObject(GEString::createWithFormat("%u", model->id()), "value");
        else
            dictionary->setObject(GEString::createWithFormat("%d", static_cast<int>(model->id())), "value");
    }
    return dictionary;
}

} // namespace

// Sprite

RZPAttributeSprite::RZPAttributeSprite(GEObject* owner, RZPAttributeValueType valueType)
    : RZPAttribute(owner, RZPAttributeTypeSprite, valueType), m_pValue(nullptr), m_bExcludeFromAtlas(false)
{
}

void RZPAttributeSprite::initConnectionsWithDictionary(GEDictionary* dictionary)
{
    ReferenceLookup lookup = lookUpSignedId(dictionary);
    if (!lookup.present)
        return;
    if (auto* container = geDynamicCast<RZModelSpriteContainer>(lookup.model)) {
        m_pValue = container;
        container->setExcludeFromAtlas(m_bExcludeFromAtlas);
    } else {
        m_pValue = nullptr;
        RZLog("[RZPAttributeSprite] - object type id mismatch");
    }
}

GEDictionary* RZPAttributeSprite::getConnectionDictionary()
{
    return withReference(RZPAttribute::getConnectionDictionary(), m_pValue, false);
}

void RZPAttributeSprite::cleanup()
{
    if (m_pValue)
        m_pValue->cleanup();
}

void RZPAttributeSprite::match(RZPAttribute* other)
{
    auto* source = geDynamicCast<RZPAttributeSprite>(other);
    if (!source)
        return;
    RZPAttribute::match(other);
    m_pValue = source->m_pValue;
}

// Animation

RZPAttributeAnimation::RZPAttributeAnimation(GEObject* owner, RZPAttributeValueType valueType)
    : RZPAttribute(owner, RZPAttributeTypeAnimation, valueType), m_pValue(nullptr), m_pSprite(nullptr)
{
}

void RZPAttributeAnimation::initConnectionsWithDictionary(GEDictionary* dictionary)
{
    ReferenceLookup lookup = lookUpSignedId(dictionary);
    if (!lookup.present)
        return;
    m_pValue = geDynamicCast<RZModelAnimation>(lookup.model);
}

GEDictionary* RZPAttributeAnimation::getConnectionDictionary()
{
    return withReference(RZPAttribute::getConnectionDictionary(), m_pValue, false);
}

void RZPAttributeAnimation::cleanup()
{
    if (m_pValue)
        m_pValue->cleanup();
}

void RZPAttributeAnimation::setValue(RZModel* animation)
{
    if (!animation)
        return;
    m_pValue = animation;
    if (RZModel* owner = ownerModel())
        owner->attributeDidUpdated(this);
    attributeDidChanged();
}

// Asset

RZPAttributeAsset::RZPAttributeAsset(GEObject* owner, RZPAttributeValueType valueType)
    : RZPAttribute(owner, RZPAttributeTypeAsset, valueType), m_pValue(nullptr)
{
}

void RZPAttributeAsset::initConnectionsWithDictionary(GEDictionary* dictionary)
{
    ReferenceLookup lookup = lookUpSignedId(dictionary);
    if (!lookup.present)
        return;
    m_pValue = geDynamicCast<RZModelAsset>(lookup.model);
}

GEDictionary* RZPAttributeAsset::getConnectionDictionary()
{
    return withReference(RZPAttribute::getConnectionDictionary(), m_pValue, false);
}

void RZPAttributeAsset::setValue(RZModel* asset)
{
    m_pValue = asset;
    attributeDidChanged();
}

void RZPAttributeAsset::match(RZPAttribute* other)
{
    auto* source = geDynamicCast<RZPAttributeAsset>(other);
    if (!source)
        return;
    RZPAttribute::match(other);
    m_pValue = source->m_pValue;
}

// Sound

RZPAttributeSound::RZPAttributeSound(GEObject* owner, RZPAttributeValueType valueType)
    : RZPAttribute(owner, RZPAttributeTypeSound, valueType), m_pValue(nullptr)
{
}

void RZPAttributeSound::initConnectionsWithDictionary(GEDictionary* dictionary)
{
    ReferenceLookup lookup = lookUpUnsignedId(dictionary);
    if (!lookup.present)
        return;
    m_pValue = geDynamicCast<RZModelSound>(lookup.model);
}

GEDictionary* RZPAttributeSound::getConnectionDictionary()
{
    return withReference(RZPAttribute::getConnectionDictionary(), m_pValue, true);
}
