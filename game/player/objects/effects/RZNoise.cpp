#include "game/player/objects/effects/RZNoise.h"

#include <cmath>

#include "game/model/RZRandom.h"

namespace {

// 256 gradients, and the wrap of the lattice coordinate.
constexpr int kB = 256;
constexpr int kBM = 255;
// Offset that keeps the lattice coordinate positive for arguments above -4096.
constexpr int kN = 4096;

bool s_start = false;
int s_p[kB + kB + 2];
double s_g1[kB + kB + 2];
double s_g2[kB + kB + 2][2];
double s_g3[kB + kB + 2][3];

double randomGradientComponent()
{
    return static_cast<double>(rzRandomBelow(kB + kB) - kB) / kB;
}

template <int Size>
void normalise(double (&vector)[Size])
{
    double sum = 0.0;
    for (double component : vector)
        sum += component * component;
    const double length = std::sqrt(sum);
    // A zero draw stays zero: the two- and three-dimensional tables are never read.
    if (length == 0.0)
        return;
    for (double& component : vector)
        component /= length;
}

// The tables, drawn from the game's generator in a fixed order: for each entry its permutation index, its 1D
// gradient, then the two and three components of its 2D and 3D gradients; then the shuffle.
void init()
{
    int i = 0;
    for (; i < kB; i++) {
        s_p[i] = i;
        s_g1[i] = randomGradientComponent();
        for (double& component : s_g2[i])
            component = randomGradientComponent();
        normalise(s_g2[i]);
        for (double& component : s_g3[i])
            component = randomGradientComponent();
        normalise(s_g3[i]);
    }
    while (--i) {
        const int k = s_p[i];
        const int j = rzRandomBelow(kB);
        s_p[i] = s_p[j];
        s_p[j] = k;
    }
    for (i = 0; i < kB + 2; i++) {
        s_p[kB + i] = s_p[i];
        s_g1[kB + i] = s_g1[i];
        s_g2[kB + i][0] = s_g2[i][0];
        s_g2[kB + i][1] = s_g2[i][1];
        s_g3[kB + i][0] = s_g3[i][0];
        s_g3[kB + i][1] = s_g3[i][1];
        s_g3[kB + i][2] = s_g3[i][2];
    }
}

} // namespace

double noise1(double x)
{
    if (!s_start) {
        s_start = true;
        init();
    }
    if (!std::isfinite(x))
        return 0.0;
    // The noise repeats every 256: bringing a far argument into range changes nothing, and keeps
    // the lattice coordinate inside an int.
    if (std::fabs(x) >= 1.0e6)
        x = std::fmod(x, static_cast<double>(kB));

    const double t = x + kN;
    const int i = static_cast<int>(t);
    const int b0 = i & kBM;
    const int b1 = (i + 1) & kBM;
    const double r0 = t - i;
    const double r1 = r0 - 1.0;

    const double u = r0 * s_g1[s_p[b0]];
    const double v = r1 * s_g1[s_p[b1]];
    const double s = r0 * r0 * (3.0 - 2.0 * r0);
    return u + s * (v - u);
}
