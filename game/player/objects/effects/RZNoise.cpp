#include "game/player/objects/effects/RZNoise.h"

// TODO(runtime): the tables (p, g1, g2, g3 drawn in order) and the interpolation.
double noise1(double)
{
    return 0.0;
}
