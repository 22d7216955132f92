/*
 * Holds the engine's configuration as a dictionary of GEObject values and a set of typed fields.
 * init stores the build facts, and applyGPUInfo turns a GEGPUInfo report (from queryCurrentContext
 * via gatherGPUInfo) into both the fields and the "gl." keys. The typed getters read keys back and
 * fall to the caller's default. The shared instance is made on first use and released by
 * purgeConfiguration. Each value this file stores is made with new, handed to the dictionary and
 * then released by the creator.
 */
#include "engine/platform/GEConfiguration.h"

#include <cstring>

#include "engine/base/GEDictionary.h"
#include "engine/base/GEEngineVersion.h"
#include "engine/base/GEString.h"
#include "engine/base/GEValueBox.h"
#include "engine/platform/GEGLFunctions.h"

namespace ge {

GEConfiguration* GEConfiguration::s_gSharedConfiguration = nullptr;

namespace {

// A null from GetString (no current context, or a failed query) becomes an empty string instead of
// building a std::string from a null pointer.
std::string contextText(GLenum name)
{
    const GLubyte* text = gl.GetString(name);
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

int contextInteger(GLenum name)
{
    // Starting at 0 means a rejected query reports 0.
    GLint value = 0;
    gl.GetIntegerv(name, &value);
    return value;
}

bool contains(const char* text, const char* part)
{
    // A null text means no support, so a context without an extension string fails every test.
    return text && std::strstr(text, part) != nullptr;
}

// Stores value under key and drops the creator's reference (the dictionary keeps its own).
void storeValue(GEDictionary* dictionary, const char* key, GEObject* value)
{
    dictionary->setObject(value, key);
    value->release();
}

} // namespace

GEGPUInfo GEGPUInfo::queryCurrentContext()
{
    GEGPUInfo info;
    info.vendor = contextText(GL_VENDOR);
    info.renderer = contextText(GL_RENDERER);
    info.version = contextText(GL_VERSION);
    const GLubyte* extensions = gl.GetString(GL_EXTENSIONS);
    // Kept apart from the text so a missing string can be told from an empty one.
    info.hasExtensions = extensions != nullptr;
    if (extensions)
        info.extensions = reinterpret_cast<const char*>(extensions);
    info.maxTextureSize = contextInteger(GL_MAX_TEXTURE_SIZE);
    info.maxTextureUnits = contextInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS);
    // Only contexts with multisampled framebuffers know this query; the others flag
    // GL_INVALID_ENUM and leave the value at 0.
    info.maxSamplesAllowed = contextInteger(GL_MAX_SAMPLES_APPLE);
    // Leave no error of these queries behind for the next caller of glGetError.
    for (int i = 0; i < 16 && gl.GetError() != GL_NO_ERROR; i++) {
    }
    return info;
}

GEExtensionSupport GEExtensionSupport::fromExtensionString(const char* extensions)
{
    GEExtensionSupport support;
    support.pvrtc = contains(extensions, "GL_IMG_texture_compression_pvrtc");
    // Three 8s: matches "GL_IMG_texture_format_BGRA8888" as a prefix.
    support.bgra8888 = contains(extensions, "GL_IMG_texture_format_BGRA888");
    support.discardFramebuffer = contains(extensions, "GL_EXT_discard_framebuffer");
    support.vertexArrayObject = contains(extensions, "vertex_array_object");
    return support;
}

GEConfiguration::~GEConfiguration()
{
    GE_SAFE_RELEASE(m_pValueDict);
}

GEConfiguration* GEConfiguration::sharedConfiguration()
{
    // init always returns true here, so its result is not checked.
    if (!s_gSharedConfiguration) {
        s_gSharedConfiguration = new GEConfiguration();
        s_gSharedConfiguration->init();
    }
    return s_gSharedConfiguration;
}

void GEConfiguration::purgeConfiguration()
{
    // A fresh instance from sharedConfiguration holds only init's keys until gatherGPUInfo runs
    // again.
    GE_SAFE_RELEASE_NULL(s_gSharedConfiguration);
}

bool GEConfiguration::init()
{
    // Calling init again drops the old dictionary with every key in it, including "gl." keys and
    // setObject values, while the typed fields keep their last values.
    GE_SAFE_RELEASE(m_pValueDict);
    m_pValueDict = new GEDictionary();
    storeValue(m_pValueDict, "engine.version", new GEString(engineVersion()));
    storeValue(m_pValueDict, "engine.compiled_with_profiler", new GEBool(false));
    storeValue(m_pValueDict, "engine.compiled_with_gl_state_cache", new GEBool(true));
    return true;
}

void GEConfiguration::gatherGPUInfo()
{
    applyGPUInfo(GEGPUInfo::queryCurrentContext());
}

void GEConfiguration::applyGPUInfo(const GEGPUInfo& info)
{
    storeValue(m_pValueDict, "gl.vendor", new GEString(info.vendor));
    storeValue(m_pValueDict, "gl.renderer", new GEString(info.renderer));
    storeValue(m_pValueDict, "gl.version", new GEString(info.version));

    // An absent string is stored as empty, so getGLExtensions stays "" and callers need not test
    // for null.
    m_sGlExtensions = info.hasExtensions ? info.extensions : std::string();

    m_nMaxTextureSize = info.maxTextureSize;
    storeValue(m_pValueDict, "gl.max_texture_size", new GEInteger(m_nMaxTextureSize));
    m_nMaxTextureUnits = info.maxTextureUnits;
    storeValue(m_pValueDict, "gl.max_texture_units", new GEInteger(m_nMaxTextureUnits));
    m_nMaxSamplesAllowed = info.maxSamplesAllowed;
    storeValue(m_pValueDict, "gl.max_samples_allowed", new GEInteger(m_nMaxSamplesAllowed));

    // Null is passed when the context gave no string, so every support flag comes out false.
    GEExtensionSupport support =
        GEExtensionSupport::fromExtensionString(info.hasExtensions ? info.extensions.c_str() : nullptr);
    m_bSupportsPVRTC = support.pvrtc;
    storeValue(m_pValueDict, "gl.supports_PVRTC", new GEBool(m_bSupportsPVRTC));
    // NPOT support is set true whatever the report says.
    m_bSupportsNPOT = true;
    storeValue(m_pValueDict, "gl.supports_NPOT", new GEBool(m_bSupportsNPOT));
    m_bSupportsBGRA8888 = support.bgra8888;
    storeValue(m_pValueDict, "gl.supports_BGRA8888", new GEBool(m_bSupportsBGRA8888));
    m_bSupportsDiscardFramebuffer = support.discardFramebuffer;
    storeValue(m_pValueDict, "gl.supports_discard_framebuffer", new GEBool(m_bSupportsDiscardFramebuffer));
    m_bSupportsShareableVAO = support.vertexArrayObject;
    storeValue(m_pValueDict, "gl.supports_vertex_array_object", new GEBool(m_bSupportsShareableVAO));
}

GEObject* GEConfiguration::getObject(const char* key) const
{
    // A null key, or no dictionary yet, gives null, which every typed getter turns into its
    // default.
    if (!key || !m_pValueDict)
        return nullptr;
    return m_pValueDict->objectForKey(key);
}

void GEConfiguration::setObject(const char* key, GEObject* value)
{
    if (!key || !m_pValueDict)
        return;
    // A null value removes the key, so a later getter call for it returns the caller's default.
    if (value)
        m_pValueDict->setObject(value, key);
    else
        m_pValueDict->removeObjectForKey(key);
}

const char* GEConfiguration::getCString(const char* key, const char* defaultValue) const
{
    // geDynamicCast gives null for a missing key or a value of another class, so a GEInteger
    // stored under the key also yields the default.
    if (const GEString* text = geDynamicCast<GEString>(getObject(key)))
        return text->getCString();
    return defaultValue;
}

bool GEConfiguration::getBool(const char* key, bool defaultValue) const
{
    GEObject* value = getObject(key);
    // GEBool is tried before GEString; a GEInteger or GEDouble value falls through to the default.
    if (const GEBool* flag = geDynamicCast<GEBool>(value))
        return flag->getValue();
    if (const GEString* text = geDynamicCast<GEString>(value))
        return text->boolValue();
    return defaultValue;
}

double GEConfiguration::getNumber(const char* key, double defaultValue) const
{
    GEObject* value = getObject(key);
    // Tried in order GEDouble, GEInteger, GEString; for example "gl.max_texture_size" stored as a
    // GEInteger of 4096 comes back as 4096.0.
    if (const GEDouble* number = geDynamicCast<GEDouble>(value))
        return number->getValue();
    if (const GEInteger* number = geDynamicCast<GEInteger>(value))
        return number->getValue();
    if (const GEString* text = geDynamicCast<GEString>(value))
        return text->doubleValue();
    return defaultValue;
}

void GEConfiguration::dumpInfo() const
{
    // Reports nothing: the values are read through the getters.
}

} // namespace ge
