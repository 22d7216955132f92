#pragma once
// Source texts of the engine's built-in programs (GLSL ES 1.00). The shader cache puts a
// precision line and the built-in uniform declarations in front of each (GEGLProgram). Built-in
// uniforms are used in the vertex stage only, and none of these texts uses GE_Random01: a program
// that did would draw a random number from rand() on every draw.
namespace ge {

extern const char* const gePositionTextureColor_vert;
extern const char* const gePositionTextureColor_frag;
extern const char* const gePositionTextureColorAlphaTest_frag;
extern const char* const gePositionColor_vert;
extern const char* const gePositionColor_frag;
extern const char* const gePositionTexture_vert;
extern const char* const gePositionTexture_frag;
// The same text as gePositionTexture_vert.
extern const char* const gePositionTexture_uColor_vert;
extern const char* const gePositionTexture_uColor_frag;
// The same text as gePositionTextureColor_vert.
extern const char* const gePositionTextureA8Color_vert;
extern const char* const gePositionTextureA8Color_frag;
extern const char* const gePosition_uColor_vert;
// The same text as gePositionColor_frag.
extern const char* const gePosition_uColor_frag;
extern const char* const gePositionColorLengthTexture_vert;
extern const char* const gePositionColorLengthTexture_frag;

} // namespace ge
