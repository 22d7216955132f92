#include "host/audio/AudioFileReader.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "host/storage/FileReading.h"

namespace host {
namespace {

// libsndfile keeps the error of a failed open in process-wide variables (and writes them while
// opening), so opens from several decoding threads are serialised together with reading that
// error.
std::mutex& openMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Decodes up to frames frames with one of libsndfile's typed reads (sf_readf_int,
// sf_readf_float) in slices, through a scratch buffer of that type that stays small whatever is
// asked for, and converts each sample to 16 bits. Returns the frames read.
template <typename Sample, typename Convert>
int64_t readConverted(SNDFILE* file, sf_count_t (*read)(SNDFILE*, Sample*, sf_count_t), std::vector<Sample>& scratch,
                      int channels, int16_t* out, int64_t frames, Convert convert)
{
    const int64_t sliceFrames = 4096;
    scratch.resize(static_cast<size_t>(sliceFrames * channels));
    int64_t done = 0;
    while (done < frames) {
        int64_t want = std::min(sliceFrames, frames - done);
        sf_count_t got = read(file, scratch.data(), want);
        if (got <= 0)
            break;
        int16_t* to = out + done * channels;
        for (int64_t i = 0, n = got * channels; i < n; ++i)
            to[i] = convert(scratch[static_cast<size_t>(i)]);
        done += got;
        if (got < want)
            break;
    }
    return done;
}

} // namespace

struct AudioFileReader::Impl {
    SNDFILE* file = nullptr;
    SF_INFO info{};
    // In-memory source for openMemory.
    const unsigned char* memory = nullptr;
    sf_count_t memorySize = 0;
    sf_count_t memoryPosition = 0;
    std::vector<float> scratch;
    std::vector<int> wideScratch;
    // How samples become 16-bit (see finishOpen).
    enum class Reading { shorts, wideIntegers, floats } reading = Reading::floats;

    static sf_count_t length(void* user) { return static_cast<Impl*>(user)->memorySize; }
    static sf_count_t seekTo(sf_count_t offset, int whence, void* user)
    {
        Impl* self = static_cast<Impl*>(user);
        sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? self->memoryPosition : self->memorySize;
        sf_count_t target = base + offset;
        if (target < 0 || target > self->memorySize)
            return -1;
        self->memoryPosition = target;
        return target;
    }
    static sf_count_t read(void* ptr, sf_count_t count, void* user)
    {
        Impl* self = static_cast<Impl*>(user);
        if (count <= 0)
            return 0;
        sf_count_t available = self->memorySize - self->memoryPosition;
        sf_count_t n = std::min(count, available);
        if (n <= 0)
            return 0;
        std::memcpy(ptr, self->memory + self->memoryPosition, static_cast<size_t>(n));
        self->memoryPosition += n;
        return n;
    }
    static sf_count_t write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t tell(void* user) { return static_cast<Impl*>(user)->memoryPosition; }
};

AudioFileReader::AudioFileReader() : m_impl(std::make_unique<Impl>()) {}

AudioFileReader::~AudioFileReader()
{
    close();
}

void AudioFileReader::fail(long code, const std::string& text)
{
    m_lastError = code;
    m_lastErrorText = text;
}

bool AudioFileReader::open(const std::string& path)
{
    close();
    // The file is opened here, close-on-exec, and handed to libsndfile, which would open it
    // without: a program started meanwhile (the URL opener) would inherit it. Nothing but a regular
    // file is read.
    const int fd = host::openForReading(path);
    if (fd < 0) {
        fail(SF_ERR_SYSTEM, std::strerror(errno));
        return false;
    }
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        fail(kErrorNotARegularFile, "not a regular file");
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(openMutex());
        // libsndfile closes the descriptor with the file, or at once when it cannot open it.
        m_impl->file = sf_open_fd(fd, SFM_READ, &m_impl->info, SF_TRUE);
        if (!m_impl->file && sf_error(nullptr) == SF_ERR_UNRECOGNISED_FORMAT) {
            // A few formats (MPEG without a frame at its very start, headerless ones) are known
            // to libsndfile only by the file name's extension: it opens those by name itself,
            // its descriptor then without close-on-exec (the URL opener's child closes it).
            m_impl->file = sf_open(path.c_str(), SFM_READ, &m_impl->info);
        }
        if (!m_impl->file) {
            fail(sf_error(nullptr), sf_strerror(nullptr));
            return false;
        }
    }
    return finishOpen();
}

bool AudioFileReader::openMemory(const void* data, size_t size)
{
    close();
    m_impl->memory = static_cast<const unsigned char*>(data);
    m_impl->memorySize = static_cast<sf_count_t>(size);
    m_impl->memoryPosition = 0;
    static SF_VIRTUAL_IO io = {&Impl::length, &Impl::seekTo, &Impl::read, &Impl::write, &Impl::tell};
    {
        std::lock_guard<std::mutex> lock(openMutex());
        m_impl->file = sf_open_virtual(&io, SFM_READ, &m_impl->info, m_impl.get());
        if (!m_impl->file) {
            fail(sf_error(nullptr), sf_strerror(nullptr));
            return false;
        }
    }
    return finishOpen();
}

bool AudioFileReader::finishOpen()
{
    const SF_INFO& sf = m_impl->info;
    if (sf.samplerate < kMinSampleRate || sf.samplerate > kMaxSampleRate) {
        fail(kErrorBadSampleRate, "sample rate " + std::to_string(sf.samplerate) + " Hz is out of range");
        close();
        return false;
    }
    if (sf.channels < 1 || sf.channels > kMaxChannels) {
        fail(kErrorBadChannelCount, "channel count " + std::to_string(sf.channels) + " is out of range");
        close();
        return false;
    }
    if (sf.frames < 0 || sf.frames > kMaxFrames) {
        fail(kErrorBadLength, "length of " + std::to_string(static_cast<long long>(sf.frames)) +
                                  " frames is out of range");
        close();
        return false;
    }
    m_info = AudioFileInfo();
    m_info.sampleRate = sf.samplerate;
    m_info.channels = sf.channels;
    m_info.frames = sf.frames;
    m_info.container = sf.format & SF_FORMAT_TYPEMASK;
    m_info.encoding = sf.format & SF_FORMAT_SUBMASK;
    // The raw bytes are samples as they are only in containers that store plain PCM (FLAC and
    // the other coded formats report a PCM subtype too: their raw bytes are compressed), and their
    // byte order is what libsndfile says the host must swap, never a guess from the container.
    bool plainContainer = false;
    switch (m_info.container) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_W64:
    case SF_FORMAT_RF64:
    case SF_FORMAT_AIFF:
    case SF_FORMAT_AU:
    case SF_FORMAT_CAF:
    case SF_FORMAT_RAW: plainContainer = true; break;
    default: break;
    }
    bool swapped = sf_command(m_impl->file, SFC_RAW_DATA_NEEDS_ENDSWAP, nullptr, 0) == SF_TRUE;
    m_info.bigEndian = swapped == (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
    switch (plainContainer ? m_info.encoding : 0) {
    case SF_FORMAT_PCM_U8:
        m_info.pcmBitsPerSample = 8;
        m_info.unsignedPcm = true;
        break;
    case SF_FORMAT_PCM_S8:
        m_info.pcmBitsPerSample = 8;
        break;
    case SF_FORMAT_PCM_16:
        m_info.pcmBitsPerSample = 16;
        break;
    default:
        m_info.pcmBitsPerSample = 0;
        break;
    }
    // Integer encodings of 16 bits or fewer read as 16-bit samples directly (libsndfile widens
    // them exactly). Wider integers are read as 32-bit and rounded to 16 bits: libsndfile's own
    // narrowing drops the low bits, which leaves every sample up to one step low. Float data and
    // the lossy decoders, whose samples are floats, go through the clipping conversion.
    switch (m_info.encoding) {
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_VORBIS:
    case SF_FORMAT_OPUS:
    case SF_FORMAT_MPEG_LAYER_I:
    case SF_FORMAT_MPEG_LAYER_II:
    case SF_FORMAT_MPEG_LAYER_III: m_impl->reading = Impl::Reading::floats; break;
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32: m_impl->reading = Impl::Reading::wideIntegers; break;
    default: m_impl->reading = Impl::Reading::shorts; break;
    }
    m_lastError = 0;
    m_lastErrorText.clear();
    return true;
}

void AudioFileReader::close()
{
    if (m_impl->file)
        sf_close(m_impl->file);
    m_impl->file = nullptr;
    m_impl->info = SF_INFO{};
    m_impl->memory = nullptr;
    m_impl->memorySize = 0;
    m_impl->memoryPosition = 0;
    m_info = AudioFileInfo();
}

bool AudioFileReader::isOpen() const
{
    return m_impl->file != nullptr;
}

int16_t AudioFileReader::floatToSample(float value)
{
    if (!(value == value))
        return 0;
    float scaled = std::nearbyint(value * 32768.0f);
    if (scaled >= 32767.0f)
        return 32767;
    if (scaled <= -32768.0f)
        return -32768;
    return static_cast<int16_t>(scaled);
}

int16_t AudioFileReader::wideToSample(int32_t value)
{
    // Round half up on the 16 high bits; the top of the range would round past 32767.
    int64_t rounded = (static_cast<int64_t>(value) + 0x8000) >> 16;
    return static_cast<int16_t>(std::min<int64_t>(rounded, 32767));
}

int64_t AudioFileReader::readFrames(int16_t* out, int64_t frames)
{
    if (!out || frames <= 0)
        return 0;
    const int channels = std::max(1, m_info.channels);
    int64_t done = 0;
    if (m_impl->file && m_impl->reading == Impl::Reading::shorts) {
        while (done < frames) {
            sf_count_t got = sf_readf_short(m_impl->file, out + done * channels, frames - done);
            if (got <= 0)
                break;
            done += got;
        }
    } else if (m_impl->file && m_impl->reading == Impl::Reading::wideIntegers) {
        done = readConverted(m_impl->file, &sf_readf_int, m_impl->wideScratch, channels, out, frames, &wideToSample);
    } else if (m_impl->file) {
        done = readConverted(m_impl->file, &sf_readf_float, m_impl->scratch, channels, out, frames, &floatToSample);
    } else {
        fail(kErrorNotOpen, "no file is open");
    }
    if (done < frames)
        std::memset(out + done * channels, 0, static_cast<size_t>((frames - done) * channels) * sizeof(int16_t));
    return done;
}

int64_t AudioFileReader::readRawBytes(void* out, int64_t bytes)
{
    if (!out || bytes <= 0)
        return 0;
    int64_t done = 0;
    if (m_impl->file) {
        unsigned char* to = static_cast<unsigned char*>(out);
        while (done < bytes) {
            sf_count_t got = sf_read_raw(m_impl->file, to + done, bytes - done);
            if (got <= 0)
                break;
            done += got;
        }
    } else {
        fail(kErrorNotOpen, "no file is open");
    }
    if (done < bytes)
        std::memset(static_cast<unsigned char*>(out) + done, 0, static_cast<size_t>(bytes - done));
    return done;
}

bool AudioFileReader::seek(int64_t frame)
{
    if (!m_impl->file || frame < 0)
        return false;
    return sf_seek(m_impl->file, frame, SEEK_SET) >= 0;
}

} // namespace host
