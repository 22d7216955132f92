/*
 * Holds the GL view, the overlay layer laid over it and the cross-promotion interstitial, and
 * tears them down in that reverse order: interstitial, overlay, view. setView rebuilds the overlay
 * at the new view's bounds before viewDidLoad, and loadAds needs both, so it does nothing before
 * setView. Orientation answers read the general settings afresh on each query.
 */
#include "app/RootViewController.h"

#include "app/EngineRunLoop.h"
#include "app/ui/OverlayLayer.h"
#include "app/ui/OverlayView.h"
#include "engine/nodes/GEDirector.h"
#include "engine/platform/EAGLView.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/player/screens/RZPScreenGameField.h"
#include "host/system/Log.h"

namespace app {

namespace {

// A function-local static, so all controllers share one factory and it exists the first time it is
// set or read, whatever the order of static construction.
RootViewController::InterstitielEnvironmentFactory& environmentFactory()
{
    static RootViewController::InterstitielEnvironmentFactory factory;
    return factory;
}

} // namespace

RootViewController::RootViewController() = default;

RootViewController::~RootViewController()
{
    // The interstitial's worker is stopped and joined, and the overlay's pictures let go of their
    // textures, while the GL view (and its context) still exists.
    if (m_interstitiel) {
        // The delegate is cleared first, so the interstitial no longer calls back into a
        // controller that is being destroyed.
        m_interstitiel->setDelegate(nullptr);
        m_interstitiel->removeFromSuperview();
        m_interstitiel.reset();
    }
    if (m_overlay)
        m_overlay->attach(nullptr);
    m_overlay.reset();
    m_view.reset();
}

void RootViewController::setInterstitielEnvironmentFactory(InterstitielEnvironmentFactory factory)
{
    environmentFactory() = std::move(factory);
}

void RootViewController::setView(std::unique_ptr<ge::EAGLView> view)
{
    // The old overlay is detached and dropped before the view is replaced, so it never points at a
    // destroyed view.
    if (m_overlay)
        m_overlay->attach(nullptr);
    m_overlay.reset();
    m_view = std::move(view);
    // A null view leaves the controller with neither view nor overlay, and viewDidLoad is not
    // called.
    if (!m_view)
        return;
    const ge::GERect bounds = m_view->bounds();
    m_overlay = std::make_unique<ui::OverlayLayer>(bounds.size.width, bounds.size.height);
    m_overlay->attach(m_view.get());
    viewDidLoad();
}

int RootViewController::orientationCode()
{
    RZModelGeneralSettings* settings = RZModelGeneralSettings::shared();
    // -1 then gives mask 0 from supportedInterfaceOrientationsFor and false from
    // shouldAutorotateTo.
    return settings ? settings->orientation() : -1;
}

unsigned int RootViewController::supportedInterfaceOrientationsFor(int orientationCode)
{
    switch (orientationCode) {
    case kOrientationLandscape:
        return kInterfaceOrientationMaskLandscape;
    case kOrientationPortrait:
        return kInterfaceOrientationMaskPortrait;
    default:
        return 0;
    }
}

bool RootViewController::shouldAutorotateTo(int orientationCode, int interfaceOrientation)
{
    switch (orientationCode) {
    case kOrientationLandscape:
        return interfaceOrientation == kInterfaceOrientationLandscapeRight ||
               interfaceOrientation == kInterfaceOrientationLandscapeLeft;
    case kOrientationPortrait:
        return interfaceOrientation == kInterfaceOrientationPortrait ||
               interfaceOrientation == kInterfaceOrientationPortraitUpsideDown;
    default:
        return false;
    }
}

unsigned int RootViewController::supportedInterfaceOrientations() const
{
    return supportedInterfaceOrientationsFor(orientationCode());
}

bool RootViewController::shouldAutorotateToInterfaceOrientation(int interfaceOrientation) const
{
    return shouldAutorotateTo(orientationCode(), interfaceOrientation);
}

void RootViewController::viewDidLoad()
{
    // Systems from 7.0 on ask the controller; older ones hide the bar through the application.
    // Either way the bar is hidden.
    if (RunLoop* application = RunLoop::current())
        application->setStatusBarHidden(application->systemVersion() >= 7.0f ? prefersStatusBarHidden() : true);
}

void RootViewController::loadAds()
{
    if (!m_view || !m_overlay) {
        host::platformLog("[RootViewController] no view: the cross-promotion has nothing to show over");
        return;
    }
    const ge::GERect bounds = m_view->bounds();
    const ui::OverlayRect frame{0, 0, bounds.size.width, bounds.size.height};
    InterstitielEnvironmentFactory& factory = environmentFactory();
    // With a factory set, each loadAds call asks it for a fresh environment; otherwise the
    // interstitial uses the default one.
    std::shared_ptr<promo::Interstitiel> interstitiel =
        factory ? promo::Interstitiel::create(frame, factory()) : promo::Interstitiel::create(frame);
    if (!interstitiel)
        return;
    interstitiel->setDelegate(this);
    m_overlay->addSubview(interstitiel);
    // On a second loadAds the earlier interstitial stops calling back this controller; only the
    // newest is kept here.
    if (m_interstitiel)
        m_interstitiel->setDelegate(nullptr);
    m_interstitiel = std::move(interstitiel);
}

void RootViewController::interstitielDidLoad(promo::Interstitiel* interstitiel)
{
    host::platformLog("dorvalen interstitielDidLoad");
    // A running game is not covered; over a menu the interstitial stays until it is closed.
    if (interstitiel && RZPScreenGameField::shared())
        interstitiel->setHidden(true);
}

void RootViewController::bannerViewDidFailToReceiveAdWithError(ui::OverlayView*, const std::string& error)
{
    host::platformLog("iad banner load error: %s", error.c_str());
}

void RootViewController::bannerViewDidLoadAd(ui::OverlayView* banner)
{
    if (banner)
        banner->setHidden(false);
}

bool RootViewController::bannerViewActionShouldBegin(ui::OverlayView*, bool)
{
    // With no director nothing is paused, and the action is still allowed to begin.
    if (ge::GEDirector* director = ge::GEDirector::existingDirector())
        director->pause();
    return true;
}

void RootViewController::bannerViewActionDidFinish(ui::OverlayView*)
{
    // Undoes the pause of bannerViewActionShouldBegin, when a director exists.
    if (ge::GEDirector* director = ge::GEDirector::existingDirector())
        director->resume();
}

} // namespace app
