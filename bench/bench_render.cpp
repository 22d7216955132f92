// CPU time per frame of one scene: 2,000 sprites of 32 x 32 pixels, all from one atlas, 10% of
// them moving every frame, drawn into a 1024 x 768 offscreen framebuffer. Side by side:
//  - BM_Render_BatchNode: the engine's sprite batch node (one draw call);
//  - BM_Render_Floor: a minimal hand-written GLES2 program drawing the same quads with one
//    glDrawElements from one vertex buffer (the least any renderer can do);
//  - BM_Render_SpritesAlone: the engine with every sprite drawing itself (2,000 draw calls);
//  - BM_Render_SDLRenderer: SDL2's own renderer (SDL_CreateRenderer on an SDL window, its GLES2
//    driver on EGL, draw batching on) drawing the same texture regions with SDL_RenderCopyF. It needs a display: run the program under
//    `xvfb-run -a`; without one it is skipped.
// Every frame ends with glFinish, so each frame's GL work is done inside the frame it belongs to.
// GL runs on Mesa's llvmpipe here: the time includes the driver's own vertex work on this thread.
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include <GLES2/gl2.h>
#include <SDL.h>

#include <benchmark/benchmark.h>

#include "bench/support/HeadlessRenderTarget.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/math/kmGL.h"
#include "engine/nodes/GEDirector.h"
#include "engine/platform/GEConfiguration.h"
#include "engine/platform/GEImage.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GERenderHooks.h"
#include "engine/render/GESprite.h"
#include "engine/render/GESpriteBatchNode.h"
#include "engine/render/GESpriteFrame.h"
#include "engine/render/GETexture2D.h"
#include "host/gl/GLSurface.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSprites = 2000;
constexpr int kAtlasSide = 256;
constexpr int kFrameSide = 32;
constexpr int kFramesPerRow = kAtlasSide / kFrameSide;

// The atlas: 64 frames of 32 x 32, each a coloured disc on transparency (straight alpha).
std::vector<unsigned char> atlasPixels()
{
    std::vector<unsigned char> pixels(size_t(kAtlasSide) * kAtlasSide * 4, 0);
    for (int y = 0; y < kAtlasSide; y++) {
        for (int x = 0; x < kAtlasSide; x++) {
            int frame = (y / kFrameSide) * kFramesPerRow + x / kFrameSide;
            float dx = float(x % kFrameSide) - 15.5f, dy = float(y % kFrameSide) - 15.5f;
            if (dx * dx + dy * dy > 15.0f * 15.0f)
                continue;
            unsigned char* p = pixels.data() + (size_t(y) * kAtlasSide + x) * 4;
            p[0] = static_cast<unsigned char>(80 + frame * 2);
            p[1] = static_cast<unsigned char>(255 - frame * 3);
            p[2] = static_cast<unsigned char>(40 + frame);
            p[3] = 255;
        }
    }
    return pixels;
}

struct SpriteLayout {
    float x, y;
    int frame;
};

// Where sprite i sits, which frame it shows, and where the moving ones are in frame n.
SpriteLayout layout(int i)
{
    return {float((i * 37) % (kWidth - kFrameSide)) + 16.0f, float((i * 53) % (kHeight - kFrameSide)) + 16.0f,
            i % (kFramesPerRow * kFramesPerRow)};
}
bool moves(int i)
{
    return i % 10 == 0;
}
float wobble(int i, long frame)
{
    return 20.0f * std::sin(0.05f * float(frame) + float(i));
}

// The headless GL surface and the engine, made once for the GL benchmarks.
struct EngineScene {
    std::unique_ptr<host::GLSurface> surface;
    ge::GETexture2D* texture = nullptr;
    std::vector<ge::GESpriteFrame*> frames;

    static EngineScene* shared()
    {
        static EngineScene* scene = [] {
            auto* made = new EngineScene();
            made->surface = benchsupport::openRenderTarget(kWidth, kHeight);
            if (!made->surface)
                return made;
            std::vector<unsigned char> pixels = atlasPixels();
            auto* image = new ge::GEImage();
            image->initWithImageData(pixels.data(), long(pixels.size()), ge::GEImage::kFormatRawData, kAtlasSide,
                                     kAtlasSide);
            made->texture = new ge::GETexture2D();
            made->texture->initWithImage(image);
            image->release();
            for (int f = 0; f < kFramesPerRow * kFramesPerRow; f++) {
                ge::GERect rect(float((f % kFramesPerRow) * kFrameSide), float((f / kFramesPerRow) * kFrameSide),
                                kFrameSide, kFrameSide);
                auto* frame = ge::GESpriteFrame::createWithTexture(made->texture, rect);
                frame->retain();
                made->frames.push_back(frame);
            }
            return made;
        }();
        return scene;
    }

    void beginFrame() { benchsupport::beginFrame(*surface, kWidth, kHeight); }
    static void setProjection() { benchsupport::setOrthographicProjection(kWidth, kHeight); }
};

void runEngineScene(benchmark::State& state, bool batched)
{
    EngineScene* scene = EngineScene::shared();
    if (!scene->surface) {
        state.SkipWithError("no headless GL context");
        return;
    }
    scene->surface->makeCurrent();
    // Another benchmark may have used GL directly: start from a state cache that knows nothing.
    ge::geGLBindVAO(0);
    ge::geGLInvalidateStateCache();
    EngineScene::setProjection();

    ge::GENode* root = batched ? static_cast<ge::GENode*>(ge::GESpriteBatchNode::createWithTexture(scene->texture, kSprites))
                               : ge::GENode::create();
    root->retain();
    std::vector<ge::GESprite*> sprites;
    for (int i = 0; i < kSprites; i++) {
        SpriteLayout at = layout(i);
        ge::GESprite* sprite = ge::GESprite::createWithSpriteFrame(scene->frames[size_t(at.frame)]);
        sprite->setPosition(ge::GEPoint(at.x, at.y));
        root->addChild(sprite);
        sprites.push_back(sprite);
    }
    ge::GEPoolManager::sharedPoolManager()->getCurrentPool()->clear();

    long frame = 0;
    unsigned int draws = 0;
    for (auto _ : state) {
        scene->beginFrame();
        for (int i = 0; i < kSprites; i += 10) {
            SpriteLayout at = layout(i);
            sprites[size_t(i)]->setPosition(ge::GEPoint(at.x + wobble(i, frame), at.y));
        }
        ge::g_uNumberOfDraws = 0;
        root->visit();
        draws = ge::g_uNumberOfDraws;
        glFinish();
        frame++;
    }
    state.counters["draws"] = draws;
    root->release();
    ge::GEPoolManager::sharedPoolManager()->getCurrentPool()->clear();
}

void BM_Render_BatchNode(benchmark::State& state)
{
    runEngineScene(state, true);
}
BENCHMARK(BM_Render_BatchNode)->Unit(benchmark::kMicrosecond);

void BM_Render_SpritesAlone(benchmark::State& state)
{
    runEngineScene(state, false);
}
BENCHMARK(BM_Render_SpritesAlone)->Unit(benchmark::kMicrosecond);

// --- The floor: one program, one buffer, one draw ------------------------------------------------

GLuint compile(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

struct FloorVertex {
    float x, y, z;
    unsigned char r, g, b, a;
    float u, v;
};

void BM_Render_Floor(benchmark::State& state)
{
    EngineScene* scene = EngineScene::shared();
    if (!scene->surface) {
        state.SkipWithError("no headless GL context");
        return;
    }
    scene->surface->makeCurrent();
    GLuint program = glCreateProgram();
    GLuint vertex = compile(GL_VERTEX_SHADER, "uniform mat4 u_mvp;\n"
                                              "attribute vec4 a_position;\n"
                                              "attribute vec4 a_color;\n"
                                              "attribute vec2 a_texCoord;\n"
                                              "varying lowp vec4 v_color;\n"
                                              "varying mediump vec2 v_texCoord;\n"
                                              "void main() { gl_Position = u_mvp * a_position; v_color = a_color;"
                                              " v_texCoord = a_texCoord; }\n");
    GLuint fragment = compile(GL_FRAGMENT_SHADER, "precision lowp float;\n"
                                                  "varying vec4 v_color;\n"
                                                  "varying vec2 v_texCoord;\n"
                                                  "uniform sampler2D u_texture;\n"
                                                  "void main() { gl_FragColor = v_color * texture2D(u_texture, "
                                                  "v_texCoord); }\n");
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_color");
    glBindAttribLocation(program, 2, "a_texCoord");
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);

    // The same quads as the engine's: 4 vertices of 24 bytes, two triangles each.
    std::vector<FloorVertex> vertices(size_t(kSprites) * 4);
    std::vector<GLushort> indices(size_t(kSprites) * 6);
    auto place = [&](int i, float x, float y) {
        SpriteLayout at = layout(i);
        float u0 = float(at.frame % kFramesPerRow) / kFramesPerRow, v0 = float(at.frame / kFramesPerRow) / kFramesPerRow;
        float u1 = u0 + 1.0f / kFramesPerRow, v1 = v0 + 1.0f / kFramesPerRow;
        float half = kFrameSide / 2.0f;
        FloorVertex* q = &vertices[size_t(i) * 4];
        q[0] = {x - half, y + half, 0, 255, 255, 255, 255, u0, v0};
        q[1] = {x - half, y - half, 0, 255, 255, 255, 255, u0, v1};
        q[2] = {x + half, y + half, 0, 255, 255, 255, 255, u1, v0};
        q[3] = {x + half, y - half, 0, 255, 255, 255, 255, u1, v1};
    };
    for (int i = 0; i < kSprites; i++) {
        SpriteLayout at = layout(i);
        place(i, at.x, at.y);
        const GLushort first = static_cast<GLushort>(i * 4);
        GLushort* index = &indices[size_t(i) * 6];
        index[0] = first;
        index[1] = first + 1;
        index[2] = first + 2;
        index[3] = first + 3;
        index[4] = first + 2;
        index[5] = first + 1;
    }
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);

    kmMat4 ortho;
    kmMat4OrthographicProjection(&ortho, 0, kWidth, 0, kHeight, -1024, 1024);
    GLint mvp = glGetUniformLocation(program, "u_mvp");
    long frame = 0;
    for (auto _ : state) {
        scene->beginFrame();
        for (int i = 0; i < kSprites; i += 10) {
            SpriteLayout at = layout(i);
            place(i, at.x + wobble(i, frame), at.y);
        }
        glUseProgram(program);
        glUniformMatrix4fv(mvp, 1, GL_FALSE, ortho.mat);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, scene->texture->getName());
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(FloorVertex)), vertices.data(),
                     GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        for (GLuint a = 0; a < 3; a++)
            glEnableVertexAttribArray(a);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FloorVertex), nullptr);
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(FloorVertex),
                              reinterpret_cast<void*>(offsetof(FloorVertex, r)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(FloorVertex),
                              reinterpret_cast<void*>(offsetof(FloorVertex, u)));
        glDrawElements(GL_TRIANGLES, kSprites * 6, GL_UNSIGNED_SHORT, nullptr);
        glFinish();
        frame++;
    }
    state.counters["draws"] = 1;
    for (GLuint a = 0; a < 3; a++)
        glDisableVertexAttribArray(a);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDeleteBuffers(2, buffers);
    glDeleteProgram(program);
    // GL state changed behind the engine's cache.
    ge::geGLInvalidateStateCache();
}
BENCHMARK(BM_Render_Floor)->Unit(benchmark::kMicrosecond);

// --- SDL2's renderer -------------------------------------------------------------------------------

void BM_Render_SDLRenderer(benchmark::State& state)
{
    // SDL's GLES2 renderer on EGL: the same API as the other scenes, and a thread may switch
    // between EGL contexts (a GLX context could not be made current after the EGL ones).
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("SDL has no video here (run under xvfb-run -a)");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        if (window)
            SDL_DestroyWindow(window);
        state.SkipWithError("no SDL renderer here (run under xvfb-run -a)");
        return;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    state.SetLabel(std::string("SDL driver ") + info.name);
    // The renderer's GL context is current now; its own glFinish ends each frame.
    auto finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));

    std::vector<unsigned char> pixels = atlasPixels();
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kAtlasSide, kAtlasSide);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), kAtlasSide * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

    long frame = 0;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < kSprites; i++) {
            SpriteLayout at = layout(i);
            float x = at.x + (moves(i) ? wobble(i, frame) : 0.0f);
            SDL_Rect source = {(at.frame % kFramesPerRow) * kFrameSide, (at.frame / kFramesPerRow) * kFrameSide,
                               kFrameSide, kFrameSide};
            // SDL's y runs down: the same place on screen as the GL scenes.
            SDL_FRect target = {x - kFrameSide / 2.0f, float(kHeight) - at.y - kFrameSide / 2.0f, float(kFrameSide),
                                float(kFrameSide)};
            SDL_RenderCopyF(renderer, texture, &source, &target);
        }
        SDL_RenderFlush(renderer);
        if (finish)
            finish();
        frame++;
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_Render_SDLRenderer)->Unit(benchmark::kMicrosecond);

} // namespace
