#pragma once
// The engine's settings and GPU capabilities: a dictionary of named values with typed getters
// and defaults. Creation stores the build facts ("engine.version" and two "engine." flags);
// gatherGPUInfo(), called once a GL context is current, stores what the GPU reports. Nothing is
// read from a file, so every other key answers with the caller's default ("engine.fps" 60,
// "engine.gl.projection" "3d", "engine.texture.pixel_format_for_png" "rgba8888", ...).
//
// Main thread only (the GL queries need the context current on it).
#include <string>

#include "engine/base/GEObject.h"

namespace ge {

class GEDictionary;

// What a GL context reports, read in one place (GEGPUInfo::queryCurrentContext).
struct GEGPUInfo {
    std::string vendor;
    std::string renderer;
    std::string version;
    // False when the context gave no extension string.
    bool hasExtensions = false;
    std::string extensions;
    int maxTextureSize = 0;
    int maxTextureUnits = 0;
    int maxSamplesAllowed = 0;

    // Queries the GL context current on this thread. Without one, texts are empty and numbers 0.
    static GEGPUInfo queryCurrentContext();
};

// The extension tests: each a plain substring search of the extension string, so
// "vertex_array_object" matches any extension name that contains it. Null gives all false.
struct GEExtensionSupport {
    bool pvrtc = false;
    bool bgra8888 = false;
    bool discardFramebuffer = false;
    bool vertexArrayObject = false;

    static GEExtensionSupport fromExtensionString(const char* extensions);
};

class GEConfiguration : public GEObject {
public:
    ~GEConfiguration() override;

    // Made and initialised on first use.
    static GEConfiguration* sharedConfiguration();
    static void purgeConfiguration();

    bool init();
    // Reads the current GL context and stores the fields and the "gl." keys.
    void gatherGPUInfo();
    // The storing half of gatherGPUInfo, for a report however it was obtained.
    void applyGPUInfo(const GEGPUInfo& info);

    int getMaxTextureSize() const { return m_nMaxTextureSize; }
    int getMaxModelviewStackDepth() const { return m_nMaxModelviewStackDepth; }
    int getMaxTextureUnits() const { return m_nMaxTextureUnits; }
    int getMaxSamplesAllowed() const { return m_nMaxSamplesAllowed; }
    bool supportsNPOT() const { return m_bSupportsNPOT; }
    bool supportsPVRTC() const { return m_bSupportsPVRTC; }
    bool supportsBGRA8888() const { return m_bSupportsBGRA8888; }
    bool supportsDiscardFramebuffer() const { return m_bSupportsDiscardFramebuffer; }
    bool supportsShareableVAO() const { return m_bSupportsShareableVAO; }
    // The extension string of the last gathering ("" before one).
    const std::string& getGLExtensions() const { return m_sGlExtensions; }

    // The text of a GEString value; the default for a missing key or a value of another class.
    const char* getCString(const char* key, const char* defaultValue = nullptr) const;
    // A GEBool's value or a GEString's boolValue; else the default.
    bool getBool(const char* key, bool defaultValue = false) const;
    // A GEDouble's value, a GEInteger's value or a GEString's doubleValue; else the default.
    double getNumber(const char* key, double defaultValue = 0.0) const;
    GEObject* getObject(const char* key) const;
    // Stores (retains) a value under key; a null value removes the key.
    void setObject(const char* key, GEObject* value);

    void dumpInfo() const;

    static GEConfiguration* s_gSharedConfiguration;

private:
    GEConfiguration() = default;

    int m_nMaxTextureSize = 0;
    int m_nMaxModelviewStackDepth = 0;
    bool m_bSupportsPVRTC = false;
    bool m_bSupportsNPOT = false;
    bool m_bSupportsBGRA8888 = false;
    bool m_bSupportsDiscardFramebuffer = false;
    bool m_bSupportsShareableVAO = false;
    int m_nMaxSamplesAllowed = 0;
    int m_nMaxTextureUnits = 0;
    // A copy: the context's own string dies with the context.
    std::string m_sGlExtensions;
    GEDictionary* m_pValueDict = nullptr;
};

} // namespace ge
