/*
 * Stands in for the GL function table so tests can see what code sends to OpenGL. Constructing a
 * RecordingGL makes it the active recorder and installs fake entries through ge::geGLSetFunctions;
 * the destructor restores the table it replaced. Most entries append a text line such as
 * "BindTexture(3553,5)" to calls. Some also model state the code under test reads back: object
 * names from nextName, the enabled set, a one-shot error, link and compile status, a mapped buffer
 * and copies of texture uploads. The lambdas cannot capture anything, so they reach the recorder
 * through one file-level pointer, and only one recorder is active at a time.
 */
#include "tests/support/RecordingGL.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <type_traits>

namespace testsupport {

namespace {

// Null outside a recorder's lifetime, and then record does nothing.
RecordingGL* s_active = nullptr;

template <typename T>
void put(std::ostringstream& out, T value)
{
    if constexpr (std::is_pointer_v<T>) {
        out << (value ? "ptr" : "null");
    } else if constexpr (std::is_floating_point_v<T>) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        out << text;
    } else if constexpr (std::is_same_v<T, unsigned char>) {
        out << static_cast<unsigned>(value);
    } else {
        out << static_cast<long long>(value);
    }
}

template <typename... Args>
void record(const char* name, Args... args)
{
    if (!s_active)
        return;
    std::ostringstream out;
    out << name << '(';
    bool first = true;
    ((out << (first ? "" : ","), put(out, args), first = false), ...);
    out << ')';
    s_active->calls.push_back(out.str());
}

// Used only to size the bytes copied from a TexImage2D upload. The packed 16-bit types give 2
// whatever the format, and any format not listed gives 1.
size_t bytesPerPixel(GLenum format, GLenum type)
{
    if (type == GL_UNSIGNED_SHORT_5_6_5 || type == GL_UNSIGNED_SHORT_4_4_4_4 || type == GL_UNSIGNED_SHORT_5_5_5_1)
        return 2;
    switch (format) {
    case GL_RGBA:
    case 0x80E1: // BGRA
        return 4;
    case GL_RGB:
        return 3;
    case GL_LUMINANCE_ALPHA:
        return 2;
    default:
        return 1;
    }
}

ge::GEGLFunctions makeTable()
{
    ge::GEGLFunctions f;
    f.ActiveTexture = [](GLenum unit) { record("ActiveTexture", unit); };
    f.AttachShader = [](GLuint p, GLuint s) { record("AttachShader", p, s); };
    f.BindAttribLocation = [](GLuint p, GLuint i, const GLchar* n) {
        record("BindAttribLocation", p, i);
        // The attribute name is appended after a colon, as in
        // "BindAttribLocation(1,0):a_position".
        s_active->calls.back() += std::string(":") + n;
    };
    f.BindBuffer = [](GLenum t, GLuint b) { record("BindBuffer", t, b); };
    f.BindFramebuffer = [](GLenum t, GLuint b) { record("BindFramebuffer", t, b); };
    f.BindTexture = [](GLenum t, GLuint n) { record("BindTexture", t, n); };
    f.BlendFunc = [](GLenum s, GLenum d) { record("BlendFunc", s, d); };
    f.BufferData = [](GLenum t, GLsizeiptr size, const void* data, GLenum usage) {
        record("BufferData", t, size, data, usage);
        // Only an array-buffer upload resets mappedBuffer to that many zero bytes, and
        // MapBufferOES hands out that storage.
        if (t == GL_ARRAY_BUFFER)
            s_active->mappedBuffer.assign(static_cast<size_t>(size), 0);
    };
    f.CheckFramebufferStatus = [](GLenum t) -> GLenum {
        record("CheckFramebufferStatus", t);
        // Every framebuffer is reported complete.
        return GL_FRAMEBUFFER_COMPLETE;
    };
    f.Clear = [](GLbitfield m) { record("Clear", m); };
    f.ClearColor = [](GLfloat r, GLfloat g, GLfloat b, GLfloat a) { record("ClearColor", r, g, b, a); };
    f.CompileShader = [](GLuint s) { record("CompileShader", s); };
    f.CompressedTexImage2D = [](GLenum t, GLint l, GLenum i, GLsizei w, GLsizei h, GLint b, GLsizei size,
                                const void* d) { record("CompressedTexImage2D", t, l, i, w, h, b, size, d); };
    f.CreateProgram = []() -> GLuint {
        GLuint name = s_active->nextName++;
        record("CreateProgram");
        return name;
    };
    f.CreateShader = [](GLenum type) -> GLuint {
        record("CreateShader", type);
        return s_active->nextName++;
    };
    // Only the count and the first name are recorded; the same holds for the other Delete entries.
    f.DeleteBuffers = [](GLsizei n, const GLuint* b) { record("DeleteBuffers", n, b[0]); };
    f.DeleteFramebuffers = [](GLsizei n, const GLuint* b) { record("DeleteFramebuffers", n, b[0]); };
    f.DeleteProgram = [](GLuint p) { record("DeleteProgram", p); };
    f.DeleteShader = [](GLuint s) { record("DeleteShader", s); };
    f.DeleteTextures = [](GLsizei n, const GLuint* t) { record("DeleteTextures", n, t[0]); };
    f.Disable = [](GLenum c) {
        record("Disable", c);
        // Enable and Disable keep the set that IsEnabled answers from.
        s_active->enabled.erase(c);
    };
    f.DisableVertexAttribArray = [](GLuint i) { record("DisableVertexAttribArray", i); };
    f.DrawArrays = [](GLenum m, GLint first, GLsizei c) { record("DrawArrays", m, first, c); };
    f.DrawElements = [](GLenum m, GLsizei c, GLenum t, const void* o) {
        // The offset is printed as a number because it is a byte offset into the index buffer,
        // which put would otherwise show only as "ptr" or "null".
        record("DrawElements", m, c, t, reinterpret_cast<intptr_t>(o));
    };
    f.Enable = [](GLenum c) {
        record("Enable", c);
        s_active->enabled.insert(c);
    };
    f.EnableVertexAttribArray = [](GLuint i) { record("EnableVertexAttribArray", i); };
    f.FramebufferTexture2D = [](GLenum t, GLenum a, GLenum tt, GLuint tex, GLint l) {
        record("FramebufferTexture2D", t, a, tt, tex, l);
    };
    f.GenBuffers = [](GLsizei n, GLuint* b) {
        // Every Gen and Create entry draws from the one nextName counter, so no two objects of any
        // kind share a name within a recorder; the call is recorded after the names are filled in.
        for (GLsizei i = 0; i < n; i++)
            b[i] = s_active->nextName++;
        record("GenBuffers", n);
    };
    f.GenFramebuffers = [](GLsizei n, GLuint* b) {
        for (GLsizei i = 0; i < n; i++)
            b[i] = s_active->nextName++;
        record("GenFramebuffers", n);
    };
    f.GenTextures = [](GLsizei n, GLuint* t) {
        for (GLsizei i = 0; i < n; i++)
            t[i] = s_active->nextName++;
        record("GenTextures", n);
    };
    // Not recorded. It returns the pending error once and then clears it, as GL's error flag does.
    f.GetError = []() -> GLenum {
        GLenum error = s_active->pendingError;
        s_active->pendingError = GL_NO_ERROR;
        return error;
    };
    f.GetFloatv = [](GLenum p, GLfloat* v) {
        record("GetFloatv", p);
        // Writes four zeros, so the caller's array must have room for four values.
        for (int i = 0; i < 4; i++)
            v[i] = 0.0f;
    };
    f.GetIntegerv = [](GLenum p, GLint* v) {
        record("GetIntegerv", p);
        *v = p == GL_MAX_TEXTURE_SIZE ? s_active->maxTextureSize : 0;
    };
    f.GetProgramInfoLog = [](GLuint, GLsizei size, GLsizei* length, GLchar* log) {
        const char* text = "fake link failure";
        // snprintf cuts the text to the caller's size, and length excludes the terminator.
        std::snprintf(log, static_cast<size_t>(size), "%s", text);
        if (length)
            *length = static_cast<GLsizei>(std::strlen(log));
    };
    f.GetProgramiv = [](GLuint, GLenum p, GLint* v) {
        *v = p == GL_LINK_STATUS ? s_active->linkStatus : (p == GL_INFO_LOG_LENGTH ? 32 : 0);
    };
    f.GetShaderInfoLog = [](GLuint, GLsizei size, GLsizei* length, GLchar* log) {
        std::snprintf(log, static_cast<size_t>(size), "%s", "fake compile failure");
        if (length)
            *length = static_cast<GLsizei>(std::strlen(log));
    };
    f.GetShaderiv = [](GLuint, GLenum p, GLint* v) {
        *v = p == GL_COMPILE_STATUS ? s_active->compileStatus : (p == GL_INFO_LOG_LENGTH ? 32 : 0);
    };
    f.GetString = [](GLenum name) -> const GLubyte* {
        record("GetString", name);
        // The extension text comes from the recorder's extensions string, so the pointer stays
        // good only while that string is unchanged.
        const char* text = name == GL_EXTENSIONS ? s_active->extensions.c_str()
                           : name == GL_VERSION  ? "OpenGL ES 2.0 (recording)"
                                                 : "recording";
        return reinterpret_cast<const GLubyte*>(text);
    };
    f.GetUniformLocation = [](GLuint, const GLchar* name) -> GLint {
        // Not recorded; names missing from uniformLocations get -1.
        auto found = s_active->uniformLocations.find(name);
        return found == s_active->uniformLocations.end() ? -1 : found->second;
    };
    f.IsEnabled = [](GLenum c) -> GLboolean {
        record("IsEnabled", c);
        return s_active->enabled.count(c) ? GL_TRUE : GL_FALSE;
    };
    f.LinkProgram = [](GLuint p) { record("LinkProgram", p); };
    f.PixelStorei = [](GLenum p, GLint v) {
        record("PixelStorei", p, v);
        if (p == GL_UNPACK_ALIGNMENT)
            s_active->unpackAlignment = v;
    };
    f.Scissor = [](GLint x, GLint y, GLsizei w, GLsizei h) { record("Scissor", x, y, w, h); };
    f.ShaderSource = [](GLuint s, GLsizei c, const GLchar* const*, const GLint*) { record("ShaderSource", s, c); };
    f.TexSubImage2D = [](GLenum t, GLint l, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,
                         const void*) { record("TexSubImage2D", t, l, x, y, w, h, format, type); };
    f.TexImage2D = [](GLenum t, GLint l, GLint i, GLsizei w, GLsizei h, GLint b, GLenum format, GLenum type,
                      const void* d) {
        record("TexImage2D", t, l, i, w, h, b, format, type);
        // errorAfterTexImage fires only once: it moves into pendingError and is cleared, so the
        // next upload succeeds.
        s_active->pendingError = s_active->errorAfterTexImage;
        s_active->errorAfterTexImage = GL_NO_ERROR;
        std::vector<unsigned char> bytes;
        if (d && w > 0 && h > 0) {
            size_t row = size_t(w) * bytesPerPixel(format, type);
            size_t alignment = static_cast<size_t>(s_active->unpackAlignment);
            // For example, w = 3 with RGB unsigned bytes gives a row of 9 bytes, stride 12 at
            // alignment 4, and for h = 2 a total of 12 + 9 = 21 bytes, because the last row is not
            // padded.
            size_t stride = (row + alignment - 1) / alignment * alignment;
            size_t total = stride * size_t(h - 1) + row;
            auto* p = static_cast<const unsigned char*>(d);
            bytes.assign(p, p + total);
        }
        // An empty entry is pushed even when there is no data, so textureUploads[i] always matches
        // the i-th TexImage2D call.
        s_active->textureUploads.push_back(std::move(bytes));
    };
    f.TexParameteri = [](GLenum t, GLenum p, GLint v) { record("TexParameteri", t, p, v); };
    f.Uniform1f = [](GLint l, GLfloat v) { record("Uniform1f", l, v); };
    f.Uniform1i = [](GLint l, GLint v) { record("Uniform1i", l, v); };
    f.Uniform4f = [](GLint l, GLfloat a, GLfloat b, GLfloat c, GLfloat d) { record("Uniform4f", l, a, b, c, d); };
    // The first four floats are recorded whatever the count.
    f.Uniform4fv = [](GLint l, GLsizei c, const GLfloat* v) { record("Uniform4fv", l, c, v[0], v[1], v[2], v[3]); };
    f.UniformMatrix4fv = [](GLint l, GLsizei c, GLboolean t, const GLfloat*) { record("UniformMatrix4fv", l, c, t); };
    f.UseProgram = [](GLuint p) { record("UseProgram", p); };
    f.VertexAttribPointer = [](GLuint i, GLint s, GLenum t, GLboolean n, GLsizei st, const void* p) {
        record("VertexAttribPointer", i, s, t, n, st, p);
    };
    f.Viewport = [](GLint x, GLint y, GLsizei w, GLsizei h) { record("Viewport", x, y, w, h); };
    f.BindVertexArrayOES = [](GLuint a) { record("BindVertexArrayOES", a); };
    f.DeleteVertexArraysOES = [](GLsizei n, const GLuint* a) { record("DeleteVertexArraysOES", n, a[0]); };
    f.GenVertexArraysOES = [](GLsizei n, GLuint* a) {
        for (GLsizei i = 0; i < n; i++)
            a[i] = s_active->nextName++;
        record("GenVertexArraysOES", n);
    };
    f.MapBufferOES = [](GLenum t, GLenum a) -> void* {
        record("MapBufferOES", t, a);
        // The caller writes straight into mappedBuffer through this pointer.
        return s_active->mappedBuffer.data();
    };
    f.UnmapBufferOES = [](GLenum t) -> GLboolean {
        record("UnmapBufferOES", t);
        // The snapshot taken at unmap lets a test inspect what was written even after the buffer
        // is remapped or reallocated.
        s_active->lastUnmappedBuffer = s_active->mappedBuffer;
        return GL_TRUE;
    };
    return f;
}

} // namespace

RecordingGL::RecordingGL()
{
    // Preset locations for these uniform names; every other name gets -1.
    uniformLocations = {{"GE_PMatrix", 0}, {"GE_MVMatrix", 1}, {"GE_MVPMatrix", 2},
                        {"GE_Texture0", 7}, {"u_color", 10},    {"u_pointSize", 11}};
    // The recorder becomes active before the table is installed, so the fake entries find it from
    // the first call.
    s_active = this;
    m_previous = ge::geGLSetFunctions(makeTable());
}

RecordingGL::~RecordingGL()
{
    // The old table goes back first, then the recorder stops being the active one.
    ge::geGLSetFunctions(m_previous);
    s_active = nullptr;
}

int RecordingGL::count(const std::string& prefix) const
{
    int n = 0;
    for (const std::string& call : calls) {
        // Counts calls that begin with prefix: "Uniform" matches Uniform1f, Uniform4fv and
        // UniformMatrix4fv alike, and an empty prefix matches every call.
        if (call.compare(0, prefix.size(), prefix) == 0)
            n++;
    }
    return n;
}

RecordingGL* RecordingGL::active()
{
    return s_active;
}

} // namespace testsupport
