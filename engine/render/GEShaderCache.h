#pragma once
// The engine's eight built-in programs by key, compiled and linked once when the cache is first
// asked for (a GL context must be current). Drawing classes pick their program by key.
#include "engine/base/GEObject.h"

namespace ge {

class GEDictionary;
class GEGLProgram;

constexpr const char* kGEShader_PositionTextureColor = "ShaderPositionTextureColor";
constexpr const char* kGEShader_PositionTextureColorAlphaTest = "ShaderPositionTextureColorAlphaTest";
constexpr const char* kGEShader_PositionColor = "ShaderPositionColor";
constexpr const char* kGEShader_PositionTexture = "ShaderPositionTexture";
constexpr const char* kGEShader_PositionTexture_uColor = "ShaderPositionTexture_uColor";
constexpr const char* kGEShader_PositionTextureA8Color = "ShaderPositionTextureA8Color";
constexpr const char* kGEShader_Position_uColor = "ShaderPosition_uColor";
constexpr const char* kGEShader_PositionLengthTexureColor = "ShaderPositionLengthTextureColor";

enum {
    kGEShaderType_PositionTextureColor,
    kGEShaderType_PositionTextureColorAlphaTest,
    kGEShaderType_PositionColor,
    kGEShaderType_PositionTexture,
    kGEShaderType_PositionTexture_uColor,
    kGEShaderType_PositionTextureA8Color,
    kGEShaderType_Position_uColor,
    kGEShaderType_PositionLengthTexureColor,
    kGEShaderType_MAX,
};

class GEShaderCache : public GEObject {
public:
    GEShaderCache();
    ~GEShaderCache() override;

    static GEShaderCache* sharedShaderCache();
    static void purgeSharedShaderCache();

    bool init();
    // Builds the eight programs. A built-in program that does not compile or link ends the
    // process after logging GL's message: the engine cannot draw without them.
    void loadDefaultShaders();
    // Compiles and links one built-in program; false (logged) when it does not compile or link,
    // or the type is unknown.
    bool loadDefaultShader(GEGLProgram* program, int type);
    GEGLProgram* programForKey(const char* key);
    void addProgram(GEGLProgram* program, const char* key);

    // The key of a built-in type, or null.
    static const char* keyForType(int type);

private:
    GEDictionary* m_pPrograms;
};

} // namespace ge
