#pragma once
// Reads audio files (wav, caf, aiff, ogg, flac, mp3: whatever libsndfile reads) as 16-bit
// signed samples in the host's byte order. Integer PCM (whatever its width, container or byte
// order, FLAC included) is read as 16-bit samples directly; float files and the lossy formats are
// read as floats and converted with clipping (libsndfile does not scale float files that are read
// as shorts, so reading shorts from them would give near silence). Everything a header claims is validated before anything is allocated from
// it: sample rate, channel count and the frame count, all in 64 bits.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace host {

struct AudioFileInfo {
    int sampleRate = 0;
    int channels = 0;
    int64_t frames = 0;
    // libsndfile's container (SF_FORMAT_TYPEMASK) and encoding (SF_FORMAT_SUBMASK) codes.
    int container = 0;
    int encoding = 0;
    // The raw sample bytes are big-endian (as libsndfile knows it, never guessed).
    bool bigEndian = false;
    // Plain integer PCM of 8 or 16 bits per sample stored as it is (not coded, as FLAC is): the
    // raw bytes are the samples. 0 otherwise.
    int pcmBitsPerSample = 0;
    bool unsignedPcm = false;
};

class AudioFileReader {
public:
    // Accepted ranges. Below 1000 Hz a 0.1 s buffer would hold next to nothing (below 10 Hz none
    // at all, which would make a decode loop spin); above 384 kHz buffers sized by the rate grow
    // without bound. Frames are capped so that frames x channels x 4 bytes never overflows.
    static constexpr int kMinSampleRate = 1000;
    static constexpr int kMaxSampleRate = 384000;
    static constexpr int kMaxChannels = 8;
    static constexpr int64_t kMaxFrames = int64_t(1) << 40;

    // Error codes of failures found by the reader itself (libsndfile's own codes are positive).
    static constexpr long kErrorNotOpen = -1;
    static constexpr long kErrorBadSampleRate = -2;
    static constexpr long kErrorBadChannelCount = -3;
    static constexpr long kErrorBadLength = -4;
    static constexpr long kErrorNotARegularFile = -5;

    AudioFileReader();
    ~AudioFileReader();
    AudioFileReader(const AudioFileReader&) = delete;
    AudioFileReader& operator=(const AudioFileReader&) = delete;

    // Opens a file; false with lastError()/lastErrorText() set when it cannot be read or fails
    // validation.
    bool open(const std::string& path);
    // Reads from memory that must outlive the reader (fuzzing, embedded data).
    bool openMemory(const void* data, size_t size);
    void close();
    bool isOpen() const;

    const AudioFileInfo& info() const { return m_info; }

    // Decodes up to frames frames into out (frames x channels samples). Returns the frames read
    // (0 at the end of the file); the part of out that no frame was read into is zero-filled.
    int64_t readFrames(int16_t* out, int64_t frames);
    // Raw sample bytes as stored in the file (plain PCM only); the unread rest is zero-filled.
    // Returns the bytes read.
    int64_t readRawBytes(void* out, int64_t bytes);
    // Moves to a frame; false when the file cannot seek there.
    bool seek(int64_t frame);

    long lastError() const { return m_lastError; }
    const std::string& lastErrorText() const { return m_lastErrorText; }

    // The 16-bit value of one float sample: scaled by 32768, rounded, clipped; NaN gives 0.
    static int16_t floatToSample(float value);
    // The 16-bit value of one left-aligned 32-bit integer sample, rounded (half up) and clipped.
    static int16_t wideToSample(int32_t value);

    struct Impl;

private:
    bool finishOpen();
    void fail(long code, const std::string& text);

    std::unique_ptr<Impl> m_impl;
    AudioFileInfo m_info;
    long m_lastError = 0;
    std::string m_lastErrorText;
};

} // namespace host
