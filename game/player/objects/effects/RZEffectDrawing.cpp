/*
 * Implements the shared effect helpers. The two camera-space functions go through world space,
 * rzEffectTexture prefers the container's texture over a cached file, and rzDrawEffectGeometry
 * sets the program, uniforms, blend, texture and client-side attributes before one glDrawArrays.
 */
#include "game/player/objects/effects/RZEffectDrawing.h"

#include "engine/nodes/GEDirector.h"
#include "engine/platform/GEGLFunctions.h"
#include "engine/render/GEGLProgram.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GETexture2D.h"
#include "engine/render/GETextureCache.h"
#include "game/model/media/RZModelSpriteContainer.h"
#include "game/player/objects/RZPObject.h"

using namespace ge;

GEPoint rzPositionInCameraSpace(RZPObject* object)
{
    GEPoint position = object->getPosition();
    GENode* parent = object->getParent();
    GENode* camera = object->cameraNode();
    // With no parent, or with the camera node itself as parent, the local position is returned
    // unchanged as the camera-space position.
    if (parent && parent != camera) {
        position = __GEPointApplyAffineTransform(position, parent->nodeToWorldTransform());
        if (camera)
            position = __GEPointApplyAffineTransform(position, camera->worldToNodeTransform());
    }
    return position;
}

GEAffineTransform rzNodeToCameraTransform(RZPObject* object)
{
    GEAffineTransform transform = object->nodeToWorldTransform();
    if (GENode* camera = object->cameraNode())
        transform = GEAffineTransformConcat(transform, camera->worldToNodeTransform());
    return transform;
}

GETexture2D* rzEffectTexture(RZModelSpriteContainer* container, const char* fallbackPath)
{
    if (container)
        if (GETexture2D* texture = container->getTexture())
            return texture;
    return GETextureCache::sharedTextureCache()->addImage(fallbackPath);
}

void rzDrawEffectGeometry(GEGLProgram* program, GETexture2D* texture, RZEffectPrimitive primitive,
                          const float* positions, const float* texCoords, int count, int colourLocation,
                          const float* colour)
{
    if (!program || !texture || count < 3)
        return;
    program->use();
    // The built-in and colour uniforms are set after use() so that they go to this program.
    program->setUniformsForBuiltins();
    if (colourLocation >= 0 && colour)
        program->setUniformLocationWith4fv(colourLocation, colour, 1);
    // The blend pair follows the texture's alpha format, not the caller's choice.
    const _geBlendFunc blend = texture->hasPremultipliedAlpha() ? kGEBlendFuncPremultiplied : kGEBlendFuncStraight;
    geGLBlendFunc(blend.src, blend.dst);
    geGLBindTexture2D(texture->getName());
    geGLBindVAO(0);
    geGLEnableVertexAttribs(kGEVertexAttribFlag_Position | kGEVertexAttribFlag_TexCoords);
    // A stride of 0 reads each array as tightly packed pairs: vertex k uses floats 2k and 2k+1.
    gl.VertexAttribPointer(kGEVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, positions);
    gl.VertexAttribPointer(kGEVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
    gl.DrawArrays(primitive == RZEffectPrimitive::TriangleFan ? GL_TRIANGLE_FAN : GL_TRIANGLE_STRIP, 0, count);
    g_uNumberOfDraws++;
}
