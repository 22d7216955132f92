// Feeds arbitrary bytes to the data-file loading: each input is written as a data file into a
// temporary data folder and loaded by both passes (attributes, then connections), the way the
// loading queue reads a game's data. The entries name their own classes, so every model class of
// the registry is built from the inputs. Every model is then read the way the runtime reads it
// (collision shapes become fixtures of a real physics world, whose assertions are on), written
// back and destroyed, so that inputs do not pile up.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "engine/base/GEArray.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEDictionary.h"
#include "game/model/RZModel.h"
#include "game/model/RZModelController.h"
#include "game/model/actors/RZModelAssetPowerup.h"
#include "game/model/actors/RZModelObjectAssetUnit.h"
#include "game/model/interface/RZModelObjectButtonPowerup.h"
#include "game/model/interface/RZModelObjectLabel.h"
#include "game/model/interface/RZModelScreen.h"
#include "game/model/level/RZModelLevelSection.h"
#include "game/model/media/RZModelAnimation.h"
#include "game/model/media/RZModelAtlas.h"
#include "game/model/media/RZModelSpriteContainer.h"
#include "game/model/objects/RZModelAsset.h"
#include "game/model/objects/RZModelObjectAsset.h"
#include "game/model/objects/RZModelObjectInstance.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/model/shapes/RZModelCircle.h"
#include "game/physics/RZBox2D.h"
#include "host/system/Log.h"

namespace {

std::string g_folder;
std::string g_path;

void removeFolder()
{
    std::remove(g_path.c_str());
    rmdir(g_folder.c_str());
}

void writeInput(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(g_path.c_str(), "wb");
    if (!file)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
}

// The runtime's fixture of a shape on a body of the object's size: an empty shape is fitted
// first, a shape Box2D cannot take makes no fixture.
void makeFixture(b2World& world, RZModelPolygon* shape, const ge::GESize& contentSize)
{
    if (!shape)
        return;
    if (shape->isEmpty())
        shape->initialize(contentSize, ge::GEPoint(0.0f, 0.0f));
    if (!shape->isValidForPhysics())
        return;
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&definition);
    if (auto* circle = ge::geDynamicCast<RZModelCircle>(shape)) {
        b2CircleShape disc;
        b2Vec2 centre(circle->vertexAt(0).x * kRZMetresPerPoint, circle->vertexAt(0).y * -kRZMetresPerPoint);
        if (rzSetCircle(disc, centre, circle->radius() * kRZMetresPerPoint))
            body->CreateFixture(&disc, 1.0f);
        return;
    }
    b2Vec2 points[64];
    int count = shape->copyVertexPoints(points, 64, kRZMetresPerPoint, -kRZMetresPerPoint);
    b2PolygonShape polygon;
    if (!RZModelPolygon::arePointsTooClose(points, count) && rzSetPolygon(polygon, points, count))
        body->CreateFixture(&polygon, 1.0f);
}

// What the runtime reads of the model.
void exercise(RZModel* model, b2World& world)
{
    model->getDictionary();
    model->getConnectionsDictionary();
    if (auto* asset = ge::geDynamicCast<RZModelAsset>(model))
        makeFixture(world, asset->collisionShape(), ge::GESize(100.0f, 100.0f));
    if (auto* object = ge::geDynamicCast<RZModelObject>(model)) {
        volatile float read = object->position(0.5f).x + object->rotationVariated() + object->scaleVariated().y +
                              object->opacity(0.5f) + object->opacity() + object->contentSize().width;
        (void)read;
    }
    if (auto* placed = ge::geDynamicCast<RZModelObjectAsset>(model)) {
        placed->componentList();
        placed->idleSound();
        makeFixture(world, placed->collisionShape(), placed->contentSize());
    }
    if (auto* container = ge::geDynamicCast<RZModelSpriteContainer>(model)) {
        container->setTime(1e30f);
        container->sourceSize();
        container->setTime(-3.5f);
        container->sourceSize();
    }
    if (auto* atlas = ge::geDynamicCast<RZModelAtlas>(model))
        atlas->pack();
    if (auto* animation = ge::geDynamicCast<RZModelAnimation>(model))
        animation->update(0.016f);
    if (auto* label = ge::geDynamicCast<RZModelObjectLabel>(model))
        label->alignmentValue();
    if (auto* button = ge::geDynamicCast<RZModelObjectButtonPowerup>(model)) {
        volatile int refills = button->maxRefills() + button->refillTimeout();
        (void)refills;
        button->selectedPowerup();
    }
    if (auto* unit = ge::geDynamicCast<RZModelObjectAssetUnit>(model)) {
        volatile float read = unit->sleepDistanceVariated() + unit->health() + unit->spawnRate();
        (void)read;
    }
    if (auto* section = ge::geDynamicCast<RZModelLevelSection>(model)) {
        volatile int cooldown = section->playCooldown();
        (void)cooldown;
    }
    if (auto* instance = ge::geDynamicCast<RZModelObjectInstance>(model))
        instance->sprite();
    if (auto* screen = ge::geDynamicCast<RZModelScreen>(model)) {
        volatile float frequency = screen->adBannerFrequency();
        (void)frequency;
    }
    if (auto* powerup = ge::geDynamicCast<RZModelAssetPowerup>(model)) {
        powerup->saveSettings();
        powerup->applySettings();
        powerup->restoreSettings();
    }
    if (auto* settings = ge::geDynamicCast<RZModelGeneralSettings>(model)) {
        volatile const char* value = settings->platformValue("Apple iOS App Store", "reviewLink");
        volatile float angle = settings->gameplayDirection().x + settings->upForce().y + settings->friction();
        (void)value;
        (void)angle;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char pattern[] = "/tmp/quorvel-fuzz-model-XXXXXX";
    if (!mkdtemp(pattern))
        std::abort();
    g_folder = pattern;
    g_path = g_folder + "/RZModelGeneralSettings.0.xml";
    std::atexit(removeFolder);
    // The loader logs every file it reads; keep the fuzzer's output readable.
    host::setLogSink([](host::LogStream, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeInput(data, size);
    RZModelController* controller = RZModelController::shared();
    controller->clean();
    controller->loadDataForClass(g_path, RZModelControllerDataTypeAttributes);
    controller->loadDataForClass(g_path, RZModelControllerDataTypeConnections);

    b2World world(b2Vec2(0.0f, -10.0f));
    for (const std::string& name : controller->registeredClassNames()) {
        ge::GEArray* models = controller->getModelArray(name);
        if (!models)
            continue;
        // Reading may register models (the power-up's settings do not, copies would): walk a copy.
        ge::GEArray* snapshot = ge::GEArray::createWithCapacity(models->count());
        for (ge::GEObject* object : *models)
            snapshot->addObject(object);
        for (ge::GEObject* object : *snapshot)
            exercise(static_cast<RZModel*>(object), world);
    }
    world.Step(1.0f / 60.0f, 6, 6);

    controller->clean();
    controller->releaseLoadedModels();
    ge::GEPoolManager::sharedPoolManager()->pop();
    return 0;
}
