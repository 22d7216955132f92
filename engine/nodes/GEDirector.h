#pragma once
// The director: the process-wide singleton that runs one scene at a time. It owns the scheduler,
// the action manager, the touch dispatcher, the keypad dispatcher and the accelerometer, knows
// the GL view, the window size in points and the projection, and measures the frame time.
// GEDisplayLinkDirector is the concrete director: the frame clock (GEDirectorCaller) calls its
// mainLoop once per frame on the main thread.
//
// One frame: frame time, scheduler step (unless paused), clear, pending scene switch, visit of
// the running scene, swap, then the autorelease pool is drained.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/GEFileUtils.h"
#include "engine/base/GEGeometry.h"
#include "engine/base/GEObject.h"

namespace ge {

class GEAccelerometer;
class GEActionManager;
class GEArray;
class GEDirectorView;
class GEKeypadDispatcher;
class GENode;
class GEScheduler;
class GETouchDispatcher;

enum geDirectorProjection {
    kProjection2D = 0,
    kProjection3D = 1,
    kProjectionCustom = 2,
    kProjectionDefault = kProjection3D,
};

// A moment on the frame clock. 64-bit seconds: no overflow in any process lifetime.
struct ge_timeval {
    int64_t tv_sec;
    int64_t tv_usec;
};

class GETime {
public:
    // The current time of the clock that drives the frames (a steady clock, or the manual clock
    // of tests and headless runs); the time zone is ignored. Nothing for a null time value.
    static int gettimeofdayEngine(ge_timeval* tp, void* tzp);
};

// Draw calls made in the current frame; drawing nodes add one per draw, the director's
// statistics read and reset it once per frame.
extern unsigned int g_uNumberOfDraws;

// Where the director reaches subsystems that are connected later (rendering, text, caches).
// Every hook is optional: an empty one does nothing.
struct GEDirectorHooks {
    // GL state cache: the blend pair set as a GL default, the projection matrix marked changed
    // (so programs upload it again), and the whole cache forgotten when the director is purged.
    std::function<void(unsigned int source, unsigned int destination)> setBlendFunc;
    std::function<void()> projectionMatrixChanged;
    std::function<void()> invalidateGLStateCache;
    // Texture defaults read from the configuration: the pixel format for PNG images (0 RGBA8888,
    // 6 RGBA4444, 7 RGB5A1) and whether PVR v2 files hold premultiplied alpha.
    std::function<void(int pixelFormatForPNG, bool pvrv2HasAlphaPremultiplied)> setTextureDefaults;
    // Statistics labels: built (again) for the visible origin and the design-height scale, given
    // new texts, drawn inside the frame's visit, released.
    std::function<void(const GEPoint& visibleOrigin, float scale)> createStatsLabels;
    std::function<void(const char* framesPerSecond, const char* secondsPerFrame, const char* draws)> setStatsTexts;
    std::function<void()> drawStatsLabels;
    std::function<void()> releaseStatsLabels;
    // Shared caches dropped by the purge, called in order (bitmap fonts, drawing primitives,
    // animations, sprite frames, textures, shaders, configuration, user settings...).
    std::vector<std::function<void()>> purgeCaches;
};

class GEDirector : public GEObject, public TypeInfo {
public:
    // The director, created (as a GEDisplayLinkDirector) and initialised on first use.
    static GEDirector* sharedDirector();
    // The director if one exists, without creating one.
    static GEDirector* existingDirector();
    // The process-wide hooks; they outlive any one director.
    static GEDirectorHooks& hooks();

    GEDirector();
    ~GEDirector() override;

    virtual bool init();
    long getClassTypeInfo() override;

    // Scenes are root nodes (GEScene). runWithScene pushes the first scene and starts the
    // animation; replaceScene swaps the top of the stack. The switch happens in the next frame.
    void runWithScene(GENode* scene);
    void replaceScene(GENode* scene);
    GENode* getRunningScene() const { return m_pRunningScene; }
    GENode* getNextScene() const { return m_pNextScene; }
    unsigned int getSceneCount() const;
    bool isSendCleanupToScene() const { return m_bSendCleanupToScene; }

    // Purges the director at the next frame.
    void end();
    // Slows the frames to 4 a second and stops scheduler steps; frames are still drawn.
    void pause();
    // Restores the interval; the next frame time is measured from now.
    void resume();
    bool isPaused() const { return m_bPaused; }

    double getAnimationInterval() const { return m_dAnimationInterval; }
    virtual void setAnimationInterval(double interval) = 0;
    virtual void stopAnimation() = 0;
    virtual void startAnimation() = 0;
    virtual void mainLoop() = 0;
    // Steps 1 to 8 of a frame, without the pool drain. The GL view also calls it when its surface
    // is laid out.
    void drawScene();

    // The GL view, owned by the director once set (a view set again is ignored). A GL view with
    // touch input gets the touch dispatcher as its touch delegate.
    GEDirectorView* getOpenGLView() const { return m_pobOpenGLView; }
    void setOpenGLView(GEDirectorView* view);

    geDirectorProjection getProjection() const { return m_eProjection; }
    void setProjection(geDirectorProjection projection);
    void setGLDefaultValues();
    // (Re)builds the statistics labels for the current design size.
    void createStatsLabel();
    bool isDisplayStats() const { return m_bDisplayStats; }
    void setDisplayStats(bool displayStats) { m_bDisplayStats = displayStats; }

    GESize getWinSize() const { return m_obWinSizeInPoints; }
    GESize getWinSizeInPixels() const;
    // The design size, written by the view's design-resolution setting.
    void setWinSize(const GESize& size) { m_obWinSizeInPoints = size; }
    GESize getVisibleSize() const;
    GEPoint getVisibleOrigin() const;
    float getContentScaleFactor() const { return m_fContentScaleFactor; }
    GEPoint contentOffset() const { return m_obContentOffset; }
    void setContentOffset(const GEPoint& offset) { m_obContentOffset = offset; }
    // The view has laid a resized frame out (window size, visible area and content offset are
    // the new ones): posts kEventVisibleAreaDidChange, on which the screens on show lay
    // themselves out again.
    void visibleAreaDidChange();

    // A point in view coordinates (design points, origin top-left) to GL coordinates (origin
    // bottom-left), through the current projection and model-view matrices.
    GEPoint convertToGL(const GEPoint& point) const;

    float getDeltaTime() const { return m_fDeltaTime; }
    unsigned int getTotalFrames() const { return m_uTotalFrames; }
    float getSecondsPerFrame() const { return m_fSecondsPerFrame; }

    GEScheduler* getScheduler() const { return m_pScheduler; }
    void setScheduler(GEScheduler* scheduler);
    GEActionManager* getActionManager() const { return m_pActionManager; }
    void setActionManager(GEActionManager* actionManager);
    GETouchDispatcher* getTouchDispatcher() const { return m_pTouchDispatcher; }
    void setTouchDispatcher(GETouchDispatcher* touchDispatcher);
    GEKeypadDispatcher* getKeypadDispatcher() const { return m_pKeypadDispatcher; }
    void setKeypadDispatcher(GEKeypadDispatcher* keypadDispatcher);
    // Owned: a new accelerometer replaces (deletes) the old one.
    GEAccelerometer* getAccelerometer() const { return m_pAccelerometer; }
    void setAccelerometer(GEAccelerometer* accelerometer);

protected:
    void setDefaultValues();
    void purgeDirector();
    void setNextScene();
    void showStats();
    void calculateDeltaTime();
    void calculateMPF();

    bool m_bPurgeDirectorInNextLoop;
    GEDirectorView* m_pobOpenGLView;
    float m_fDeltaTime;
    double m_dAnimationInterval;
    double m_dOldAnimationInterval;
    bool m_bDisplayStats;
    float m_fAccumDt;
    float m_fFrameRate;
    bool m_bStatsLabelsCreated;
    bool m_bPaused;
    unsigned int m_uTotalFrames;
    unsigned int m_uFrames;
    float m_fSecondsPerFrame;
    GENode* m_pRunningScene;
    GENode* m_pNextScene;
    bool m_bSendCleanupToScene;
    GEArray* m_pobScenesStack;
    ge_timeval m_sLastUpdate;
    // False until the first frame time has a previous moment to be measured from.
    bool m_bLastUpdateValid;
    geDirectorProjection m_eProjection;
    GESize m_obWinSizeInPoints;
    float m_fContentScaleFactor;
    GEPoint m_obContentOffset;
    GEScheduler* m_pScheduler;
    GEActionManager* m_pActionManager;
    GETouchDispatcher* m_pTouchDispatcher;
    GEKeypadDispatcher* m_pKeypadDispatcher;
    GEAccelerometer* m_pAccelerometer;
};

class GEDisplayLinkDirector : public GEDirector {
public:
    GEDisplayLinkDirector() : m_bInvalid(false) {}

    void mainLoop() override;
    void setAnimationInterval(double interval) override;
    void startAnimation() override;
    void stopAnimation() override;
    bool isAnimationRunning() const { return !m_bInvalid; }

protected:
    bool m_bInvalid;
};

} // namespace ge
