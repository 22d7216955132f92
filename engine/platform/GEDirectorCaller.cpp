#include "engine/platform/GEDirectorCaller.h"

#include <cmath>

#include "host/system/FrameClock.h"
#include "host/system/Log.h"

namespace ge {
namespace {

GEDirectorCaller* s_sharedDirectorCaller = nullptr;
GEDirectorCaller::DirectorEntryPoints s_director;

// The display is taken to refresh 60 times a second.
constexpr double kRefreshesPerSecond = 60.0;

} // namespace

host::SteadyFrameClock& GEDirectorCaller::steadyFrameClock()
{
    // Never destroyed while the process runs: its run() may be the loop that is calling us.
    static host::SteadyFrameClock clock;
    return clock;
}

GEDirectorCaller* GEDirectorCaller::sharedDirectorCaller()
{
    if (!s_sharedDirectorCaller)
        s_sharedDirectorCaller = new GEDirectorCaller();
    return s_sharedDirectorCaller;
}

void GEDirectorCaller::destroy()
{
    GEDirectorCaller* caller = s_sharedDirectorCaller;
    s_sharedDirectorCaller = nullptr;
    delete caller;
}

int64_t GEDirectorCaller::currentTime()
{
    if (s_sharedDirectorCaller)
        return s_sharedDirectorCaller->m_clock->now();
    return host::steadyMicroseconds();
}

GEDirectorCaller::GEDirectorCaller() : m_clock(&steadyFrameClock())
{
}

GEDirectorCaller::~GEDirectorCaller()
{
    m_clock->stop();
}

void GEDirectorCaller::setFrameClock(host::FrameClock* clock)
{
    if (!clock)
        clock = &steadyFrameClock();
    if (clock == m_clock)
        return;
    bool wasRunning = m_clock->isRunning();
    m_clock->stop();
    m_clock = clock;
    if (wasRunning)
        startMainLoop();
}

void GEDirectorCaller::startMainLoop()
{
    // The old link stops calling; the new one calls every `interval` refreshes.
    m_clock->stop();
    int refreshes = m_interval.load();
    if (refreshes < 1)
        refreshes = 1;
    m_clock->start(refreshes / kRefreshesPerSecond, [this] { doCaller(); });
}

void GEDirectorCaller::setAnimationInterval(double seconds)
{
    double refreshes = seconds * kRefreshesPerSecond;
    int interval = 1;
    if (refreshes >= 1.0 && std::isfinite(refreshes))
        interval = refreshes > 1.0e6 ? 1000000 : static_cast<int>(refreshes);
    else if (!(refreshes >= 0.0))
        host::platformLog("engine: frame interval of %g s replaced by one refresh", seconds);
    m_interval.store(interval);
    startMainLoop();
}

void GEDirectorCaller::doCaller()
{
    // The director is made by the application's launch; a frame never creates one.
    if (s_director.mainLoop)
        s_director.mainLoop();
}

void GEDirectorCaller::setDirectorEntryPoints(const DirectorEntryPoints& entryPoints)
{
    s_director = entryPoints;
}

void GEDirectorCaller::drawDirectorScene()
{
    if (s_director.drawScene)
        s_director.drawScene();
}

} // namespace ge
