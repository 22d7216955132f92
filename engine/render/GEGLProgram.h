#pragma once
// One linked GL program of the engine with the built-in uniforms that every draw sends: the
// projection, model-view and combined matrices, time and random numbers. A per-program cache of
// the last bytes sent to each uniform location keeps unchanged values from reaching GL again.
//
// Life of a program: initWithVertexShaderByteArray (compiles both stages), addAttribute for each
// attribute, link, updateUniforms. Programs come from the shader cache by key.
#include <string>
#include <unordered_map>
#include <vector>

#include <GLES2/gl2.h>

#include "engine/base/GEObject.h"

namespace ge {

// Names of the built-in uniforms and of the engine's fixed attributes.
constexpr const char* kGEUniformPMatrix_s = "GE_PMatrix";
constexpr const char* kGEUniformMVMatrix_s = "GE_MVMatrix";
constexpr const char* kGEUniformMVPMatrix_s = "GE_MVPMatrix";
constexpr const char* kGEUniformTime_s = "GE_Time";
constexpr const char* kGEUniformSinTime_s = "GE_SinTime";
constexpr const char* kGEUniformCosTime_s = "GE_CosTime";
constexpr const char* kGEUniformRandom01_s = "GE_Random01";
constexpr const char* kGEUniformSampler_s = "GE_Texture0";
constexpr const char* kGEUniformAlphaTestValue = "GE_alpha_value";
constexpr const char* kGEAttributeNameColor = "a_color";
constexpr const char* kGEAttributeNamePosition = "a_position";
constexpr const char* kGEAttributeNameTexCoord = "a_texCoord";

enum {
    kGEUniformPMatrix,
    kGEUniformMVMatrix,
    kGEUniformMVPMatrix,
    kGEUniformTime,
    kGEUniformSinTime,
    kGEUniformCosTime,
    kGEUniformRandom01,
    kGEUniformSampler,
    kGEUniform_MAX,
};

class GEGLProgram : public GEObject {
public:
    GEGLProgram();
    ~GEGLProgram() override;

    // Creates the GL program and compiles and attaches each stage whose source is not null.
    // False (logged) when a stage does not compile.
    bool initWithVertexShaderByteArray(const GLchar* vertexSource, const GLchar* fragmentSource);
    void addAttribute(const char* attributeName, GLuint index);
    // Links, deletes both shaders and checks the link status: false (logged with GL's message)
    // when the program did not link.
    bool link();
    // Looks up the built-in uniforms, makes the program current and points GE_Texture0 at unit 0.
    void updateUniforms();
    void use();

    GLint getUniformLocationForName(const char* name) const;
    void setUniformLocationWith1i(GLint location, GLint i1);
    void setUniformLocationWith1f(GLint location, GLfloat f1);
    void setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
    void setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray, unsigned int numberOfMatrices);
    // Sends the matrices from the matrix stacks and, where the program uses them, time and random
    // numbers.
    void setUniformsForBuiltins();

    // The uniform value cache: true when the value must be sent (new location, other size or
    // other bytes), in which case the bytes are remembered. False for a negative location.
    bool updateUniformLocation(GLint location, const GLvoid* data, unsigned int bytes);

    GLuint getProgram() const { return m_uProgram; }
    GLuint getVertShader() const { return m_uVertShader; }
    GLuint getFragShader() const { return m_uFragShader; }
    GLint getUniformLocation(int builtin) const { return m_uUniforms[builtin]; }
    bool usesTime() const { return m_bUsesTime; }

    // GL's log of the last compile or link failure.
    std::string getProgramLog() const;

protected:
    bool compileShader(GLuint* shader, GLenum type, const GLchar* source);

    GLuint m_uProgram;
    GLuint m_uVertShader;
    GLuint m_uFragShader;
    GLint m_uUniforms[kGEUniform_MAX];
    std::unordered_map<GLint, std::vector<unsigned char>> m_uniformCache;
    bool m_bUsesTime;
};

} // namespace ge
