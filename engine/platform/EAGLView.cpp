/*
 * Wraps a host GL surface as the engine's view: it creates the renderer for a frame, keeps the
 * backing size and scale factor, and turns host events into engine calls. pumpEvents is the
 * per-frame entry point. It runs any pending layout, polls the surface's event source, and sends
 * touches through passTouches to GEEGLView after the optional overlay filter, unless the keyboard
 * flag is set. Focus loss, minimise and quit cancel the engine's touches, and every event not
 * consumed goes back to the caller. The last view to finish init successfully becomes the shared
 * one. Text input goes to the IME dispatcher, and marked text is held until it is committed or
 * dropped.
 */
#include "engine/platform/EAGLView.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/GEDirectorCaller.h"
#include "engine/platform/GEEGLView.h"
#include "engine/platform/GEES2Renderer.h"
#include "engine/platform/GEIMEDispatcher.h"
#include "host/system/Log.h"

namespace ge {

const char* const kEAGLColorFormatRGB565 = "EAGLColorFormat565";
const char* const kEAGLColorFormatRGBA8 = "EAGLColorFormatRGBA8";

namespace {

EAGLView* s_sharedView = nullptr;

// A platform touch event carries at most this many touches to the engine.
constexpr size_t kMaxTouchesPerEvent = 10;

// A function-local static, so options set before any view exists are kept and read by every later
// surface setup.
host::GLSurfaceOptions& surfaceOptionsStorage()
{
    static host::GLSurfaceOptions options;
    return options;
}

} // namespace

void EAGLView::setSurfaceOptions(const host::GLSurfaceOptions& options)
{
    surfaceOptionsStorage() = options;
}

const host::GLSurfaceOptions& EAGLView::getSurfaceOptions()
{
    return surfaceOptionsStorage();
}

std::unique_ptr<EAGLView> EAGLView::viewWithFrame(const GERect& frame)
{
    // The shorter overloads fill in RGB565, no depth buffer, no retained backbuffer, no sharegroup
    // and no multisampling.
    return viewWithFrame(frame, kEAGLColorFormatRGB565, 0, false, nullptr, false, 0);
}

std::unique_ptr<EAGLView> EAGLView::viewWithFrame(const GERect& frame, const char* format)
{
    return viewWithFrame(frame, format, 0, false, nullptr, false, 0);
}

std::unique_ptr<EAGLView> EAGLView::viewWithFrame(const GERect& frame, const char* format, unsigned int depth)
{
    return viewWithFrame(frame, format, depth, false, nullptr, false, 0);
}

std::unique_ptr<EAGLView> EAGLView::viewWithFrame(const GERect& frame, const char* format, unsigned int depth,
                                                  bool retained, void* sharegroup, bool multisampling,
                                                  unsigned int samples)
{
    std::unique_ptr<EAGLView> view(new EAGLView(frame));
    // On failure the unique_ptr destroys the view. s_sharedView is set only on success, so the
    // destructor leaves any earlier shared view in place.
    if (!view->initWithFrame(format, depth, retained, sharegroup, multisampling, samples))
        return nullptr;
    return view;
}

EAGLView::EAGLView(const GERect& frame) : m_frame(frame)
{
}

EAGLView::~EAGLView()
{
    if (s_sharedView == this)
        s_sharedView = nullptr;
    m_context = nullptr;
    m_renderer.reset();
}

EAGLView* EAGLView::sharedEGLView()
{
    return s_sharedView;
}

bool EAGLView::initWithFrame(const char* format, unsigned int depth, bool retained, void* sharegroup,
                             bool multisampling, unsigned int samples)
{
    // A frame GL could never hold is refused before any surface is made.
    if (!(m_frame.size.width >= 1.0f && m_frame.size.height >= 1.0f && m_frame.size.width <= 65536.0f &&
          m_frame.size.height <= 65536.0f)) {
        host::platformLog("EAGLView: no view of %gx%g", m_frame.size.width, m_frame.size.height);
        return false;
    }
    m_isUseUITextField = true;
    // A null format falls back to RGB565, the same as the default overload.
    m_pixelformat = format ? format : kEAGLColorFormatRGB565;
    m_depthFormat = depth;
    m_multiSampling = multisampling;
    m_requestedSamples = samples;
    m_preserveBackbuffer = retained;
    m_markedText.reset();

    if (!setupSurfaceWithSharegroup(sharegroup))
        return false;

    // The view becomes the shared one only once its renderer exists, and it replaces any earlier
    // shared view.
    s_sharedView = this;
    m_originalRect = m_frame;
    return true;
}

bool EAGLView::setupSurfaceWithSharegroup(void* sharegroup)
{
    host::GLSurfaceOptions options = getSurfaceOptions();
    options.width = static_cast<int>(m_frame.size.width);
    options.height = static_cast<int>(m_frame.size.height);
    // The offscreen framebuffer keeps its contents after presenting, whatever was asked.
    m_renderer = GEES2Renderer::initWithDepthFormat(m_depthFormat, convertPixelFormat(m_pixelformat.c_str()),
                                                    sharegroup, m_multiSampling, m_requestedSamples, options);
    if (!m_renderer)
        return false;
    // The multisampling flag is read back from the renderer, because the result can differ from
    // what was requested.
    m_multiSampling = m_renderer->multiSampling();
    m_context = m_renderer->context();
    // The backing size in pixels feeds the scale factor below. For example, a 480-unit frame on a
    // 960-pixel backing gives a factor of 2.
    m_size = GESize(static_cast<float>(m_renderer->getBackingWidth()),
                    static_cast<float>(m_renderer->getBackingHeight()));
    // The screen's scale: pixels per window unit (2 on high-density screens).
    m_contentScaleFactor = m_size.width / m_frame.size.width;
    geCheckGLError("-[EAGLView setupSurfaceWithSharegroup:]", 247);
    return true;
}

int EAGLView::getWidth() const
{
    // Bounds in window units times the scale factor, for example 480 × 2 = 960 pixels.
    return static_cast<int>(bounds().size.width * m_contentScaleFactor);
}

int EAGLView::getHeight() const
{
    return static_cast<int>(bounds().size.height * m_contentScaleFactor);
}

unsigned int EAGLView::convertPixelFormat(const char* pixelFormat)
{
    // Any name other than the RGB565 one, including null or an unknown string, maps to RGBA8.
    if (pixelFormat && std::strcmp(pixelFormat, kEAGLColorFormatRGB565) == 0)
        return kGLRGB565;
    return kGLRGBA8;
}

GEPoint EAGLView::convertPointFromViewToSurface(const GEPoint& point) const
{
    GERect b = bounds();
    // Linear map from bounds to backing pixels. With bounds at origin 0 and 480 wide on a
    // 960-pixel backing, x 100 becomes 200.
    return GEPoint((point.x - b.origin.x) / b.size.width * m_size.width,
                   (point.y - b.origin.y) / b.size.height * m_size.height);
}

GERect EAGLView::convertRectFromViewToSurface(const GERect& rect) const
{
    GERect b = bounds();
    GEPoint origin = convertPointFromViewToSurface(rect.origin);
    // The size is scaled by the same ratio as the origin, with no offset applied.
    return GERect(origin.x, origin.y, rect.size.width * m_size.width / b.size.width,
                  rect.size.height * m_size.height / b.size.height);
}

void EAGLView::setContentScaleFactor(float factor)
{
    // Zero, negative, NaN and infinite factors are ignored. A valid factor marks the view for
    // layout, which pumpEvents then runs.
    if (!(factor > 0.0f) || !std::isfinite(factor))
        return;
    m_contentScaleFactor = factor;
    setNeedsLayout();
}

void EAGLView::layerSize(int& width, int& height) const
{
    width = height = 0;
    // The window's drawable size is preferred. Without a window, or when it reports a non-positive
    // size, the computed width and height are used instead.
    if (m_renderer && m_renderer->surface().hasWindow())
        m_renderer->surface().getDrawableSize(width, height);
    if (width <= 0 || height <= 0) {
        width = getWidth();
        height = getHeight();
    }
}

void EAGLView::layoutSubviews()
{
    // The flag is cleared first, so a layout requested while this one runs is caught by the second
    // check in pumpEvents.
    m_needsLayout = false;
    host::consoleLog("layout\n");
    int width = 0;
    int height = 0;
    layerSize(width, height);
    m_renderer->resizeFromLayer(width, height);
    // The size is read back after resizing because the renderer decides the final backing. At
    // scale 2, a 1920×1080 backing makes the frame below 960×540.
    m_size = GESize(static_cast<float>(m_renderer->getBackingWidth()),
                    static_cast<float>(m_renderer->getBackingHeight()));
    // A window resized (or made full screen) gives the view a new frame in window units, and the
    // engine's view lays the design resolution out again on the new pixels under its policy.
    if (m_renderer->surface().hasWindow() && m_contentScaleFactor > 0.0f)
        m_frame.size = GESize(m_size.width / m_contentScaleFactor, m_size.height / m_contentScaleFactor);
    if (GEEGLView* view = GEEGLView::existingOpenGLView())
        view->frameSizeDidChange(m_size.width, m_size.height);
    // Drawn at once, so that the new surface is not shown empty. No director yet: nothing to draw.
    GEDirectorCaller::drawDirectorScene();
}

void EAGLView::swapBuffers()
{
    // Nothing is presented after removeFromSuperview or without a renderer. The overlay draws over
    // the finished frame just before present.
    if (!m_inWindow || !m_renderer)
        return;
    if (m_overlay)
        m_overlay->drawOverlay(static_cast<int>(m_size.width), static_cast<int>(m_size.height));
    m_renderer->surface().present();
}

void EAGLView::removeFromSuperview()
{
    m_inWindow = false;
}

void EAGLView::bindDrawingFramebuffer()
{
    if (m_renderer)
        m_renderer->surface().bindFramebuffer();
}

bool EAGLView::readPixels(std::vector<unsigned char>& rgba) const
{
    return m_renderer && m_renderer->surface().readPixels(rgba);
}

bool EAGLView::writeScreenshot(const std::string& path) const
{
    return m_renderer && m_renderer->surface().writeScreenshot(path);
}

host::GLSurface& EAGLView::surface()
{
    return m_renderer->surface();
}

// --- Touches ------------------------------------------------------------------------------------

void EAGLView::passTouches(host::TouchPhase phase, const std::vector<host::HostTouch>& allTouches)
{
    // The overlay filters a copy, so the caller's list is not changed. If the overlay takes every
    // touch, the engine sees nothing of this event.
    std::vector<host::HostTouch> overlayFiltered;
    if (m_overlay) {
        overlayFiltered = allTouches;
        m_overlay->filterTouches(phase, overlayFiltered);
        if (overlayFiltered.empty())
            return;
    }
    const std::vector<host::HostTouch>& touches = m_overlay ? overlayFiltered : allTouches;
    // While the keyboard flag is set, no touch reaches the engine. A began phase only calls the
    // keyboard-touch hook.
    if (m_isKeyboardShown) {
        if (phase == host::TouchPhase::began)
            handleTouchesAfterKeyboardShow();
        return;
    }
    // The fixed arrays are sized to the cap, so touches beyond ten are dropped. For example,
    // twelve touches send only the first ten.
    int ids[kMaxTouchesPerEvent];
    float xs[kMaxTouchesPerEvent];
    float ys[kMaxTouchesPerEvent];
    const int count = static_cast<int>(std::min(touches.size(), kMaxTouchesPerEvent));
    for (int i = 0; i < count; i++) {
        // Host touches already come in surface pixels, origin top-left.
        ids[i] = touches[i].slot;
        xs[i] = touches[i].x;
        ys[i] = touches[i].y;
    }
    GEEGLView* view = GEEGLView::sharedOpenGLView();
    switch (phase) {
    case host::TouchPhase::began:
        view->handleTouchesBegin(count, ids, xs, ys);
        break;
    case host::TouchPhase::moved:
        view->handleTouchesMove(count, ids, xs, ys);
        break;
    case host::TouchPhase::ended:
        view->handleTouchesEnd(count, ids, xs, ys);
        break;
    case host::TouchPhase::cancelled:
        view->handleTouchesCancel(count, ids, xs, ys);
        break;
    }
}

void EAGLView::touchesBegan(const std::vector<host::HostTouch>& touches)
{
    passTouches(host::TouchPhase::began, touches);
}

void EAGLView::touchesMoved(const std::vector<host::HostTouch>& touches)
{
    passTouches(host::TouchPhase::moved, touches);
}

void EAGLView::touchesEnded(const std::vector<host::HostTouch>& touches)
{
    passTouches(host::TouchPhase::ended, touches);
}

void EAGLView::touchesCancelled(const std::vector<host::HostTouch>& touches)
{
    passTouches(host::TouchPhase::cancelled, touches);
}

bool EAGLView::handleEvent(const host::HostEvent& event)
{
    switch (event.type) {
    case host::HostEvent::Type::touches:
        passTouches(event.phase, event.touches);
        // Touch events are consumed here and never reach the life-cycle list.
        return true;
    case host::HostEvent::Type::focusLost:
    case host::HostEvent::Type::minimised:
    case host::HostEvent::Type::quit:
        // The window system normally ends them first; a finger must never stay down in the
        // engine once the window cannot deliver its end.
        if (GEEGLView* view = GEEGLView::existingOpenGLView())
            view->cancelAllTouches();
        // Returning false still passes these events to the caller, after the engine's touches have
        // been cancelled.
        return false;
    case host::HostEvent::Type::resized:
        // A resize only marks the view for layout. pumpEvents runs the layout once after the poll
        // loop, however many resize events arrived.
        setNeedsLayout();
        return false;
    default:
        return false;
    }
}

void EAGLView::pumpEvents(std::vector<host::HostEvent>& lifeCycleEvents)
{
    // A layout requested earlier, by setContentScaleFactor or a previous resize, runs before any
    // polling.
    if (m_needsLayout)
        layoutSubviews();
    if (!m_renderer)
        return;
    std::vector<host::HostEvent> events;
    m_renderer->surface().getEventSource().poll(events);
    for (host::HostEvent& event : events) {
        // Unhandled events are moved out to the caller, and the local vector is discarded
        // afterwards.
        if (!handleEvent(event))
            lifeCycleEvents.push_back(std::move(event));
    }
    if (m_needsLayout)
        layoutSubviews();
}

// --- Keyboard text ------------------------------------------------------------------------------

void EAGLView::handleTouchesAfterKeyboardShow()
{
    // Only a custom text field would be asked to resign here; this view has none.
}

bool EAGLView::canBecomeFirstResponder()
{
    // Asking clears any marked text. The answer is yes only while the text-field flag is off.
    m_markedText.reset();
    return !m_isUseUITextField;
}

bool EAGLView::becomeFirstResponder()
{
    // The flag is cleared first so that the check below succeeds; resignFirstResponder sets it
    // again.
    m_isUseUITextField = false;
    // No on-screen keyboard exists here: the view only takes note that it receives text.
    m_firstResponder = canBecomeFirstResponder();
    return m_firstResponder;
}

bool EAGLView::resignFirstResponder()
{
    m_isUseUITextField = true;
    m_firstResponder = false;
    return true;
}

void EAGLView::insertText(const std::string& text)
{
    m_markedText.reset();
    // Inserting text drops any marked text instead of committing it.
    GEIMEDispatcher::sharedDispatcher()->dispatchInsertText(text.c_str(), static_cast<int>(text.size()));
}

void EAGLView::deleteBackward()
{
    m_markedText.reset();
    GEIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
}

void EAGLView::setMarkedText(const std::string& text)
{
    // Marked text is only held here. unmarkText commits it through the IME dispatcher, while
    // insertText, deleteBackward and canBecomeFirstResponder drop it.
    m_markedText = text;
}

void EAGLView::unmarkText()
{
    // With no marked text held, nothing is dispatched.
    if (!m_markedText)
        return;
    GEIMEDispatcher::sharedDispatcher()->dispatchInsertText(m_markedText->c_str(),
                                                            static_cast<int>(m_markedText->size()));
    m_markedText.reset();
}

} // namespace ge
