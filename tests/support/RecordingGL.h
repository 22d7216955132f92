#pragma once
// A fake GL function table that records every call the renderer makes, for tests that count GL
// work without a GPU. While a RecordingGL lives, ge::gl points at it; names come from a counter,
// compile and link succeed unless told otherwise, uniform locations come from a table, and
// mapping a buffer gives memory of the buffer's last size.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <GLES2/gl2.h>

#include "engine/platform/GEGLFunctions.h"

namespace testsupport {

class RecordingGL {
public:
    RecordingGL();
    ~RecordingGL();
    RecordingGL(const RecordingGL&) = delete;
    RecordingGL& operator=(const RecordingGL&) = delete;

    // Every call as "Name(arg,arg,...)"; pointers are written as "ptr" (or "null").
    std::vector<std::string> calls;
    // Calls whose text begins with prefix ("DrawElements", "UseProgram(3)").
    int count(const std::string& prefix) const;
    void clear() { calls.clear(); }

    // Answers.
    GLuint nextName = 1;
    GLint compileStatus = GL_TRUE;
    GLint linkStatus = GL_TRUE;
    GLenum pendingError = GL_NO_ERROR;
    // The error GL reports after the next glTexImage2D (then back to none).
    GLenum errorAfterTexImage = GL_NO_ERROR;
    std::map<std::string, GLint> uniformLocations;
    GLint maxTextureSize = 4096;
    // The extension string glGetString reports.
    std::string extensions;
    // Capabilities switched on by glEnable (and off by glDisable), as glIsEnabled answers.
    std::set<GLenum> enabled;

    // What was uploaded: bytes of each glTexImage2D level (by the unpack alignment in force) and
    // of the last mapped buffer when it was unmapped.
    GLint unpackAlignment = 4;
    std::vector<std::vector<unsigned char>> textureUploads;
    std::vector<unsigned char> mappedBuffer;
    std::vector<unsigned char> lastUnmappedBuffer;

    static RecordingGL* active();

private:
    ge::GEGLFunctions m_previous;
};

} // namespace testsupport
