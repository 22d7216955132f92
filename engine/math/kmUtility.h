#pragma once
// Scalar helpers of the matrix library (global C-style API).

// Degrees to radians uses this float factor everywhere (projection, rotation), not pi / 180,
// so that angles come out exactly as the rest of the engine expects.
constexpr float kmDegreesToRadiansFactor = 0.017453f;

// x * x
float kmSQR(float x);
// degrees * 0.017453
float kmDegreesToRadians(float degrees);
