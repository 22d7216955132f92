// Feeds arbitrary bytes as an audio file to the file reader (header validation, decoding to
// 16-bit, seeking) and to the music stack's whole-file wave and decoding loaders: sound files
// come with the game's data and could be damaged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/audio/JBOpenALSupport.h"
#include "host/audio/AudioFileReader.h"
#include "host/system/Log.h"

namespace {

void checkLoaded(void* data, ALsizei size, ALenum format, ALsizei rate)
{
    if (!data) {
        if (size != 0)
            __builtin_trap(); // a refused file reports no data
        return;
    }
    if (size < 0 || size > ge::kJBMaxWholeFileBytes || rate < host::AudioFileReader::kMinSampleRate ||
        rate > host::AudioFileReader::kMaxSampleRate)
        __builtin_trap();
    if (format < AL_FORMAT_MONO8 || format > AL_FORMAT_STEREO16)
        __builtin_trap();
    // Touch the whole block: it must be as large as it says.
    volatile unsigned char sink = 0;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (ALsizei i = 0; i < size; i += 997)
        sink = sink ^ bytes[i];
    if (size > 0)
        sink = sink ^ bytes[size - 1];
    std::free(data);
}

} // namespace

// libsndfile 1.2.0 loses libvorbis's header structures when an Ogg Vorbis header is damaged
// (allocated in vorbis_info_init, never cleared on that error path). That leak is in the library,
// not here; everything else must be leak-free.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:vorbis_info_init\nleak:vorbis_comment_add\nleak:vorbis_synthesis_headerin\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = [] {
        host::setLogSink([](host::LogStream, const std::string&) {});
        return true;
    }();
    (void)quiet;

    // Opening is the costly part (libsndfile tries every format it knows, the MPEG decoder last,
    // allocating a large handle each time): each input takes one of the three roads, chosen by
    // its last byte, which seldom matters to a header.
    const int road = size > 0 ? data[size - 1] % 3 : 0;
    host::AudioFileReader reader;
    if (road == 0 && reader.openMemory(data, size)) {
        const host::AudioFileInfo& info = reader.info();
        if (info.channels < 1 || info.channels > host::AudioFileReader::kMaxChannels ||
            info.sampleRate < host::AudioFileReader::kMinSampleRate || info.frames < 0)
            __builtin_trap();
        // Decode a bounded amount, in the chunk size the players use, then seek back and again.
        std::vector<int16_t> chunk(static_cast<size_t>(4096) * info.channels);
        int64_t total = 0;
        for (int i = 0; i < 16; ++i) {
            int64_t got = reader.readFrames(chunk.data(), 4096);
            if (got < 0 || got > 4096)
                __builtin_trap();
            if (got == 0)
                break;
            total += got;
        }
        if (reader.seek(0))
            reader.readFrames(chunk.data(), 512);
        if (info.pcmBitsPerSample != 0) {
            std::vector<unsigned char> raw(8192);
            reader.readRawBytes(raw.data(), static_cast<int64_t>(raw.size()));
        }
        (void)total;
    }

    ALsizei loadedSize = -1;
    ALenum format = 0;
    ALsizei rate = 0;
    if (road == 1) {
        void* wave = ge::JBloadWaveAudioDataFromMemory(data, size, &loadedSize, &format, &rate);
        checkLoaded(wave, loadedSize, format, rate);
    } else if (road == 2) {
        void* decoded = ge::JBloadCafAudioDataFromMemory(data, size, &loadedSize, &format, &rate);
        checkLoaded(decoded, loadedSize, format, rate);
    }
    return 0;
}
