#pragma once
// Helpers of the scenery objects' tests (lights, trails, flags, backgrounds, texts, images,
// components, paths, teleports, gatekeepers, the character selector):
//  - StandInAsset: a real asset object that stands for the units and characters the scenery acts
//    on, with a body of its own in a real world and a record of the move vectors it was given;
//  - DrawCapture: while it lives, every draw call's geometry (two-float positions and texture
//    coordinates from client memory) is copied before the call goes on to the real GL;
//  - files and media below the fixture's resource root: PNG textures, sprite containers whose
//    frames are real textures in the sprite-frame cache;
//  - pixels of the headless view by design point, and touches at design points.
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include <GLES2/gl2.h>

#include "engine/base/GEGeometry.h"
#include "game/physics/RZBox2D.h"
#include "game/player/objects/RZPObjectAsset.h"
#include "tests/game/player/PlayerTestSupport.h"
#include "tests/game/player/objects/ActorTestSupport.h"

namespace ge {
class GEScene;
}
class RZModelObjectAssetUnit;
class RZModelSpriteContainer;

namespace scenerytest {

using Pixel = std::array<unsigned char, 4>;

// Points a reference attribute (sprite, sound, animation, asset) of the model at the target, as
// the connections pass of the data does.
void connect(RZModel* model, const std::string& attributeName, RZModel* target);

// Gives the asset the component models, as the connections pass of the data does.
void addComponents(RZModel* asset, std::initializer_list<RZModel*> components);

// Each component within the tolerance.
::testing::AssertionResult pixelNear(const Pixel& actual, const Pixel& expected, int tolerance = 3);

class StandInAsset : public RZPObjectAsset {
public:
    // An autoreleased stand-in of the type bits at the position, made from the model (a fresh unit
    // model without an asset when none is given; a copy made from that model is no object).
    static StandInAsset* create(uint32_t type, const ge::GEPoint& position, RZModelObjectAssetUnit* model = nullptr);

    explicit StandInAsset(RZModelObjectAssetUnit* model);
    // Destroys the body it made.
    ~StandInAsset() override;

    // A body at the node's position (x 0.05) carrying a box of the half extents (metres), or a
    // circle of the radius; the object is the fixture's and the body's user data.
    b2Body* addBox(b2World* world, float halfWidth, float halfHeight, b2BodyType type = b2_staticBody,
                   bool sensor = false);
    b2Body* addCircle(b2World* world, float radius, b2BodyType type = b2_staticBody);
    // Takes the body out of its world.
    void dropBody();
    // A body of the type at the node's position (x 0.05) with one fixture of the shape.
    b2Body* addBody(b2World* world, const b2Shape& shape, b2BodyType type, bool sensor);

    bool isCastShadow() override { return castShadow; }
    void setMoveVector(const ge::GEPoint& vector) override;
    // Kept: what took the object out said why (a character's death line names it).
    void setDeathCause(std::string cause) override { deathCauses.push_back(std::move(cause)); }

    bool castShadow = true;
    std::vector<std::string> deathCauses;
    std::vector<ge::GEPoint> moveVectors;
    b2Body* ownBody = nullptr;
};

// Forwards the world's contact begins to both assets, as the physics scene does.
class ContactForwarder : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
};

class DrawCapture {
public:
    struct Draw {
        GLenum mode = 0;
        GLint count = 0;
        // Filled for two-float positions (and texture coordinates) read from client memory.
        std::vector<ge::GEPoint> positions;
        std::vector<ge::GEPoint> texCoords;
        // The last four floats sent to a vec4 uniform before the draw.
        std::array<float, 4> colour{};
    };

    DrawCapture();
    ~DrawCapture();
    DrawCapture(const DrawCapture&) = delete;
    DrawCapture& operator=(const DrawCapture&) = delete;

    // The draws with client-side two-float positions (the effects' own geometry).
    std::vector<Draw> effectDraws() const;

    std::vector<Draw> draws;
};

// The PlayerTest fixture with the scenery helpers.
class SceneryTest : public playertest::PlayerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a w x h PNG of one colour at data/<relativePath> below the root.
    void writeTexture(const std::string& relativePath, int width, int height, Pixel colour);
    // A registered sprite container with one member of the size and colour; its frame is in the
    // sprite-frame cache and its excluded-from-atlas image file exists.
    RZModelSpriteContainer* makeSpriteContainer(const ge::GESize& size, Pixel colour);
    // The pixel of the last drawn frame under the design point.
    Pixel pixelAt(float x, float y);
    // Reads the frame once; pixelAt reads from that copy until the next readBack.
    void readBack();
    // A touch phase of one finger at a design point (slot 0).
    void touch(int phase, const ge::GEPoint& designPoint);
    // Runs frames.
    void frames(int count);
    // Keeps the object alive until the test ends (frames drain the autorelease pool).
    template <typename Object>
    Object* keep(Object* object)
    {
        object->retain();
        m_kept.push_back(object);
        return object;
    }

    std::vector<unsigned char> pixels;
    // A scene (not running until runScene) with a plain node that stands for the game-field
    // camera as its child; both live until the test ends.
    ge::GEScene* scene = nullptr;
    ge::GENode* camera = nullptr;

private:
    std::vector<ge::GEObject*> m_kept;
};

// The actors' fixture (a world, models of obstacles, units and characters, frames that step the
// world and update the placed objects) with units that carry components.
class ComponentTest : public actortest::ActorTest {
protected:
    // A solid unit with fixed movement at the position whose obstacle carries the components,
    // placed (initPhysics and a first update) and held. "kCollisionBasedWakeup" keeps it where it
    // is whatever velocity it is given: only a character's collision wakes it.
    RZPObjectAsset* unitWith(std::initializer_list<RZModel*> components, const char* wakeUp = "kNoWakeup",
                             const ge::GEPoint& position = ge::GEPoint());
};

// Touch phases for SceneryTest::touch.
enum { kTouchBegan, kTouchMoved, kTouchEnded };

} // namespace scenerytest
