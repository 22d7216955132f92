#pragma once
// One-dimensional gradient noise (Ken Perlin's reference noise with 256 gradients): a smooth
// function of x with period 256 that is 0 at every integer. The tables are built from the game's
// random draws on the first call. Main thread only (the tables are built without a lock). The
// flag's and trail's waves and the camera shake use it.
double noise1(double x);
