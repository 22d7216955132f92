/*
 * Implements the sprite, animation, asset and sound references, which resolve "value" only in the
 * connections pass. A lookup turns the text into an id, fetches the model registered under it from
 * the shared controller, and keeps it only if it is of the wanted class. A wrong class is logged
 * at once; an unknown id goes to the unresolved-reference list. Writing back puts the held model's
 * id under "value": signed for sprite, animation and asset, unsigned for sound.
 */
#include "game/model/attributes/RZPAttributeReference.h"

#include <cstdarg>
#include <cstdio>

#include "engine/base/GEDictionary.h"
#include "game/model/RZDataReading.h"
#include "game/model/RZLog.h"
#include "game/model/RZModel.h"
#include "game/model/RZModelController.h"
#include "game/model/RZUnresolvedReferences.h"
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
    // Kept for the deferred log line, which names the unknown id.
    uint32_t id = 0;
};

ReferenceLookup lookUpSignedId(GEDictionary* dictionary)
{
    const GEString* text = rzTextObjectForKey(dictionary, "value");
    if (!text || text->length() == 0)
        return {false, nullptr};
    // The text is read as a signed int and its bits are reused as the id, so "-1" gives
    // 4294967295. withReference writes that id back with %d as "-1".
    const uint32_t id = static_cast<uint32_t>(text->intValue());
    return {true, RZModelController::shared()->getModel(id), id};
}

ReferenceLookup lookUpUnsignedId(GEDictionary* dictionary)
{
    const GEString* text = rzTextObjectForKey(dictionary, "value");
    if (!text || text->length() == 0)
        return {false, nullptr};
    // Sound ids are read with uintValue and written with %u, so ids above the int range keep their
    // text both ways.
    const uint32_t id = text->uintValue();
    return {true, RZModelController::shared()->getModel(id), id};
}

// An id no model has: logged now, or once loading is complete if it is still unknown then.
__attribute__((format(printf, 2, 3))) void logUnknownReference(uint32_t id, const char* format, ...)
{
    // vsnprintf cuts a longer line to 255 characters plus the terminator.
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    // Only a line that defer does not take is logged here.
    if (!RZUnresolvedReferences::defer(id, line))
        RZLog("%s", line);
}

// The looked-up model when it is of the wanted kind; otherwise null, with a log line naming the
// owner model, the attribute, the id and what it found.
// `hint`, when given, says how to reach what was meant from a model of the wrong kind.
template <typename Wanted>
Wanted* resolved(const char* tag, const RZPAttribute* attribute, const RZModel* owner, GEDictionary* dictionary,
                 const ReferenceLookup& lookup, const char* wanted, const char* hint = "")
{
    if (auto* model = geDynamicCast<Wanted>(lookup.model))
        return model;
    // The raw text is logged rather than lookup.id, so a signed id shows as written, such as "-1".
    const std::string id = rzTextForKey(dictionary, "value");
    const std::string ownerName = owner ? owner->logName() : std::string("no model");
    // A found model of the wrong class is logged at once, since waiting cannot change its class;
    // only a missing model is deferred.
    if (lookup.model)
        RZLog("[%s] %s: %s %s is a %s, not %s: no reference%s", tag, ownerName.c_str(), attribute->nameText().c_str(),
              id.c_str(), lookup.model->classNameText().c_str(), wanted, hint);
    else
        logUnknownReference(lookup.id, "[%s] %s: %s %s is no known model: no reference", tag, ownerName.c_str(),
                            attribute->nameText().c_str(), id.c_str());
    return nullptr;
}

GEDictionary* withReference(GEDictionary* dictionary, RZModel* model, bool isUnsigned)
{
    // With no dictionary (the attribute is not editable) or no held model, nothing is added, and
    // the dictionary, possibly null, is returned as is.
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
    // A missing or empty "value" keeps the previous reference. A present value that names an
    // unknown model or one of the wrong class clears it.
    if (!lookup.present)
        return;
    if (auto* container = geDynamicCast<RZModelSpriteContainer>(lookup.model)) {
        // The attribute's atlas flag is pushed onto the container. Two sprite attributes naming
        // one container leave it with the flag of the one resolved last.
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
    // cleanup goes to the referenced model itself, which other attributes may also reference.
    if (m_pValue)
        m_pValue->cleanup();
}

void RZPAttributeSprite::match(RZPAttribute* other)
{
    auto* source = geDynamicCast<RZPAttributeSprite>(other);
    if (!source)
        return;
    RZPAttribute::match(other);
    // Only the pointer is copied; this attribute's atlas flag stays its own and is not pushed to
    // the container.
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
    // A picture is shown through an animation: an image among its children shows the container.
    const bool picture = lookup.model && (lookup.model->isKindOf("RZModelSpriteContainer") ||
                                          lookup.model->isKindOf("RZModelSprite"));
    m_pValue = resolved<RZModelAnimation>("RZPAttributeAnimation", this, ownerModel(), dictionary, lookup,
                                          "an animation",
                                          picture ? " (name an RZModelAnimation whose \"children\" hold an "
                                                    "RZModelObjectImage showing the picture in its \"Image\")"
                                                  : "");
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
    // A null animation is ignored, so this setter never clears the reference.
    if (!animation)
        return;
    m_pValue = animation;
    // The owner model hears of the new animation through attributeDidUpdated before
    // attributeDidChanged runs.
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
    m_pValue = resolved<RZModelAsset>("RZPAttributeAsset", this, ownerModel(), dictionary, lookup, "an asset");
}

GEDictionary* RZPAttributeAsset::getConnectionDictionary()
{
    return withReference(RZPAttribute::getConnectionDictionary(), m_pValue, false);
}

void RZPAttributeAsset::setValue(RZModel* asset)
{
    // Unlike the animation setter, a null asset is accepted and clears the reference, and the
    // owner model is not notified.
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
    m_pValue = resolved<RZModelSound>("RZPAttributeSound", this, ownerModel(), dictionary, lookup, "a sound");
}

GEDictionary* RZPAttributeSound::getConnectionDictionary()
{
    return withReference(RZPAttribute::getConnectionDictionary(), m_pValue, true);
}

void RZPAttributeSprite::appendReadKeys(std::vector<const char*>& keys, bool connections) const
{
    // Passing true puts "value" in the connections pass, so for these four classes the attributes
    // pass lists only "visible".
    appendOwnReadKeys(keys, connections, true, {"value"});
}

void RZPAttributeAnimation::appendReadKeys(std::vector<const char*>& keys, bool connections) const
{
    appendOwnReadKeys(keys, connections, true, {"value"});
}

void RZPAttributeAsset::appendReadKeys(std::vector<const char*>& keys, bool connections) const
{
    appendOwnReadKeys(keys, connections, true, {"value"});
}

void RZPAttributeSound::appendReadKeys(std::vector<const char*>& keys, bool connections) const
{
    appendOwnReadKeys(keys, connections, true, {"value"});
}
