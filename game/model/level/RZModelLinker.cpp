/*
 * Reads, writes and copies a linker's two ends. Speed, torque and the button flag are attributes
 * registered in the constructor. The ends are resolved by id in the connections pass and written
 * back only when set, so a null end is saved as a missing key and reads back as null.
 */
#include "game/model/level/RZModelLinker.h"

#include "engine/base/GEDictionary.h"
#include "game/model/RZDataReading.h"
#include "game/model/RZLog.h"
#include "game/model/RZModelController.h"
#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "game/model/objects/RZModelObject.h"

using namespace ge;

namespace {

// The runtime joins the nodes and bodies of placed objects: any other model is no end.
RZModel* linkedModel(GEDictionary* dictionary, const char* key)
{
    // Ids at or below 0 are never looked up.
    int id = rzIntForKey(dictionary, key);
    RZModel* model = id > 0 ? RZModelController::shared()->getModel(static_cast<uint32_t>(id)) : nullptr;
    // A model of another kind is logged and dropped. When getModel gives null, the end stays null
    // without a log line.
    if (model && !geDynamicCast<RZModelObject>(model)) {
        RZLog("[RZModelLinker] %s %u refused: %s is no placed object", key, model->id(), model->classNameText().c_str());
        return nullptr;
    }
    return model;
}

} // namespace

RZModelLinker::RZModelLinker() : RZModel("RZModelLinker", ""), objectA(nullptr), objectB(nullptr)
{
    m_pSpeed = addFloatAttribute("Speed", 0.0f);
    m_pTorque = addFloatAttribute("Torque", 200.0f);
    m_pButtonActivated = addBooleanAttribute("Button Activated", false);
}

void RZModelLinker::initConnectionsWithDictionary(GEDictionary* dictionary)
{
    objectA = linkedModel(dictionary, "objectA");
    objectB = linkedModel(dictionary, "objectB");
}

GEDictionary* RZModelLinker::getConnectionsDictionary()
{
    GEDictionary* dictionary = RZModel::getConnectionsDictionary();
    if (objectA)
        dictionary->setObject(GEString::createWithFormat("%d", static_cast<int>(objectA->id())), "objectA");
    if (objectB)
        dictionary->setObject(GEString::createWithFormat("%d", static_cast<int>(objectB->id())), "objectB");
    return dictionary;
}

RZModelLinker* RZModelLinker::duplicated()
{
    auto* copy = new RZModelLinker();
    copy->autorelease();
    // The copy is registered with addModel, not inserted at a position as a section copy is.
    RZModelController::shared()->addModel(copy);
    // The copy points at the same models as this linker; RZModelLevelSection::duplicated then
    // reassigns both ends to the copied children.
    copy->objectA = objectA;
    copy->objectB = objectB;
    copy->match(this);
    return copy;
}

float RZModelLinker::speed() const { return m_pSpeed->value(0.0f); }
float RZModelLinker::torque() const { return m_pTorque->value(0.0f); }
bool RZModelLinker::isControlled() const { return m_pButtonActivated->value(); }

void RZModelLinker::appendDataKeys(std::vector<const char*>& keys) const
{
    RZModel::appendDataKeys(keys);
    keys.insert(keys.end(), {"objectA", "objectB"});
}
