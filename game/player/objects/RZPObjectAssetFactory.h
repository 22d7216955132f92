#pragma once
// Makes the runtime object of a placed model: a table from model class (the model's class name,
// RZModel::isKindOf) to the maker of its runtime class, and the same for behaviour components.
// Every runtime class of the level's objects and components is known here and only here: the
// physics scene makes the level's objects through the factory (and registers the characters it
// makes with the input controller), and the objects themselves reach it through RZPObjectMaker,
// where it installs itself as the program starts.
//
// Main thread only.
class RZComponent;
class RZModelComponent;
class RZModelObject;
class RZPObjectAsset;

class RZPObjectAssetFactory {
public:
    // By the model's class name:
    //  - "RZModelObjectInstance": the object of its reference model, placed as the instance (its
    //    variated position, rotation and scale), its content rectangle updated;
    //  - "RZModelObjectAssetUnit": an RZPObjectAssetUnit; none without an asset, and none (with a log
    //    line) for an asset that is no obstacle;
    //  - "RZModelObjectAssetCharacter": an RZPObjectAssetCharacter of the player's choice: a placed
    //    model made up with the selected character asset at the placed one's position, rotation,
    //    scale and depth, or the placed model itself when the selection names no character. It is
    //    not added to the input controller: whoever puts a character in play registers it;
    //  - "RZModelObjectAssetPowerup": an RZPObjectAssetPowerup when it appears: a model whose
    //    appearance chance (taken as an integer) is 99 or less appears when a draw of the game's
    //    generator below 100 (game/model/RZRandom.h) is at most the chance;
    //  - "RZModelObjectAssetLight", "...Trail", "...Flag", "...Path", "...Teleport" and
    //    "...Gatekeeper": the runtime class of the same name;
    //  - null for a null model and any other class.
    // Autoreleased, its components built.
    static RZPObjectAsset* create(RZModelObject* model);

    // An RZComponentMotor for an "RZModelComponentMotor" model, an RZComponentIsoJump for an
    // "RZModelComponentIsoJump" model, null for any other model or null. setModel has run on the
    // result; the caller sets the parent and owns it.
    static RZComponent* createComponent(RZModelComponent* model);

    // The object of the class made from the model, without create's rules (a power-up bought to be
    // used at once appears whatever its chance): constructed, its node initialised, its components
    // built (now that it is of its final class) and autoreleased.
    template <typename Object, typename Model>
    static Object* make(Model* model)
    {
        auto* object = new Object(model);
        object->init();
        buildComponents(object);
        object->autorelease();
        return object;
    }

    // One runtime component per component model of the object's model, in order, each given the
    // object as its parent.
    static void buildComponents(RZPObjectAsset* object);
};
