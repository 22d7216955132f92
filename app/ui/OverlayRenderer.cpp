#include "app/ui/OverlayRenderer.h"

#include <algorithm>

#include "app/ui/OverlayImage.h"
#include "engine/math/kmGL.h"
#include "engine/nodes/GEDirector.h"
#include "engine/platform/GEGLFunctions.h"
#include "engine/render/GEGLProgram.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GERenderTypes.h"
#include "engine/render/GEShaderCache.h"
#include "engine/render/GESprite.h"
#include "engine/render/GETexture2D.h"
#include "engine/render/GETextureCache.h"

namespace app::ui {

namespace {

// Fills are drawn as a white texture tinted by their colour: the same drawing states as the
// pictures and the engine's sprites, so that the first fill never makes the GL driver prepare
// states of its own (a software driver compiles code for each new combination, several
// milliseconds of one frame).
ge::GETexture2D* whiteTexture()
{
    // An absolute key: the cache takes it as it is, without looking for a file of that name.
    static const char* const kKey = "/app/ui/OverlayRenderer/white";
    ge::GETextureCache* cache = ge::GETextureCache::sharedTextureCache();
    if (ge::GETexture2D* texture = cache->textureForKey(kKey))
        return texture;
    const unsigned char white[2 * 2 * 4] = {255, 255, 255, 255, 255, 255, 255, 255,
                                            255, 255, 255, 255, 255, 255, 255, 255};
    auto texture = ge::GERetained<ge::GETexture2D>::adopt(new ge::GETexture2D());
    if (!texture->initWithData(white, ge::kGETexture2DPixelFormat_RGBA8888, 2, 2, ge::GESize(2, 2)))
        return nullptr;
    return cache->addTexture(texture, kKey);
}

GLubyte unitToByte(float value)
{
    return static_cast<GLubyte>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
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
    if (a <= 0.0f)
        return;
    // Premultiplied colour, blended as the engine blends premultiplied textures.
    const float premultiplied[4] = {colour.r * a, colour.g * a, colour.b * a, a};
    drawColouredQuad(rect, premultiplied);
    ge::g_uNumberOfDraws++;
}

void OverlayRenderer::drawImage(const OverlayRect& rect, OverlayImage& image, float alpha)
{
    if (alpha <= 0.0f)
        return;
    ge::GETexture2D* texture = image.texture();
    if (!texture)
        return;
    // The pixels are premultiplied: the vertex colour scales all four channels.
    const GLubyte level = unitToByte(alpha);
    const GLubyte colour[4] = {level, level, level, level};
    drawTexturedQuad(rect, texture->getName(), texture->getMaxS(), texture->getMaxT(), colour);
    ge::g_uNumberOfDraws++;
}

void OverlayRenderer::warmUp(OverlayImage* image)
{
    // Fills are the white texture tinted, drawn as pictures are.
    if (ge::GETexture2D* texture = image ? image->texture() : whiteTexture())
        ge::GESprite::drawUnseen(texture);
}

void OverlayRenderer::drawColouredQuad(const OverlayRect& rect, const float premultiplied[4])
{
    ge::GETexture2D* white = whiteTexture();
    if (!white)
        return;
    const GLubyte colour[4] = {unitToByte(premultiplied[0]), unitToByte(premultiplied[1]),
                               unitToByte(premultiplied[2]), unitToByte(premultiplied[3])};
    drawTexturedQuad(rect, white->getName(), white->getMaxS(), white->getMaxT(), colour);
}

void OverlayRenderer::drawTexturedQuad(const OverlayRect& rect, unsigned int textureName, float maxS, float maxT,
                                       const unsigned char colour[4])
{
    if (!useProgram(ge::kGEShader_PositionTextureColor))
        return;
    // The engine's sprite quad, in its vertex layout: a driver that prepares code per layout
    // (a software one) then has it from the sprites already.
    const float left = rect.x, right = rect.x + rect.width, top = rect.y, bottom = rect.y + rect.height;
    const ge::_geColor4B tint{colour[0], colour[1], colour[2], colour[3]};
    // Triangle strip: top-left, bottom-left, top-right, bottom-right. Rows are uploaded top first,
    // so texture t = 0 is the picture's top.
    const ge::_geV3F_C4B_T2F_Quad quad{{{left, top, 0}, tint, {0, 0}},
                                       {{left, bottom, 0}, tint, {0, maxT}},
                                       {{right, top, 0}, tint, {maxS, 0}},
                                       {{right, bottom, 0}, tint, {maxS, maxT}}};
    ge::geGLBindTexture2D(textureName);
    ge::geGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ge::geGLEnableVertexAttribs(ge::kGEVertexAttribFlag_PosColorTex);
    constexpr GLsizei stride = sizeof(ge::_geV3F_C4B_T2F);
    ge::gl.VertexAttribPointer(ge::kGEVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride, &quad.tl.vertices);
    ge::gl.VertexAttribPointer(ge::kGEVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride, &quad.tl.texCoords);
    ge::gl.VertexAttribPointer(ge::kGEVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, &quad.tl.colors);
    ge::gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

} // namespace app::ui
