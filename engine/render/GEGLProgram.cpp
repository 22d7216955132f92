/*
 * Wraps one GL program. initWithVertexShaderByteArray creates it and compiles each given stage
 * with a default precision and the built-in uniform declarations placed before the stage's text.
 * addAttribute must bind attribute locations before link, which links and deletes the shaders.
 * updateUniforms, called after linking, reads the built-in uniform locations and points the
 * sampler at texture unit 0. setUniformsForBuiltins loads matrices, time and random values before
 * a draw. Every setter goes through updateUniformLocation, which keeps the last bytes sent per
 * location and skips the GL call when they are unchanged, so a value set outside these setters is
 * not seen by that cache.
 */
#include "engine/render/GEGLProgram.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/math/kmGL.h"
#include "engine/nodes/GEDirector.h"
#include "engine/platform/GEGLFunctions.h"
#include "engine/render/GEGLStateCache.h"
#include "host/system/Log.h"

namespace ge {

namespace {

// Put before every stage's own text: a default precision, then the built-in uniforms. A uniform
// declared in both stages may only be used in one of them (the stages declare different default
// precisions, and GL refuses a uniform used with two precisions).
constexpr const char* kVertexPrecision = "precision highp float;\n";
constexpr const char* kFragmentPrecision = "precision mediump float;\n";
constexpr const char* kBuiltinUniforms = "uniform mat4 GE_PMatrix;\n"
                                         "uniform mat4 GE_MVMatrix;\n"
                                         "uniform mat4 GE_MVPMatrix;\n"
                                         "uniform vec4 GE_Time;\n"
                                         "uniform vec4 GE_SinTime;\n"
                                         "uniform vec4 GE_CosTime;\n"
                                         "uniform vec4 GE_Random01;\n"
                                         "//GE INCLUDES END\n\n";

// The reported length counts the terminating NUL; the resize to strlen drops it and anything after
// it.
std::string shaderLog(GLuint shader)
{
    GLint length = 0;
    gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0)
        return std::string();
    std::string text(static_cast<size_t>(length), '\0');
    gl.GetShaderInfoLog(shader, length, nullptr, text.data());
    text.resize(std::strlen(text.c_str()));
    return text;
}

} // namespace

// -1 marks an unknown location, which every setter passes over without a GL call.
GEGLProgram::GEGLProgram() : m_uProgram(0), m_uVertShader(0), m_uFragShader(0), m_bUsesTime(false)
{
    for (GLint& location : m_uUniforms)
        location = -1;
}

GEGLProgram::~GEGLProgram()
{
    // Shaders are still held here only when link was never reached, for example after a failed
    // compile.
    if (m_uVertShader)
        gl.DeleteShader(m_uVertShader);
    if (m_uFragShader)
        gl.DeleteShader(m_uFragShader);
    m_uVertShader = m_uFragShader = 0;
    if (m_uProgram)
        geGLDeleteProgram(m_uProgram);
}

bool GEGLProgram::initWithVertexShaderByteArray(const GLchar* vertexSource, const GLchar* fragmentSource)
{
    // The program is created before compiling; on failure it and any shader already made stay in
    // the members and are deleted by the destructor.
    m_uProgram = gl.CreateProgram();
    m_uVertShader = m_uFragShader = 0;

    // A null source skips that stage entirely; the program then gets only the other shader.
    if (vertexSource && !compileShader(&m_uVertShader, GL_VERTEX_SHADER, vertexSource)) {
        host::platformLog("engine: a vertex shader did not compile");
        return false;
    }
    if (fragmentSource && !compileShader(&m_uFragShader, GL_FRAGMENT_SHADER, fragmentSource)) {
        host::platformLog("engine: a fragment shader did not compile");
        return false;
    }
    if (m_uVertShader)
        gl.AttachShader(m_uProgram, m_uVertShader);
    if (m_uFragShader)
        gl.AttachShader(m_uProgram, m_uFragShader);
    // Cached bytes belong to whatever program these locations came from before, so they must not
    // suppress the first uploads.
    m_uniformCache.clear();
    return true;
}

bool GEGLProgram::compileShader(GLuint* shader, GLenum type, const GLchar* source)
{
    if (!source)
        return false;
    // Three strings given to GL in this order, each NUL-terminated since no lengths are passed:
    // the stage's precision, the built-in uniforms, then the caller's text.
    const GLchar* sources[] = {type == GL_VERTEX_SHADER ? kVertexPrecision : kFragmentPrecision, kBuiltinUniforms,
                               source};
    *shader = gl.CreateShader(type);
    gl.ShaderSource(*shader, 3, sources, nullptr);
    gl.CompileShader(*shader);
    GLint status = 0;
    gl.GetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    // On failure the shader object stays in *shader, so the destructor still deletes it.
    if (status != GL_TRUE) {
        host::platformLog("engine: shader compile error:\n%s\n%s", shaderLog(*shader).c_str(), source);
        return false;
    }
    return true;
}

void GEGLProgram::addAttribute(const char* attributeName, GLuint index)
{
    // GL applies attribute bindings only at the next link, so this must come before link().
    gl.BindAttribLocation(m_uProgram, index, attributeName);
}

bool GEGLProgram::link()
{
    // The shaders are deleted right after linking, whether or not it succeeded; GL keeps attached
    // shaders alive until the program no longer uses them.
    gl.LinkProgram(m_uProgram);
    if (m_uVertShader)
        gl.DeleteShader(m_uVertShader);
    if (m_uFragShader)
        gl.DeleteShader(m_uFragShader);
    m_uVertShader = m_uFragShader = 0;

    GLint status = 0;
    gl.GetProgramiv(m_uProgram, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        host::platformLog("engine: program %u did not link: %s", m_uProgram, getProgramLog().c_str());
        return false;
    }
    return true;
}

std::string GEGLProgram::getProgramLog() const
{
    GLint length = 0;
    gl.GetProgramiv(m_uProgram, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0)
        return std::string();
    std::string text(static_cast<size_t>(length), '\0');
    gl.GetProgramInfoLog(m_uProgram, length, nullptr, text.data());
    text.resize(std::strlen(text.c_str()));
    return text;
}

void GEGLProgram::updateUniforms()
{
    // Indexed by the kGEUniform enum, so this order must match the enum's order.
    static const char* const names[kGEUniform_MAX] = {
        kGEUniformPMatrix_s, kGEUniformMVMatrix_s, kGEUniformMVPMatrix_s, kGEUniformTime_s,
        kGEUniformSinTime_s, kGEUniformCosTime_s,  kGEUniformRandom01_s,  kGEUniformSampler_s,
    };
    for (int i = 0; i < kGEUniform_MAX; i++)
        m_uUniforms[i] = gl.GetUniformLocation(m_uProgram, names[i]);
    // When none of the three time uniforms is active, setUniformsForBuiltins skips the time
    // arithmetic.
    m_bUsesTime = m_uUniforms[kGEUniformTime] != -1 || m_uUniforms[kGEUniformSinTime] != -1 ||
                  m_uUniforms[kGEUniformCosTime] != -1;
    // glUniform writes into the current program, so the program is bound before the sampler is
    // set.
    use();
    setUniformLocationWith1i(m_uUniforms[kGEUniformSampler], 0);
}

void GEGLProgram::use()
{
    geGLUseProgram(m_uProgram);
}

GLint GEGLProgram::getUniformLocationForName(const char* name) const
{
    // No name or no program yet gives -1 without asking GL.
    if (!name || !m_uProgram)
        return -1;
    return gl.GetUniformLocation(m_uProgram, name);
}

// True when GL must be told: the location's first value, or bytes that differ from the last ones.
// Setting colour (1,1,1,1) twice finds 16 equal bytes the second time and returns false. Negative
// locations are never sent.
bool GEGLProgram::updateUniformLocation(GLint location, const GLvoid* data, unsigned int bytes)
{
    if (location < 0)
        return false;
    auto bytesIn = static_cast<const unsigned char*>(data);
    auto found = m_uniformCache.find(location);
    if (found != m_uniformCache.end()) {
        std::vector<unsigned char>& cached = found->second;
        if (cached.size() == bytes && std::memcmp(cached.data(), bytesIn, bytes) == 0)
            return false;
        cached.assign(bytesIn, bytesIn + bytes);
        return true;
    }
    m_uniformCache.emplace(location, std::vector<unsigned char>(bytesIn, bytesIn + bytes));
    return true;
}

void GEGLProgram::setUniformLocationWith1i(GLint location, GLint i1)
{
    if (updateUniformLocation(location, &i1, sizeof i1))
        gl.Uniform1i(location, i1);
}

void GEGLProgram::setUniformLocationWith1f(GLint location, GLfloat f1)
{
    if (updateUniformLocation(location, &f1, sizeof f1))
        gl.Uniform1f(location, f1);
}

void GEGLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4)
{
    GLfloat floats[4] = {f1, f2, f3, f4};
    if (updateUniformLocation(location, floats, sizeof floats))
        gl.Uniform4f(location, f1, f2, f3, f4);
}

void GEGLProgram::setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays)
{
    // Sixteen bytes per vec4, times the array count.
    if (updateUniformLocation(location, floats, sizeof(GLfloat) * 4 * numberOfArrays))
        gl.Uniform4fv(location, static_cast<GLsizei>(numberOfArrays), floats);
}

void GEGLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray,
                                                  unsigned int numberOfMatrices)
{
    if (updateUniformLocation(location, matrixArray, sizeof(GLfloat) * 16 * numberOfMatrices))
        gl.UniformMatrix4fv(location, static_cast<GLsizei>(numberOfMatrices), GL_FALSE, matrixArray);
}

void GEGLProgram::setUniformsForBuiltins()
{
    kmMat4 matrixP;
    kmMat4 matrixMV;
    kmMat4 matrixMVP;
    kmGLGetMatrix(KM_GL_PROJECTION, &matrixP);
    kmGLGetMatrix(KM_GL_MODELVIEW, &matrixMV);
    // MVP = P × MV, computed on the CPU on every call from the current kmGL stacks.
    kmMat4Multiply(&matrixMVP, &matrixP, &matrixMV);

    setUniformLocationWithMatrix4fv(m_uUniforms[kGEUniformPMatrix], matrixP.mat, 1);
    setUniformLocationWithMatrix4fv(m_uUniforms[kGEUniformMVMatrix], matrixMV.mat, 1);
    setUniformLocationWithMatrix4fv(m_uUniforms[kGEUniformMVPMatrix], matrixMVP.mat, 1);

    if (m_bUsesTime) {
        GEDirector* director = GEDirector::sharedDirector();
        // Nominal seconds: frames times the animation interval. 120 frames at 1/60 s give 2.0, so
        // Time is (0.2, 2, 4, 8) and SinTime (0.25, 0.5, 1, sin 2).
        auto time = static_cast<float>(static_cast<double>(director->getTotalFrames()) *
                                       director->getAnimationInterval());
        setUniformLocationWith4f(m_uUniforms[kGEUniformTime], time / 10.0f, time, time * 2.0f, time * 4.0f);
        setUniformLocationWith4f(m_uUniforms[kGEUniformSinTime], time / 8.0f, time / 4.0f, time / 2.0f,
                                 std::sin(time));
        setUniformLocationWith4f(m_uUniforms[kGEUniformCosTime], time / 8.0f, time / 4.0f, time / 2.0f,
                                 std::cos(time));
    }

    if (m_uUniforms[kGEUniformRandom01] != -1) {
        // rand() lies in [0, 2^31 - 1]; times 2^-31 is below 1, but the largest values round up
        // to 1 as floats, so they are kept just under it.
        auto random01 = [] {
            // The largest rand() gives 2147483647 / 2^31 ≈ 0.9999999995, which rounds to 1.0f;
            // 0.99999994 is the largest float below 1.
            float value = static_cast<float>(static_cast<double>(std::rand()) / 2147483648.0);
            return std::min(value, 0.99999994f);
        };
        // Four separate draws, so the components differ; a fresh value on every call means the
        // uniform cache almost always sends it.
        float x = random01();
        float y = random01();
        float z = random01();
        float w = random01();
        setUniformLocationWith4f(m_uUniforms[kGEUniformRandom01], x, y, z, w);
    }
}

} // namespace ge
