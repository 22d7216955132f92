/*
 * Draws one-colour lines and convex polygons by pointing the position attribute straight at the
 * caller's vertices and issuing one DrawArrays per shape, counting each in g_uNumberOfDraws. One
 * file-level state holds the program looked up on first use, its uniform locations and the current
 * line colour. prepare binds that program and sets its matrices and colour before every draw.
 * geDrawFree drops the program, so the next draw looks it up again.
 */
#include "engine/render/GEDrawingPrimitives.h"

#include "engine/nodes/GEDirector.h"
#include "engine/platform/GEGLFunctions.h"
#include "engine/render/GEGLProgram.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GEShaderCache.h"

namespace ge {

namespace {

// Shared by every primitive; initialised turns true only once the program was found, so a failed
// lookup is tried again on the next draw.
struct PrimitivesState {
    bool initialised = false;
    GEGLProgram* program = nullptr;
    GLint colorLocation = -1;
    GLint pointSizeLocation = -1;
    // Only lines use this colour; the solid fills pass their own colour to prepare.
    _geColor4F color = {1.0f, 1.0f, 1.0f, 1.0f};
};

PrimitivesState s_primitives;

// Steps 1 to 4 of every primitive: program, built-in uniforms, colour, position attribute only.
bool prepare(const _geColor4F& color)
{
    if (!s_primitives.initialised) {
        GEGLProgram* program = GEShaderCache::sharedShaderCache()->programForKey(kGEShader_Position_uColor);
        if (!program)
            return false;
        // Retained here and released only by geDrawFree.
        program->retain();
        s_primitives.program = program;
        s_primitives.colorLocation = program->getUniformLocationForName("u_color");
        s_primitives.pointSizeLocation = program->getUniformLocationForName("u_pointSize");
        s_primitives.initialised = true;
    }
    GEGLProgram* program = s_primitives.program;
    program->use();
    program->setUniformsForBuiltins();
    // Sent on every draw. The program keeps the last bytes per location, so drawing in the same
    // colour again makes no GL call.
    program->setUniformLocationWith4fv(s_primitives.colorLocation, &color.r, 1);
    geGLEnableVertexAttribs(kGEVertexAttribFlag_Position);
    return true;
}

// The vertex arrays are GEPoint arrays read by GL with stride 0 as packed float pairs, so a
// GEPoint must be exactly two floats.
static_assert(sizeof(GEPoint) == 2 * sizeof(GLfloat), "points are passed to GL as two floats");

} // namespace

void geDrawColor4F(float r, float g, float b, float a)
{
    s_primitives.color = _geColor4F{r, g, b, a};
}

void geDrawLine(const GEPoint& origin, const GEPoint& destination)
{
    if (!prepare(s_primitives.color))
        return;
    // A local array will do because GL reads client-side vertex arrays during DrawArrays.
    GEPoint vertices[2] = {origin, destination};
    gl.VertexAttribPointer(kGEVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    gl.DrawArrays(GL_LINES, 0, 2);
    g_uNumberOfDraws++;
}

void geDrawRect(const GEPoint& origin, const GEPoint& destination)
{
    // Four separate draws, each running prepare again; corners go origin, (dest.x, origin.y),
    // destination, (origin.x, dest.y).
    geDrawLine(GEPoint(origin.x, origin.y), GEPoint(destination.x, origin.y));
    geDrawLine(GEPoint(destination.x, origin.y), GEPoint(destination.x, destination.y));
    geDrawLine(GEPoint(destination.x, destination.y), GEPoint(origin.x, destination.y));
    geDrawLine(GEPoint(origin.x, destination.y), GEPoint(origin.x, origin.y));
}

void geDrawSolidRect(const GEPoint& origin, const GEPoint& destination, const _geColor4F& color)
{
    // Corners in order around the rectangle, so the fan makes two triangles: for origin (0,0) and
    // destination (2,1), (0,0)(2,0)(2,1) and (0,0)(2,1)(0,1).
    GEPoint vertices[4] = {origin, GEPoint(destination.x, origin.y), destination, GEPoint(origin.x, destination.y)};
    geDrawSolidPoly(vertices, 4, color);
}

void geDrawSolidPoly(const GEPoint* points, unsigned int count, const _geColor4F& color)
{
    // Fewer than three points form no triangle.
    if (!points || count < 3)
        return;
    if (!prepare(color))
        return;
    gl.VertexAttribPointer(kGEVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, points);
    gl.DrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(count));
    g_uNumberOfDraws++;
}

void geDrawFree()
{
    // Resets every field so that the next prepare finds the program and its locations again.
    GE_SAFE_RELEASE_NULL(s_primitives.program);
    s_primitives.initialised = false;
    s_primitives.colorLocation = -1;
    s_primitives.pointSizeLocation = -1;
}

} // namespace ge
