/*
 * Holds the two lookup tables the loader builds models from: registry names mapped to model
 * factories, and shape-type codes mapped to shape factories. Each factory is a captureless lambda
 * that converts to the plain function pointer RZModelFactory. A factory returns a new model that
 * the caller must own and release. Both tables are function-local statics, built on the first call
 * and returned by const reference, so no caller copies or changes them.
 */
#include "game/model/RZModelRegistry.h"

#include "game/model/actors/RZModelAssetCharacter.h"
#include "game/model/actors/RZModelAssetObstacle.h"
#include "game/model/actors/RZModelAssetPowerup.h"
#include "game/model/actors/RZModelObjectAssetCharacter.h"
#include "game/model/actors/RZModelObjectAssetPowerup.h"
#include "game/model/actors/RZModelObjectAssetUnit.h"
#include "game/model/attributes/RZPAttributeShape.h"
#include "game/model/components/RZModelComponentCharacterIcon.h"
#include "game/model/components/RZModelComponentIsoJump.h"
#include "game/model/components/RZModelComponentMotor.h"
#include "game/model/effects/RZModelObjectAssetFlag.h"
#include "game/model/effects/RZModelObjectAssetLight.h"
#include "game/model/effects/RZModelObjectAssetTrail.h"
#include "game/model/interface/RZModelObjectAccelerometer.h"
#include "game/model/interface/RZModelObjectBackground.h"
#include "game/model/interface/RZModelObjectButtonFacebook.h"
#include "game/model/interface/RZModelObjectButtonPowerup.h"
#include "game/model/interface/RZModelObjectButtonPurchase.h"
#include "game/model/interface/RZModelObjectCharacterSelector.h"
#include "game/model/interface/RZModelObjectLabel.h"
#include "game/model/interface/RZModelScreen.h"
#include "game/model/level/RZModelLevelSection.h"
#include "game/model/level/RZModelLinker.h"
#include "game/model/level/RZModelObjectAssetGatekeeper.h"
#include "game/model/level/RZModelObjectAssetPath.h"
#include "game/model/level/RZModelObjectAssetTeleport.h"
#include "game/model/media/RZModelAnimation.h"
#include "game/model/media/RZModelAtlas.h"
#include "game/model/media/RZModelFont.h"
#include "game/model/media/RZModelSound.h"
#include "game/model/media/RZModelSprite.h"
#include "game/model/media/RZModelSpriteContainer.h"
#include "game/model/objects/RZModelObjectInstance.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/model/shapes/RZModelCircle.h"
#include "game/model/shapes/RZModelPolygon.h"

namespace {

// A factory of a class made with its own class name.
template <typename Model>
RZModel* makeNamedByClass(const char* className)
{
    // Returns RZModel* rather than Model*, so a lambda that only forwards here already has the
    // exact signature RZModelFactory needs. Such lambdas can leave out the "-> RZModel*" that the
    // direct `new` lambdas need to convert to the pointer type.
    return new Model(className);
}

} // namespace

// Each `new` passes the constructor's default name. Some classes get "Untitled" or a fixed word,
// others an empty text or their own class name through makeNamedByClass, and some get no argument.
// RZModelObject takes both a class name and "Untitled". "RZModelObjectLabel" and
// "RZModelObjectVector" both build an RZModelObjectLabel, so the registry name and the model's
// class differ for vector entries.
const std::vector<RZModelFactoryEntry>& rzModelFactoryTable()
{
    // One line per registry name, in byte-wise order of the names. Several names may share one
    // factory; the model's class name is always its constructor's.
    static const std::vector<RZModelFactoryEntry> table = {
        {"RZModelAnimation", []() -> RZModel* { return new RZModelAnimation(); }},
        {"RZModelAssetCharacter", []() -> RZModel* { return new RZModelAssetCharacter("Untitled"); }},
        {"RZModelAssetObstacle", []() -> RZModel* { return new RZModelAssetObstacle("Obstacle"); }},
        {"RZModelAssetPowerup", []() -> RZModel* { return new RZModelAssetPowerup("Powerup"); }},
        {"RZModelAtlas", []() -> RZModel* { return new RZModelAtlas(""); }},
        {"RZModelComponentCharacterIcon", []() -> RZModel* { return new RZModelComponentCharacterIcon(); }},
        {"RZModelComponentIsoJump", []() -> RZModel* { return new RZModelComponentIsoJump(); }},
        {"RZModelComponentMotor", []() -> RZModel* { return new RZModelComponentMotor(); }},
        {"RZModelFont", []() -> RZModel* { return new RZModelFont(); }},
        {"RZModelGeneralSettings", []() -> RZModel* { return new RZModelGeneralSettings(); }},
        {"RZModelLevelSection", []() -> RZModel* { return new RZModelLevelSection("Untitled"); }},
        {"RZModelLinker", []() -> RZModel* { return new RZModelLinker(); }},
        {"RZModelObject", []() -> RZModel* { return new RZModelObject("RZModelObject", "Untitled"); }},
        {"RZModelObjectAccelerometer",
         []() { return makeNamedByClass<RZModelObjectAccelerometer>("RZModelObjectAccelerometer"); }},
        {"RZModelObjectAssetCharacter",
         []() { return makeNamedByClass<RZModelObjectAssetCharacter>("RZModelObjectAssetCharacter"); }},
        {"RZModelObjectAssetFlag", []() { return makeNamedByClass<RZModelObjectAssetFlag>("RZModelObjectAssetFlag"); }},
        {"RZModelObjectAssetGatekeeper",
         []() { return makeNamedByClass<RZModelObjectAssetGatekeeper>("RZModelObjectAssetGatekeeper"); }},
        {"RZModelObjectAssetLight", []() { return makeNamedByClass<RZModelObjectAssetLight>("RZModelObjectAssetLight"); }},
        {"RZModelObjectAssetPath", []() { return makeNamedByClass<RZModelObjectAssetPath>("RZModelObjectAssetPath"); }},
        {"RZModelObjectAssetPowerup", []() -> RZModel* { return new RZModelObjectAssetPowerup(); }},
        {"RZModelObjectAssetTeleport",
         []() { return makeNamedByClass<RZModelObjectAssetTeleport>("RZModelObjectAssetTeleport"); }},
        {"RZModelObjectAssetTrail", []() { return makeNamedByClass<RZModelObjectAssetTrail>("RZModelObjectAssetTrail"); }},
        {"RZModelObjectAssetUnit", []() { return makeNamedByClass<RZModelObjectAssetUnit>("RZModelObjectAssetUnit"); }},
        {"RZModelObjectBackground", []() -> RZModel* { return new RZModelObjectBackground("Untitled"); }},
        {"RZModelObjectButton", []() { return makeNamedByClass<RZModelObjectButton>("RZModelObjectButton"); }},
        {"RZModelObjectButtonFacebook",
         []() { return makeNamedByClass<RZModelObjectButtonFacebook>("RZModelObjectButtonFacebook"); }},
        {"RZModelObjectButtonPowerup",
         []() { return makeNamedByClass<RZModelObjectButtonPowerup>("RZModelObjectButtonPowerup"); }},
        {"RZModelObjectButtonPurchase",
         []() { return makeNamedByClass<RZModelObjectButtonPurchase>("RZModelObjectButtonPurchase"); }},
        {"RZModelObjectCharacterSelector",
         []() { return makeNamedByClass<RZModelObjectCharacterSelector>("RZModelObjectCharacterSelector"); }},
        {"RZModelObjectImage", []() { return makeNamedByClass<RZModelObjectImage>("RZModelObjectImage"); }},
        {"RZModelObjectInstance", []() { return makeNamedByClass<RZModelObjectInstance>("RZModelObjectInstance"); }},
        {"RZModelObjectLabel", []() -> RZModel* { return new RZModelObjectLabel(); }},
        {"RZModelObjectManipulator",
         []() { return makeNamedByClass<RZModelObjectManipulator>("RZModelObjectManipulator"); }},
        // The data's vector entries are labels.
        {"RZModelObjectVector", []() -> RZModel* { return new RZModelObjectLabel(); }},
        {"RZModelScreen", []() -> RZModel* { return new RZModelScreen("Untitled"); }},
        {"RZModelSound", []() -> RZModel* { return new RZModelSound(""); }},
        {"RZModelSprite", []() -> RZModel* { return new RZModelSprite(""); }},
        {"RZModelSpriteContainer", []() -> RZModel* { return new RZModelSpriteContainer(""); }},
    };
    // The static is initialised once, even if the first calls race, and stays alive until exit, so
    // the returned reference stays valid.
    return table;
}

// Maps the shape-type codes of RZPAttributeShape to factories. Only the polygon and circle types
// have an entry.
const std::vector<RZShapeFactoryEntry>& rzShapeFactoryTable()
{
    // The polygon constructor is given its class name and an empty name; the circle's is given
    // nothing.
    static const std::vector<RZShapeFactoryEntry> table = {
        {RZPShapeTypePolygon, []() -> RZModel* { return new RZModelPolygon("RZModelPolygon", ""); }},
        {RZPShapeTypeCircle, []() -> RZModel* { return new RZModelCircle(); }},
    };
    // Same lifetime as the model table: built once, then shared by reference.
    return table;
}
