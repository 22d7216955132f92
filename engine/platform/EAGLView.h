#pragma once
// The platform view that owns the GL surface: it makes the renderer (context and framebuffer),
// lays the surface out, presents each finished frame and receives the platform's touches, which
// it passes to the engine-side view (GEEGLView) in surface pixels. On this host the surface is a
// host::GLSurface (a window, or headless as the shell chooses at start-up) and the touches are
// host events: the shell drains them with pumpEvents once per frame, tests pass them to
// handleEvent. The view also stands ready as a keyboard text receiver, which nothing uses: there
// is no on-screen keyboard here, so text input stays inert.
//
// Views are owned by whoever made them (the shell); the last view made successfully is the shared
// one until it is destroyed. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/GEGeometry.h"
#include "host/gl/GLSurface.h"
#include "host/input/HostEvents.h"

namespace host {
class GLContext;
}

namespace ge {

class GEES2Renderer;

// Colour format names: 16-bit (RGB565) or RGBA8. The host surface is always RGBA8; the name is
// kept and reported.
extern const char* const kEAGLColorFormatRGB565;
extern const char* const kEAGLColorFormatRGBA8;

// Depth formats: none (0), 16-bit, 24-bit with stencil (drawn with a 16-bit depth buffer here).
constexpr unsigned int kGLDepthComponent16 = 0x81A5;
constexpr unsigned int kGLDepth24Stencil8 = 0x88F0;
// Colour formats of the renderer.
constexpr unsigned int kGLRGB565 = 0x8D62;
constexpr unsigned int kGLRGBA8 = 0x8058;

// What the platform puts over the GL view (the shell's overlay views): drawn into every finished
// frame just before it is shown, and offered every touch before the engine sees it.
class EAGLViewOverlay {
public:
    virtual ~EAGLViewOverlay() = default;
    // The engine's framebuffer is bound; it is widthPixels x heightPixels.
    virtual void drawOverlay(int widthPixels, int heightPixels) = 0;
    // Takes the touches that are the overlay's out of touches (positions in surface pixels); the
    // rest go on to the engine.
    virtual void filterTouches(host::TouchPhase phase, std::vector<host::HostTouch>& touches) = 0;
};

class EAGLView {
public:
    // Where the next views put their surface: a window (the default) or headless, the window's
    // title and whether it may be resized. The size always comes from the view's frame.
    static void setSurfaceOptions(const host::GLSurfaceOptions& options);
    static const host::GLSurfaceOptions& getSurfaceOptions();

    // Views of frame (in window units), null when the surface cannot be made. Defaults: colour
    // "EAGLColorFormat565", no depth buffer, no retained backing, no share group, no
    // multisampling.
    static std::unique_ptr<EAGLView> viewWithFrame(const GERect& frame);
    static std::unique_ptr<EAGLView> viewWithFrame(const GERect& frame, const char* format);
    static std::unique_ptr<EAGLView> viewWithFrame(const GERect& frame, const char* format, unsigned int depth);
    static std::unique_ptr<EAGLView> viewWithFrame(const GERect& frame, const char* format, unsigned int depth,
                                                   bool retained, void* sharegroup, bool multisampling,
                                                   unsigned int samples);
    ~EAGLView();
    EAGLView(const EAGLView&) = delete;
    EAGLView& operator=(const EAGLView&) = delete;

    // The last view made successfully, while it exists.
    static EAGLView* sharedEGLView();

    // Bounds size times the content scale factor, truncated: the size in pixels.
    int getWidth() const;
    int getHeight() const;
    // The renderer's backing size in pixels.
    GESize surfaceSize() const { return m_size; }
    const std::string& pixelFormat() const { return m_pixelformat; }
    unsigned int depthFormat() const { return m_depthFormat; }
    host::GLContext* context() const { return m_context; }
    bool multiSampling() const { return m_multiSampling; }
    void setMultiSampling(bool multiSampling) { m_multiSampling = multiSampling; }
    bool preserveBackbuffer() const { return m_preserveBackbuffer; }
    // GL_RGB565 for "EAGLColorFormat565", GL_RGBA8_OES for anything else.
    static unsigned int convertPixelFormat(const char* pixelFormat);

    GEPoint convertPointFromViewToSurface(const GEPoint& point) const;
    GERect convertRectFromViewToSurface(const GERect& rect) const;

    const GERect& frame() const { return m_frame; }
    // A new frame (in window units), as the platform gives a view it resizes: the surface is laid
    // out for it at the next pumpEvents (or layoutSubviews). Headless the surface takes the frame's
    // size; a window's drawable decides it over the frame.
    void setFrame(const GERect& frame)
    {
        m_frame = frame;
        setNeedsLayout();
    }
    GERect bounds() const { return GERect(0.0f, 0.0f, m_frame.size.width, m_frame.size.height); }
    float contentScaleFactor() const { return m_contentScaleFactor; }
    void setContentScaleFactor(float factor);
    // A layout happens at the next pumpEvents.
    void setNeedsLayout() { m_needsLayout = true; }
    // Resizes the surface to the window's drawable (or the headless size), takes the new backing
    // size and draws one frame at once, so a resized surface is never shown empty.
    void layoutSubviews();
    // Draws the overlay into the finished frame and shows it in the window (nothing to show
    // headless).
    void swapBuffers();
    // The overlay over this view (not owned; null for none).
    void setOverlay(EAGLViewOverlay* overlay) { m_overlay = overlay; }
    EAGLViewOverlay* overlay() const { return m_overlay; }
    // Takes the view off the screen for good: nothing is shown afterwards.
    void removeFromSuperview();
    bool isInWindow() const { return m_inWindow; }

    // Binds the framebuffer the engine draws into (never the window's own).
    void bindDrawingFramebuffer();
    // The last drawn frame, RGBA, rows top first; as a PNG file.
    bool readPixels(std::vector<unsigned char>& rgba) const;
    bool writeScreenshot(const std::string& path) const;
    GEES2Renderer* renderer() const { return m_renderer.get(); }
    host::GLSurface& surface();

    // Touches of one phase in surface pixels: the first 10 go to the engine-side view.
    void touchesBegan(const std::vector<host::HostTouch>& touches);
    void touchesMoved(const std::vector<host::HostTouch>& touches);
    void touchesEnded(const std::vector<host::HostTouch>& touches);
    void touchesCancelled(const std::vector<host::HostTouch>& touches);
    // One host event: touches go to the engine; losing the focus, being minimised or quitting
    // also cancels every touch still down. Returns whether the event was a touch event.
    bool handleEvent(const host::HostEvent& event);
    // Drains the surface's events: touches are handled, every other event is appended to
    // lifeCycleEvents for the shell. Runs a pending layout first.
    void pumpEvents(std::vector<host::HostEvent>& lifeCycleEvents);

    // Keyboard text (inert: no delegate is attached and no keyboard exists here).
    bool canBecomeFirstResponder();
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const { return m_firstResponder; }
    bool isUseUITextField() const { return m_isUseUITextField; }
    bool hasText() const { return false; }
    void insertText(const std::string& text);
    void deleteBackward();
    void setMarkedText(const std::string& text);
    void unmarkText();
    const std::optional<std::string>& markedText() const { return m_markedText; }
    bool isKeyboardShown() const { return m_isKeyboardShown; }
    const GERect& caretRect() const { return m_caretRect; }

private:
    explicit EAGLView(const GERect& frame);
    bool initWithFrame(const char* format, unsigned int depth, bool retained, void* sharegroup, bool multisampling,
                       unsigned int samples);
    bool setupSurfaceWithSharegroup(void* sharegroup);
    // The layer's size in pixels: the window's drawable, or the frame times the scale headless.
    void layerSize(int& width, int& height) const;
    void passTouches(host::TouchPhase phase, const std::vector<host::HostTouch>& touches);
    void handleTouchesAfterKeyboardShow();

    std::unique_ptr<GEES2Renderer> m_renderer;
    host::GLContext* m_context = nullptr;
    std::string m_pixelformat;
    unsigned int m_depthFormat = 0;
    bool m_preserveBackbuffer = false;
    GESize m_size;
    bool m_multiSampling = false;
    unsigned int m_requestedSamples = 0;

    GERect m_frame;
    float m_contentScaleFactor = 1.0f;
    bool m_needsLayout = false;
    bool m_inWindow = true;
    EAGLViewOverlay* m_overlay = nullptr;

    // Keyboard text.
    bool m_isUseUITextField = true;
    bool m_firstResponder = false;
    std::optional<std::string> m_markedText;
    GERect m_caretRect;
    GERect m_originalRect;
    bool m_isKeyboardShown = false;
};

} // namespace ge
