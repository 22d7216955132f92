// A level section of 300 runtime objects whose pictures all come from one atlas, played frame by
// frame as a physics scene plays it: the Box2D world steps (contacts reach the objects), every
// object updates with 1/60 s, and the section is drawn into a 1136 x 640 headless framebuffer.
// Reported per frame: main-thread CPU time (the benchmark's time) and the GL draw calls
// (counter "draws"), beside the least the frame could take (counter "goal": one per distinct
// texture, plus one per light, trail and flag).
//
// The section: 100 static platforms, 100 decorations without a body, 60 boxes that fall as
// physics bodies onto the platforms and 40 units that move by a fixed velocity; the idle
// animations of half of them run two frames. Around them: 4 lights and 2 trails held by the
// camera, and 3 parallax background layers of the same atlas behind it.
//
// Two ways to hold the objects:
//  - BM_Section_Camera: the runtime's game-field camera, which puts the objects' sprites into its
//    batch node (the data has an atlas);
//  - BM_Section_SceneGraph: the 300 objects as plain children of one node, every sprite drawing
//    itself (no effects, no layers): what the batch node saves.
// Every frame ends with glFinish, so each frame's GL work is done inside the frame it belongs to.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <GLES2/gl2.h>

#include <benchmark/benchmark.h>

#include "bench/support/HeadlessRenderTarget.h"
#include "engine/base/GEArray.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GEFileUtils.h"
#include "engine/base/GEString.h"
#include "engine/math/kmGL.h"
#include "engine/nodes/GEDirector.h"
#include "engine/platform/GEConfiguration.h"
#include "engine/platform/GEImage.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GERenderHooks.h"
#include "engine/render/GESpriteFrame.h"
#include "engine/render/GESpriteFrameCache.h"
#include "engine/render/GETexture2D.h"
#include "engine/render/GETextureCache.h"
#include "game/model/RZModelController.h"
#include "game/model/actors/RZModelAssetObstacle.h"
#include "game/model/actors/RZModelObjectAssetUnit.h"
#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributePoint.h"
#include "game/model/attributes/RZPAttributeReference.h"
#include "game/model/attributes/RZPAttributeShape.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "game/model/effects/RZModelObjectAssetLight.h"
#include "game/model/effects/RZModelObjectAssetTrail.h"
#include "game/model/interface/RZModelObjectBackground.h"
#include "game/model/interface/RZModelObjectImage.h"
#include "game/model/media/RZModelAnimation.h"
#include "game/model/media/RZModelAtlas.h"
#include "game/model/media/RZModelSprite.h"
#include "game/model/media/RZModelSpriteContainer.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/model/shapes/RZModelPolygon.h"
#include "game/physics/RZBox2D.h"
#include "game/player/RZPGameFieldCamera.h"
#include "game/player/objects/RZPObjectAsset.h"
#include "game/player/objects/RZPObjectAssetFactory.h"
#include "game/player/objects/effects/RZPObjectBackgroundLayer.h"
#include "host/gl/GLSurface.h"
#include "host/image/PngWriter.h"
#include "host/storage/Folders.h"

namespace {

// Size both the headless target and the orthographic projection; object positions in build are
// wrapped inside them.
constexpr int kWidth = 1136;
constexpr int kHeight = 640;
// A 256-pixel atlas cut into 32-pixel frames: 256 / 32 = 8 frames a row, so 64 distinct frames
// before frame indices wrap.
constexpr int kAtlasSide = 256;
constexpr int kFrameSide = 32;
constexpr int kFramesPerRow = kAtlasSide / kFrameSide;
// The four kinds' counts in build add up to this: 100 + 100 + 60 + 40 = 300.
constexpr int kObjects = 300;
// How many light, trail and background-layer models build makes; with the camera each effect
// object made adds one to the goal counter.
constexpr int kLights = 4;
constexpr int kTrails = 2;
constexpr int kLayers = 3;
// The atlas, the light map and the trail map.
constexpr int kTextures = 3;

using namespace ge;

// Hands the contacts to both objects, as the physics scene's listener does.
class ContactForwarder : public b2ContactListener {
public:
    // Each contact goes to both objects, each one given the other as its partner; a contact is
    // dropped when either fixture yields no object.
    void BeginContact(b2Contact* contact) override
    {
        if (auto pair = objects(contact); pair.first && pair.second) {
            pair.first->beginContact(pair.second, contact);
            pair.second->beginContact(pair.first, contact);
        }
    }
    void EndContact(b2Contact* contact) override
    {
        if (auto pair = objects(contact); pair.first && pair.second) {
            pair.first->endContact(pair.second, contact);
            pair.second->endContact(pair.first, contact);
        }
    }
    // The manifold from before the step is handed to both objects unchanged.
    void PreSolve(b2Contact* contact, const b2Manifold* old) override
    {
        if (auto pair = objects(contact); pair.first && pair.second) {
            pair.first->preSolve(pair.second, contact, old);
            pair.second->preSolve(pair.first, contact, old);
        }
    }

private:
    // The object behind each fixture, read through rzUserData: first belongs to fixture A, second
    // to fixture B.
    static std::pair<RZPObjectAsset*, RZPObjectAsset*> objects(b2Contact* contact)
    {
        return {rzUserData<RZPObjectAsset>(contact->GetFixtureA()), rzUserData<RZPObjectAsset>(contact->GetFixtureB())};
    }
};

// Linear search for the first attribute that is of type Attribute and carries the given name, or
// nullptr if none does; the callers use the result directly, so every name they pass must exist on
// the model.
template <typename Attribute>
Attribute* attributeNamed(RZModel* model, const std::string& name)
{
    for (GEObject* object : *model->attributes()) {
        auto* attribute = geDynamicCast<Attribute>(object);
        if (attribute && attribute->nameText() == name)
            return attribute;
    }
    return nullptr;
}

// Adds the model to the shared controller and hands the caller's reference to the autorelease
// pool; models that must outlive the pool drain at the end of build are retained on their own.
template <typename Model>
Model* registered(Model* model)
{
    RZModelController::shared()->addModel(model);
    model->autorelease();
    return model;
}

// The GL surface, the engine and the section's models, made once.
struct Section {
    // Null when no headless target could be opened; shared then returns a Section with no models
    // and runSection skips.
    std::unique_ptr<host::GLSurface> surface;
    // The atlas from the texture cache, retained in build; null when it could not be loaded, which
    // also makes runSection skip.
    GETexture2D* texture = nullptr;
    // Units, effects and layers are each retained in build so they outlive the pool drain at its
    // end and can be turned into objects on every run.
    std::vector<RZModelObjectAssetUnit*> models;
    std::vector<RZModelObject*> effects;
    std::vector<RZModelObjectBackground*> layers;
    // The resource root: the atlas picture and the effect maps as the data folder has them.
    std::string folder;

    // Made once, on the first call, through a function-local static: both benchmarks share one GL
    // surface and one set of models, and the Section stays for the whole program.
    static Section* shared()
    {
        static Section* section = [] {
            auto* made = new Section();
            made->surface = benchsupport::openRenderTarget(kWidth, kHeight);
            if (!made->surface)
                return made;
            made->build();
            return made;
        }();
        return section;
    }

    // Order matters: the files are written and the resource root set before the atlas is loaded
    // through the texture cache, and every sprite frame is then cut from that texture.
    void build()
    {
        // An opaque pattern that varies per texel, e.g. texel 200 gets red 60 + 200 % 150 = 110
        // and green 200 - 200 % 90 = 180.
        std::vector<unsigned char> pixels(size_t(kAtlasSide) * kAtlasSide * 4, 0);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            const size_t texel = i / 4;
            pixels[i] = static_cast<unsigned char>(60 + texel % 150);
            pixels[i + 1] = static_cast<unsigned char>(200 - texel % 90);
            pixels[i + 2] = 90;
            pixels[i + 3] = 255;
        }
        registered(new RZModelGeneralSettings());
        auto* atlas = registered(new RZModelAtlas("Atlas"));
        // The file name is derived from the atlas model's id, so the atlas must be registered
        // before the picture is written.
        const std::string atlasPath = "data/atlases/atlas_ID" + std::to_string(atlas->id()) + ".png";
        char pattern[] = "/tmp/bench_actors_XXXXXX";
        // mkdtemp fills in the XXXXXX of pattern in place; when it fails the files go straight
        // under /tmp.
        folder = mkdtemp(pattern) ? pattern : "/tmp";
        std::filesystem::create_directories(folder + "/data/atlases");
        std::filesystem::create_directories(folder + "/data/fx");
        host::PngWriter::writeFile(folder + "/" + atlasPath, pixels.data(), kAtlasSide, kAtlasSide);
        // Both effect maps are 64 x 64 opaque white, written from one buffer.
        std::vector<unsigned char> map(64 * 64 * 4, 255);
        host::PngWriter::writeFile(folder + "/data/fx/lightMap.png", map.data(), 64, 64);
        host::PngWriter::writeFile(folder + "/data/fx/trailMap.png", map.data(), 64, 64);
        host::setResourceRoot(folder);
        // Purged so file lookups see the new resource root before anything is loaded.
        GEFileUtils::purgeFileUtils();
        // The frames use the very texture the camera's batch node loads.
        texture = GETextureCache::sharedTextureCache()->addImage(atlasPath.c_str());
        if (!texture)
            return;
        // Retained so the texture, and the frames cut from it, stay valid after the pool drain at
        // the end of build.
        texture->retain();
        int nextFrame = 0;
        // An animation of one image whose container has `frames` frames of the atlas.
        auto animation = [&](int frames) {
            auto* container = registered(new RZModelSpriteContainer("Sprites"));
            for (int f = 0; f < frames; f++) {
                auto* sprite = registered(new RZModelSprite("Frame"));
                container->sprites()->addObject(sprite);
                // Each sprite takes the next atlas frame, wrapping after 64: index 10 lies in
                // column 10 % 8 = 2 and row 10 / 8 = 1, giving the rect (64, 32, 32, 32).
                const int index = nextFrame++ % (kFramesPerRow * kFramesPerRow);
                GERect rect(float((index % kFramesPerRow) * kFrameSide), float((index / kFramesPerRow) * kFrameSide),
                            kFrameSide, kFrameSide);
                GESpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
                    GESpriteFrame::createWithTexture(texture, rect), ("RZModelSprite_ID" + std::to_string(static_cast<int>(sprite->id()))).c_str());
            }
            auto* image = registered(new RZModelObjectImage());
            auto* values = GEDictionary::create();
            // The image's Image attribute is connected to the container through its id, passed as
            // a string under the key value.
            values->setObject(GEString::create(std::to_string(int32_t(container->id()))), "value");
            attributeNamed<RZPAttributeSprite>(image, "Image")->initConnectionsWithDictionary(values);
            auto* result = registered(new RZModelAnimation());
            result->children()->addObject(image);
            return result;
        };
        auto shape = [](float side) {
            auto* polygon = static_cast<RZModelPolygon*>(RZPAttributeShape::createShapeModel(1));
            polygon->initialize(GESize(side, side), GEPointZero);
            return polygon;
        };
        // One row per group of units: how many there are, the three enum strings set on each,
        // their linear velocity and the frame count of their idle animation.
        struct Kind {
            int count;
            const char* collision;
            const char* movement;
            const char* wakeUp;
            GEPoint velocity;
            int frames;
        };
        const Kind kinds[] = {
            {100, "kCharacterCollision", "kMovementLinear", "kCollisionBasedWakeup", GEPoint(), 1}, // platforms
            {100, "kNoCollision", "kMovementLinear", "kNoWakeup", GEPoint(), 2},                   // decorations
            {60, "kCharacterCollision", "kMovementPhysics", "kNoWakeup", GEPoint(), 2},            // falling boxes
            {40, "kNoCollision", "kMovementLinear", "kNoWakeup", GEPoint(0.5f, 0.0f), 1},          // movers
        };
        int placed = 0;
        for (const Kind& kind : kinds) {
            // One obstacle asset per kind, shared by all of that kind's units, with its own idle
            // animation and a 32-pixel square collision shape.
            auto* asset = registered(new RZModelAssetObstacle("Obstacle"));
            asset->setIdleAnimation(animation(kind.frames));
            RZModelPolygon* polygon = shape(float(kFrameSide));
            attributeNamed<RZPAttributeShape>(asset, "Collision Shape")->setValue(polygon);
            // Drops this function's reference once the polygon has been handed to the shape
            // attribute.
            polygon->release();
            for (int i = 0; i < kind.count; i++, placed++) {
                auto* unit = registered(new RZModelObjectAssetUnit());
                unit->setAsset(asset);
                // Spreads the units across the width: placed * 37 wrapped into 0..1103, plus 16;
                // placed 40 gives 1480 % 1104 = 376, so x = 392.
                const float x = float((placed * 37) % (kWidth - kFrameSide)) + 16.0f;
                // The physics boxes (placed 200..259) start high, in six rows 36 pixels apart: 600
                // - (placed % 6) * 36, from 600 down to 420; the other kinds wrap placed * 53 into
                // 0..439 and add 16.
                const float y = kind.movement == std::string("kMovementPhysics") ? float(kHeight - 40 - (placed % 6) * 36)
                                                                                 : float((placed * 53) % (kHeight - 200)) + 16.0f;
                unit->setPosition(GEPoint(x, y));
                attributeNamed<RZPAttributeEnum>(unit, "Collision Type")->setStringValue(kind.collision);
                attributeNamed<RZPAttributeEnum>(unit, "Movement Type")->setStringValue(kind.movement);
                attributeNamed<RZPAttributeEnum>(unit, "Wake Up")->setStringValue(kind.wakeUp);
                attributeNamed<RZPAttributePoint>(unit, "Linear Velocity")->setValue(kind.velocity, 0.0f);
                // Retained past the pool drain; runSection builds a fresh object from each model
                // on every run.
                unit->retain();
                models.push_back(unit);
            }
        }
        for (int i = 0; i < kLights; i++) {
            auto* light = registered(new RZModelObjectAssetLight());
            // Lights at x = 150, 430, 710 and 990 along y = 420, each with a radius of 180.
            light->setPosition(GEPoint(150.0f + 280.0f * float(i), 420.0f));
            attributeNamed<RZPAttributeFloat>(light, "Radius")->setValue(180.0f, 0.0f);
            light->retain();
            effects.push_back(light);
        }
        for (int i = 0; i < kTrails; i++) {
            auto* trail = registered(new RZModelObjectAssetTrail());
            // The trails sit at x = 300 and 800, both at y = 300.
            trail->setPosition(GEPoint(300.0f + 500.0f * float(i), 300.0f));
            trail->retain();
            effects.push_back(trail);
        }
        for (int i = 0; i < kLayers; i++) {
            auto* layer = registered(new RZModelObjectBackground());
            // Each layer gets its own one-frame animation, used only for its sprite: the layer's
            // Image attribute is connected to the id of the sprite held by the animation's image.
            RZModelAnimation* picture = animation(1);
            auto* values = GEDictionary::create();
            auto* image = static_cast<RZModelObject*>(picture->children()->objectAtIndex(0));
            values->setObject(GEString::create(std::to_string(int32_t(image->sprite()->id()))), "value");
            attributeNamed<RZPAttributeSprite>(layer, "Image")->initConnectionsWithDictionary(values);
            layer->setPosition(GEPoint(0.0f, 100.0f + 150.0f * float(i)));
            // Layers 0, 1 and 2 get speeds 0.5, 1.0 and 1.5.
            attributeNamed<RZPAttributeFloat>(layer, "Speed")->setValue(0.5f * float(i + 1), 0.0f);
            layer->retain();
            layers.push_back(layer);
        }
        // Everything only registered is now held only by other owners; the units, effects, layers
        // and texture survive through their own retains.
        GEPoolManager::sharedPoolManager()->getCurrentPool()->clear();
    }

    // Both need the surface to be current; runSection makes it current before setting the
    // projection.
    void beginFrame() { benchsupport::beginFrame(*surface, kWidth, kHeight); }
    static void setProjection() { benchsupport::setOrthographicProjection(kWidth, kHeight); }
};

// Builds a fresh scene from the shared models on each run, times the frame loop, reports the
// counters and tears the scene down; throughCamera picks the camera's batch node or plain
// children.
void runSection(benchmark::State& state, bool throughCamera)
{
    Section* section = Section::shared();
    if (!section->surface || !section->texture) {
        state.SkipWithError("no headless GL context");
        return;
    }
    section->surface->makeCurrent();
    geGLBindVAO(0);
    // Any GL state the cache remembers from an earlier run is dropped, so the engine binds again
    // instead of trusting stale bindings.
    geGLInvalidateStateCache();
    Section::setProjection();

    // When create returns null, or the camera is not in batch-node mode, the run is skipped before
    // anything is built.
    RZPGameFieldCamera* camera = throughCamera ? RZPGameFieldCamera::create() : nullptr;
    if (throughCamera && (!camera || !camera->isBatchNodeMode())) {
        state.SkipWithError("the game-field camera cannot be made in batch-node mode");
        return;
    }
    // The scene: background layers behind the camera, as a physics screen holds them.
    GENode* scene = GENode::create();
    scene->retain();
    std::vector<RZPObjectBackgroundLayer*> layers;
    // Background layers, like effects, exist only in the camera variant; the scene-graph variant
    // draws the units alone.
    if (camera)
        for (RZModelObjectBackground* model : section->layers)
            if (RZPObjectBackgroundLayer* layer = RZPObjectBackgroundLayer::create(model)) {
                scene->addChild(layer, -1);
                layers.push_back(layer);
            }
    // root is where objects are attached and what they take as their camera node: the camera
    // itself, or a plain node.
    GENode* root = camera ? static_cast<GENode*>(camera) : GENode::create();
    scene->addChild(root);
    // A new world on each run, with gravity of 10 along negative y, so every run starts with the
    // bodies at their model positions.
    auto world = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
    ContactForwarder forwarder;
    // The listener is set before any body exists, so every contact from the steps below reaches
    // the objects.
    world->SetContactListener(&forwarder);
    std::vector<RZPObjectAsset*> objects;
    for (RZModelObjectAssetUnit* model : section->models) {
        RZPObjectAsset* object = RZPObjectAssetFactory::create(model);
        // Models the factory cannot turn into an object are skipped, so the objects counter can
        // fall below 300.
        if (!object)
            continue;
        // Retained here and released after the loop, independently of whoever they are attached
        // to.
        object->retain();
        if (camera) {
            camera->addObject(object);
        } else {
            root->addChild(object);
        }
        // Each object gets its camera node, then its physics body in this world, then one update
        // with zero time before timing starts.
        object->setCameraNode(root);
        object->initPhysics(world.get());
        object->update(0.0f);
        objects.push_back(object);
    }
    // Counts the effect objects so the goal and objects counters can tell them apart from units.
    int effects = 0;
    if (camera)
        for (RZModelObject* model : section->effects)
            if (RZPObjectAsset* effect = RZPObjectAssetFactory::create(model)) {
                effect->retain();
                camera->addObject(effect);
                effect->setCameraNode(camera);
                effect->initPhysics(world.get());
                effect->update(0.0f);
                objects.push_back(effect);
                effects++;
            }
    // Autoreleased setup objects are freed here, outside the timed frames.
    GEPoolManager::sharedPoolManager()->getCurrentPool()->clear();

    unsigned int draws = 0;
    long frames = 0;
    for (auto _ : state) {
        // One 1/60 s physics step with 6 velocity and 6 position iterations; contacts reach the
        // objects through the forwarder during the step.
        world->Step(1.0f / 60.0f, 6, 6);
        // With the camera, only the camera and the background layers are updated here; without it,
        // each object is updated directly.
        if (camera) {
            camera->update(1.0f / 60.0f);
            for (RZPObjectBackgroundLayer* layer : layers)
                layer->update(1.0f / 60.0f);
        } else
            for (RZPObjectAsset* object : objects)
                object->update(1.0f / 60.0f);
        section->beginFrame();
        // Zeroed before visit, so after glFinish it holds this frame's draw calls alone.
        g_uNumberOfDraws = 0;
        scene->visit();
        glFinish();
        draws += g_uNumberOfDraws;
        frames++;
        // What this frame autoreleased is freed inside the measured time, as it would be in a real
        // frame.
        GEPoolManager::sharedPoolManager()->getCurrentPool()->clear();
    }
    // Mean draws per frame over all iterations, 0 when no frame ran: three frames of 12, 12 and 13
    // draws give 12.33.
    state.counters["draws"] = frames ? double(draws) / double(frames) : 0.0;
    // Without the camera: one texture, no effects.
    state.counters["goal"] = camera ? double(kTextures + effects) : 1.0;
    // objects holds units and effects together, so the effects are subtracted.
    state.counters["objects"] = double(objects.size() - size_t(effects));
    state.counters["effects"] = double(effects);
    state.counters["layers"] = double(layers.size());

    // Releases the retains taken at setup; with the camera, it waits for its pass before its
    // objects are removed, and then the scene holding the layers and root is released.
    for (RZPObjectAsset* object : objects)
        object->release();
    if (camera) {
        camera->waitForPass();
        camera->removeAllObjects();
    }
    scene->release();
    GEPoolManager::sharedPoolManager()->getCurrentPool()->clear();
}

void BM_Section_Camera(benchmark::State& state)
{
    runSection(state, true);
}
// Times are reported in milliseconds per frame.
BENCHMARK(BM_Section_Camera)->Unit(benchmark::kMillisecond);

void BM_Section_SceneGraph(benchmark::State& state)
{
    runSection(state, false);
}
BENCHMARK(BM_Section_SceneGraph)->Unit(benchmark::kMillisecond);

} // namespace
