/*
 * Squaring a float, and degrees to radians with the header's fixed factor.
 */
#include "engine/math/kmUtility.h"

float kmSQR(float x)
{
    return x * x;
}

float kmDegreesToRadians(float degrees)
{
    return degrees * kmDegreesToRadiansFactor;
}
