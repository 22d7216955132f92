#pragma once
// The application's one window over the main screen, the stand-in for the phone's window: it
// shows the GL view of its root view controller (or a GL view added to it directly, the road of
// systems before 6.0). Making it key and visible hands that view to the run loop, which pumps its
// events and presents its frames. Main thread only.
#include "engine/base/GEGeometry.h"

namespace ge {
class EAGLView;
}

namespace app {

class RootViewController;
class RunLoop;

class Window {
public:
    explicit Window(const ge::GERect& frame) : m_frame(frame) {}

    const ge::GERect& frame() const { return m_frame; }
    ge::GERect bounds() const { return ge::GERect(0, 0, m_frame.size.width, m_frame.size.height); }

    void setRootViewController(RootViewController* controller) { m_rootViewController = controller; }
    RootViewController* rootViewController() const { return m_rootViewController; }
    // A view shown without a root view controller.
    void addSubview(ge::EAGLView* view) { m_subview = view; }
    // The GL view the window shows: the root view controller's view, else the one added.
    ge::EAGLView* shownView() const;

    void makeKeyAndVisible(RunLoop& application);
    bool isKeyWindow() const { return m_keyWindow; }

private:
    ge::GERect m_frame;
    RootViewController* m_rootViewController = nullptr;
    ge::EAGLView* m_subview = nullptr;
    bool m_keyWindow = false;
};

} // namespace app
