#pragma once
// What the run loop tells the application about its life, the stand-in for the phone's
// application-delegate protocol. The run loop (app/EngineRunLoop.h) calls these on the main
// thread, in the phone's order: the launch once; then resign active before entering the
// background, and entering the foreground before becoming active again; terminate last (or, when
// the display is lost, the lost display instead of all of these).
namespace app {

class RunLoop;

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    // The launch: the delegate makes its window and GL view through the run loop
    // (RunLoop::makeGLView, RunLoop::makeKeyAndVisible) and starts the engine application. A
    // launch that shows no view leaves nothing to run: the run loop ends at once.
    virtual bool applicationDidFinishLaunching(RunLoop& application) = 0;
    virtual void applicationWillResignActive() {}
    virtual void applicationDidBecomeActive() {}
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationWillTerminate() {}
    // The display went away under the window (the X server ended) and the process ends right
    // after, with no terminate: the delegate saves what ending would save and nothing more. It is
    // called inside the window system's error callback, wherever the frame was cut short: the
    // window, GL, sound, the screens and the ads must not be touched, and nothing may be thrown.
    virtual void applicationDidLoseDisplay() {}
    virtual void applicationDidReceiveMemoryWarning() {}
};

} // namespace app
