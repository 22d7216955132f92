// Cost of changing a bitmap-font label's text: a score counter that shows a new 8-digit number
// every frame, and a 200-character paragraph (unbroken, and broken to a width with centred
// lines). Besides the time per setString, each benchmark reports the heap allocations made per
// call ("allocs/call"), counted by the benchmarks' allocation counter; in the steady state (the
// glyph sprites exist) the goal is zero. The label runs on a headless GL context with the test
// fixture font (DejaVu Sans, 16 pixels); the layout arithmetic alone is measured too.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/nodes/GEDirector.h"
#include "engine/platform/GEConfiguration.h"
#include "engine/platform/GEDirectorCaller.h"
#include "engine/render/GEBMFontConfiguration.h"
#include "engine/render/GEBMFontLayout.h"
#include "engine/render/GELabelBMFont.h"
#include "engine/render/GERenderHooks.h"
#include "engine/render/GEStatsLabels.h"
#include "engine/render/GEUnicode.h"
#include "host/gl/GLSurface.h"
#include "host/system/FrameClock.h"

namespace {

using namespace ge;

std::string fixtureFont()
{
    std::string here = __FILE__;
    return here.substr(0, here.find_last_of('/')) + "/../tests/fixtures/fonts/DejaVuSans16.fnt";
}

// Two different paragraphs of exactly 200 characters, set in turn.
const char* const kParagraphs[2] = {
    "Run through the caves, jump over the gaps and collect every coin you can find. The magnet "
    "pulls coins to you, the shield saves you once, and the rocket carries you far ahead of the others. Good luck!!",
    "Each level section is made ahead of the camera: platforms, obstacles, coins and power-ups. "
    "Touch the left half of the screen to jump, the right half to slide; reach the flag at the end to win it all!!",
};

// A headless GL context, a director and the font, made once for the whole program.
class Engine {
public:
    static Engine* shared()
    {
        static Engine* engine = [] {
            auto* made = new Engine();
            host::GLSurfaceOptions options;
            options.headless = true;
            options.width = 64;
            options.height = 64;
            made->surface = host::GLSurface::create(options);
            if (!made->surface)
                return made;
            GEDirectorCaller::sharedDirectorCaller()->setFrameClock(&made->clock);
            geConnectRendererToDirector();
            geConnectTextToDirector();
            GEDirector::sharedDirector();
            GEConfiguration::sharedConfiguration()->gatherGPUInfo();
            made->font = fixtureFont();
            made->ready = FNTConfigLoadFile(made->font.c_str()) != nullptr;
            return made;
        }();
        return engine;
    }

    std::unique_ptr<host::GLSurface> surface;
    host::ManualClock clock;
    std::string font;
    bool ready = false;
};

GELabelBMFont* makeLabel(benchmark::State& state, float width, GETextAlignment alignment)
{
    Engine* engine = Engine::shared();
    if (!engine->ready) {
        state.SkipWithError("no headless GL context or no fixture font");
        return nullptr;
    }
    GELabelBMFont* label = GELabelBMFont::create("", engine->font.c_str(), width, alignment);
    if (!label) {
        state.SkipWithError("the label cannot be made");
        return nullptr;
    }
    label->retain();
    GEPoolManager::sharedPoolManager()->pop();
    return label;
}

void BM_ScoreCounter(benchmark::State& state)
{
    GELabelBMFont* label = makeLabel(state, kGELabelAutomaticWidth, kGETextAlignmentLeft);
    if (!label)
        return;
    char text[16];
    unsigned int score = 10000000;
    // Warm up: the eight glyph sprites exist from the first text on.
    label->setString("88888888");
    {
        benchsupport::AllocationsPerIteration meter(state, "allocs/call");
        for (auto _ : state) {
            std::snprintf(text, sizeof text, "%08u", score++);
            label->setString(text);
        }
    }
    state.SetItemsProcessed(state.iterations());
    label->release();
}
BENCHMARK(BM_ScoreCounter);

void BM_Paragraph(benchmark::State& state)
{
    const float width = static_cast<float>(state.range(0));
    const auto alignment = static_cast<GETextAlignment>(state.range(1));
    GELabelBMFont* label = makeLabel(state, width > 0 ? width : kGELabelAutomaticWidth, alignment);
    if (!label)
        return;
    label->setString(kParagraphs[0]);
    label->setString(kParagraphs[1]);
    int turn = 0;
    {
        benchsupport::AllocationsPerIteration meter(state, "allocs/call");
        for (auto _ : state)
            label->setString(kParagraphs[turn++ & 1]);
    }
    state.SetItemsProcessed(state.iterations());
    label->release();
}
// Unbroken and left aligned; broken to 300 points and centred.
BENCHMARK(BM_Paragraph)->Args({0, kGETextAlignmentLeft})->Args({300, kGETextAlignmentCenter});

// The placing arithmetic alone, without sprites.
void BM_PlaceGlyphs(benchmark::State& state)
{
    Engine* engine = Engine::shared();
    GEBMFontConfiguration* font = engine->ready ? FNTConfigLoadFile(engine->font.c_str()) : nullptr;
    if (!font) {
        state.SkipWithError("no fixture font");
        return;
    }
    std::u16string units;
    geUTF8ToUTF16(kParagraphs[0], std::string(kParagraphs[0]).size(), units);
    GEBMFontPlacement placement;
    {
        benchsupport::AllocationsPerIteration meter(state, "allocs/call");
        for (auto _ : state) {
            geBMFontPlaceGlyphs(font, units, GEPointZero, 1.0f, placement);
            benchmark::DoNotOptimize(placement.contentSize);
        }
    }
}
BENCHMARK(BM_PlaceGlyphs);

} // namespace
