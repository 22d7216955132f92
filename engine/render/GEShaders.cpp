/*
 * Holds the GLSL source texts of the eight built-in programs as null-terminated strings exported
 * from namespace ge. Texts used by more than one program live once in an anonymous namespace, and
 * the exported pointers point at them. The fragment texts of the textured, vertex-coloured
 * programs get their shared declarations from a macro, joined in front by string-literal
 * concatenation. Every vertex text multiplies a_position by GE_MVPMatrix, which none of these
 * texts declares. The GL_ES blocks add precision qualifiers, and other compilers get the plain
 * declarations.
 */
#include "engine/render/GEShaders.h"

namespace ge {

namespace {

// Vertex stage for a per-vertex colour and texture coordinates, used by both PositionTextureColor
// and PositionTextureA8Color; a_color and a_texCoord pass through unchanged to be interpolated.
constexpr const char kPositionTextureColorVert[] = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif
void main()
{
    gl_Position = GE_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// Texture coordinates passed through; the colour, where there is one, is a fragment uniform.
constexpr const char kPositionTextureVert[] = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
#ifdef GL_ES
varying mediump vec2 v_texCoord;
#else
varying vec2 v_texCoord;
#endif
void main()
{
    gl_Position = GE_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

// The colour the vertex stage computed, as it is.
constexpr const char kVertexColourFrag[] = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
void main()
{
    gl_FragColor = v_fragmentColor;
}
)";

} // namespace

// The declarations the fragment stages of the textured, vertex-coloured programs share.
#define GE_TEXTURED_COLOUR_INPUTS                                                                       \
    "\n#ifdef GL_ES\nprecision lowp float;\n#endif\n"                                                \
    "varying vec4 v_fragmentColor;\nvarying vec2 v_texCoord;\nuniform sampler2D GE_Texture0;\n"

// Points at the anonymous-namespace array, so the text is stored once while other exported names
// share it.
const char* const gePositionTextureColor_vert = kPositionTextureColorVert;

// The macro's declarations end with a newline, so this main begins on a line of its own. The texel
// is tinted by the interpolated vertex colour.
const char* const gePositionTextureColor_frag = GE_TEXTURED_COLOUR_INPUTS R"(void main()
{
    gl_FragColor = v_fragmentColor * texture2D(GE_Texture0, v_texCoord);
}
)";

// The comparison is <=, so with GE_alpha_value 0.5 a texel of alpha 0.5 is discarded and one of
// 0.51 is kept; even a threshold of 0 drops fully transparent texels.
const char* const gePositionTextureColorAlphaTest_frag = GE_TEXTURED_COLOUR_INPUTS R"(uniform float GE_alpha_value;
void main()
{
    vec4 texColor = texture2D(GE_Texture0, v_texCoord);
    if (texColor.a <= GE_alpha_value)
        discard;
    gl_FragColor = texColor * v_fragmentColor;
}
)";

// Per-vertex colour with no texture; it pairs with the fragment text that outputs the colour as it
// is.
const char* const gePositionColor_vert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif
void main()
{
    gl_Position = GE_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

const char* const gePositionColor_frag = kVertexColourFrag;

const char* const gePositionTexture_vert = kPositionTextureVert;

// Plain texture sampling with no colour of any kind.
const char* const gePositionTexture_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec2 v_texCoord;
uniform sampler2D GE_Texture0;
void main()
{
    gl_FragColor = texture2D(GE_Texture0, v_texCoord);
}
)";

const char* const gePositionTexture_uColor_vert = kPositionTextureVert;

// u_color is not a built-in, so the drawing code has to set it; the texel is multiplied by it.
const char* const gePositionTexture_uColor_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif
uniform vec4 u_color;
varying vec2 v_texCoord;
uniform sampler2D GE_Texture0;
void main()
{
    gl_FragColor = texture2D(GE_Texture0, v_texCoord) * u_color;
}
)";

const char* const gePositionTextureA8Color_vert = kPositionTextureColorVert;

// Only the texture's alpha is used: vertex colour (1, 0, 0, 0.5) and texel alpha 0.6 give (1, 0,
// 0, 0.3).
const char* const gePositionTextureA8Color_frag = GE_TEXTURED_COLOUR_INPUTS R"(void main()
{
    gl_FragColor = vec4(v_fragmentColor.rgb, v_fragmentColor.a * texture2D(GE_Texture0, v_texCoord).a);
}
)";

// The colour is a vertex-stage uniform here, so that the fragment stage uses no uniform at all.
const char* const gePosition_uColor_vert = R"(
attribute vec4 a_position;
uniform vec4 u_color;
uniform float u_pointSize;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif
void main()
{
    gl_Position = GE_MVPMatrix * a_position;
    gl_PointSize = u_pointSize;
    v_fragmentColor = u_color;
}
)";

const char* const gePosition_uColor_frag = kVertexColourFrag;

// The vertex colour is premultiplied here: a_color (1, 0.5, 0, 0.5) becomes (0.5, 0.25, 0, 0.5).
// The texture coordinates are never sampled; the fragment stage reads them as a position on the
// shape.
const char* const gePositionColorLengthTexture_vert = R"(
#ifdef GL_ES
attribute mediump vec4 a_position;
attribute mediump vec2 a_texCoord;
attribute mediump vec4 a_color;
varying mediump vec4 v_color;
varying mediump vec2 v_texcoord;
#else
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying vec4 v_color;
varying vec2 v_texcoord;
#endif
void main()
{
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    v_texcoord = a_texCoord;
    gl_Position = GE_MVPMatrix * a_position;
}
)";

// step(0.0, 1.0 - length) is 1 on or inside the unit circle round the coordinate origin and 0
// outside. So (0.6, 0.8), of length 1, keeps the full colour, while (0.8, 0.8), of length about
// 1.13, gives transparent black.
const char* const gePositionColorLengthTexture_frag = R"(
#ifdef GL_ES
varying mediump vec4 v_color;
varying mediump vec2 v_texcoord;
#else
varying vec4 v_color;
varying vec2 v_texcoord;
#endif
void main()
{
    gl_FragColor = v_color * step(0.0, 1.0 - length(v_texcoord));
}
)";

#undef GE_TEXTURED_COLOUR_INPUTS

} // namespace ge
