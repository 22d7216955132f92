#pragma once
// The one OpenAL device and context of the process. Both audio stacks (the effect engine and the
// music stack's sound engine) take a reference here instead of opening a device of their own:
// two contexts would give the two stacks colliding source and buffer names, and the calls of one
// would land in the other's context. The context is made current process-wide on opening.
//
// Tests inject OpenAL Soft's loopback device (ALC_SOFT_loopback): nothing is played, and time
// passes for the sources only when the test renders samples, which makes playback deterministic.
#include <AL/al.h>
#include <AL/alc.h>

namespace host {

class OpenALDevice {
public:
    // Takes one reference on the shared device and context, opening them on first use. Without any
    // output device, sound plays into a silent output (a loopback device mixed in real time and
    // thrown away), said once in the log. False when not even that can be had; the first failure of
    // a run of failures is logged, the later ones are silent so that such a machine goes on quietly.
    static bool acquire();
    // Drops one reference; the last one destroys the context and closes the device.
    static void release();

    static bool isOpen();
    // True after the last attempt to open an output device failed (and was reported), also while the
    // silent output plays: callers that fail for want of a device then need not say so again.
    static bool soundIsOff();
    // True while the open device is the silent output.
    static bool isSilentOutput();
    static int references();
    static ALCdevice* device();
    static ALCcontext* context();

    // The next opening uses the loopback device with stereo float output at the given rate. Only
    // while nothing holds the device; false otherwise or when the extension is missing.
    static bool useLoopback(int sampleRate);
    // The next opening uses the default output device again.
    static bool useDefaultDevice();
    static bool isLoopback();
    // Mixes frames of interleaved stereo float samples on the loopback device; false when the
    // open device is not a loopback device.
    static bool renderSamples(float* interleavedStereo, int frames);
    // Output rate of the open device (0 when closed).
    static int outputSampleRate();

    // Extension entry points by name, as this platform answers them: the Apple-only static-buffer
    // and mixer-rate functions ("alBufferDataStatic", "alcMacOSXMixerOutputRate") do not exist
    // here; every other name goes to OpenAL.
    static void* getProcAddress(const char* name);
};

} // namespace host
