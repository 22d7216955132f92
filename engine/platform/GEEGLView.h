#pragma once
// The engine-side GL view: the view protocol over the platform view (EAGLView). The director asks
// it for the frame's GL work: it binds the surface's offscreen framebuffer and clears it at the
// start of each frame, presents the frame at the end, and ends the view at the purge.
//
// One instance at a time, made by the first sharedOpenGLView() call with the frame and design
// size of the shared EAGLView in pixels. The director owns the instance it is given and deletes
// it at its purge; the next sharedOpenGLView() call then makes a new one.
#include "engine/platform/GEEGLViewProtocol.h"

namespace ge {

class GEEGLView : public GEEGLViewProtocol {
public:
    static GEEGLView* sharedOpenGLView();
    // The instance if one exists, without making one.
    static GEEGLView* existingOpenGLView();

    ~GEEGLView() override;

    // Whether the platform view exists.
    bool isOpenGLReady() override;
    void swapBuffers() override;
    // Stops the frame clock and takes the platform view off the screen.
    void end() override;
    void setIMEKeyboardState(bool open) override;
    void clearBuffers() override;

    // The protocol's scales become factor; the platform view is laid out again.
    bool setContentScaleFactor(float factor);

private:
    GEEGLView();
};

} // namespace ge
