/*
 * A placed object that shows another placed object's image through a "reference" connection.
 * setReferenceModel is the gate through which each non-null reference is set, whether by reading
 * or by match. It refuses a model that is not a placed object, and any reference whose chain leads
 * back to this instance. The reference is written back as the target's id.
 */
#include "game/model/objects/RZModelObjectInstance.h"

#include "engine/base/GEDictionary.h"
#include "game/model/RZDataReading.h"
#include "game/model/RZLog.h"
#include "game/model/RZModelController.h"
#include "game/model/attributes/RZPAttributeValues.h"

using namespace ge;

RZModelObjectInstance::RZModelObjectInstance(const GEString& className)
    : RZModelObject(className, "Untitled"), m_pReference(nullptr)
{
    // The name attribute stays "Untitled" and is locked against editing.
    m_pNameAttribute->setEditable(false);
}

bool RZModelObjectInstance::setReferenceModel(RZModel* reference)
{
    // Null clears the reference and is always accepted.
    if (!reference) {
        m_pReference = nullptr;
        return true;
    }
    auto* object = geDynamicCast<RZModelObject>(reference);
    if (!object) {
        RZLog("[RZModelObjectInstance] reference %u refused: %s is no placed object", reference->id(),
              reference->classNameText().c_str());
        // A refused reference leaves the current one as it was.
        return false;
    }
    // References form chains of instances; every chain is checked when it grows, so none loops.
    for (RZModelObject* step = object; step;) {
        // Example: A refers to B and B refers to C. Setting C's reference to A walks A, then B,
        // then C, meets C itself, and is refused.
        if (step == this) {
            RZLog("[RZModelObjectInstance] reference %u refused: it leads back to instance %u", reference->id(),
                  id());
            return false;
        }
        auto* instance = geDynamicCast<RZModelObjectInstance>(step);
        // The walk stops at the first object that is not an instance, since such an object holds
        // no reference.
        step = instance ? instance->m_pReference : nullptr;
    }
    m_pReference = object;
    return true;
}

void RZModelObjectInstance::initConnectionsWithDictionary(GEDictionary* dictionary)
{
    RZModelObject::initConnectionsWithDictionary(dictionary);
    const GEString* reference = rzTextObjectForKey(dictionary, "reference");
    // A missing or empty "reference" leaves the reference untouched.
    if (!reference || reference->length() == 0)
        return;
    // The text is read as an integer and taken as an unsigned id.
    RZModel* model = RZModelController::shared()->getModel(static_cast<uint32_t>(reference->intValue()));
    // An unknown id and a refused reference both end with no reference at all, unlike a direct
    // call to setReferenceModel, which keeps the old one.
    if (!model || !setReferenceModel(model))
        m_pReference = nullptr;
}

GEDictionary* RZModelObjectInstance::getConnectionsDictionary()
{
    GEDictionary* dictionary = RZModelObject::getConnectionsDictionary();
    if (m_pReference)
        dictionary->setObject(GEString::createWithFormat("%d", static_cast<int>(m_pReference->id())), "reference");
    return dictionary;
}

void RZModelObjectInstance::match(RZModel* other)
{
    RZModelObject::match(other);
    // Matching with itself is skipped. Otherwise the other instance's reference goes through the
    // loop check, and a refused one leaves this reference as it was.
    if (auto* instance = geDynamicCast<RZModelObjectInstance>(other); instance && instance != this)
        setReferenceModel(instance->m_pReference);
}

RZModelObject* RZModelObjectInstance::duplicated()
{
    // The copy gets its reference from the match that registeredCopy runs.
    return registeredCopy(new RZModelObjectInstance(className()));
}

RZModelSpriteContainer* RZModelObjectInstance::sprite() const
{
    // Follows the chain: a reference to another instance asks that instance in turn, down to the
    // first object that is not an instance.
    return m_pReference ? m_pReference->sprite() : nullptr;
}

void RZModelObjectInstance::appendDataKeys(std::vector<const char*>& keys) const
{
    RZModelObject::appendDataKeys(keys);
    keys.insert(keys.end(), {"reference"});
}
