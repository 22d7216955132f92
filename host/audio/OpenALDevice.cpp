#include "host/audio/OpenALDevice.h"

#include <AL/alext.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <thread>
#include <vector>

#include "host/system/Log.h"
#include "host/system/ThreadStart.h"

namespace host {
namespace {

struct DeviceState {
    std::mutex mutex;
    int references = 0;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopbackRequested = false;
    int loopbackRate = 44100;
    bool loopbackOpen = false;
    int outputRate = 0;
    bool failureReported = false;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    // Without any output device, sound plays into a loopback device that this thread mixes at
    // real-time pace and throws away: sources, streams and their timing behave as with a device.
    bool silentOutputAllowed = true;
    bool silentOutput = false;
    std::atomic<bool> silentRunning{false};
    std::thread silentMixer;

    // A process that ends with the device still held stops the mixer before OpenAL goes.
    ~DeviceState()
    {
        if (silentMixer.joinable()) {
            silentRunning = false;
            silentMixer.join();
        }
    }
};

constexpr int kSilentOutputRate = 44100;

DeviceState& state()
{
    static DeviceState instance;
    return instance;
}

// On a machine without a sound card, opening the default device makes the ALSA library print a
// screenful of configuration errors, and OpenAL Soft its own, before the open fails; the one line
// "sound is off" says all a user needs. ALSA's error handler is replaced in the very library that
// OpenAL Soft loads (same name, so the same instance), and OpenAL Soft's log level is set to
// quiet unless the user chose one. Done once, before the first device is opened.
extern "C" void silentAlsaErrorHandler(const char*, int, const char*, int, const char*, ...)
{
}

void quietAudioLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] {
        ::setenv("ALSOFT_LOGLEVEL", "0", 0);
        // Kept loaded for the rest of the process, so that the handler stays in place.
        void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa)
            return; // no ALSA here: nothing to quiet
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        auto setHandler = reinterpret_cast<int (*)(Handler)>(::dlsym(alsa, "snd_lib_error_set_handler"));
        if (setHandler)
            setHandler(&silentAlsaErrorHandler);
    });
}

// The loopback device as the silent output (see DeviceState). Called with the state lock held.
bool openSilentOutput(DeviceState& s, ALCdevice*& device, ALCcontext*& context)
{
    auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    s.renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !s.renderSamples || !(device = openLoopback(nullptr)))
        return false;
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, kSilentOutputRate, 0};
    context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        device = nullptr;
        return false;
    }
    s.silentOutput = true;
    return true;
}

// Opens the requested kind of device and a context on it. Called with the state lock held.
bool openLocked(DeviceState& s)
{
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    if (s.loopbackRequested) {
        auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        s.renderSamples =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!openLoopback || !s.renderSamples) {
            if (!s.failureReported)
                platformLog("OpenAL: the loopback device is not available");
            s.failureReported = true;
            return false;
        }
        device = openLoopback(nullptr);
        if (device) {
            const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                         ALC_FLOAT_SOFT, ALC_FREQUENCY, s.loopbackRate, 0};
            context = alcCreateContext(device, attributes);
        }
    } else {
        quietAudioLibraries();
        device = alcOpenDevice(nullptr);
        if (device)
            context = alcCreateContext(device, nullptr);
        if (!device && s.silentOutputAllowed && openSilentOutput(s, device, context)) {
            if (!s.failureReported)
                platformLog("OpenAL: no audio device could be opened; sound plays into a silent output");
            s.failureReported = true;
        }
    }
    if (!device || !context) {
        if (!s.failureReported)
            platformLog("OpenAL: no audio %s could be opened; sound is off", device ? "context" : "device");
        s.failureReported = true;
        if (device)
            alcCloseDevice(device);
        return false;
    }
    if (!alcMakeContextCurrent(context)) {
        if (!s.failureReported)
            platformLog("OpenAL: the audio context could not be made current; sound is off");
        s.failureReported = true;
        s.silentOutput = false;
        alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    if (s.silentOutput) {
        // Unmixed, the silent output's sources would never play on nor end: without the mixer's
        // thread sound is off, as without any output.
        s.silentRunning = true;
        if (!startThread(s.silentMixer, "the silent output's mixer", "sound is off",
                         [device, render = s.renderSamples, &running = s.silentRunning] {
                             constexpr int kFrames = kSilentOutputRate / 100;
                             std::vector<float> scratch(size_t(kFrames) * 2);
                             auto next = std::chrono::steady_clock::now();
                             while (running.load()) {
                                 render(device, scratch.data(), kFrames);
                                 next += std::chrono::milliseconds(10);
                                 std::this_thread::sleep_until(next);
                             }
                         })) {
            s.silentRunning = false;
            s.silentOutput = false;
            s.failureReported = true;
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
            alcCloseDevice(device);
            return false;
        }
    }
    ALCint rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    s.device = device;
    s.context = context;
    s.loopbackOpen = s.loopbackRequested;
    s.outputRate = rate;
    if (!s.silentOutput)
        s.failureReported = false;
    alGetError();
    return true;
}

} // namespace

bool OpenALDevice::acquire()
{
    DeviceState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.references == 0 && !openLocked(s))
        return false;
    ++s.references;
    return true;
}

void OpenALDevice::release()
{
    DeviceState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.references <= 0)
        return;
    if (--s.references > 0)
        return;
    if (s.silentMixer.joinable()) {
        s.silentRunning = false;
        s.silentMixer.join();
    }
    s.silentOutput = false;
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(s.context);
    alcCloseDevice(s.device);
    s.context = nullptr;
    s.device = nullptr;
    s.loopbackOpen = false;
    s.outputRate = 0;
}

bool OpenALDevice::soundIsOff()
{
    DeviceState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return (s.device == nullptr || s.silentOutput) && s.failureReported;
}

void OpenALDevice::allowSilentOutput(bool allowed)
{
    DeviceState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.silentOutputAllowed = allowed;
}

bool OpenALDevice::isSilentOutput()
{
    DeviceState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.silentOutput;
}

bool OpenALDevice::isOpen()
{
    DeviceState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.device != nullptr;
}

int OpenALDevice::references()
{
    DeviceState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.references;
}

ALCdevice* OpenALDevice::device()
{
    DeviceState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.device;
}

ALCcontext* OpenALDevice::context()
{
    DeviceState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.context;
}

bool OpenALDevice::useLoopback(int sampleRate)
{
    DeviceState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.references > 0 || sampleRate < 8000 || sampleRate > 192000)
        return false;
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return false;
    s.loopbackRequested = true;
    s.loopbackRate = sampleRate;
    return true;
}

bool OpenALDevice::useDefaultDevice()
{
    DeviceState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.references > 0)
        return false;
    s.loopbackRequested = false;
    return true;
}

bool OpenALDevice::isLoopback()
{
    DeviceState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.loopbackOpen;
}

bool OpenALDevice::renderSamples(float* interleavedStereo, int frames)
{
    DeviceState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.loopbackOpen || !s.device || frames < 0)
        return false;
    s.renderSamples(s.device, interleavedStereo, frames);
    return true;
}

int OpenALDevice::outputSampleRate()
{
    DeviceState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.outputRate;
}

void* OpenALDevice::getProcAddress(const char* name)
{
    if (!name)
        return nullptr;
    if (std::strcmp(name, "alBufferDataStatic") == 0 || std::strcmp(name, "alcMacOSXMixerOutputRate") == 0)
        return nullptr;
    void* function = alGetProcAddress(name);
    if (!function)
        function = alcGetProcAddress(nullptr, name);
    return function;
}

} // namespace host
