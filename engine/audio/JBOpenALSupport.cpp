/*
 * Turns an audio file, or a file image in memory, into one malloc'd block of PCM with its OpenAL
 * format, byte size and sample rate. Each public loader first zeroes the outputs, opens a
 * host::AudioFileReader, and then hands it either to loadWave, which passes the stored
 * little-endian PCM bytes through, or to loadDecoded, which decodes any readable format to 16-bit
 * samples. Both refuse audio whose declared size exceeds kJBMaxWholeFileBytes and read in slices,
 * so a header that claims more than the file holds ends at the real data. JBGetOpenALAudioData
 * chooses between the file loaders by extension.
 */
#include "engine/audio/JBOpenALSupport.h"


#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/audio/AudioFileReader.h"
#include "host/system/Log.h"

namespace ge {
namespace {

// Zeroing the outputs first means every failure path leaves size, format and rate at 0. Null
// output pointers are skipped.
void clearOutputs(ALsizei* size, ALenum* format, ALsizei* rate)
{
    if (size)
        *size = 0;
    if (format)
        *format = 0;
    if (rate)
        *rate = 0;
}

void* loadWave(host::AudioFileReader& reader, const char* name, ALsizei* outDataSize, ALenum* outDataFormat,
               ALsizei* outSampleRate)
{
    const host::AudioFileInfo& info = reader.info();
    // The raw bytes go to OpenAL as they are: only plain little-endian PCM (not FLAC, not a
    // big-endian CAF, AU or AIFF, which libsndfile also reads) can be taken that way.
    if (info.pcmBitsPerSample == 0 || info.bigEndian || info.channels > 2) {
        host::platformLog("JBloadWaveAudioData: %s is not 8- or 16-bit little-endian PCM of one or two channels",
                          name);
        return nullptr;
    }
    const long long bytesPerSample = info.pcmBitsPerSample / 8;
    // Size declared by the header. Example: 44100 frames of 16-bit stereo = 44100 × 2 × 2 = 176400
    // bytes.
    const long long dataBytes = static_cast<long long>(info.frames) * info.channels * bytesPerSample;
    // The cap is checked against the declared size before anything is read or allocated.
    if (dataBytes > kJBMaxWholeFileBytes) {
        host::platformLog("JBloadWaveAudioData: %s holds %lld bytes of audio, more than a whole-file load takes",
                          name, dataBytes);
        return nullptr;
    }
    // Read in slices into a growing block: a header that claims more than the file holds costs
    // no memory (and no time) for the bytes that never come.
    std::vector<unsigned char> bytes;
    const long long sliceBytes = 65536;
    long long got = 0;
    // A short read ends the loop, and got then holds only the bytes that really arrived, which
    // become the reported size.
    while (got < dataBytes) {
        long long want = std::min(sliceBytes, dataBytes - got);
        bytes.resize(static_cast<size_t>(got + want));
        long long read = reader.readRawBytes(bytes.data() + got, want);
        got += read;
        if (read < want)
            break;
    }
    // At least one byte is allocated, so an empty result is still a non-null block that the caller
    // frees, with size 0.
    unsigned char* data = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(std::max(got, 1LL))));
    if (!data)
        return nullptr;
    if (got > 0)
        std::memcpy(data, bytes.data(), static_cast<size_t>(got));
    // Flipping the top bit turns signed 8-bit samples into the unsigned form OpenAL expects: 0x80
    // (−128) becomes 0x00 and 0x00 becomes 0x80.
    if (info.pcmBitsPerSample == 8 && !info.unsignedPcm) {
        for (long long i = 0; i < got; ++i)
            data[i] ^= 0x80;
    }
    // A trailing odd byte cannot form a 16-bit sample, so it is dropped from the reported size.
    // The byte stays in the block.
    if (info.pcmBitsPerSample == 16 && got % 2)
        --got;
    if (outDataSize)
        *outDataSize = static_cast<ALsizei>(got);
    if (outDataFormat)
        *outDataFormat = AL_FORMAT_MONO8 + (info.channels == 2 ? 2 : 0) + (info.pcmBitsPerSample == 16 ? 1 : 0);
    if (outSampleRate)
        *outSampleRate = info.sampleRate;
    return data;
}

void* loadDecoded(host::AudioFileReader& reader, const char* name, ALsizei* outDataSize, ALenum* outDataFormat,
                  ALsizei* outSampleRate)
{
    const host::AudioFileInfo& info = reader.info();
    if (info.channels > 2) {
        host::platformLog("JBloadCafAudioData: %s has more than two channels", name);
        return nullptr;
    }
    // Decoded output is always 16-bit, so each frame takes 2 bytes per channel whatever the file
    // stores.
    const long long bytesPerFrame = 2LL * info.channels;
    const long long declaredBytes = static_cast<long long>(info.frames) * bytesPerFrame;
    if (declaredBytes > kJBMaxWholeFileBytes) {
        host::platformLog("JBloadCafAudioData: %s holds %lld bytes of audio, more than a whole-file load takes",
                          name, declaredBytes);
        return nullptr;
    }
    // Decoded slice by slice into a growing block: a header that claims more frames than the
    // data holds costs no memory for the frames that never come.
    std::vector<int16_t> pcm;
    const long long sliceFrames = 16384;
    // One slice of interleaved samples is reused for every read. Only got × channels of its
    // samples are appended.
    std::vector<int16_t> slice(static_cast<size_t>(sliceFrames * info.channels));
    long long framesDone = 0;
    while (framesDone < info.frames) {
        long long want = std::min<long long>(sliceFrames, info.frames - framesDone);
        long long got = reader.readFrames(slice.data(), want);
        if (got <= 0)
            break;
        pcm.insert(pcm.end(), slice.begin(), slice.begin() + got * info.channels);
        framesDone += got;
    }
    // Data is refused only when frames were declared but none decoded. A file that declares zero
    // frames yields an empty block.
    if (framesDone == 0 && info.frames > 0) {
        host::platformLog("JBloadCafAudioData: %s could not be decoded", name);
        return nullptr;
    }
    const size_t bytes = pcm.size() * sizeof(int16_t);
    void* data = std::malloc(std::max<size_t>(bytes, 1));
    if (!data)
        return nullptr;
    if (bytes)
        std::memcpy(data, pcm.data(), bytes);
    if (outDataSize)
        *outDataSize = static_cast<ALsizei>(bytes);
    // The output is 16-bit, so only the channel count picks the format.
    if (outDataFormat)
        *outDataFormat = info.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    if (outSampleRate)
        *outSampleRate = info.sampleRate;
    return data;
}

// The extension of the last path component ("" when it has none).
std::string extensionOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = last.find_last_of('.');
    // A leading dot, as in ".wav", counts as no extension. Example: "a.b/c" gives "" because only
    // the last component "c" is examined.
    if (dot == std::string::npos || dot == 0)
        return std::string();
    return last.substr(dot + 1);
}

} // namespace

void* JBGetOpenALAudioData(const std::string& filePath, ALsizei* outDataSize, ALenum* outDataFormat,
                           ALsizei* outSampleRate)
{
    std::string extension = extensionOf(filePath);
    // Lower-casing makes "Song.WAV" take the wave loader.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A file with no extension is treated as wave data.
    if (extension.empty() || extension == "wav")
        return JBloadWaveAudioData(filePath, outDataSize, outDataFormat, outSampleRate);
    return JBloadCafAudioData(filePath, outDataSize, outDataFormat, outSampleRate);
}

void* JBloadWaveAudioData(const std::string& filePath, ALsizei* outDataSize, ALenum* outDataFormat,
                          ALsizei* outSampleRate)
{
    clearOutputs(outDataSize, outDataFormat, outSampleRate);
    host::AudioFileReader reader;
    if (!reader.open(filePath)) {
        host::platformLog("JBloadWaveAudioData: cannot open %s: %s", filePath.c_str(), reader.lastErrorText().c_str());
        return nullptr;
    }
    return loadWave(reader, filePath.c_str(), outDataSize, outDataFormat, outSampleRate);
}

void* JBloadCafAudioData(const std::string& filePath, ALsizei* outDataSize, ALenum* outDataFormat,
                         ALsizei* outSampleRate)
{
    clearOutputs(outDataSize, outDataFormat, outSampleRate);
    host::AudioFileReader reader;
    if (!reader.open(filePath)) {
        host::platformLog("JBloadCafAudioData: cannot open %s: %s", filePath.c_str(), reader.lastErrorText().c_str());
        return nullptr;
    }
    return loadDecoded(reader, filePath.c_str(), outDataSize, outDataFormat, outSampleRate);
}

void* JBloadWaveAudioDataFromMemory(const void* data, size_t size, ALsizei* outDataSize, ALenum* outDataFormat,
                                    ALsizei* outSampleRate)
{
    clearOutputs(outDataSize, outDataFormat, outSampleRate);
    host::AudioFileReader reader;
    if (!reader.openMemory(data, size)) {
        host::platformLog("JBloadWaveAudioData: cannot read the data: %s", reader.lastErrorText().c_str());
        return nullptr;
    }
    return loadWave(reader, "the data", outDataSize, outDataFormat, outSampleRate);
}

void* JBloadCafAudioDataFromMemory(const void* data, size_t size, ALsizei* outDataSize, ALenum* outDataFormat,
                                   ALsizei* outSampleRate)
{
    clearOutputs(outDataSize, outDataFormat, outSampleRate);
    host::AudioFileReader reader;
    if (!reader.openMemory(data, size)) {
        host::platformLog("JBloadCafAudioData: cannot read the data: %s", reader.lastErrorText().c_str());
        return nullptr;
    }
    return loadDecoded(reader, "the data", outDataSize, outDataFormat, outSampleRate);
}

} // namespace ge
