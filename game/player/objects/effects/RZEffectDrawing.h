#pragma once
// What the self-drawn effects (lights, trails, flags) and the invisible level objects share:
// where an object stands in its camera node's space, the texture of an effect, and the one draw
// call of an effect's textured geometry from client-side arrays.
//
// Drawing binds vertex array object 0 through the state cache before it points the attributes at
// client memory: a GLES 3 context rejects client-side arrays while another array object is bound.
#include "engine/base/GEGeometry.h"

namespace ge {
class GEGLProgram;
class GETexture2D;
}
class RZModelSpriteContainer;
class RZPObject;

// The object's position in its camera node's space: its own position under the camera node (or
// without a parent); under another parent, carried through world space into the camera node's
// space (world space when the object has no camera node).
ge::GEPoint rzPositionInCameraSpace(RZPObject* object);
// The transform from the object's own space into its camera node's space (world space without a
// camera node).
ge::GEAffineTransform rzNodeToCameraTransform(RZPObject* object);

// The texture of the container (an image excluded from the atlas) when it gives one; otherwise the
// texture cache's image of the fallback file. The texture cache keeps it alive. Null when neither
// loads.
ge::GETexture2D* rzEffectTexture(RZModelSpriteContainer* container, const char* fallbackPath);

enum class RZEffectPrimitive { TriangleStrip, TriangleFan };

// One draw of `count` vertices: positions and texture coordinates as packed pairs of floats, the
// program with its built-in uniforms (and, when colourLocation is not negative, the colour's four
// floats in that uniform), the texture bound with the blend pair its alpha needs. Adds one to the
// director's draw counter. Nothing is drawn without a program or texture, or with fewer than three
// vertices.
void rzDrawEffectGeometry(ge::GEGLProgram* program, ge::GETexture2D* texture, RZEffectPrimitive primitive,
                          const float* positions, const float* texCoords, int count, int colourLocation = -1,
                          const float* colour = nullptr);
