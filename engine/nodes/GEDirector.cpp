/*
 * Runs the engine's frames through a singleton director that owns the scheduler, the action
 * manager, the input dispatchers, the scene stack and the platform view. drawScene measures the
 * time step, runs the scheduler, switches scenes when one is pending and draws the running scene.
 * The frame clock reaches the director only through entry points registered in init. Renderer work
 * such as blend state, texture defaults, statistics labels and cache purges goes through the
 * optional callbacks in hooks(), and each is skipped when unset. end only requests shutdown;
 * purgeDirector carries it out at the next mainLoop and finishes by releasing the director.
 */
#include "engine/nodes/GEDirector.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <typeinfo>
#include <utility>

#include "engine/base/GEArray.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEEngineVersion.h"
#include "engine/base/GEUserDefault.h"
#include "engine/math/kmGL.h"
#include "engine/math/kmMat4.h"
#include "engine/math/kmVec.h"
#include "engine/nodes/GEActionManager.h"
#include "engine/nodes/GEKeypadDispatcher.h"
#include "engine/nodes/GENode.h"
#include "engine/nodes/GENotificationCenter.h"
#include "engine/nodes/GEScheduler.h"
#include "engine/nodes/GETouchDispatcher.h"
#include "engine/platform/GEAccelerometer.h"
#include "engine/platform/GEApplication.h"
#include "engine/platform/GEConfiguration.h"
#include "engine/platform/GEDirectorCaller.h"
#include "engine/platform/GEDirectorView.h"
#include "engine/platform/GEEGLViewProtocol.h"
#include "host/system/Log.h"

namespace ge {

// Incremented by drawing code elsewhere; showStats reports it and resets it every frame.
unsigned int g_uNumberOfDraws = 0;

namespace {

// Created by sharedDirector and cleared by the destructor.
GEDirector* s_SharedDirector = nullptr;

// GL blend factors of the default blend pair.
constexpr unsigned int kGLOne = 1;
constexpr unsigned int kGLOneMinusSrcAlpha = 0x0303;

// Pixel formats of textures as the renderer numbers them.
constexpr int kPixelFormatRGBA8888 = 0;
constexpr int kPixelFormatRGBA4444 = 6;
constexpr int kPixelFormatRGB5A1 = 7;

// The design height the statistics labels are laid out for.
constexpr float kStatsDesignHeight = 1136.0f;

} // namespace

// Splits the microsecond clock into seconds and microseconds. Integer division truncates toward
// zero, so a time of -1 first gives 0 s and -1 us, which the correction below turns into -1 s and
// 999999 us.
int GETime::gettimeofdayEngine(ge_timeval* tp, void*)
{
    if (!tp)
        return 0;
    int64_t now = GEDirectorCaller::currentTime();
    tp->tv_sec = now / 1000000;
    tp->tv_usec = now % 1000000;
    if (tp->tv_usec < 0) {
        tp->tv_usec += 1000000;
        tp->tv_sec -= 1;
    }
    return 0;
}

// Makes and initialises the display-link director on the first call; existingDirector never
// creates one.
GEDirector* GEDirector::sharedDirector()
{
    if (!s_SharedDirector) {
        s_SharedDirector = new GEDisplayLinkDirector();
        s_SharedDirector->init();
    }
    return s_SharedDirector;
}

GEDirector* GEDirector::existingDirector()
{
    return s_SharedDirector;
}

namespace {

// What the frame clock and the platform view call: they sit below the director and reach it only
// through these.
void mainLoopOfExistingDirector()
{
    if (GEDirector* director = GEDirector::existingDirector())
        director->mainLoop();
}

void drawSceneOfExistingDirector()
{
    if (GEDirector* director = GEDirector::existingDirector())
        director->drawScene();
}

} // namespace

// A function-local static, so the hooks exist before any director does and outlive it.
GEDirectorHooks& GEDirector::hooks()
{
    static GEDirectorHooks directorHooks;
    return directorHooks;
}

GEDirector::GEDirector()
    : m_bPurgeDirectorInNextLoop(false), m_pobOpenGLView(nullptr), m_fDeltaTime(0.0f),
      m_dAnimationInterval(1.0 / 60.0), m_dOldAnimationInterval(1.0 / 60.0), m_bDisplayStats(false), m_fAccumDt(0.0f),
      m_fFrameRate(0.0f), m_bStatsLabelsCreated(false), m_bPaused(false), m_uTotalFrames(0), m_uFrames(0),
      m_fSecondsPerFrame(0.0f), m_pRunningScene(nullptr), m_pNextScene(nullptr), m_bSendCleanupToScene(false),
      m_pobScenesStack(nullptr), m_sLastUpdate{0, 0}, m_bLastUpdateValid(false), m_eProjection(kProjectionDefault),
      m_obWinSizeInPoints(), m_fContentScaleFactor(1.0f), m_obContentOffset(), m_pScheduler(nullptr),
      m_pActionManager(nullptr), m_pTouchDispatcher(nullptr), m_pKeypadDispatcher(nullptr), m_pAccelerometer(nullptr)
{
}

GEDirector::~GEDirector()
{
    // Forget the singleton first: destructors that run below must not reach a dying director.
    if (s_SharedDirector == this)
        s_SharedDirector = nullptr;

    GE_SAFE_RELEASE_NULL(m_pRunningScene);
    GE_SAFE_RELEASE_NULL(m_pobScenesStack);
    GE_SAFE_RELEASE_NULL(m_pScheduler);
    GE_SAFE_RELEASE_NULL(m_pActionManager);
    GE_SAFE_RELEASE_NULL(m_pTouchDispatcher);
    GE_SAFE_RELEASE_NULL(m_pKeypadDispatcher);
    GE_SAFE_DELETE(m_pAccelerometer);
    if (m_pobOpenGLView) {
        m_pobOpenGLView->end();
        delete m_pobOpenGLView;
        m_pobOpenGLView = nullptr;
    }

    // Pops the pool pushed in init, before the pool manager itself is purged.
    GEPoolManager::sharedPoolManager()->pop();
    GEPoolManager::purgePoolManager();
}

// State is reset here rather than in the constructor; sharedDirector calls this once, right after
// construction.
bool GEDirector::init()
{
    setDefaultValues();

    m_pRunningScene = nullptr;
    m_pNextScene = nullptr;
    m_pobScenesStack = new GEArray();
    m_pobScenesStack->initWithCapacity(15);

    m_uFrames = 0;
    m_uTotalFrames = 0;
    m_fAccumDt = 0.0f;
    m_fFrameRate = 0.0f;
    m_fSecondsPerFrame = 0.0f;
    m_bStatsLabelsCreated = false;
    m_sLastUpdate = ge_timeval{0, 0};
    m_bLastUpdateValid = false;
    m_obContentOffset = GEPointZero;
    m_bPaused = false;
    m_bPurgeDirectorInNextLoop = false;
    m_obWinSizeInPoints = GESizeZero;
    m_pobOpenGLView = nullptr;
    m_fContentScaleFactor = 1.0f;

    // The action manager runs before every other per-frame update.
    m_pScheduler = new GEScheduler();
    m_pActionManager = new GEActionManager();
    m_pScheduler->scheduleUpdateForTarget(m_pActionManager, INT_MIN, false);
    m_pTouchDispatcher = new GETouchDispatcher();
    m_pTouchDispatcher->init();
    m_pKeypadDispatcher = new GEKeypadDispatcher();
    m_pAccelerometer = new GEAccelerometer();
    // From here on, the frame clock and the view call into whichever director existingDirector
    // returns.
    GEDirectorCaller::setDirectorEntryPoints({mainLoopOfExistingDirector, drawSceneOfExistingDirector});

    // mainLoop pops once after each drawn frame, and the destructor pops before purging the pool
    // manager.
    GEPoolManager::sharedPoolManager()->push();
    return true;
}

long GEDirector::getClassTypeInfo()
{
    // Folds the upper-cased characters of the type's name into a 32-bit value; this is computed on
    // the first call and cached.
    static const long id = [] {
        uint32_t hash = 0;
        for (const char* c = typeid(GEDirector).name(); *c; c++)
            hash = (hash * 16777619u) ^ static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(*c)));
        return static_cast<long>(hash);
    }();
    return id;
}

void GEDirector::setDefaultValues()
{
    GEConfiguration* conf = GEConfiguration::sharedConfiguration();

    // A frame rate that is not a positive number would give an unusable interval.
    double fps = conf->getNumber("engine.fps", 60.0);
    // The negated comparison also catches NaN. Example: engine.fps 30 gives an interval of about
    // 0.0333 s.
    if (!(fps > 0.0) || !std::isfinite(fps)) {
        host::platformLog("engine: ignoring engine.fps %g, using 60", fps);
        fps = 60.0;
    }
    m_dOldAnimationInterval = m_dAnimationInterval = 1.0 / fps;

    m_bDisplayStats = conf->getBool("engine.display_fps", false);

    const char* projection = conf->getCString("engine.gl.projection", "3d");
    // Any other string keeps the projection already set.
    if (std::strcmp(projection, "3d") == 0)
        m_eProjection = kProjection3D;
    else if (std::strcmp(projection, "2d") == 0)
        m_eProjection = kProjection2D;
    else if (std::strcmp(projection, "custom") == 0)
        m_eProjection = kProjectionCustom;

    int pixelFormat = kPixelFormatRGBA8888;
    const char* format = conf->getCString("engine.texture.pixel_format_for_png", "rgba8888");
    // Any other string leaves RGBA8888.
    if (std::strcmp(format, "rgba4444") == 0)
        pixelFormat = kPixelFormatRGBA4444;
    else if (std::strcmp(format, "rgba5551") == 0)
        pixelFormat = kPixelFormatRGB5A1;
    bool pvrv2Premultiplied = conf->getBool("engine.texture.pvrv2_has_alpha_premultiplied", false);
    if (hooks().setTextureDefaults)
        hooks().setTextureDefaults(pixelFormat, pvrv2Premultiplied);
}

// --- Scenes -------------------------------------------------------------------------------------

unsigned int GEDirector::getSceneCount() const
{
    return m_pobScenesStack ? m_pobScenesStack->count() : 0;
}

// The first scene is not sent cleanup, and startAnimation starts the frame clock; the switch
// itself happens in the next drawScene.
void GEDirector::runWithScene(GENode* scene)
{
    if (!scene) {
        host::platformLog("engine: GEDirector::runWithScene needs a scene");
        return;
    }
    m_bSendCleanupToScene = false;
    m_pobScenesStack->addObject(scene);
    m_pNextScene = scene;
    startAnimation();
}

// Unlike runWithScene, this sends cleanup to the outgoing scene at the switch and leaves the frame
// clock as it is.
void GEDirector::replaceScene(GENode* scene)
{
    if (!scene) {
        host::platformLog("engine: GEDirector::replaceScene needs a scene");
        return;
    }
    m_bSendCleanupToScene = true;
    unsigned int count = m_pobScenesStack->count();
    // With nothing on the stack there is no top to replace: the scene simply becomes the top.
    if (count == 0)
        m_pobScenesStack->addObject(scene);
    else
        m_pobScenesStack->replaceObjectAtIndex(count - 1, scene);
    m_pNextScene = scene;
}

// Called from drawScene while m_pNextScene is set: the old scene exits, and cleans up if asked,
// before the new one enters.
void GEDirector::setNextScene()
{
    if (m_pRunningScene) {
        m_pRunningScene->onExitTransitionDidStart();
        m_pRunningScene->onExit();
        if (m_bSendCleanupToScene)
            m_pRunningScene->cleanup();
        // Drops the reference taken below when this scene became the running one.
        m_pRunningScene->release();
    }
    m_pRunningScene = m_pNextScene;
    m_pNextScene->retain();
    m_pNextScene = nullptr;

    m_pRunningScene->onEnter();
    m_pRunningScene->onEnterTransitionDidFinish();
}

// --- Running ------------------------------------------------------------------------------------

void GEDirector::end()
{
    // Only a request: the next mainLoop purges the director instead of drawing.
    m_bPurgeDirectorInNextLoop = true;
}

void GEDirector::pause()
{
    if (m_bPaused)
        return;
    // The interval is saved so that resume can return to it; a second pause returns early and
    // keeps the first saved value.
    m_dOldAnimationInterval = m_dAnimationInterval;
    // Four frames a second are enough while nothing moves.
    setAnimationInterval(1.0 / 4.0);
    m_bPaused = true;
}

void GEDirector::resume()
{
    if (!m_bPaused)
        return;
    setAnimationInterval(m_dOldAnimationInterval);
    // The clock restarts now, so the first delta after resuming does not include the paused time.
    GETime::gettimeofdayEngine(&m_sLastUpdate, nullptr);
    m_bLastUpdateValid = true;
    m_bPaused = false;
    m_fDeltaTime = 0.0f;
}

void GEDirector::calculateDeltaTime()
{
    ge_timeval now;
    GETime::gettimeofdayEngine(&now, nullptr);
    if (!m_bLastUpdateValid) {
        // Nothing to measure the first frame from (drawn before the animation started).
        m_fDeltaTime = 0.0f;
    } else {
        // Example: last update at 5 s 900000 us and now 6 s 100000 us gives 1 + (-800000 /
        // 1000000) = 0.2 s. Zero, negative and NaN results become 0.
        m_fDeltaTime = static_cast<float>(now.tv_sec - m_sLastUpdate.tv_sec) +
                       static_cast<float>(now.tv_usec - m_sLastUpdate.tv_usec) / 1000000.0f;
        if (!(m_fDeltaTime > 0.0f))
            m_fDeltaTime = 0.0f;
    }
    m_sLastUpdate = now;
    m_bLastUpdateValid = true;
}

void GEDirector::calculateMPF()
{
    ge_timeval now;
    GETime::gettimeofdayEngine(&now, nullptr);
    // calculateDeltaTime set m_sLastUpdate at the start of this frame, so this measures the time
    // spent on the frame itself.
    m_fSecondsPerFrame = static_cast<float>(now.tv_sec - m_sLastUpdate.tv_sec) +
                         static_cast<float>(now.tv_usec - m_sLastUpdate.tv_usec) / 1000000.0f;
}

void GEDirector::drawScene()
{
    // The clock is read while paused too, so m_sLastUpdate stays current for the statistics.
    calculateDeltaTime();

    // While paused, frames are drawn but nothing moves.
    if (!m_bPaused)
        m_pScheduler->update(m_fDeltaTime);

    if (m_pobOpenGLView)
        m_pobOpenGLView->clearBuffers();

    // A switch requested during the scheduler step takes effect in this frame's drawing.
    if (m_pNextScene)
        setNextScene();

    // The push and pop around the scene and the statistics leave the current matrix as it was
    // before the frame.
    kmGLPushMatrix();
    if (m_pRunningScene)
        m_pRunningScene->visit();
    if (m_bDisplayStats)
        showStats();
    kmGLPopMatrix();

    m_uTotalFrames++;

    if (m_pobOpenGLView)
        m_pobOpenGLView->swapBuffers();

    // Measured only while statistics are shown; showStats uses the value from the previous frame.
    if (m_bDisplayStats)
        calculateMPF();
}

void GEDirector::purgeDirector()
{
    // Updates and touch delegates go first, so nothing is stepped or touched while the scene exits
    // below.
    m_pScheduler->unscheduleAll();
    m_pTouchDispatcher->removeAllDelegates();

    if (m_pRunningScene) {
        m_pRunningScene->onExitTransitionDidStart();
        m_pRunningScene->onExit();
        m_pRunningScene->cleanup();
        m_pRunningScene->release();
    }
    m_pRunningScene = nullptr;
    m_pNextScene = nullptr;
    m_pobScenesStack->removeAllObjects();

    // Marks the animation invalid, so mainLoop skips drawing if it is reached again.
    stopAnimation();

    if (m_bStatsLabelsCreated && hooks().releaseStatsLabels)
        hooks().releaseStatsLabels();
    m_bStatsLabelsCreated = false;

    for (const std::function<void()>& purge : hooks().purgeCaches) {
        if (purge)
            purge();
    }
    GEFileUtils::purgeFileUtils();
    GEConfiguration::purgeConfiguration();
    GEUserDefault::purgeSharedUserDefault();
    GENotificationCenter::purgeNotificationCenter();
    if (hooks().invalidateGLStateCache)
        hooks().invalidateGLStateCache();

    // The frame clock stops for good: nothing may call into a director after this one is gone.
    GEDirectorCaller::destroy();

    if (m_pobOpenGLView) {
        m_pobOpenGLView->end();
        delete m_pobOpenGLView;
        m_pobOpenGLView = nullptr;
    }

    // Drops the director's own reference; when that is the last one, the destructor clears the
    // singleton and releases what remains.
    release();
}

// --- View and projection ------------------------------------------------------------------------

void GEDirector::setOpenGLView(GEDirectorView* view)
{
    if (view == m_pobOpenGLView)
        return;

    // GPU information is gathered whenever the view changes, including when it is cleared.
    GEConfiguration::sharedConfiguration()->gatherGPUInfo();

    // The director is the view's only owner.
    delete m_pobOpenGLView;
    m_pobOpenGLView = view;
    if (!view)
        return;

    // The window size in points is the view's design resolution; the statistics labels and GL
    // defaults are then set up for it.
    m_obWinSizeInPoints = view->getDesignResolutionSize();
    createStatsLabel();
    setGLDefaultValues();

    // Only a view that also implements the touch protocol gets the dispatcher as its delegate.
    if (auto* touchView = dynamic_cast<GEEGLViewProtocol*>(view)) {
        touchView->setTouchDelegate(m_pTouchDispatcher);
        m_pTouchDispatcher->setDispatchEvents(true);
    }
}

void GEDirector::setGLDefaultValues()
{
    if (hooks().setBlendFunc)
        hooks().setBlendFunc(kGLOne, kGLOneMinusSrcAlpha);
    if (m_pobOpenGLView)
        m_pobOpenGLView->setDepthTestEnabled(false);
    // setProjection also sets the viewport to the window size.
    setProjection(m_eProjection);
    if (m_pobOpenGLView)
        m_pobOpenGLView->setClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void GEDirector::setProjection(geDirectorProjection projection)
{
    const float w = m_obWinSizeInPoints.width;
    const float h = m_obWinSizeInPoints.height;

    if (m_pobOpenGLView)
        m_pobOpenGLView->setViewPortInPoints(0.0f, 0.0f, w, h);

    if (!(w > 0.0f && h > 0.0f) && projection != kProjectionCustom) {
        // No window yet: the matrices would be made of divisions by zero.
        host::platformLog("engine: GEDirector::setProjection skipped for a window of %gx%g", w, h);
    } else if (projection == kProjection2D) {
        kmGLMatrixMode(KM_GL_PROJECTION);
        kmGLLoadIdentity();
        kmMat4 orthoMatrix;
        kmMat4OrthographicProjection(&orthoMatrix, 0.0f, w, 0.0f, h, -1024.0f, 1024.0f);
        kmGLMultMatrix(&orthoMatrix);
        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLLoadIdentity();
    } else if (projection == kProjection3D) {
        // Example: h = 1136 gives zeye of about 982.2, with the eye above the window's centre and
        // the far plane at about 1964.4.
        float zeye = h / 1.1566f;
        kmGLMatrixMode(KM_GL_PROJECTION);
        kmGLLoadIdentity();
        kmMat4 perspective;
        // If the perspective cannot be built, the projection matrix stays the identity.
        if (kmMat4PerspectiveProjection(&perspective, 60.0f, w / h, 0.1f, zeye * 2.0f))
            kmGLMultMatrix(&perspective);
        // The content offset shifts the projection only in the 3D case.
        if (m_obContentOffset.x != 0.0f || m_obContentOffset.y != 0.0f)
            kmGLTranslatef(m_obContentOffset.x, m_obContentOffset.y, 0.0f);

        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLLoadIdentity();
        kmVec3 eye, centre, up;
        kmVec3Fill(&eye, w / 2.0f, h / 2.0f, zeye);
        kmVec3Fill(&centre, w / 2.0f, h / 2.0f, 0.0f);
        kmVec3Fill(&up, 0.0f, 1.0f, 0.0f);
        kmMat4 lookAt;
        kmMat4LookAt(&lookAt, &eye, &centre, &up);
        kmGLMultMatrix(&lookAt);
    }
    // kProjectionCustom: a projection delegate would set the matrices; nothing installs one.

    m_eProjection = projection;
    if (hooks().projectionMatrixChanged)
        hooks().projectionMatrixChanged();
}

// Maps a point in design-resolution coordinates, with the origin at the top left, back through
// projection and model-view to world coordinates at the screen depth of the world origin.
GEPoint GEDirector::convertToGL(const GEPoint& point) const
{
    GESize designSize = m_pobOpenGLView ? m_pobOpenGLView->getDesignResolutionSize() : m_obWinSizeInPoints;
    // A zero design size would divide by zero below.
    if (!(designSize.width > 0.0f && designSize.height > 0.0f))
        return GEPointZero;

    kmMat4 projection, modelview;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelview);

    // The perspective's depth range (0.1 to twice the eye distance) makes the inverse lose
    // about a point at the screen's edges in single precision; double precision keeps touches
    // exact to well below a pixel.
    double transform[16];
    // Both matrices are column-major, and transform = projection × modelview, with the sums taken
    // in double.
    for (int column = 0; column < 4; column++) {
        for (int row = 0; row < 4; row++) {
            double sum = 0.0;
            for (int k = 0; k < 4; k++)
                sum += static_cast<double>(projection.mat[k * 4 + row]) * modelview.mat[column * 4 + k];
            transform[column * 4 + row] = sum;
        }
    }
    double inverse[16];
    if (!kmMat4InverseDouble(inverse, transform) ||
        !std::all_of(std::begin(inverse), std::end(inverse), [](double value) { return std::isfinite(value); }))
        return GEPointZero;

    // Example for a 640 × 1136 design: the top-left point (0, 0) gives x = -1 and y = 1, and the
    // centre (320, 568) gives 0 and 0. The depth is clip z over w of the world origin, taken from
    // column 3 of transform.
    double clip[4] = {2.0 * point.x / designSize.width - 1.0, 1.0 - 2.0 * point.y / designSize.height,
                      transform[14] / transform[15], 1.0};
    double result[4];
    for (int row = 0; row < 4; row++) {
        result[row] = 0.0;
        for (int k = 0; k < 4; k++)
            result[row] += inverse[k * 4 + row] * clip[k];
    }
    // A zero w would make the divisions below infinite.
    if (result[3] == 0.0)
        return GEPointZero;
    return GEPoint(static_cast<float>(result[0] / result[3]), static_cast<float>(result[1] / result[3]));
}

GESize GEDirector::getWinSizeInPixels() const
{
    // Example: 640 × 1136 points with a scale factor of 2 give 1280 × 2272 pixels.
    return GESize(m_obWinSizeInPoints.width * m_fContentScaleFactor, m_obWinSizeInPoints.height * m_fContentScaleFactor);
}

GESize GEDirector::getVisibleSize() const
{
    return m_pobOpenGLView ? m_pobOpenGLView->getVisibleSize() : GESizeZero;
}

GEPoint GEDirector::getVisibleOrigin() const
{
    return m_pobOpenGLView ? m_pobOpenGLView->getVisibleOrigin() - m_obContentOffset : GEPointZero;
}

// --- Statistics ---------------------------------------------------------------------------------

void GEDirector::visibleAreaDidChange()
{
    // Only posts kEventVisibleAreaDidChange; any response is up to the observers.
    GENotificationCenter::sharedNotificationCenter()->postNotification(kEventVisibleAreaDidChange);
}

void GEDirector::createStatsLabel()
{
    // Labels made for a previous view are released first, and the cached file entries are purged
    // with them.
    if (m_bStatsLabelsCreated) {
        if (hooks().releaseStatsLabels)
            hooks().releaseStatsLabels();
        m_bStatsLabelsCreated = false;
        GEFileUtils::sharedFileUtils()->purgeCachedEntries();
    }
    if (!hooks().createStatsLabels)
        return;
    GESize designSize = m_pobOpenGLView ? m_pobOpenGLView->getDesignResolutionSize() : m_obWinSizeInPoints;
    // Example: a design height of 568 gives a scale of 0.5 against the 1136-point layout.
    hooks().createStatsLabels(getVisibleOrigin(), designSize.height / kStatsDesignHeight);
    m_bStatsLabelsCreated = true;
}

void GEDirector::showStats()
{
    m_uFrames++;
    m_fAccumDt += m_fDeltaTime;

    if (m_bDisplayStats && m_bStatsLabelsCreated) {
        // The texts are refreshed at most every half second. Example: 31 frames over 0.516 s give
        // a rate of about 60.1 per second.
        if (m_fAccumDt > 0.5f) {
            char secondsPerFrame[32];
            char framesPerSecond[32];
            char draws[32];
            std::snprintf(secondsPerFrame, sizeof secondsPerFrame, "%.3f", m_fSecondsPerFrame);
            m_fFrameRate = static_cast<float>(m_uFrames) / m_fAccumDt;
            m_uFrames = 0;
            m_fAccumDt = 0.0f;
            std::snprintf(framesPerSecond, sizeof framesPerSecond, "%.1f", m_fFrameRate);
            std::snprintf(draws, sizeof draws, "%4lu", static_cast<unsigned long>(g_uNumberOfDraws));
            if (hooks().setStatsTexts)
                hooks().setStatsTexts(framesPerSecond, secondsPerFrame, draws);
        }
        if (hooks().drawStatsLabels)
            hooks().drawStatsLabels();
    }
    // Reset every frame, so the count shown is the number of draws in the frame that refreshed the
    // texts.
    g_uNumberOfDraws = 0;
}

// --- Owned objects ------------------------------------------------------------------------------

void GEDirector::setScheduler(GEScheduler* scheduler)
{
    if (scheduler == m_pScheduler)
        return;
    // The new object is retained before the old one is released; the same pattern is used by the
    // setters below.
    GE_SAFE_RETAIN(scheduler);
    GE_SAFE_RELEASE(m_pScheduler);
    m_pScheduler = scheduler;
}

void GEDirector::setActionManager(GEActionManager* actionManager)
{
    if (actionManager == m_pActionManager)
        return;
    GE_SAFE_RETAIN(actionManager);
    GE_SAFE_RELEASE(m_pActionManager);
    m_pActionManager = actionManager;
}

void GEDirector::setTouchDispatcher(GETouchDispatcher* touchDispatcher)
{
    if (touchDispatcher == m_pTouchDispatcher)
        return;
    GE_SAFE_RETAIN(touchDispatcher);
    GE_SAFE_RELEASE(m_pTouchDispatcher);
    m_pTouchDispatcher = touchDispatcher;
    // The view must not keep handing touches to the dispatcher just released.
    if (auto* touchView = dynamic_cast<GEEGLViewProtocol*>(m_pobOpenGLView))
        touchView->setTouchDelegate(m_pTouchDispatcher);
}

void GEDirector::setAccelerometer(GEAccelerometer* accelerometer)
{
    if (accelerometer == m_pAccelerometer)
        return;
    // The accelerometer is owned outright rather than reference counted: the old one is deleted
    // here, and the new one is deleted by the destructor.
    delete m_pAccelerometer;
    m_pAccelerometer = accelerometer;
}

void GEDirector::setKeypadDispatcher(GEKeypadDispatcher* keypadDispatcher)
{
    if (keypadDispatcher == m_pKeypadDispatcher)
        return;
    GE_SAFE_RETAIN(keypadDispatcher);
    GE_SAFE_RELEASE(m_pKeypadDispatcher);
    m_pKeypadDispatcher = keypadDispatcher;
}

// --- GEDisplayLinkDirector ----------------------------------------------------------------------

void GEDisplayLinkDirector::mainLoop()
{
    // The purge check comes first, so end takes effect even while the animation is stopped.
    if (m_bPurgeDirectorInNextLoop) {
        m_bPurgeDirectorInNextLoop = false;
        // Releases the director: nothing may touch it afterwards.
        purgeDirector();
        return;
    }
    if (m_bInvalid)
        return;
    drawScene();
    // Reached only after a drawn frame; a purged or stopped director returns earlier.
    GEPoolManager::sharedPoolManager()->pop();
}

// While the animation is stopped only the value changes, and the next startAnimation applies it.
void GEDisplayLinkDirector::setAnimationInterval(double interval)
{
    m_dAnimationInterval = interval;
    if (!m_bInvalid) {
        stopAnimation();
        startAnimation();
    }
}

void GEDisplayLinkDirector::startAnimation()
{
    // The clock is reset, so the first delta after starting measures from this call.
    GETime::gettimeofdayEngine(&m_sLastUpdate, nullptr);
    m_bLastUpdateValid = true;
    m_bInvalid = false;
    // The interval goes to the application when one exists, and otherwise straight to the frame
    // clock.
    if (GEApplication* application = GEApplication::sharedApplication())
        application->setAnimationInterval(m_dAnimationInterval);
    else
        GEDirectorCaller::sharedDirectorCaller()->setAnimationInterval(m_dAnimationInterval);
}

// Nothing stops the clock here: mainLoop sees m_bInvalid and skips drawing.
void GEDisplayLinkDirector::stopAnimation()
{
    m_bInvalid = true;
}

} // namespace ge
