// Light ray casting: one shadow-casting light of 10 m among 50 obstacles (40 boxes, 10 circles),
// all inside its square, on a real Box2D world. Reported per light per frame:
//  - BM_LightUpdate: the light's whole update (the probe and box queries, the shapes' corners,
//    one ray per corner and the fan);
//  - BM_BareRayCasts: the same rays cast with Box2D alone, each with a callback that keeps the
//    nearest hit: the floor the light's update is compared with (goal: at most 1.5 times it).
// Counters: "rays" (ray casts a frame) and "fan" (fan vertices). The light's constructor takes its
// shader program from the shader cache, so the engine runs on a headless GL context.
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/HeadlessRenderTarget.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/nodes/GEDirector.h"
#include "engine/platform/GEConfiguration.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GERenderHooks.h"
#include "game/model/RZModelController.h"
#include "game/model/actors/RZModelObjectAssetUnit.h"
#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "game/model/effects/RZModelObjectAssetLight.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/physics/RZBox2D.h"
#include "game/player/objects/RZPObjectAsset.h"
#include "game/player/objects/effects/RZPObjectAssetLight.h"
#include "host/gl/GLSurface.h"

namespace {

using namespace ge;

constexpr float kRadius = 10.0f;
constexpr int kBoxes = 40;
constexpr int kCircles = 10;

template <typename Model>
Model* registered(Model* model)
{
    RZModelController::shared()->addModel(model);
    model->autorelease();
    return model;
}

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

// A shadow-casting level object with a static body of its own.
class Obstacle : public RZPObjectAsset {
public:
    explicit Obstacle(RZModelObjectAssetUnit* model) : RZPObjectAsset(model) {}
};

// The nearest hit on a fixture that is not a sensor: what a bare caster keeps.
class NearestHit : public b2RayCastCallback {
public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2&, float fraction) override
    {
        if (fixture->IsSensor())
            return -1.0f;
        hit = true;
        this->point = point;
        return fraction;
    }
    bool hit = false;
    b2Vec2 point{0.0f, 0.0f};
};

struct Scene {
    std::unique_ptr<host::GLSurface> surface;
    std::unique_ptr<b2World> world;
    std::vector<Obstacle*> obstacles;
    GENode* camera = nullptr;
    RZPObjectAssetLight* light = nullptr;
    // The rays of one update of the light: from its centre to each end.
    std::vector<b2Vec2> rayEnds;

    static Scene* shared()
    {
        static Scene* scene = [] {
            auto* made = new Scene();
            made->surface = benchsupport::openRenderTarget(64, 64);
            if (!made->surface)
                return made;
            made->build();
            return made;
        }();
        return scene;
    }

    void build()
    {
        registered(new RZModelGeneralSettings());
        world = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
        // Obstacles on rings around the light, every one inside its square.
        for (int i = 0; i < kBoxes + kCircles; i++) {
            auto* model = registered(new RZModelObjectAssetUnit());
            auto* obstacle = new Obstacle(model);
            const float angle = static_cast<float>(i) * 2.39996f;
            const float distance = 1.5f + static_cast<float>(i % 7) * 1.1f;
            b2BodyDef definition;
            definition.position = b2Vec2(distance * std::cos(angle), distance * std::sin(angle));
            definition.angle = angle;
            rzSetUserData(definition, obstacle);
            b2Body* body = world->CreateBody(&definition);
            b2FixtureDef fixture;
            b2PolygonShape box;
            b2CircleShape circle;
            if (i < kBoxes) {
                box.SetAsBox(0.2f + 0.05f * static_cast<float>(i % 3), 0.15f);
                fixture.shape = &box;
            } else {
                circle.m_radius = 0.25f;
                fixture.shape = &circle;
            }
            rzSetUserData(fixture, obstacle);
            body->CreateFixture(&fixture);
            obstacles.push_back(obstacle);
        }

        auto* model = registered(new RZModelObjectAssetLight());
        attributeNamed<RZPAttributeFloat>(model, "Radius")->setValue(kRadius, 0.0f);
        attributeNamed<RZPAttributeBoolean>(model, "Cast Shadow")->setValue(true);
        camera = GENode::create();
        camera->retain();
        light = new RZPObjectAssetLight(model);
        light->setPosition(GEPoint(0.0f, 0.0f));
        camera->addChild(light);
        light->setCameraNode(camera);
        light->initPhysics(world.get());
        light->update(1.0f / 60.0f);

        // The rays the update cast: the square's corners end on themselves, the others at the
        // square's edge along their corner's direction.
        for (int i = 0; i < light->objectVertexCount(); i++) {
            const b2Vec2& v = light->objectVertices()[i];
            if (i < 4) {
                rayEnds.push_back(light->lightCentre() + v);
                continue;
            }
            const float length = v.Length();
            const b2Vec2 d = length > 0.0f ? (1.0f / length) * v : v;
            const float largest = std::max(std::fabs(d.x), std::fabs(d.y));
            rayEnds.push_back(light->lightCentre() + (kRadius / largest) * d);
        }
        GEPoolManager::sharedPoolManager()->getCurrentPool()->clear();
    }
};

void BM_LightUpdate(benchmark::State& state)
{
    Scene* scene = Scene::shared();
    if (!scene->surface) {
        state.SkipWithError("no headless GL context");
        return;
    }
    for (auto _ : state) {
        scene->light->update(1.0f / 60.0f);
        benchmark::DoNotOptimize(scene->light->fanVertexCount());
    }
    state.counters["rays"] = static_cast<double>(scene->rayEnds.size());
    state.counters["fan"] = scene->light->fanVertexCount();
}
BENCHMARK(BM_LightUpdate);

void BM_BareRayCasts(benchmark::State& state)
{
    Scene* scene = Scene::shared();
    if (!scene->surface) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const b2Vec2 centre = scene->light->lightCentre();
    for (auto _ : state) {
        int hits = 0;
        for (const b2Vec2& end : scene->rayEnds) {
            NearestHit ray;
            scene->world->RayCast(&ray, centre, end);
            hits += ray.hit ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["rays"] = static_cast<double>(scene->rayEnds.size());
}
BENCHMARK(BM_BareRayCasts);

} // namespace
