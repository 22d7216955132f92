#pragma once
// How an object of the level makes another from a placed model without knowing the runtime
// classes: a spawner its copies, a character its bullet spawner, an animation the units among its
// frames. The object factory (RZPObjectAssetFactory), which knows every runtime class and so stands
// above all of them, installs its create here as the program starts; the objects call
// RZPObjectMaker::create and never include the factory, so that no runtime class depends on the
// classes it makes.
//
// Main thread only.
class RZModelObject;
class RZPObjectAsset;

class RZPObjectMaker {
public:
    using Create = RZPObjectAsset* (*)(RZModelObject* model);

    // What the installed factory makes of the model: autoreleased, or null. Null, with a log line,
    // when no factory is installed.
    static RZPObjectAsset* create(RZModelObject* model);
    // Installs the factory's create (the last one installed makes). Returns true.
    static bool install(Create create);
};
