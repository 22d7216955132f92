#pragma once
// Shared pieces of the engine-loop tests: a fixture that gives each test a fresh director driven
// by a manual clock (and purges it afterwards), a node that records its life cycle and drawing,
// and a GL view stand-in with fixed design sizes that records what the director asks of it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/GEAutoreleasePool.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GENodeRGBA.h"
#include "engine/platform/GEDirectorCaller.h"
#include "engine/platform/GEDirectorView.h"
#include "engine/platform/GEEGLViewProtocol.h"
#include "host/system/FrameClock.h"

namespace testsupport {

using EventLog = std::vector<std::string>;

// Logs "<name>.<event>" for enter/exit/cleanup/draw; optional hooks run inside draw and update.
class RecordingNode : public ge::GENodeRGBA {
public:
    static RecordingNode* create(const std::string& name, EventLog* log)
    {
        auto* node = new RecordingNode(name, log);
        node->init();
        node->autorelease();
        return node;
    }

    RecordingNode(std::string name, EventLog* log) : name(std::move(name)), log(log) {}
    ~RecordingNode() override
    {
        if (destroyed)
            *destroyed = true;
        if (logDestruction)
            add("destroyed");
    }

    void onEnter() override
    {
        ge::GENodeRGBA::onEnter();
        add("onEnter");
    }
    void onEnterTransitionDidFinish() override
    {
        ge::GENodeRGBA::onEnterTransitionDidFinish();
        add("enterFinish");
    }
    void onExitTransitionDidStart() override
    {
        add("exitStart");
        ge::GENodeRGBA::onExitTransitionDidStart();
    }
    void onExit() override
    {
        add("onExit");
        ge::GENodeRGBA::onExit();
    }
    void cleanup() override
    {
        add("cleanup");
        ge::GENodeRGBA::cleanup();
    }
    void draw() override
    {
        add("draw");
        if (onDraw)
            onDraw();
    }
    void tick(float elapsed)
    {
        add("tick");
        ticks.push_back(elapsed);
        if (onTick)
            onTick();
    }
    void update(float dt) override
    {
        ge::GENodeRGBA::update(dt);
        add("update");
    }

    void add(const char* event)
    {
        if (log)
            log->push_back(name + "." + event);
    }

    std::string name;
    EventLog* log;
    std::vector<float> ticks;
    std::function<void()> onDraw;
    std::function<void()> onTick;
    bool* destroyed = nullptr;
    bool logDestruction = false;
};

// The GL view stand-in: fixed design, visible size and origin; records the GL work asked of it.
class FakeView : public ge::GEDirectorView {
public:
    explicit FakeView(ge::GESize design, EventLog* log = nullptr, bool* deleted = nullptr)
        : design(design), visibleSize(design), log(log), deleted(deleted)
    {
    }
    ~FakeView() override
    {
        if (deleted)
            *deleted = true;
    }

    ge::GESize getDesignResolutionSize() const override { return design; }
    ge::GESize getVisibleSize() const override { return visibleSize; }
    ge::GEPoint getVisibleOrigin() const override { return visibleOrigin; }
    void setViewPortInPoints(float x, float y, float w, float h) override
    {
        viewport = ge::GERect(x, y, w, h);
    }
    void setDepthTestEnabled(bool enabled) override { depthTest = enabled; }
    void setClearColor(float r, float g, float b, float a) override { clearColor = {r, g, b, a}; }
    void clearBuffers() override
    {
        clears++;
        record("view.clear");
    }
    void swapBuffers() override
    {
        swaps++;
        record("view.swap");
    }
    void end() override
    {
        ended = true;
        record("view.end");
    }

    void record(const char* event)
    {
        if (log)
            log->push_back(event);
    }

    ge::GESize design;
    ge::GESize visibleSize;
    ge::GEPoint visibleOrigin;
    ge::GERect viewport;
    bool depthTest = true;
    std::vector<float> clearColor;
    int clears = 0;
    int swaps = 0;
    bool ended = false;
    EventLog* log;
    bool* deleted;
};

// The platform-independent half of the GL view with the platform's part left empty: its layout
// maths and its touches are the engine's, its GL work goes to the GL table in force (a headless
// context's, or the recording one).
class ProtocolView : public ge::GEEGLViewProtocol {
public:
    bool isOpenGLReady() override { return true; }
    void setIMEKeyboardState(bool) override {}
    void swapBuffers() override {}
    void end() override {}
    void clearBuffers() override {}
};

// Each test gets a fresh director whose frames are driven by `clock`; the director is purged at
// the end so that nothing leaks into the next test.
class EngineTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Start from nothing, whatever tests ran before in this process.
        purgeDirector();
        ge::GEDirectorCaller::sharedDirectorCaller()->setFrameClock(&clock);
        director = ge::GEDirector::sharedDirector();
    }
    void TearDown() override
    {
        purgeDirector();
        ge::GEDirector::hooks() = ge::GEDirectorHooks();
    }

    void purgeDirector()
    {
        if (ge::GEDirector* existing = ge::GEDirector::existingDirector()) {
            existing->end();
            existing->mainLoop();
        }
        director = nullptr;
        ge::GEDirectorCaller::destroy();
    }

    // One frame driven by the clock (a frame period of time passes first).
    void frame() { clock.step(); }

    host::ManualClock clock{1000000};
    ge::GEDirector* director = nullptr;
};

} // namespace testsupport
