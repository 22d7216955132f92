#include "app/ui/OverlayRenderer.h"

#include "app/ui/OverlayImage.h"
#include "engine/math/kmGL.h"
#include "engine/nodes/GEDirector.h"
#include "engine/platform/GEGLFunctions.h"
#include "engine/render/GEGLProgram.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GEShaderCache.h"
#include "engine/render/GETexture2D.h"

namespace app::ui {

namespace {

void quadVertices(const OverlayRect& rect, GLfloat vertices[8])
{
    // Triangle strip: top-left, bottom-left, top-right, bottom-right.
    const GLfloat left = rect.x, right = rect.x + rect.width, top = rect.y, bottom = rect.y + rect.height;
    const GLfloat corners[8] = {left, top, left, bottom, right, top, right, bottom};
    for (int i = 0; i < 8; i++)
        vertices[i] = corners[i];
}

ge::GEGLProgram* useProgram(const char* key)
{
    ge::GEGLProgram* program = ge::GEShaderCache::sharedShaderCache()->programForKey(key);
    if (!program)
        return nullptr;
    program->use();
    program->setUniformsForBuiltins();
    return program;
}

} // namespace

void OverlayRenderer::begin(int widthPixels, int heightPixels, float widthPoints, float heightPoints)
{
    ge::gl.GetIntegerv(GL_VIEWPORT, m_savedViewport);
    ge::gl.Viewport(0, 0, widthPixels, heightPixels);
    kmMat4 ortho;
    // y runs down, as in the views' geometry.
    kmMat4OrthographicProjection(&ortho, 0.0f, widthPoints, heightPoints, 0.0f, -1.0f, 1.0f);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPushMatrix();
    kmGLLoadIdentity();
    kmGLMultMatrix(&ortho);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPushMatrix();
    kmGLLoadIdentity();
    // Client-side vertex arrays: no buffer object may be bound.
    ge::gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    m_begun = true;
}

void OverlayRenderer::end()
{
    if (!m_begun)
        return;
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPopMatrix();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPopMatrix();
    ge::gl.Viewport(m_savedViewport[0], m_savedViewport[1], m_savedViewport[2], m_savedViewport[3]);
    m_begun = false;
}

void OverlayRenderer::fillRect(const OverlayRect& rect, const OverlayColor& colour, float alpha)
{
    const float a = colour.a * alpha;
    if (a <= 0.0f || !useProgram(ge::kGEShader_PositionColor))
        return;
    GLfloat vertices[8];
    quadVertices(rect, vertices);
    // Premultiplied colour, blended as the engine blends premultiplied textures.
    GLfloat colours[16];
    for (int i = 0; i < 4; i++) {
        colours[i * 4 + 0] = colour.r * a;
        colours[i * 4 + 1] = colour.g * a;
        colours[i * 4 + 2] = colour.b * a;
        colours[i * 4 + 3] = a;
    }
    ge::geGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ge::geGLEnableVertexAttribs(ge::kGEVertexAttribFlag_Position | ge::kGEVertexAttribFlag_Color);
    ge::gl.VertexAttribPointer(ge::kGEVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    ge::gl.VertexAttribPointer(ge::kGEVertexAttrib_Color, 4, GL_FLOAT, GL_FALSE, 0, colours);
    ge::gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ge::g_uNumberOfDraws++;
}

void OverlayRenderer::drawImage(const OverlayRect& rect, OverlayImage& image, float alpha)
{
    if (alpha <= 0.0f)
        return;
    ge::GETexture2D* texture = image.texture();
    if (!texture || !useProgram(ge::kGEShader_PositionTextureColor))
        return;
    GLfloat vertices[8];
    quadVertices(rect, vertices);
    // Rows are uploaded top first, so texture t = 0 is the picture's top.
    const GLfloat maxS = texture->getMaxS(), maxT = texture->getMaxT();
    const GLfloat texCoords[8] = {0, 0, 0, maxT, maxS, 0, maxS, maxT};
    // The pixels are premultiplied: the vertex colour scales all four channels.
    GLubyte level = static_cast<GLubyte>(alpha * 255.0f + 0.5f);
    const GLubyte colours[16] = {level, level, level, level, level, level, level, level,
                                 level, level, level, level, level, level, level, level};
    ge::geGLBindTexture2D(texture->getName());
    ge::geGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ge::geGLEnableVertexAttribs(ge::kGEVertexAttribFlag_PosColorTex);
    ge::gl.VertexAttribPointer(ge::kGEVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    ge::gl.VertexAttribPointer(ge::kGEVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, colours);
    ge::gl.VertexAttribPointer(ge::kGEVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
    ge::gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ge::g_uNumberOfDraws++;
}

} // namespace app::ui
