/*
 * Turns level models into runtime objects by looking up each model's exact class name in a table
 * of makers, and turns component models into components through a second table. Most makers cast
 * the model to its placed class and hand it to the templated make; an instance resolves its
 * referenced model through create again, and a character is first swapped for the player's
 * selected character. Installing create in the object maker at static initialisation lets level
 * objects build further objects. buildComponents attaches, in list order, a component for each
 * component model whose class has a maker.
 */
#include "game/player/objects/RZPObjectAssetFactory.h"

#include <string_view>

#include "engine/base/GEArray.h"
#include "game/model/RZLog.h"
#include "game/model/RZModelController.h"
#include "game/model/RZRandom.h"
#include "game/model/actors/RZModelAssetCharacter.h"
#include "game/model/actors/RZModelObjectAssetCharacter.h"
#include "game/model/actors/RZModelObjectAssetPowerup.h"
#include "game/model/actors/RZModelObjectAssetUnit.h"
#include "game/model/components/RZModelComponent.h"
#include "game/model/effects/RZModelObjectAssetFlag.h"
#include "game/model/effects/RZModelObjectAssetLight.h"
#include "game/model/effects/RZModelObjectAssetTrail.h"
#include "game/model/level/RZModelObjectAssetGatekeeper.h"
#include "game/model/level/RZModelObjectAssetPath.h"
#include "game/model/level/RZModelObjectAssetTeleport.h"
#include "game/model/objects/RZModelObjectInstance.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/objects/RZPObjectAssetCharacter.h"
#include "game/player/objects/RZPObjectAssetGatekeeper.h"
#include "game/player/objects/RZPObjectAssetPath.h"
#include "game/player/objects/RZPObjectAssetPowerup.h"
#include "game/player/objects/RZPObjectAssetTeleport.h"
#include "game/player/objects/RZPObjectAssetUnit.h"
#include "game/player/objects/RZPObjectMaker.h"
#include "game/player/objects/components/RZComponentIsoJump.h"
#include "game/player/objects/components/RZComponentMotor.h"
#include "game/player/objects/effects/RZPObjectAssetFlag.h"
#include "game/player/objects/effects/RZPObjectAssetLight.h"
#include "game/player/objects/effects/RZPObjectAssetTrail.h"

using namespace ge;

namespace {

// The placed character of the player's choice: a new placed model with the selected character
// asset, or the placed model itself when the choice names no character.
RZModelObjectAssetCharacter* selectedCharacterModel(RZModelObjectAssetCharacter* placed)
{
    // The settings' index into the character asset array; any index the array cannot serve falls
    // back to the placed character.
    const int index = RZPSettingsController::shared()->selectedCharacter();
    GEArray* characters = RZModelController::shared()->getModelArray("RZModelAssetCharacter");
    // With three characters, index 3 or -1 both fall back and log; with no array, or an empty one,
    // the fallback is silent.
    if (!characters || index < 0 || static_cast<unsigned int>(index) >= characters->count()) {
        if (characters && characters->count() > 0)
            RZLog("[RZPObjectAsset] selected character %d unknown: the placed character plays", index);
        return placed;
    }
    // An element of another class also falls back, without a log line.
    auto* asset = geDynamicCast<RZModelAssetCharacter>(characters->objectAtIndex(static_cast<unsigned int>(index)));
    if (!asset)
        return placed;
    // The new model copies the placed model's transform at time 0 and its z depth, so the chosen
    // character starts where the level put its placed one.
    auto* model = new RZModelObjectAssetCharacter("RZModelObjectAssetCharacter");
    model->autorelease();
    model->setPosition(placed->position(0.0f));
    model->setRotation(placed->rotation(0.0f));
    model->setScale(placed->scale(0.0f));
    model->setZDepth(placed->zDepth());
    model->setAsset(asset);
    return model;
}

RZPObjectAsset* makeInstance(RZModelObject* model)
{
    auto* instance = geDynamicCast<RZModelObjectInstance>(model);
    // The referenced model may itself be an instance, so create can recurse through several
    // instances; a null or unknown reference gives null.
    RZPObjectAsset* object = instance ? RZPObjectAssetFactory::create(instance->referenceModel()) : nullptr;
    if (object) {
        // The variated transform overrides whatever the referenced model's maker set; the content
        // rect is refreshed last, once the scale is final.
        object->setPosition(instance->positionVariated());
        object->setRotation(instance->rotationVariated());
        const GEPoint scale = instance->scaleVariated();
        object->setScaleX(scale.x);
        object->setScaleY(scale.y);
        object->updateContentRect();
    }
    return object;
}

RZPObjectAsset* makeUnit(RZModelObject* model)
{
    auto* unit = geDynamicCast<RZModelObjectAssetUnit>(model);
    // A unit without an asset is dropped silently; one whose asset exists but is no obstacle is
    // dropped with a log line.
    if (!unit || !unit->asset())
        return nullptr;
    if (!unit->obstacleAsset()) {
        RZLog("[RZPObjectAsset] unit %u names an asset that is no obstacle: skipped", unit->id());
        return nullptr;
    }
    return RZPObjectAssetFactory::make<RZPObjectAssetUnit>(unit);
}

RZPObjectAsset* makeCharacter(RZModelObject* model)
{
    auto* placed = geDynamicCast<RZModelObjectAssetCharacter>(model);
    return placed ? RZPObjectAssetFactory::make<RZPObjectAssetCharacter>(selectedCharacterModel(placed)) : nullptr;
}

RZPObjectAsset* makePowerup(RZModelObject* model)
{
    auto* powerup = geDynamicCast<RZModelObjectAssetPowerup>(model);
    if (!powerup)
        return nullptr;
    // A chance of 100 or more always makes the power-up; below that, a draw greater than the
    // chance drops it for this run.
    const int chance = powerup->appearanceChance();
    if (chance <= 99 && rzRandomBelow(100) > chance)
        return nullptr;
    return RZPObjectAssetFactory::make<RZPObjectAssetPowerup>(powerup);
}

// The runtime class of the same name, made from a model of the placed class.
template <typename Object, typename Model>
RZPObjectAsset* makePlain(RZModelObject* model)
{
    auto* typed = geDynamicCast<Model>(model);
    return typed ? RZPObjectAssetFactory::make<Object>(typed) : nullptr;
}

struct ObjectMaker {
    std::string_view className;
    RZPObjectAsset* (*make)(RZModelObject* model);
};

// Names are compared exactly, so a subclass of a listed class is not matched by its parent's
// entry; an unlisted class gets no object.
const ObjectMaker kObjectMakers[] = {
    {"RZModelObjectInstance", &makeInstance},
    {"RZModelObjectAssetUnit", &makeUnit},
    {"RZModelObjectAssetCharacter", &makeCharacter},
    {"RZModelObjectAssetPowerup", &makePowerup},
    {"RZModelObjectAssetLight", &makePlain<RZPObjectAssetLight, RZModelObjectAssetLight>},
    {"RZModelObjectAssetTrail", &makePlain<RZPObjectAssetTrail, RZModelObjectAssetTrail>},
    {"RZModelObjectAssetFlag", &makePlain<RZPObjectAssetFlag, RZModelObjectAssetFlag>},
    {"RZModelObjectAssetPath", &makePlain<RZPObjectAssetPath, RZModelObjectAssetPath>},
    {"RZModelObjectAssetTeleport", &makePlain<RZPObjectAssetTeleport, RZModelObjectAssetTeleport>},
    {"RZModelObjectAssetGatekeeper", &makePlain<RZPObjectAssetGatekeeper, RZModelObjectAssetGatekeeper>},
};

template <typename Component>
RZComponent* newComponent()
{
    return new Component();
}

struct ComponentMaker {
    std::string_view className;
    RZComponent* (*make)();
};

// Each entry makes an empty component; createComponent gives it its model afterwards.
const ComponentMaker kComponentMakers[] = {
    {"RZModelComponentMotor", &newComponent<RZComponentMotor>},
    {"RZModelComponentIsoJump", &newComponent<RZComponentIsoJump>},
};

// The objects of the level make objects too; they reach the factory through the maker.
[[maybe_unused]] const bool kInstalled = RZPObjectMaker::install(&RZPObjectAssetFactory::create);

} // namespace

RZPObjectAsset* RZPObjectAssetFactory::create(RZModelObject* model)
{
    if (!model)
        return nullptr;
    // The class name exactly, as RZModel::isKindOf compares it.
    const std::string_view className = model->classNameText();
    // The first exact match decides: when its maker returns null, create returns null too and no
    // later entry is tried.
    for (const ObjectMaker& maker : kObjectMakers)
        if (maker.className == className)
            return maker.make(model);
    return nullptr;
}

RZComponent* RZPObjectAssetFactory::createComponent(RZModelComponent* model)
{
    if (!model)
        return nullptr;
    const std::string_view className = model->classNameText();
    for (const ComponentMaker& maker : kComponentMakers) {
        if (maker.className != className)
            continue;
        RZComponent* component = maker.make();
        // The model is set before buildComponents sets the parent object and adds the component.
        component->setModel(model);
        return component;
    }
    return nullptr;
}

void RZPObjectAssetFactory::buildComponents(RZPObjectAsset* object)
{
    RZModelObjectAsset* model = object ? object->model() : nullptr;
    if (!model)
        return;
    // Component models without a matching maker are skipped, so an object may end up with fewer
    // components than its model lists.
    for (RZModelComponent* componentModel : model->componentList()) {
        RZComponent* component = createComponent(componentModel);
        if (!component)
            continue;
        component->setParentObject(object);
        object->addComponent(component);
    }
}
