// The floor for the quorvel program's start-up: a bare program that makes a headless OpenGL ES
// context (EGL, surfaceless) with the same offscreen framebuffer (RGBA8 colour, 16-bit depth,
// 960 x 640), clears it once, waits for the frame and exits. No engine code.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>

int main()
{
    // eglGetPlatformDisplayEXT is an extension entry point looked up at run time; when it is
    // missing the pointer is null and the display stays EGL_NO_DISPLAY, which the check below
    // reports.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = getPlatformDisplay ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                                            : EGL_NO_DISPLAY;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        std::fprintf(stderr, "bare_first_frame: no EGL display\n");
        return 1;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    // The config only has to render OpenGL ES 2 and allow pbuffers: no EGL surface is ever made,
    // and drawing goes to the framebuffer object built below.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    eglChooseConfig(display, configAttributes, &config, 1, &configs);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    // eglChooseConfig writes at most one config and counts the matches in configs; with no match
    // the context is asked for with a null config instead.
    EGLContext context = eglCreateContext(display, configs ? config : nullptr, EGL_NO_CONTEXT, contextAttributes);
    // Made current with no draw or read surface (surfaceless), so the framebuffer object is the
    // only render target.
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        std::fprintf(stderr, "bare_first_frame: no context\n");
        return 1;
    }
    GLuint texture = 0, depth = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // A null data pointer reserves the 960 x 640 RGBA storage, 960 * 640 * 4 = 2,457,600 bytes,
    // without uploading any pixels.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 960, 640, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, 960, 640);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    unsigned char pixel[4];
    // Reading back one pixel makes GL complete the clear before the call returns: this is the wait
    // for the frame.
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    eglTerminate(display);
    // Exit code 0 only when the pixel's alpha is 255, which the clear colour's alpha of 1.0 gives
    // in unsigned bytes.
    return pixel[3] == 255 ? 0 : 1;
}
