// Cost of the per-node matrix work of one scene visit: every node pushes the model-view stack,
// multiplies in its own transform (an affine transform turned into a GL matrix) and pops.
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/base/GEGeometry.h"
#include "engine/math/kmGL.h"

namespace {

constexpr int kNodes = 500;

std::vector<ge::GEAffineTransform> nodeTransforms()
{
    std::vector<ge::GEAffineTransform> transforms;
    transforms.reserve(kNodes);
    for (int i = 0; i < kNodes; ++i) {
        float scale = 1.0f + static_cast<float>(i % 7) * 0.1f;
        transforms.push_back(ge::__GEAffineTransformMake(scale, 0.1f, -0.1f, scale,
                                                         static_cast<float>(i), static_cast<float>(2 * i)));
    }
    return transforms;
}

// 500 sibling nodes under the scene: push, transform, pop for each.
void BM_VisitSiblings(benchmark::State& state)
{
    const std::vector<ge::GEAffineTransform> transforms = nodeTransforms();
    kmGLFreeAll();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmMat4 node;
    for (auto _ : state) {
        for (const ge::GEAffineTransform& transform : transforms) {
            kmGLPushMatrix();
            CGAffineToGL(transform, node.mat);
            kmGLMultMatrix(&node);
            kmGLPopMatrix();
        }
        kmMat4 top;
        kmGLGetMatrix(KM_GL_MODELVIEW, &top);
        benchmark::DoNotOptimize(top);
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
    kmGLFreeAll();
}
BENCHMARK(BM_VisitSiblings);

// The same 500 nodes nested in chains of 50 (a deep tree): the stack holds up to 51 matrices,
// so it has grown once and the pushes run past the first block of storage.
void BM_VisitChains(benchmark::State& state)
{
    const std::vector<ge::GEAffineTransform> transforms = nodeTransforms();
    constexpr int kDepth = 50;
    kmGLFreeAll();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmMat4 node;
    for (auto _ : state) {
        for (int chain = 0; chain < kNodes / kDepth; ++chain) {
            for (int level = 0; level < kDepth; ++level) {
                kmGLPushMatrix();
                CGAffineToGL(transforms[chain * kDepth + level], node.mat);
                kmGLMultMatrix(&node);
            }
            for (int level = 0; level < kDepth; ++level)
                kmGLPopMatrix();
        }
        kmMat4 top;
        kmGLGetMatrix(KM_GL_MODELVIEW, &top);
        benchmark::DoNotOptimize(top);
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
    kmGLFreeAll();
}
BENCHMARK(BM_VisitChains);

} // namespace
