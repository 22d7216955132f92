/*
 * Holds an asset definition's collision shape attribute and its ordered behaviour components.
 * Components are read from and written to the "components" connection as unsigned ids. The lookups
 * walk the array in that order, so the first match wins.
 */
#include "game/model/objects/RZModelAsset.h"

#include "engine/base/GEArray.h"
#include "engine/base/GEDictionary.h"
#include "game/model/RZLog.h"
#include "game/model/RZModelReferences.h"
#include "game/model/attributes/RZPAttributeShape.h"
#include "game/model/components/RZModelComponent.h"
#include "game/model/shapes/RZModelPolygon.h"

using namespace ge;

RZModelAsset::RZModelAsset(const GEString& className, const GEString& name)
    : RZModel(className, name), m_pComponents(GERetained<GEArray>::adopt(new GEArray()))
{
    m_pComponents->init();
    m_pCollisionShape = addShapeAttribute("Collision Shape");
    // Every asset starts with a new polygon as its collision shape value.
    auto* polygon = new RZModelPolygon("RZModelPolygon", "");
    m_pCollisionShape->setValue(polygon);
    polygon->release();
}

RZModelAsset::~RZModelAsset() = default;

void RZModelAsset::initConnectionsWithDictionary(GEDictionary* dictionary)
{
    RZModel::initConnectionsWithDictionary(dictionary);
    // Ids are read unsigned here, and the writer below uses the same unsigned form, so a read
    // followed by a write keeps the ids.
    rzForEachReferencedModel(dictionary, "components", RZIdReading::Unsigned, [this](RZModel* model) {
        // Only behaviour components are appended, in list order, so component() and
        // componentList() see them in data order.
        if (auto* component = geDynamicCast<RZModelComponent>(model))
            m_pComponents->addObject(component);
        else
            RZLog("[%s] component %u skipped: %s is no behaviour component", classNameText().c_str(), model->id(),
                  model->classNameText().c_str());
    });
}

GEDictionary* RZModelAsset::getConnectionsDictionary()
{
    GEDictionary* dictionary = RZModel::getConnectionsDictionary();
    dictionary->setObject(rzIdArray(m_pComponents, RZIdReading::Unsigned), "components");
    return dictionary;
}

RZModelPolygon* RZModelAsset::collisionShape() const
{
    return m_pCollisionShape->value();
}

int RZModelAsset::collisionShapeType() const
{
    return m_pCollisionShape->shapeType();
}

RZModelComponent* RZModelAsset::component(const std::string& className) const
{
    for (GEObject* object : *m_pComponents) {
        // This static cast holds because the connections pass is the only place that adds to the
        // array, and it adds RZModelComponent objects only.
        auto* component = static_cast<RZModelComponent*>(object);
        if (component->isKindOf(className))
            return component;
    }
    return nullptr;
}

std::vector<RZModelComponent*> RZModelAsset::componentList() const
{
    std::vector<RZModelComponent*> list;
    // The list is reserved to the component count, so the copy allocates once.
    list.reserve(m_pComponents->count());
    for (GEObject* object : *m_pComponents)
        list.push_back(static_cast<RZModelComponent*>(object));
    return list;
}

void RZModelAsset::appendDataKeys(std::vector<const char*>& keys) const
{
    RZModel::appendDataKeys(keys);
    keys.insert(keys.end(), {"components"});
}
