/*
 * Builds an offscreen framebuffer on a chosen context, resizes it, copies it to the window and
 * reads it back. create picks the backend and hands the context to createWithContext, which makes
 * it current, finds a vertex array binder, makes the GL names in createFramebuffer and gives them
 * storage in allocateStorage. present draws the colour texture over framebuffer 0 with a program
 * made on first use, and readPixels copies the framebuffer into memory; both save the GL state
 * they change and restore it afterwards. The GL calls here act on whatever context is current, so
 * the surface's context must be current on the calling thread.
 */
#include "host/gl/GLSurface.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "host/gl/EGLSupport.h"
#include "host/gl/EGLSurfacelessContext.h"
#include "host/gl/SDLWindowContext.h"
#include "host/image/PngWriter.h"
#include "host/input/HostEvents.h"
#include "host/system/Log.h"

namespace host {
namespace {

// GL_VERTEX_ARRAY_BINDING of ES 3 and GL_VERTEX_ARRAY_BINDING_OES share this value.
constexpr GLenum kVertexArrayBinding = 0x85B5;

// Maps the quad's corners from -1..1 to texture coordinates 0..1: corner (-1,-1) samples (0,0) and
// (1,1) samples (1,1). The texture and framebuffer 0 both keep their bottom row at y = 0, so the
// copy needs no flip.
const char* const kPresentVertexShader = R"(
attribute vec2 a_position;
varying vec2 v_texCoord;
void main()
{
    v_texCoord = a_position * 0.5 + 0.5;
    gl_Position = vec4(a_position, 0.0, 1.0);
}
)";

// Copies each texel unchanged; u_texture is set to unit 0 once, in createPresentProgram.
const char* const kPresentFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
void main()
{
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

// "OpenGL ES 3.2 Mesa ..." gives 3; anything unreadable counts as 2.
int glesMajorVersion()
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0;
    int minor = 0;
    // The prefix must match literally, so a string that does not begin with "OpenGL ES" and a
    // version below 2 both fall through to 2.
    if (version && std::sscanf(version, "OpenGL ES %d.%d", &major, &minor) == 2 && major >= 2)
        return major;
    return 2;
}

// Returns the shader name, or 0 after logging up to 511 characters of the info log and deleting
// the shader; callers treat 0 as failure.
GLuint compileShader(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE) {
        char text[512] = {0};
        glGetShaderInfoLog(shader, sizeof(text), nullptr, text);
        platformLog("GLSurface: the present shader does not compile: %s", text);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// State that presenting and reading back change, taken before and put back afterwards, so that
// the engine's GL state cache stays true.
struct SavedState {
    GLint framebuffer = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    GLint program = 0;
    GLint activeTexture = GL_TEXTURE0;
    GLint texture0 = 0;
    GLint arrayBuffer = 0;
    // Read and restored only when a vertex array binder exists.
    GLint vertexArray = 0;
    // Only attribute 0 is saved, because the present quad is bound to location 0 alone before
    // linking.
    GLint attribEnabled = 0;
    GLint attribBuffer = 0;
    // These defaults are GL's initial attribute values.
    GLint attribSize = 4;
    GLint attribType = GL_FLOAT;
    GLint attribNormalized = 0;
    GLint attribStride = 0;
    void* attribPointer = nullptr;
    GLboolean blend = GL_FALSE;
    GLboolean depthTest = GL_FALSE;
    GLboolean scissorTest = GL_FALSE;
    GLboolean cullFace = GL_FALSE;
    GLboolean stencilTest = GL_FALSE;
    GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
};

// Puts a capability back from the GLboolean that glIsEnabled returned.
void setCapability(GLenum capability, GLboolean enabled)
{
    if (enabled)
        glEnable(capability);
    else
        glDisable(capability);
}

} // namespace

std::unique_ptr<GLSurface> GLSurface::create(const GLSurfaceOptions& options)
{
    // Headless: the options' width and height become the pixel size directly; a failed context
    // gives null and no surface.
    if (options.headless) {
        std::unique_ptr<EGLSurfacelessContext> context = EGLSurfacelessContext::create();
        if (!context)
            return nullptr;
        return createWithContext(std::move(context), options.width, options.height, options.depth);
    }
    std::unique_ptr<SDLWindowContext> context =
        SDLWindowContext::create(options.title, options.width, options.height, options.resizable);
    if (!context)
        return nullptr;
    int drawableWidth = 0;
    int drawableHeight = 0;
    context->getDrawableSize(drawableWidth, drawableHeight);
    return createWithContext(std::move(context), drawableWidth, drawableHeight, options.depth);
}

std::unique_ptr<GLSurface> GLSurface::createWithContext(std::unique_ptr<GLContext> context, int width, int height,
                                                        bool depth)
{
    if (!context)
        return nullptr;
    // The surface owns the context from here on, so every later null return destroys it through
    // ~GLSurface.
    std::unique_ptr<GLSurface> surface(new GLSurface());
    surface->m_context = std::move(context);
    if (!surface->m_context->makeCurrent())
        return nullptr;
    // Read only after makeCurrent, because glGetString answers for the current context.
    surface->m_glMajorVersion = glesMajorVersion();
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // ES 3 has glBindVertexArray in core and ES 2 needs the OES extension; with neither there is
    // no binder, and present leaves vertex arrays alone.
    const char* binderName = surface->m_glMajorVersion >= 3 ? "glBindVertexArray"
                             : hasExtension(extensions, "GL_OES_vertex_array_object") ? "glBindVertexArrayOES"
                                                                                       : nullptr;
    if (binderName) {
        // getProcAddress may still return null, which leaves the binder unset, as though there
        // were none.
        surface->m_bindVertexArray =
            reinterpret_cast<void (*)(unsigned int)>(surface->m_context->getProcAddress(binderName));
    }
    // On failure, the destructor deletes the GL names made so far, after making the context
    // current again.
    if (!surface->createFramebuffer(depth) || !surface->allocateStorage(width, height))
        return nullptr;
    surface->m_events = surface->m_context->createEventSource();
    // The event source learns the framebuffer's pixel size here, and again after each successful
    // resize.
    surface->m_events->setSurfaceSize(surface->m_width, surface->m_height);
    // The engine draws into this framebuffer from the first frame on.
    glBindFramebuffer(GL_FRAMEBUFFER, surface->m_framebuffer);
    glViewport(0, 0, surface->m_width, surface->m_height);
    return surface;
}

GLSurface::~GLSurface()
{
    // The event source may refer to the window: it goes first, the context last.
    m_events.reset();
    // GL deletions act on the current context; when it cannot be made current, the names are not
    // deleted here.
    if (m_context && m_context->makeCurrent())
        destroyGLObjects();
    m_context.reset();
}

void GLSurface::destroyGLObjects()
{
    if (m_presentProgram)
        glDeleteProgram(m_presentProgram);
    if (m_presentQuad)
        glDeleteBuffers(1, &m_presentQuad);
    if (m_framebuffer)
        glDeleteFramebuffers(1, &m_framebuffer);
    if (m_colorTexture)
        glDeleteTextures(1, &m_colorTexture);
    if (m_depthRenderbuffer)
        glDeleteRenderbuffers(1, &m_depthRenderbuffer);
    // Reset to 0 so that a second call deletes nothing.
    m_presentProgram = m_presentQuad = m_framebuffer = m_colorTexture = m_depthRenderbuffer = 0;
}

bool GLSurface::hasWindow() const
{
    return m_context->hasWindow();
}

bool GLSurface::makeCurrent()
{
    return m_context->makeCurrent();
}

void GLSurface::bindFramebuffer()
{
    // Binds only the framebuffer; setting the viewport is left to the caller.
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
}

bool GLSurface::setFullscreen(bool fullscreen)
{
    return m_context->setFullscreen(fullscreen);
}

bool GLSurface::isFullscreen() const
{
    return m_context->isFullscreen();
}

void GLSurface::setTitle(const std::string& title)
{
    m_context->setTitle(title);
}

void GLSurface::setIcon(const unsigned char* rgba, int width, int height)
{
    m_context->setIcon(rgba, width, height);
}

void GLSurface::getDrawableSize(int& width, int& height) const
{
    m_context->getDrawableSize(width, height);
}

bool GLSurface::createFramebuffer(bool depth)
{
    // Texture parameters go to the texture bound on the active unit, so the active unit and unit
    // 0's binding are saved and restored, keeping the engine's state cache true.
    GLint texture0 = 0;
    GLint activeTexture = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture0);

    // Names only: storage, attachments and completeness come in allocateStorage.
    glGenFramebuffers(1, &m_framebuffer);
    glGenTextures(1, &m_colorTexture);
    glBindTexture(GL_TEXTURE_2D, m_colorTexture);
    // Nearest: presenting at the same size copies pixels exactly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, GLuint(texture0));
    glActiveTexture(GLenum(activeTexture));
    // Without depth the name stays 0, which allocateStorage and destroyGLObjects read as no depth
    // buffer.
    if (depth)
        glGenRenderbuffers(1, &m_depthRenderbuffer);
    return true;
}

bool GLSurface::sizeIsPossible(int width, int height) const
{
    GLint maxTexture = 0;
    GLint maxRenderbuffer = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    // Colour is a texture and depth a renderbuffer, so both limits apply. With 16384 and 8192 the
    // limit is 8192, and 10000 x 600 is refused, as are 0 and negative sides.
    GLint limit = maxTexture < maxRenderbuffer ? maxTexture : maxRenderbuffer;
    if (width <= 0 || height <= 0 || width > limit || height > limit) {
        platformLog("GLSurface: a surface of %dx%d pixels is not possible (1 to %d per side)", width, height,
                    int(limit));
        return false;
    }
    return true;
}

bool GLSurface::allocateStorage(int width, int height)
{
    if (!sizeIsPossible(width, height))
        return false;
    // Drains errors left by earlier calls, so that the glGetError after the allocation reports
    // only this function's errors.
    while (glGetError() != GL_NO_ERROR) {
    }

    // Every binding changed below is saved first and restored before either outcome is returned.
    GLint framebuffer = 0;
    GLint activeTexture = GL_TEXTURE0;
    GLint texture0 = 0;
    GLint renderbuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture0);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);

    glBindTexture(GL_TEXTURE_2D, m_colorTexture);
    // Null data gives new, undefined storage: whatever was drawn before is lost.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colorTexture, 0);
    if (m_depthRenderbuffer) {
        glBindRenderbuffer(GL_RENDERBUFFER, m_depthRenderbuffer);
        // Depth storage follows the colour size, so that both attachments match.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthRenderbuffer);
    }
    // Checked while this framebuffer is still bound, before the engine's bindings are restored.
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    GLenum error = glGetError();

    glBindRenderbuffer(GL_RENDERBUFFER, GLuint(renderbuffer));
    glBindTexture(GL_TEXTURE_2D, GLuint(texture0));
    glActiveTexture(GLenum(activeTexture));
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));

    if (error != GL_NO_ERROR) {
        platformLog("GLSurface: OpenGL error 0x%04X while sizing the surface to %dx%d", error, width, height);
        return false;
    }
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        platformLog("GLSurface: the framebuffer of %dx%d pixels is incomplete (status 0x%X)", width, height, status);
        return false;
    }
    // The size is recorded only once GL has accepted it; on failure m_width and m_height keep
    // their previous values.
    m_width = width;
    m_height = height;
    return true;
}

bool GLSurface::resize(int width, int height)
{
    // The same size returns at once and keeps the contents, which allocateStorage would discard.
    if (width == m_width && height == m_height)
        return true;
    // Refused here before any storage is touched, so an impossible size leaves the framebuffer as
    // it was.
    if (!sizeIsPossible(width, height))
        return false;
    int oldWidth = m_width;
    int oldHeight = m_height;
    // Example: 960 x 640 to 1920 x 1280 succeeds and the event source is told 1920 x 1280; on
    // failure it still holds the old size.
    if (allocateStorage(width, height)) {
        m_events->setSurfaceSize(m_width, m_height);
        return true;
    }
    // GL refused the new storage: give the old size back so that the framebuffer stays usable.
    allocateStorage(oldWidth, oldHeight);
    return false;
}

bool GLSurface::createPresentProgram()
{
    GLuint vertexShader = compileShader(GL_VERTEX_SHADER, kPresentVertexShader);
    GLuint fragmentShader = compileShader(GL_FRAGMENT_SHADER, kPresentFragmentShader);
    // glDeleteShader ignores 0, so deleting both covers the case where only one of them failed.
    if (!vertexShader || !fragmentShader) {
        glDeleteShader(vertexShader);
        glDeleteShader(fragmentShader);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    // Fixed at location 0 before linking, because present sets up and restores attribute 0 alone.
    glBindAttribLocation(program, 0, "a_position");
    glLinkProgram(program);
    // The shaders stay attached and are freed with the program; only their names are released now.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        char text[512] = {0};
        glGetProgramInfoLog(program, sizeof(text), nullptr, text);
        platformLog("GLSurface: the present program does not link: %s", text);
        glDeleteProgram(program);
        return false;
    }
    // Stored only after a successful link, so a nonzero m_presentProgram means a working program.
    m_presentProgram = program;

    // The sampler is program state and is set once; the current program is switched for this and
    // then put back.
    GLint previousProgram = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    glUseProgram(GLuint(previousProgram));

    // The four corners of clip space, drawn as a triangle strip that covers the whole drawable.
    const GLfloat corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    GLint previousBuffer = 0;
    // The engine's array buffer binding is saved and restored around the upload.
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previousBuffer);
    glGenBuffers(1, &m_presentQuad);
    glBindBuffer(GL_ARRAY_BUFFER, m_presentQuad);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(previousBuffer));
    return true;
}

void GLSurface::present()
{
    if (!m_context->hasWindow()) {
        // Nothing to show, but the frame must still be finished as a window's swap finishes it:
        // without a swap nothing hands the commands to the driver, and a software driver then
        // keeps every frame's commands queued, growing without end. Waiting for the frame, not
        // only handing it over, keeps the driver's threads from falling many frames behind (a
        // later frame would then stall for all of them at once) and gives a headless frame the
        // time a window's frame takes.
        glFinish();
        return;
    }
    // Attempted only while there is no program and no earlier failure, so a failing compile is not
    // retried every frame.
    if (!m_presentProgram && !m_presentFailed && !createPresentProgram()) {
        // Logged once; the window then shows nothing, but the frame is still readable.
        m_presentFailed = true;
    }
    int drawableWidth = 0;
    int drawableHeight = 0;
    m_context->getDrawableSize(drawableWidth, drawableHeight);
    // A drawable with no area in either direction gets a swap without drawing.
    if (m_presentFailed || drawableWidth <= 0 || drawableHeight <= 0) {
        m_context->swapWindow();
        return;
    }

    // Every piece of state changed below is read first; the restore further down runs in a set
    // order.
    SavedState saved;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &saved.framebuffer);
    glGetIntegerv(GL_VIEWPORT, saved.viewport);
    glGetIntegerv(GL_CURRENT_PROGRAM, &saved.program);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &saved.activeTexture);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &saved.texture0);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &saved.arrayBuffer);
    if (m_bindVertexArray) {
        glGetIntegerv(kVertexArrayBinding, &saved.vertexArray);
        // Attribute state belongs to the bound vertex array: ours is array 0's.
        m_bindVertexArray(0);
    }
    // When a binder exists, these reads come from vertex array 0, since that array is now bound.
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &saved.attribEnabled);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &saved.attribBuffer);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_SIZE, &saved.attribSize);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_TYPE, &saved.attribType);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &saved.attribNormalized);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &saved.attribStride);
    glGetVertexAttribPointerv(0, GL_VERTEX_ATTRIB_ARRAY_POINTER, &saved.attribPointer);
    saved.blend = glIsEnabled(GL_BLEND);
    saved.depthTest = glIsEnabled(GL_DEPTH_TEST);
    saved.scissorTest = glIsEnabled(GL_SCISSOR_TEST);
    saved.cullFace = glIsEnabled(GL_CULL_FACE);
    saved.stencilTest = glIsEnabled(GL_STENCIL_TEST);
    glGetBooleanv(GL_COLOR_WRITEMASK, saved.colorMask);

    // Framebuffer 0 is the window's back buffer; the viewport stretches the surface over the whole
    // drawable, whatever its size.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth, drawableHeight);
    // Any of these left on by the engine would blend, test, clip or cull the copy.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glUseProgram(m_presentProgram);
    // The active unit is 0 here, matching the sampler's unit.
    glBindTexture(GL_TEXTURE_2D, m_colorTexture);
    glBindBuffer(GL_ARRAY_BUFFER, m_presentQuad);
    glEnableVertexAttribArray(0);
    // Offset 0 into m_presentQuad: two floats per corner, tightly packed.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    // Swapped while the copy is in framebuffer 0; the engine's state is restored only afterwards.
    m_context->swapWindow();

    // glVertexAttribPointer records the array buffer bound at that moment, so the attribute's own
    // buffer is bound first and the general binding is restored after it.
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(saved.attribBuffer));
    glVertexAttribPointer(0, saved.attribSize, GLenum(saved.attribType), GLboolean(saved.attribNormalized),
                          saved.attribStride, saved.attribPointer);
    if (!saved.attribEnabled)
        glDisableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(saved.arrayBuffer));
    // Rebound only after attribute 0 of array 0 is restored, so that the restore does not land in
    // the engine's vertex array.
    if (m_bindVertexArray)
        m_bindVertexArray(GLuint(saved.vertexArray));
    // Unit 0's texture is restored while unit 0 is still active; the saved active unit follows.
    glBindTexture(GL_TEXTURE_2D, GLuint(saved.texture0));
    glActiveTexture(GLenum(saved.activeTexture));
    glUseProgram(GLuint(saved.program));
    glColorMask(saved.colorMask[0], saved.colorMask[1], saved.colorMask[2], saved.colorMask[3]);
    setCapability(GL_BLEND, saved.blend);
    setCapability(GL_DEPTH_TEST, saved.depthTest);
    setCapability(GL_SCISSOR_TEST, saved.scissorTest);
    setCapability(GL_CULL_FACE, saved.cullFace);
    setCapability(GL_STENCIL_TEST, saved.stencilTest);
    // Viewport and framebuffer come last, putting the engine back on its own drawing target.
    glViewport(saved.viewport[0], saved.viewport[1], saved.viewport[2], saved.viewport[3]);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(saved.framebuffer));
}

bool GLSurface::readPixels(std::vector<unsigned char>& rgba) const
{
    size_t stride = size_t(m_width) * 4;
    // A 0 width or height gives an empty vector, and false before any GL call.
    rgba.assign(stride * size_t(m_height), 0);
    if (rgba.empty())
        return false;

    GLint framebuffer = 0;
    GLint packAlignment = 4;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    // Alignment 1 makes GL write rows exactly stride bytes apart, matching the vector's layout;
    // the engine's value is restored afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Old errors are drained so that the check after reading belongs to glReadPixels.
    while (glGetError() != GL_NO_ERROR) {
    }
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    GLenum error = glGetError();
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
    if (error != GL_NO_ERROR) {
        platformLog("GLSurface: OpenGL error 0x%04X while reading the surface back", error);
        // Cleared so that callers do not take a zero-filled buffer for a frame.
        rgba.clear();
        return false;
    }

    // GL rows run bottom-up; callers get the top row first.
    std::vector<unsigned char> row(stride);
    // Swaps rows in pairs from the ends inward. For height 4, rows 0 and 3 swap, then 1 and 2; the
    // middle row of an odd height, or a single row, stays put.
    for (size_t top = 0, bottom = size_t(m_height) - 1; top < bottom; ++top, --bottom) {
        unsigned char* a = rgba.data() + top * stride;
        unsigned char* b = rgba.data() + bottom * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    return true;
}

bool GLSurface::writeScreenshot(const std::string& path) const
{
    std::vector<unsigned char> rgba;
    if (!readPixels(rgba))
        return false;
    // Width and height are the surface's own, matching the rows that readPixels returned.
    return PngWriter::writeFile(path, rgba.data(), size_t(m_width), size_t(m_height));
}

} // namespace host
