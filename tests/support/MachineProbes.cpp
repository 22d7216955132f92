/*
 * Answers what the machine offers by asking the system libraries and files directly. The GL probes
 * and the loopback-network probe store their answer in a function-local static, so each runs once
 * per process; the other probes look again on every call. ScopedEnvironment saves an environment
 * variable on construction and restores it on destruction.
 */
#include "tests/support/MachineProbes.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <AL/alc.h>
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>

#include "tests/support/LoopbackOnlyNetwork.h"

namespace testsupport {

bool machineMakesLoopbackOnlyNetworks()
{
    // Runs empty work in a loopback-only namespace just to learn whether one can be made.
    static const bool available = runInLoopbackOnlyNetwork([] {});
    return available;
}

bool machineHasHeadlessGL()
{
    // The platform, its display and an ES 2 configuration (or configuration-less contexts), asked
    // of EGL directly. No context is made: Mesa starts rasterizer threads with each context,
    // which would outlive the probe and mix with the test's own.
    static const bool available = [] {
        // Client extensions are asked with EGL_NO_DISPLAY, before any display exists.
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!clientExtensions || !std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless") ||
            !getPlatformDisplay)
            return false;
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
            return false;
        const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
        if (!extensions || !std::strstr(extensions, "EGL_KHR_surfaceless_context"))
            return false;
        const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint configs = 0;
        // Passes with an ES 2 renderable configuration, or without one when contexts can be made
        // with no configuration.
        return (eglChooseConfig(display, attributes, &config, 1, &configs) && configs > 0) ||
               std::strstr(extensions, "EGL_KHR_no_config_context") != nullptr;
    }();
    return available;
}

bool machineHasWindowGL()
{
    // A hidden GL ES window of the video driver (no context: see above).
    static const bool available = [] {
        // The answer is cached, so a call made before SDL video is initialised stays false for the
        // rest of the process.
        if (!SDL_WasInit(SDL_INIT_VIDEO))
            return false;
        // These attributes stay set in SDL for windows created later.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_Window* window = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window)
            return false;
        SDL_DestroyWindow(window);
        return true;
    }();
    return available;
}

bool openALOpensADevice()
{
    // Not cached: each call opens the default device and closes it again.
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device)
        return false;
    alcCloseDevice(device);
    return true;
}

const char* commaDecimalLocale()
{
    static const char* const candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8",
                                             "ru_RU.UTF-8", "nl_NL.UTF-8", "de_DE"};
    // The current name is copied because the string setlocale returns can be overwritten by the
    // calls that follow.
    std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const char* found = nullptr;
    for (const char* name : candidates) {
        // The first candidate that exists and has a comma as its decimal point wins; the result
        // points at a string literal.
        if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',') {
            found = name;
            break;
        }
    }
    // Restores the numeric locale so the probe leaves the process as it found it.
    std::setlocale(LC_NUMERIC, previous.c_str());
    return found;
}

bool machineCountsThreadIo()
{
    std::FILE* file = std::fopen("/proc/thread-self/io", "r");
    if (!file)
        return false;
    char text[512] = {};
    const size_t length = std::fread(text, 1, sizeof(text) - 1, file);
    std::fclose(file);
    // fread reads at most 511 bytes, so the terminator always fits.
    text[length] = '\0';
    return std::strstr(text, "rchar:") && std::strstr(text, "wchar:");
}

bool addressSpaceCanBeLimited()
{
    std::FILE* file = std::fopen("/proc/self/status", "r");
    if (!file)
        return false;
    char line[256];
    unsigned long long kilobytes = 0;
    while (std::fgets(line, sizeof(line), file)) {
        // Takes the first VmSize line; if there is none, kilobytes stays 0 and the probe answers
        // false.
        if (std::sscanf(line, "VmSize: %llu kB", &kilobytes) == 1)
            break;
    }
    std::fclose(file);
    // Sanitizer shadow memory takes terabytes; a plain test program a few gigabytes at most.
    return kilobytes > 0 && kilobytes < 64ull * 1024 * 1024;
}

bool machineRequired()
{
    const char* value = std::getenv("QUORVEL_REQUIRE_MACHINE");
    // Only the exact value "1" counts; "true" or "yes" do not.
    return value && std::strcmp(value, "1") == 0;
}

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : m_name(name)
{
    // The old value is copied because setenv may invalidate the pointer getenv returned.
    const char* previous = std::getenv(name);
    m_hadValue = previous != nullptr;
    if (previous)
        m_previous = previous;
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnvironment::~ScopedEnvironment()
{
    // A variable that existed with an empty value is restored as empty, not unset.
    if (m_hadValue)
        setenv(m_name.c_str(), m_previous.c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

} // namespace testsupport
