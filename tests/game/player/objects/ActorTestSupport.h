#pragma once
// Fixtures of the tests of the level's actors (asset objects, units, characters, power-ups and
// animation objects): a headless GL view and a real Box2D world, models built in memory, and a
// small stand-in for what a physics scene does with its objects each frame (step the world, hand
// the contacts to both objects, update every object with 1/60 s, drop the ones in state 7), so
// that the objects can be driven frame by frame without a screen.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/GEGeometry.h"
#include "game/physics/RZBox2D.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace ge {
class GETexture2D;
}
class RZModelAnimation;
class RZModelAssetCharacter;
class RZModelAssetObstacle;
class RZModelAssetPowerup;
class RZModelGeneralSettings;
class RZModelObjectAssetCharacter;
class RZModelObjectAssetPowerup;
class RZModelObjectAssetUnit;
class RZModelPolygon;
class RZModelSpriteContainer;
class RZPObjectAsset;

namespace actortest {

// Hands every contact callback to both runtime objects of the contact: A's beginContact with B,
// then B's with A (and the same for the end and the pre-solve), for fixtures that carry an object.
class ObjectContactListener : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    int begins = 0;
};

class ActorTest : public playertest::PlayerTest {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // A container of `frames` sprites, each a 16 x 16 frame of the one test texture (the atlas).
    RZModelSpriteContainer* container(int frames = 1);
    // An animation of one image per container, placed at the origin.
    RZModelAnimation* animation(std::vector<RZModelSpriteContainer*> containers, float duration = 1.0f,
                                float speed = 1.0f, bool looped = true);
    // An animation of one 16 x 16 image.
    RZModelAnimation* simpleAnimation(float duration = 1.0f, bool looped = true);
    // A box polygon of the size (points) centred on the origin, with an optional one-way vector.
    RZModelPolygon* box(float width, float height, ge::GEPoint oneWay = ge::GEPoint());
    RZModelAssetObstacle* obstacle(RZModelAnimation* idle, RZModelPolygon* shape = nullptr);
    // A placed unit of the obstacle at the position; enumerations by attribute name and key.
    RZModelObjectAssetUnit* unitModel(RZModelAssetObstacle* asset, ge::GEPoint position,
                                      std::vector<std::pair<std::string, std::string>> keys = {});
    RZModelAssetCharacter* characterAsset(RZModelAnimation* idle, RZModelPolygon* shape);
    RZModelObjectAssetCharacter* characterModel(RZModelAssetCharacter* asset, ge::GEPoint position);
    RZModelAssetPowerup* powerupAsset(const std::string& type, float duration, RZModelAnimation* idle);
    RZModelObjectAssetPowerup* powerupModel(RZModelAssetPowerup* asset, ge::GEPoint position);

    // A static ground box of the size (points) whose top edge lies at y = top, as a unit that
    // characters stand on.
    RZPObjectAsset* ground(float top, float width = 4000.0f);

    // Holds the object (retained), gives it the world and updates it once with 0, as the scene
    // places an object.
    template <typename T>
    T* place(T* object)
    {
        if (object) {
            object->retain();
            objects.push_back(object);
            object->initPhysics(world.get());
            object->update(0.0f);
        }
        return object;
    }
    // One frame of a physics scene: the world steps (contacts reach the objects), every object
    // updates with 1/60 s, objects in state 7 are released; then the director's frame (actions).
    void step(int frames = 1);
    // True while the object is still held (not released at state 7).
    bool held(const RZPObjectAsset* object) const;
    // Releases every held object and the input controller with its characters (before the world
    // goes).
    void releaseObjects();

    RZModelGeneralSettings* settings = nullptr;
    std::unique_ptr<b2World> world;
    ObjectContactListener listener;
    std::vector<RZPObjectAsset*> objects;
    ge::GETexture2D* texture = nullptr;
    // Called after the step, before the objects update (what a scene does after Step).
    std::function<void()> afterStep;

private:
    int m_nextFrame = 0;
};

} // namespace actortest
