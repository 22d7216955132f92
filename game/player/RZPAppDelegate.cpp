#include "game/player/RZPAppDelegate.h"

RZPAppDelegate::RZPAppDelegate() : m_bLoadingFinished(false) {}

RZPAppDelegate::~RZPAppDelegate() = default;

// TODO(runtime): the start-up road (seed, sound engine, view, settings reset, resolution, loading
// screen, low-performance decision).
bool RZPAppDelegate::applicationDidFinishLaunching()
{
    return true;
}

// TODO(runtime): pause the game field, save, stop animation and audio.
void RZPAppDelegate::applicationDidEnterBackground() {}

// TODO(runtime): load, start animation, resume audio unless muted.
void RZPAppDelegate::applicationWillEnterForeground() {}

bool RZPAppDelegate::initInstance()
{
    return true;
}

// TODO(runtime): one queue step; the end of loading once.
void RZPAppDelegate::scheduledLoading() {}

int RZPAppDelegate::resolutionPolicyForScreenAdjustment(int screenAdjustment)
{
    if (screenAdjustment == 0)
        return 1;
    if (screenAdjustment == 2)
        return 4;
    return 3;
}
