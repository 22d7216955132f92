// The self-drawn effects (lights, trails, flags) point their attributes at client memory. A GLES 3
// context rejects that while a vertex array object other than 0 is bound (a batch of sprites
// leaves its own bound), so each of them must return to array object 0 before its pointers and
// its draw. Recorded with the recording GL table, after a foreign array object was bound.
#include "game/player/objects/effects/RZEffectDrawing.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/GEGLStateCache.h"
#include "game/model/RZModelController.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "game/model/effects/RZModelObjectAssetFlag.h"
#include "game/model/effects/RZModelObjectAssetLight.h"
#include "game/model/effects/RZModelObjectAssetTrail.h"
#include "game/player/objects/effects/RZPObjectAssetFlag.h"
#include "game/player/objects/effects/RZPObjectAssetLight.h"
#include "game/player/objects/effects/RZPObjectAssetTrail.h"
#include "tests/game/player/objects/SceneryTestSupport.h"
#include "tests/support/RecordingGL.h"

using namespace ge;
using playertest::setBoolean;
using playertest::registeredModel;
using playertest::setFloat;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class RZEffectDrawingTest : public scenerytest::SceneryTest {
protected:
    void SetUp() override
    {
        SceneryTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        writeTexture("fx/lightMap.png", 16, 16, {255, 255, 255, 255});
        writeTexture("fx/trailMap.png", 16, 16, {0, 255, 0, 255});
        writeTexture("fx/flagMap.png", 16, 16, {0, 0, 255, 255});
    }

    // The object under the camera node, set up as the physics scene sets it up, updated a few
    // frames so that it has geometry to draw.
    template <typename Object>
    Object* placed(Object* object, const GEPoint& position)
    {
        keep(object);
        object->release();
        object->setPosition(position);
        camera->addChild(object);
        object->setCameraNode(camera);
        object->initPhysics(world.world());
        for (int i = 0; i < 4; i++) {
            object->setPositionX(object->getPositionX() + 30.0f);
            object->update(kFrame);
        }
        return object;
    }

    playertest::PhysicsWorld world;
};

TEST_F(RZEffectDrawingTest, EveryEffectUnbindsAForeignVertexArrayObjectBeforeItsClientArrays)
{
    auto* lightModel = registeredModel<RZModelObjectAssetLight>();
    setFloat(lightModel, "Radius", 4.0f);
    setBoolean(lightModel, "Cast Shadow", true);
    playertest::attribute<RZPAttributeColor>(lightModel, "Color")->setValue(_geColor4F{255.0f, 200.0f, 0.0f, 255.0f});
    auto* trailModel = registeredModel<RZModelObjectAssetTrail>();
    setFloat(trailModel, "Length", 200.0f);
    setFloat(trailModel, "Start Width", 10.0f);
    setFloat(trailModel, "End Width", 2.0f);
    auto* flagModel = registeredModel<RZModelObjectAssetFlag>();
    setFloat(flagModel, "Length", 120.0f);
    setFloat(flagModel, "Start Width", 20.0f);
    setFloat(flagModel, "End Width", 10.0f);

    // Everything that touches the real GL (textures, programs) is made before the recording.
    struct Case {
        const char* name;
        RZPObject* object;
        GLenum primitive;
    };
    const Case cases[] = {
        {"light", placed(new RZPObjectAssetLight(lightModel), GEPoint(300.0f, 300.0f)), GL_TRIANGLE_FAN},
        {"trail", placed(new RZPObjectAssetTrail(trailModel), GEPoint(500.0f, 300.0f)), GL_TRIANGLE_STRIP},
        {"flag", placed(new RZPObjectAssetFlag(flagModel), GEPoint(700.0f, 300.0f)), GL_TRIANGLE_STRIP},
    };

    testsupport::RecordingGL recording;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A batch drawn before leaves its array object bound, as the state cache knows.
        geGLBindVAO(77);
        recording.clear();
        c.object->draw();
        const std::vector<std::string>& calls = recording.calls;
        const auto find = [&](const std::string& prefix) {
            return std::find_if(calls.begin(), calls.end(),
                                [&](const std::string& call) { return call.compare(0, prefix.size(), prefix) == 0; });
        };
        const auto unbind = find("BindVertexArrayOES(0)");
        const auto pointer = find("VertexAttribPointer(");
        const auto drawn = find("DrawArrays(" + std::to_string(c.primitive) + ",");
        ASSERT_NE(drawn, calls.end()) << "the effect drew nothing";
        ASSERT_NE(unbind, calls.end()) << "array object 77 stayed bound";
        ASSERT_NE(pointer, calls.end());
        EXPECT_LT(unbind, pointer);
        EXPECT_LT(unbind, drawn);
        // No other array object is bound between the unbinding and the draw.
        EXPECT_EQ(std::count_if(unbind, drawn, [](const std::string& call) {
                      return call.compare(0, 19, "BindVertexArrayOES(") == 0 && call != "BindVertexArrayOES(0)";
                  }),
                  0);
        // Both client arrays are real memory (not offsets into a buffer object).
        EXPECT_EQ(std::count_if(pointer, drawn, [](const std::string& call) { return call.find(",ptr)") != std::string::npos; }),
                  2);
    }
}

} // namespace
