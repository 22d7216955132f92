/*
 * Test support for scenery and object tests. Small helpers wire model connections by id and
 * compare pixels within a tolerance. StandInAsset is an RZPObjectAsset that owns one Box2D body
 * and records the move vectors it is given, and ContactForwarder passes each Box2D begin-contact
 * to both assets. DrawCapture swaps the engine's GL function table for one that records every
 * glDrawArrays call with its client-side positions, texture coordinates and colour. SceneryTest
 * sets up general settings, a scene and a camera node, writes solid textures into sprite models,
 * reads the view back as pixels and sends touches in design points.
 */
#include "tests/game/player/objects/SceneryTestSupport.h"

#include <cstdlib>
#include <cstring>

#include "engine/base/GEArray.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GEString.h"
#include "engine/nodes/GEScene.h"
#include "engine/platform/GEGLFunctions.h"
#include "engine/render/GESpriteFrame.h"
#include "engine/render/GESpriteFrameCache.h"
#include "engine/render/GETextureCache.h"
#include "game/model/RZModelController.h"
#include "game/model/actors/RZModelAssetObstacle.h"
#include "game/model/actors/RZModelObjectAssetUnit.h"
#include "game/model/media/RZModelSprite.h"
#include "game/model/media/RZModelSpriteContainer.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/player/objects/RZPObjectAssetFactory.h"
#include "tests/support/RenderFixtures.h"

using namespace ge;

namespace scenerytest {

// Nothing happens when the attribute is missing or there is no target. Otherwise the target's id
// goes in as a string under "value", and the reference is wired through
// initConnectionsWithDictionary.
void connect(RZModel* model, const std::string& attributeName, RZModel* target)
{
    auto* reference = playertest::attribute<RZPAttribute>(model, attributeName);
    if (!reference || !target)
        return;
    GEDictionary* connection = GEDictionary::create();
    connection->setObject(GEString::create(std::to_string(target->id())), "value");
    reference->initConnectionsWithDictionary(connection);
}

// The ids travel as strings in an array under "components"; an empty list gives an empty array.
void addComponents(RZModel* asset, std::initializer_list<RZModel*> components)
{
    GEArray* ids = GEArray::create();
    for (RZModel* component : components)
        ids->addObject(GEString::create(std::to_string(component->id())));
    GEDictionary* connection = GEDictionary::create();
    connection->setObject(ids, "components");
    asset->initConnectionsWithDictionary(connection);
}

::testing::AssertionResult pixelNear(const Pixel& actual, const Pixel& expected, int tolerance)
{
    // The four channels are checked in turn. The first one off by more than the tolerance fails
    // and prints both pixels: with tolerance 2, 100 against 103 fails.
    for (int i = 0; i < 4; i++) {
        if (std::abs(int(actual[i]) - int(expected[i])) > tolerance)
            return ::testing::AssertionFailure() << "pixel (" << int(actual[0]) << "," << int(actual[1]) << ","
                                                 << int(actual[2]) << "," << int(actual[3]) << "), expected ("
                                                 << int(expected[0]) << "," << int(expected[1]) << ","
                                                 << int(expected[2]) << "," << int(expected[3]) << ")";
    }
    return ::testing::AssertionSuccess();
}

// --- StandInAsset ----------------------------------------------------------------------------------

StandInAsset* StandInAsset::create(uint32_t type, const GEPoint& position, RZModelObjectAssetUnit* model)
{
    // Without a model, a fresh unit model is made and registered with the model controller.
    if (!model) {
        model = new RZModelObjectAssetUnit();
        RZModelController::shared()->addModel(model);
        model->autorelease();
    }
    auto* asset = new StandInAsset(model);
    asset->setType(type);
    asset->setPosition(position);
    asset->autorelease();
    return asset;
}

StandInAsset::StandInAsset(RZModelObjectAssetUnit* model) : RZPObjectAsset(model) {}

StandInAsset::~StandInAsset()
{
    // The body is destroyed through its own world, so that world must still exist when the asset
    // goes.
    dropBody();
}

void StandInAsset::dropBody()
{
    if (ownBody)
        ownBody->GetWorld()->DestroyBody(ownBody);
    ownBody = nullptr;
}

b2Body* StandInAsset::addBody(b2World* world, const b2Shape& shape, b2BodyType type, bool sensor)
{
    b2BodyDef definition;
    definition.type = type;
    // Positions are scaled by 0.05 into world units, so an asset at (40, 20) starts at (0.8, 1.0).
    definition.position = b2Vec2(getPositionX() * 0.05f, getPositionY() * 0.05f);
    // The body and its fixture both point back at this asset; ContactForwarder reads the fixtures'
    // pointer.
    rzSetUserData(definition, this);
    ownBody = world->CreateBody(&definition);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1.0f;
    fixture.isSensor = sensor;
    rzSetUserData(fixture, this);
    // Box2D copies the shape into the fixture, so the caller's local shape may go out of scope
    // after this.
    ownBody->CreateFixture(&fixture);
    return ownBody;
}

b2Body* StandInAsset::addBox(b2World* world, float halfWidth, float halfHeight, b2BodyType type, bool sensor)
{
    b2PolygonShape shape;
    shape.SetAsBox(halfWidth, halfHeight);
    return addBody(world, shape, type, sensor);
}

b2Body* StandInAsset::addCircle(b2World* world, float radius, b2BodyType type)
{
    b2CircleShape shape;
    shape.m_radius = radius;
    return addBody(world, shape, type, false);
}

void StandInAsset::setMoveVector(const GEPoint& vector)
{
    // Records each call instead of moving anything; tests read moveVectors.
    moveVectors.push_back(vector);
}

void ContactForwarder::BeginContact(b2Contact* contact)
{
    // A contact is ignored unless both fixtures carry an asset. When both do, each asset is told,
    // given the other one.
    auto* a = rzUserData<RZPObjectAsset>(contact->GetFixtureA());
    auto* b = rzUserData<RZPObjectAsset>(contact->GetFixtureB());
    if (a && b) {
        a->beginContact(b, contact);
        b->beginContact(a, contact);
    }
}

// --- DrawCapture -----------------------------------------------------------------------------------

namespace {

// The last glVertexAttribPointer arguments for one attribute index.
struct AttributeArray {
    GLint size = 0;
    GLenum type = 0;
    GLsizei stride = 0;
    const void* pointer = nullptr;
    bool fromBuffer = false;
};

// A single static state, because the tapped GL entry points are plain functions. Each DrawCapture
// constructor resets it, so a newer capture replaces an older one.
struct CaptureState {
    DrawCapture* capture = nullptr;
    GEGLFunctions real;
    // Index 0 is read as positions and index 2 as texture coordinates when a draw is captured.
    AttributeArray arrays[3];
    GLuint arrayBuffer = 0;
    std::array<float, 4> colour{};
};

CaptureState s_capture;

void capturedBindBuffer(GLenum target, GLuint buffer)
{
    // The bound array buffer is tracked so the next pointer call knows whether its pointer is a
    // buffer offset or client memory.
    if (target == GL_ARRAY_BUFFER)
        s_capture.arrayBuffer = buffer;
    s_capture.real.BindBuffer(target, buffer);
}

void capturedVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                 const void* pointer)
{
    // Indices 3 and above are not recorded but still reach the real GL.
    if (index < 3)
        s_capture.arrays[index] = AttributeArray{size, type, stride, pointer, s_capture.arrayBuffer != 0};
    s_capture.real.VertexAttribPointer(index, size, type, normalized, stride, pointer);
}

void capturedUniform4fv(GLint location, GLsizei count, const GLfloat* value)
{
    // Only the first vec4 is kept as the colour.
    if (value && count >= 1)
        std::memcpy(s_capture.colour.data(), value, sizeof(float) * 4);
    s_capture.real.Uniform4fv(location, count, value);
}

void capturedUniform4f(GLint location, GLfloat a, GLfloat b, GLfloat c, GLfloat d)
{
    s_capture.colour = {a, b, c, d};
    s_capture.real.Uniform4f(location, a, b, c, d);
}

std::vector<GEPoint> readPairs(const AttributeArray& array, GLint first, GLint count)
{
    std::vector<GEPoint> points;
    // Buffer-backed data (the pointer is an offset), missing pointers and anything other than two
    // floats give an empty list.
    if (array.fromBuffer || !array.pointer || array.size != 2 || array.type != GL_FLOAT)
        return points;
    // Stride 0 means tightly packed pairs of 8 bytes. With stride 16, first 2 and count 3, the
    // pairs are read at bytes 32, 48 and 64.
    const GLsizei stride = array.stride ? array.stride : 2 * sizeof(float);
    const auto* bytes = static_cast<const unsigned char*>(array.pointer);
    for (GLint i = first; i < first + count; i++) {
        float pair[2];
        // memcpy avoids reading floats through a possibly unaligned pointer.
        std::memcpy(pair, bytes + static_cast<size_t>(i) * stride, sizeof(pair));
        points.emplace_back(pair[0], pair[1]);
    }
    return points;
}

void capturedDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    // Draws are recorded only while a capture is alive; every call is still forwarded to the real
    // GL.
    if (DrawCapture* capture = s_capture.capture) {
        DrawCapture::Draw draw;
        draw.mode = mode;
        draw.count = count;
        draw.positions = readPairs(s_capture.arrays[0], first, count);
        draw.texCoords = readPairs(s_capture.arrays[2], first, count);
        draw.colour = s_capture.colour;
        capture->draws.push_back(std::move(draw));
    }
    s_capture.real.DrawArrays(mode, first, count);
}

} // namespace

DrawCapture::DrawCapture()
{
    // The state is reset, the real table saved, and a copy with five entries replaced is
    // installed.
    s_capture = CaptureState();
    s_capture.capture = this;
    s_capture.real = gl;
    GEGLFunctions tapped = gl;
    tapped.BindBuffer = capturedBindBuffer;
    tapped.VertexAttribPointer = capturedVertexAttribPointer;
    tapped.Uniform4fv = capturedUniform4fv;
    tapped.Uniform4f = capturedUniform4f;
    tapped.DrawArrays = capturedDrawArrays;
    geGLSetFunctions(tapped);
}

DrawCapture::~DrawCapture()
{
    // Restoring the saved table ends the tapping; clearing the pointer stops recording.
    geGLSetFunctions(s_capture.real);
    s_capture.capture = nullptr;
}

std::vector<DrawCapture::Draw> DrawCapture::effectDraws() const
{
    std::vector<Draw> result;
    // Only draws whose positions could be read from client memory are kept; buffer-backed draws
    // have empty positions.
    for (const Draw& draw : draws)
        if (!draw.positions.empty())
            result.push_back(draw);
    return result;
}

// --- ComponentTest ---------------------------------------------------------------------------------

RZPObjectAsset* ComponentTest::unitWith(std::initializer_list<RZModel*> components, const char* wakeUp,
                                        const GEPoint& position)
{
    // A 40 x 40 box obstacle with the given components, wrapped in a linear-moving unit with the
    // given wake-up value, is built through the factory and placed.
    RZModelAssetObstacle* asset = obstacle(simpleAnimation(), box(40.0f, 40.0f));
    addComponents(asset, components);
    RZModelObjectAssetUnit* model = unitModel(
        asset, position,
        {{"Movement Type", "kMovementLinear"}, {"Collision Type", "kCharacterCollision"}, {"Wake Up", wakeUp}});
    return place(RZPObjectAssetFactory::create(model));
}

// --- SceneryTest -----------------------------------------------------------------------------------

void SceneryTest::SetUp()
{
    PlayerTest::SetUp();
    // Nothing is set up when the base fixture skipped or failed.
    if (IsSkipped() || HasFatalFailure())
        return;
    // Every game has its general settings (defaults: landscape, 1156 x 640).
    auto* settings = new RZModelGeneralSettings();
    RZModelController::shared()->addModel(settings);
    settings->autorelease();
    scene = keep(GEScene::create());
    camera = keep(GENode::create());
    scene->addChild(camera);
}

void SceneryTest::TearDown()
{
    // The objects go before the director and the caches.
    for (GEObject* object : m_kept)
        object->release();
    // Clearing the list and the pointers leaves nothing dangling for the base teardown.
    m_kept.clear();
    scene = nullptr;
    camera = nullptr;
    PlayerTest::TearDown();
}

void SceneryTest::writeTexture(const std::string& relativePath, int width, int height, Pixel colour)
{
    const std::string path = root.str() + "/data/" + relativePath;
    // Missing parent directories under the data folder are created first.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    testsupport::writePng(path, testsupport::solidPixels(width, height, colour), width, height);
}

RZModelSpriteContainer* SceneryTest::makeSpriteContainer(const GESize& size, Pixel colour)
{
    // One id names the image file and the sprite frame, and the same id is stored in the sprite
    // model.
    const uint32_t id = RZModelController::nextId();
    const std::string file = "images/RZModelSprite_ID" + std::to_string(id) + ".png";
    writeTexture(file, static_cast<int>(size.width), static_cast<int>(size.height), colour);
    GETexture2D* texture = GETextureCache::sharedTextureCache()->addImage(("data/" + file).c_str());
    // A texture that fails to load is reported, but the models are still built.
    EXPECT_NE(texture, nullptr);
    if (texture)
        GESpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
            GESpriteFrame::createWithTexture(texture, GERect(0.0f, 0.0f, size.width, size.height)),
            ("RZModelSprite_ID" + std::to_string(id)).c_str());

    auto* sprite = new RZModelSprite();
    GEDictionary* entry = GEDictionary::create();
    entry->setObject(GEString::create(std::to_string(id)), "id");
    // Sizes are written as "{w,h}" strings.
    entry->setObject(GEString::createWithFormat("{%f,%f}", size.width, size.height), "sourceSize");
    entry->setObject(GEString::createWithFormat("{%f,%f}", size.width, size.height), "size");
    sprite->initWithDictionary(entry);
    RZModelController::shared()->addModel(sprite);
    sprite->autorelease();

    auto* container = new RZModelSpriteContainer();
    RZModelController::shared()->addModel(container);
    container->autorelease();
    container->sprites()->addObject(sprite);
    return container;
}

void SceneryTest::readBack()
{
    pixels.clear();
    ASSERT_TRUE(view->readPixels(pixels));
}

Pixel SceneryTest::pixelAt(float x, float y)
{
    // One pixel is two design points; rows run from the top.
    const int column = static_cast<int>(x / 2.0f);
    // One pixel covers two design points and rows count from the top. Design y = kDesignHeight -
    // 10 gives row 5, and x = 100 gives column 50.
    const int row = static_cast<int>((kDesignHeight - y) / 2.0f);
    if (column < 0 || column >= kViewWidth || row < 0 || row >= kViewHeight ||
        pixels.size() < static_cast<size_t>(kViewWidth * kViewHeight * 4)) {
        ADD_FAILURE() << "no pixel at " << x << ", " << y;
        return Pixel{};
    }
    // Four bytes per pixel, rows of kViewWidth pixels.
    const size_t offset = (static_cast<size_t>(row) * kViewWidth + column) * 4;
    return Pixel{pixels[offset], pixels[offset + 1], pixels[offset + 2], pixels[offset + 3]};
}

void SceneryTest::touch(int phase, const GEPoint& designPoint)
{
    // A touch uses the same half-scale, top-down conversion as pixelAt, always with touch id 0.
    const std::vector<host::HostTouch> touches{host::HostTouch{0, designPoint.x / 2.0f, (kDesignHeight - designPoint.y) / 2.0f}};
    // Any phase other than began or moved ends the touch.
    if (phase == kTouchBegan)
        view->touchesBegan(touches);
    else if (phase == kTouchMoved)
        view->touchesMoved(touches);
    else
        view->touchesEnded(touches);
}

void SceneryTest::frames(int count)
{
    // Runs frame the given number of times; zero or a negative count runs none.
    for (int i = 0; i < count; i++)
        frame();
}

} // namespace scenerytest
