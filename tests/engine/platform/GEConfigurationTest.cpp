/*
 * Tests the shared configuration object: the build facts and defaults it gives before any GPU
 * information arrives, how each typed getter reads only certain stored classes, how an extension
 * string becomes support flags, and how a GPU report is stored under the "gl." keys. Every fixture
 * test purges the shared instance on entry and exit, so each one starts from a freshly built
 * configuration. GPU information comes in by one of three routes: a hand-built GEGPUInfo passed to
 * applyGPUInfo, gatherGPUInfo answered by the recording GL table, or gatherGPUInfo against a real
 * headless OpenGL ES context.
 */
#include "engine/platform/GEConfiguration.h"

#include <cstring>

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "engine/base/GEString.h"
#include "engine/base/GEValueBox.h"
#include "host/gl/EGLSurfacelessContext.h"
#include "tests/support/MachineProbes.h"
#include "tests/support/RecordingGL.h"

namespace {

using ge::GEConfiguration;
using ge::GEExtensionSupport;
using ge::GEGPUInfo;

class GEConfigurationTest : public testing::Test {
protected:
    // Purging on both sides keeps one test's stored keys and gathered GPU facts out of the next
    // test, since the configuration is a process-wide instance.
    void SetUp() override { GEConfiguration::purgeConfiguration(); }
    void TearDown() override { GEConfiguration::purgeConfiguration(); }

    GEConfiguration* configuration() { return GEConfiguration::sharedConfiguration(); }

    // Stores a value the caller made (count 1) and drops the caller's reference.
    void store(const char* key, ge::GEObject* value)
    {
        configuration()->setObject(key, value);
        value->release();
    }
};

TEST_F(GEConfigurationTest, BeforeGpuGatheringOnlyTheBuildFactsAndTheDefaultsAnswer)
{
    GEConfiguration* config = configuration();
    // Repeated calls must hand back the same instance, or values stored through one pointer would
    // be missing from another.
    EXPECT_EQ(GEConfiguration::sharedConfiguration(), config);
    EXPECT_EQ(config->getMaxTextureSize(), 0);
    EXPECT_EQ(config->getMaxTextureUnits(), 0);
    EXPECT_FALSE(config->supportsPVRTC());
    EXPECT_FALSE(config->supportsNPOT());
    EXPECT_FALSE(config->supportsBGRA8888());

    EXPECT_STREQ(config->getCString("engine.version"), "1.0.0");
    EXPECT_TRUE(config->getBool("engine.compiled_with_gl_state_cache", false));
    EXPECT_FALSE(config->getBool("engine.compiled_with_profiler", true));
    // No GPU report has been applied yet, so the key has no entry; with no default given the
    // getter returns null.
    EXPECT_EQ(config->getCString("gl.vendor"), nullptr);

    // The director's start-up keys are never set: their defaults apply.
    EXPECT_EQ(config->getNumber("engine.fps", 60), 60.0);
    EXPECT_FALSE(config->getBool("engine.display_fps", false));
    EXPECT_STREQ(config->getCString("engine.gl.projection", "3d"), "3d");
    EXPECT_STREQ(config->getCString("engine.texture.pixel_format_for_png", "rgba8888"), "rgba8888");
    EXPECT_FALSE(config->getBool("engine.texture.pvrv2_has_alpha_premultiplied", false));
}

// The rows pin which stored class each getter reads. A GEString serves all three: "true" reads 0
// as a number (not the default -1), and "2.5" reads true as a flag. A GEInteger or GEDouble serves
// only getNumber, and a GEFloat serves no getter, so each reader falls back to its default.
TEST_F(GEConfigurationTest, GettersAnswerOnlyForTheClassesTheyRead)
{
    store("text.number", new ge::GEString("2.5"));
    store("text.true", new ge::GEString("true"));
    store("text.zero", new ge::GEString("0"));
    store("bool", new ge::GEBool(true));
    store("integer", new ge::GEInteger(4096));
    store("double", new ge::GEDouble(0.25));
    store("float", new ge::GEFloat(1.5f));

    struct Row {
        const char* key;
        double number;    // getNumber with the default -1
        bool flag;        // getBool with the default true
        const char* text; // getCString with the default "default"
    };
    const Row rows[] = {
        {"text.number", 2.5, true, "2.5"}, {"text.true", 0.0, true, "true"},   {"text.zero", 0.0, false, "0"},
        {"bool", -1, true, "default"},       {"integer", 4096, true, "default"}, {"double", 0.25, true, "default"},
        {"float", -1, true, "default"},      {"missing", -1, true, "default"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(configuration()->getNumber(row.key, -1), row.number);
        EXPECT_EQ(configuration()->getBool(row.key, true), row.flag);
        EXPECT_STREQ(configuration()->getCString(row.key, "default"), row.text);
    }
    // A GEBool false reads false; other classes give the default whatever it is.
    store("bool", new ge::GEBool(false));
    EXPECT_FALSE(configuration()->getBool("bool", true));
    EXPECT_FALSE(configuration()->getBool("integer", false));
    // A null key must fall back to the default rather than fail.
    EXPECT_EQ(configuration()->getCString(nullptr, "default"), std::string("default"));
}

// The name becomes the instance's test name through the lambda passed to INSTANTIATE_TEST_SUITE_P.
struct ExtensionCase {
    const char* name;
    const char* extensions;
    bool pvrtc, bgra8888, discard, vao;
};

class GEExtensionSupportTest : public testing::TestWithParam<ExtensionCase> {};

TEST_P(GEExtensionSupportTest, IsASubstringSearchOfTheExtensionString)
{
    const ExtensionCase& c = GetParam();
    GEExtensionSupport support = GEExtensionSupport::fromExtensionString(c.extensions);
    EXPECT_EQ(support.pvrtc, c.pvrtc);
    EXPECT_EQ(support.bgra8888, c.bgra8888);
    EXPECT_EQ(support.discardFramebuffer, c.discard);
    EXPECT_EQ(support.vertexArrayObject, c.vao);

    // The configuration stores the same answers under its keys and fields; NPOT is always on.
    GEConfiguration::purgeConfiguration();
    GEConfiguration* config = GEConfiguration::sharedConfiguration();
    GEGPUInfo info;
    // An absent extension string is carried by hasExtensions, with extensions set to an empty text
    // instead of null.
    info.hasExtensions = c.extensions != nullptr;
    info.extensions = c.extensions ? c.extensions : "";
    config->applyGPUInfo(info);
    EXPECT_EQ(config->supportsPVRTC(), c.pvrtc);
    // The default passed is the opposite of the expected answer, so the check fails if the key was
    // never stored.
    EXPECT_EQ(config->getBool("gl.supports_PVRTC", !c.pvrtc), c.pvrtc);
    EXPECT_EQ(config->supportsBGRA8888(), c.bgra8888);
    EXPECT_EQ(config->getBool("gl.supports_BGRA8888", !c.bgra8888), c.bgra8888);
    EXPECT_EQ(config->supportsDiscardFramebuffer(), c.discard);
    EXPECT_EQ(config->getBool("gl.supports_discard_framebuffer", !c.discard), c.discard);
    EXPECT_EQ(config->supportsShareableVAO(), c.vao);
    EXPECT_EQ(config->getBool("gl.supports_vertex_array_object", !c.vao), c.vao);
    // NPOT support is set whatever the extension string holds, including the absent and empty
    // cases.
    EXPECT_TRUE(config->supportsNPOT());
    EXPECT_TRUE(config->getBool("gl.supports_NPOT", false));
    GEConfiguration::purgeConfiguration();
}

// The cases show the matching rule. "ExtBgraIsNotTheImgOne" shows that only the IMG name turns on
// BGRA8888. "AnyVaoName" shows that any name containing the vertex array object text turns on VAO
// support.
INSTANTIATE_TEST_SUITE_P(
    Extensions, GEExtensionSupportTest,
    testing::Values(
        ExtensionCase{"Absent", nullptr, false, false, false, false},
        ExtensionCase{"Empty", "", false, false, false, false},
        ExtensionCase{"Pvrtc", "GL_OES_rgb8_rgba8 GL_IMG_texture_compression_pvrtc", true, false, false, false},
        ExtensionCase{"ImgBgra", "GL_IMG_texture_format_BGRA8888", false, true, false, false},
        ExtensionCase{"ExtBgraIsNotTheImgOne", "GL_EXT_texture_format_BGRA8888 GL_APPLE_texture_format_BGRA8888",
                      false, false, false, false},
        ExtensionCase{"Discard", "GL_EXT_discard_framebuffer", false, false, true, false},
        ExtensionCase{"OesVao", "GL_OES_depth24 GL_OES_vertex_array_object GL_OES_mapbuffer", false, false, false,
                      true},
        ExtensionCase{"AnyVaoName", "GL_APPLE_vertex_array_object", false, false, false, true},
        ExtensionCase{"AllOfThem",
                      "GL_EXT_discard_framebuffer GL_IMG_texture_compression_pvrtc GL_OES_vertex_array_object "
                      "GL_IMG_texture_format_BGRA8888",
                      true, true, true, true}),
    [](const testing::TestParamInfo<ExtensionCase>& info) { return std::string(info.param.name); });

TEST_F(GEConfigurationTest, GpuReportIsStoredUnderTheGlKeys)
{
    GEGPUInfo info;
    info.vendor = "Vendor";
    info.renderer = "Renderer";
    info.version = "OpenGL ES 2.0";
    info.hasExtensions = true;
    info.extensions = "GL_OES_vertex_array_object";
    info.maxTextureSize = 4096;
    info.maxTextureUnits = 16;
    info.maxSamplesAllowed = 4;
    configuration()->applyGPUInfo(info);

    EXPECT_STREQ(configuration()->getCString("gl.vendor"), "Vendor");
    EXPECT_STREQ(configuration()->getCString("gl.renderer"), "Renderer");
    EXPECT_STREQ(configuration()->getCString("gl.version"), "OpenGL ES 2.0");
    EXPECT_EQ(configuration()->getMaxTextureSize(), 4096);
    EXPECT_EQ(configuration()->getNumber("gl.max_texture_size", 0), 4096.0);
    // A number is not a text.
    EXPECT_STREQ(configuration()->getCString("gl.max_texture_size", "none"), "none");
    EXPECT_EQ(configuration()->getNumber("gl.max_texture_units", 0), 16.0);
    EXPECT_EQ(configuration()->getNumber("gl.max_samples_allowed", 0), 4.0);
    EXPECT_EQ(configuration()->getGLExtensions(), "GL_OES_vertex_array_object");

    // A report without an extension string turns every extension test off.
    info.hasExtensions = false;
    // A second report replaces the first one. Without an extension string, the stored string is
    // emptied and VAO support goes off, even though info.extensions still names it.
    configuration()->applyGPUInfo(info);
    EXPECT_FALSE(configuration()->supportsShareableVAO());
    EXPECT_EQ(configuration()->getGLExtensions(), "");
}

// The gathering reads the GL through the function table: the recording table's answers are what
// the configuration stores.
TEST_F(GEConfigurationTest, GatheringGoesThroughTheGLFunctionTable)
{
    // While the recording table lives, gathering gets these answers instead of a real GL's.
    testsupport::RecordingGL recording;
    recording.maxTextureSize = 1234;
    recording.extensions = "GL_OES_vertex_array_object GL_IMG_texture_compression_pvrtc";
    configuration()->gatherGPUInfo();
    EXPECT_EQ(configuration()->getMaxTextureSize(), 1234);
    EXPECT_TRUE(configuration()->supportsShareableVAO());
    EXPECT_TRUE(configuration()->supportsPVRTC());
    EXPECT_FALSE(configuration()->supportsBGRA8888());
    EXPECT_STREQ(configuration()->getCString("gl.version", ""), "OpenGL ES 2.0 (recording)");
    // Pinning the number of GetString calls makes an added or dropped string query show up.
    EXPECT_EQ(recording.count("GetString"), 4);
}

// One real gathering, against Mesa's headless EGL context.
TEST_F(GEConfigurationTest, GathersWhatTheRealGlContextReports)
{
    // The test is skipped on machines that cannot make a headless OpenGL ES context.
    QUORVEL_REQUIRE_MACHINE(testsupport::machineHasHeadlessGL(), "a headless OpenGL ES context");
    std::unique_ptr<host::EGLSurfacelessContext> context = host::EGLSurfacelessContext::create();
    ASSERT_TRUE(context);

    // Reading the values directly first gives the figures the gathering must reproduce.
    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    ASSERT_NE(extensions, nullptr);

    GEConfiguration* config = configuration();
    config->gatherGPUInfo();
    // Gathering must not leave a GL error behind for later GL calls to pick up.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the gathering left a GL error behind";

    EXPECT_EQ(config->getMaxTextureSize(), maxTextureSize);
    EXPECT_GE(config->getMaxTextureSize(), 64); // the least any OpenGL ES 2 implementation offers
    EXPECT_GE(config->getMaxTextureUnits(), 8);
    EXPECT_GE(config->getMaxSamplesAllowed(), 0);
    EXPECT_STRNE(config->getCString("gl.vendor", ""), "");
    EXPECT_STRNE(config->getCString("gl.renderer", ""), "");
    EXPECT_EQ(std::strncmp(config->getCString("gl.version", ""), "OpenGL ES", 9), 0)
        << config->getCString("gl.version", "");
    EXPECT_EQ(config->getGLExtensions(), extensions);
    EXPECT_TRUE(config->supportsNPOT());
    // VAO support follows the same substring rule as the parameterised cases.
    EXPECT_EQ(config->supportsShareableVAO(), std::strstr(extensions, "vertex_array_object") != nullptr);
    // Mesa has no PVRTC: that path must stay off here.
    EXPECT_EQ(config->supportsPVRTC(), std::strstr(extensions, "GL_IMG_texture_compression_pvrtc") != nullptr);
    // The renderer name is recorded in the test report.
    RecordProperty("gl_renderer", config->getCString("gl.renderer", ""));
}

} // namespace
