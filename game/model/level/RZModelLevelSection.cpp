/*
 * Reads, writes and copies a level section model. The distance, cooldown and width values are
 * float attributes registered in the constructor. The muted, solo and initial flags are plain
 * members read from and written to the data dictionary. Children and linkers are resolved by id in
 * the separate connections pass and written back as id arrays. duplicated deep-copies the section
 * and joins the copied linkers to the copied children. The play cooldown counter is runtime state
 * for the game field and is never written out.
 */
#include "game/model/level/RZModelLevelSection.h"

#include <map>

#include "engine/base/GEArray.h"
#include "engine/base/GEDictionary.h"
#include "game/model/RZDataReading.h"
#include "game/model/RZLog.h"
#include "game/model/RZModelController.h"
#include "game/model/RZModelReferences.h"
#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/level/RZModelLinker.h"
#include "game/model/objects/RZModelObject.h"

using namespace ge;

RZModelLevelSection::RZModelLevelSection(const GEString& name)
    : RZModel("RZModelLevelSection", name),
      m_bInitSection(false),
      m_bMuted(false),
      m_bSolo(false),
      m_nPlayCooldownCounter(0),
      m_pChildren(GERetained<GEArray>::adopt(new GEArray())),
      m_pChildLinkers(GERetained<GEArray>::adopt(new GEArray()))
{
    m_pChildren->init();
    m_pChildLinkers->init();
    m_pStartDistance = addFloatAttribute("Start Distance", 0.0f);
    m_pEndDistance = addFloatAttribute("End Distance", -1.0f);
    m_pPlayCooldown = addFloatAttribute("Play Cooldown", 0.0f);
    m_pWidth = addFloatAttribute("Width", 0.0f);
}

RZModelLevelSection::~RZModelLevelSection() = default;

void RZModelLevelSection::initWithDictionary(GEDictionary* dictionary)
{
    RZModel::initWithDictionary(dictionary);
    m_bMuted = rzBoolForKey(dictionary, "muted");
    m_bSolo = rzBoolForKey(dictionary, "solo");
    m_bInitSection = rzBoolForKey(dictionary, "initSection");
}

void RZModelLevelSection::initConnectionsWithDictionary(GEDictionary* dictionary)
{
    // A referenced model that is no RZModelObject is left out with a log line, so children holds
    // placed objects only. duplicated relies on this when it casts each child with static_cast.
    rzForEachReferencedModel(dictionary, "children", RZIdReading::Signed, [this](RZModel* model) {
        if (geDynamicCast<RZModelObject>(model))
            m_pChildren->addObject(model);
        else
            RZLog("[RZModelLevelSection] child %u skipped: %s is no placed object", model->id(),
                  model->classNameText().c_str());
    });
    // Likewise, only RZModelLinker models enter childLinkers, which duplicated casts without a
    // check.
    rzForEachReferencedModel(dictionary, "childLinkers", RZIdReading::Signed, [this](RZModel* model) {
        if (geDynamicCast<RZModelLinker>(model))
            m_pChildLinkers->addObject(model);
        else
            RZLog("[RZModelLevelSection] linker %u skipped: %s is no linker", model->id(),
                  model->classNameText().c_str());
    });
}

GEDictionary* RZModelLevelSection::getDictionary()
{
    GEDictionary* dictionary = RZModel::getDictionary();
    // Flags are written as the texts "1" or "0".
    dictionary->setObject(GEString::createWithFormat("%d", m_bMuted ? 1 : 0), "muted");
    dictionary->setObject(GEString::createWithFormat("%d", m_bSolo ? 1 : 0), "solo");
    dictionary->setObject(GEString::createWithFormat("%d", m_bInitSection ? 1 : 0), "initSection");
    return dictionary;
}

GEDictionary* RZModelLevelSection::getConnectionsDictionary()
{
    GEDictionary* dictionary = RZModel::getConnectionsDictionary();
    dictionary->setObject(rzIdArray(m_pChildren, RZIdReading::Signed), "children");
    dictionary->setObject(rzIdArray(m_pChildLinkers, RZIdReading::Signed), "childLinkers");
    return dictionary;
}

RZModelLevelSection* RZModelLevelSection::duplicated()
{
    RZModelController* controller = RZModelController::shared();
    auto* copy = new RZModelLevelSection("Untitled");
    copy->autorelease();
    // The copy is inserted right after this section, so a section at index 3 gets its copy at
    // index 4.
    int index = controller->indexOfModel(this);
    controller->insertModel(static_cast<unsigned int>(index + 1), copy);
    // Only End Distance, Start Distance and Width are carried over. Play Cooldown keeps its
    // default of 0, and the three flags stay false.
    copy->setName(name());
    copy->m_pEndDistance->setValue(m_pEndDistance->value(0.0f), 0.0f);
    copy->m_pStartDistance->setValue(m_pStartDistance->value(0.0f), 0.0f);
    copy->m_pWidth->setValue(m_pWidth->value(0.0f), 0.0f);

    // Maps each original child to its copy so that the linkers below can be joined to the copies.
    // A child whose duplicated returns null is neither added nor mapped.
    std::map<RZModel*, RZModel*> copies;
    for (GEObject* object : *m_pChildren) {
        auto* child = static_cast<RZModelObject*>(object);
        if (RZModelObject* childCopy = child->duplicated()) {
            copy->m_pChildren->addObject(childCopy);
            copies[child] = childCopy;
        }
    }
    for (GEObject* object : *m_pChildLinkers) {
        auto* linker = static_cast<RZModelLinker*>(object);
        auto a = copies.find(linker->objectA);
        auto b = copies.find(linker->objectB);
        // A linker is copied only when both of its ends were copied. An end that is null or not
        // among this section's children is absent from the map, so such a linker is dropped.
        if (a == copies.end() || b == copies.end())
            continue;
        RZModelLinker* linkerCopy = linker->duplicated();
        linkerCopy->objectA = a->second;
        linkerCopy->objectB = b->second;
        copy->m_pChildLinkers->addObject(linkerCopy);
    }
    return copy;
}

float RZModelLevelSection::activeDistanceStart() const { return m_pStartDistance->value(0.0f); }
float RZModelLevelSection::activeDistanceEnd() const { return m_pEndDistance->value(0.0f); }
float RZModelLevelSection::width() const { return m_pWidth->value(0.0f); }
int RZModelLevelSection::playCooldown() const { return m_pPlayCooldown->intValue(0.0f); }

void RZModelLevelSection::appendDataKeys(std::vector<const char*>& keys) const
{
    RZModel::appendDataKeys(keys);
    // Lists, after the base's keys, the keys that the two init methods read.
    keys.insert(keys.end(), {"initSection", "muted", "solo", "children", "childLinkers"});
}
