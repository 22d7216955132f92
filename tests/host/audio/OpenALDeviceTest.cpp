#include "host/audio/OpenALDevice.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/system/ThreadStart.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/MachineProbes.h"
#include "tests/support/TestSupport.h"

namespace {

using host::OpenALDevice;

// Both audio stacks share one device and context: the second user gets the same context, and
// only the last release closes it.
TEST(OpenALDevice, SharedAndReferenceCounted)
{
    ASSERT_FALSE(OpenALDevice::isOpen());
    ASSERT_TRUE(OpenALDevice::acquire()) << "the null backend (ALSOFT_DRIVERS=null) should always open";
    ALCcontext* first = OpenALDevice::context();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(alcGetCurrentContext(), first);
    ASSERT_TRUE(OpenALDevice::acquire());
    EXPECT_EQ(OpenALDevice::context(), first);
    EXPECT_EQ(OpenALDevice::references(), 2);

    // Names made by one user are valid for the other: one context.
    ALuint source = 0;
    alGenSources(1, &source);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    OpenALDevice::release();
    EXPECT_TRUE(OpenALDevice::isOpen());
    EXPECT_TRUE(alIsSource(source));
    alDeleteSources(1, &source);
    OpenALDevice::release();
    EXPECT_FALSE(OpenALDevice::isOpen());
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    OpenALDevice::release(); // one too many: ignored
    EXPECT_EQ(OpenALDevice::references(), 0);
}

TEST(OpenALDevice, AppleExtensionsAreAbsent)
{
    EXPECT_EQ(OpenALDevice::getProcAddress("alBufferDataStatic"), nullptr);
    EXPECT_EQ(OpenALDevice::getProcAddress("alcMacOSXMixerOutputRate"), nullptr);
    EXPECT_NE(OpenALDevice::getProcAddress("alcLoopbackOpenDeviceSOFT"), nullptr);
    EXPECT_EQ(OpenALDevice::getProcAddress(nullptr), nullptr);
}

TEST(OpenALDevice, LoopbackRendersOnlyWhenAsked)
{
    {
        testsupport::LoopbackScope loopback(48000);
        ASSERT_TRUE(loopback.ok());
        ASSERT_TRUE(OpenALDevice::acquire());
        EXPECT_TRUE(OpenALDevice::isLoopback());
        EXPECT_EQ(OpenALDevice::outputSampleRate(), 48000);
        // The device cannot change kind while it is held.
        EXPECT_FALSE(OpenALDevice::useDefaultDevice());
        EXPECT_FALSE(OpenALDevice::useLoopback(44100));
        std::vector<float> silence = testsupport::renderFrames(256);
        EXPECT_EQ(testsupport::rms(silence), 0.0);
        OpenALDevice::release();
    }
    ASSERT_TRUE(OpenALDevice::acquire());
    EXPECT_FALSE(OpenALDevice::isLoopback());
    float frames[8] = {};
    EXPECT_FALSE(OpenALDevice::renderSamples(frames, 4));
    OpenALDevice::release();
}

TEST(OpenALDevice, WithoutAnOutputDeviceSoundPlaysIntoASilentOutput)
{
    // An output driver that does not exist stands for a machine without any sound device. OpenAL
    // Soft reads its driver list once a process: asked directly, it still opens a device when an
    // earlier test of this process read the list already.
    testsupport::ScopedEnvironment drivers("ALSOFT_DRIVERS", "no-such-driver");
    if (testsupport::openALOpensADevice())
        GTEST_SKIP() << "OpenAL Soft read its driver list before this test (run it alone, as ctest does)";
    testsupport::LogCapture log;
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(OpenALDevice::acquire());
        EXPECT_TRUE(OpenALDevice::isSilentOutput());
        EXPECT_TRUE(OpenALDevice::soundIsOff());
        EXPECT_FALSE(OpenALDevice::isLoopback()) << "the silent output is not the tests' loopback";

        // Time passes for the sources as with a device: a tenth of a second of sound ends.
        std::vector<short> samples(4410, 1000);
        ALuint buffer = 0;
        ALuint source = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), ALsizei(samples.size() * sizeof(short)), 44100);
        alGenSources(1, &source);
        alSourcei(source, AL_BUFFER, ALint(buffer));
        alSourcePlay(source);
        ALint playing = AL_PLAYING;
        for (int wait = 0; wait < 500 && playing == AL_PLAYING; wait++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            alGetSourcei(source, AL_SOURCE_STATE, &playing);
        }
        EXPECT_EQ(playing, AL_STOPPED);
        alDeleteSources(1, &source);
        alDeleteBuffers(1, &buffer);
        OpenALDevice::release();
        EXPECT_FALSE(OpenALDevice::isOpen());
    }
    std::string err = log.err();
    const std::string line = "sound plays into a silent output";
    EXPECT_NE(err.find(line), std::string::npos) << err;
    EXPECT_EQ(err.find(line), err.rfind(line)) << "reported more than once: " << err;
}

// Unmixed, the silent output's sources would never end: when the system refuses its mixer's
// thread, sound is off as without any output, and a later acquire tries again.
TEST(OpenALDevice, WithoutTheSilentOutputsMixerSoundIsOff)
{
    testsupport::ScopedEnvironment drivers("ALSOFT_DRIVERS", "no-such-driver");
    if (testsupport::openALOpensADevice())
        GTEST_SKIP() << "OpenAL Soft read its driver list before this test (run it alone, as ctest does)";
    testsupport::LogCapture log;
    {
        host::ThreadStartRefusal refusal;
        EXPECT_FALSE(OpenALDevice::acquire());
        EXPECT_EQ(refusal.refusedStarts(), 1);
    }
    EXPECT_FALSE(OpenALDevice::isOpen());
    EXPECT_FALSE(OpenALDevice::isSilentOutput());
    EXPECT_TRUE(OpenALDevice::soundIsOff());
    EXPECT_EQ(OpenALDevice::references(), 0);
    EXPECT_NE(log.err().find("[Threads] the silent output's mixer could not be started (Resource temporarily "
                             "unavailable): sound is off\n"),
              std::string::npos)
        << log.err();

    ASSERT_TRUE(OpenALDevice::acquire());
    EXPECT_TRUE(OpenALDevice::isSilentOutput());
    OpenALDevice::release();
    EXPECT_FALSE(OpenALDevice::isOpen());
}

// Whether the ALSA library sees a sound card on this machine.
bool machineHasSoundCard()
{
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    return cards && std::getline(cards, first) && first.find("no soundcards") == std::string::npos && !first.empty();
}

TEST(OpenALDevice, WithoutASoundCardOnlyOneLineIsPrinted)
{
    if (std::getenv("QUORVEL_TEST_ALSA_CHILD")) {
        // The child run: a fresh process, OpenAL Soft on its ALSA output as a user's program
        // would have it. Everything it writes to standard error is checked by the parent.
        host::setLogSink({});
        bool opened = OpenALDevice::acquire();
        ::_exit(!opened ? 4 : OpenALDevice::isSilentOutput() ? 0 : 3);
    }
    if (machineHasSoundCard())
        GTEST_SKIP() << "this machine has a sound card";
    testsupport::TempDir dir;
    std::string errPath = dir.str() + "/stderr.txt";
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int out = ::open("/dev/null", O_WRONLY);
        ::dup2(err, 2);
        ::dup2(out, 1);
        ::setenv("QUORVEL_TEST_ALSA_CHILD", "1", 1);
        ::setenv("ALSOFT_DRIVERS", "alsa", 1);
        ::unsetenv("ALSOFT_LOGLEVEL");
        const char* argv[] = {"/proc/self/exe", "--gtest_filter=OpenALDevice.WithoutASoundCardOnlyOneLineIsPrinted",
                              nullptr};
        ::execv(argv[0], const_cast<char**>(argv));
        ::_exit(5);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(testsupport::readFile(errPath),
              "OpenAL: no audio device could be opened; sound plays into a silent output\n");
}

} // namespace
