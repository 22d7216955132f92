/*
 * Plays an audio file through OpenAL by streaming it in chunks. open() reads the file's format,
 * takes a reference on the shared device and starts the refill thread. prepare() makes the buffers
 * and, when needed, the source. startLocked() queues the lead-in and the first chunks and starts
 * the source; the refill thread then polls it, recycles played buffers with freshly decoded data,
 * and handles underruns and the end of the file. Each buffer sits either in m_freeBuffers or in
 * m_queue, and m_queue records each chunk's file frames so the source's sample offset can be
 * turned back into a file position. Every field is shared with the refill thread under m_mutex.
 */
#include "host/audio/OpenALStream.h"

#include <AL/al.h>

#include <algorithm>
#include <chrono>

#include "host/audio/OpenALDevice.h"
#include "host/system/Log.h"
#include "host/system/ThreadStart.h"

namespace host {

// Every field of a stream below its lock is touched only under it, by the caller's thread or the
// refill thread; the reader is used only under it too.

std::unique_ptr<OpenALStream> OpenALStream::open(const std::string& path, const Setup& setup, long* error)
{
    std::unique_ptr<OpenALStream> stream(new OpenALStream());
    if (!stream->m_reader.open(path)) {
        if (error)
            *error = stream->m_reader.lastError();
        return nullptr;
    }
    const AudioFileInfo& info = stream->m_reader.info();
    if (info.channels > 2) {
        if (error)
            *error = AudioFileReader::kErrorBadChannelCount;
        return nullptr;
    }
    if (!OpenALDevice::acquire()) {
        if (error)
            *error = AL_INVALID_OPERATION;
        return nullptr;
    }
    // A source name of 0 means the stream makes its own source in prepareLocked() and deletes it
    // in the destructor.
    stream->m_ownSource = setup.source == 0;
    stream->m_source = setup.source;
    // At least two buffers, so that one can be refilled while another plays.
    stream->m_bufferCount = std::max(2, setup.bufferCount);
    stream->m_pollMilliseconds = std::max(1, setup.pollMilliseconds);
    stream->m_rate = info.sampleRate;
    stream->m_channels = info.channels;
    stream->m_frames = info.frames;
    // Only 16-bit formats are used because the reader decodes into int16_t samples (m_scratch, the
    // lead-in chunks).
    stream->m_format = info.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    // The default chunk is an eighth of a second: 44100 Hz gives 5512 frames, so m_scratch holds
    // 11024 samples in stereo.
    stream->m_chunkFrames = setup.chunkFrames > 0 ? setup.chunkFrames : std::max<int64_t>(1, info.sampleRate / 8);
    stream->m_scratch.resize(static_cast<size_t>(stream->m_chunkFrames * info.channels));
    // A stream nobody refills would stop after its first buffers: without the thread it is not
    // played at all (the device is let go with the stream).
    OpenALStream* self = stream.get();
    if (!startThread(stream->m_thread, "an audio stream's refill thread", "the stream is not played",
                     [self] { self->threadBody(); })) {
        if (error)
            *error = AL_OUT_OF_MEMORY;
        return nullptr;
    }
    return stream;
}

OpenALStream::~OpenALStream()
{
    // The refill thread is ended first so that it cannot touch the source or buffers while they
    // are deleted below.
    stopThread();
    if (m_prepared) {
        alSourceStop(m_source);
        // Buffers still attached to a source cannot be deleted: detach them first.
        alSourcei(m_source, AL_BUFFER, 0);
        if (m_ownSource)
            alDeleteSources(1, &m_source);
        alDeleteBuffers(static_cast<ALsizei>(m_buffers.size()), m_buffers.data());
        // Clears any error left by the teardown, because other code shares this context and reads
        // the same error state.
        alGetError();
    }
    OpenALDevice::release();
}

void OpenALStream::stopThread()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // m_exit is set under the lock so that the thread's wait predicate cannot miss it between
        // its check and its sleep.
        m_exit = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool OpenALStream::prepareLocked()
{
    if (m_prepared)
        return true;
    // Clears stale errors so that the checks below see only this method's calls.
    alGetError();
    if (m_ownSource) {
        alGenSources(1, &m_source);
        m_lastError = alGetError();
        if (m_lastError != AL_NO_ERROR) {
            platformLog("AudioPlayer: no OpenAL source could be made");
            return false;
        }
    }
    m_buffers.assign(static_cast<size_t>(m_bufferCount), 0);
    alGenBuffers(m_bufferCount, m_buffers.data());
    m_lastError = alGetError();
    if (m_lastError != AL_NO_ERROR) {
        m_buffers.clear();
        // A lent source's owner reports the failure in its own words.
        if (m_ownSource) {
            alDeleteSources(1, &m_source);
            platformLog("AudioPlayer: no OpenAL buffers could be made");
        }
        return false;
    }
    if (m_ownSource) {
        alSourcef(m_source, AL_GAIN, m_gain);
        alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
    }
    // The source's own looping would replay only the queued chunks: the refill loop goes round.
    alSourcei(m_source, AL_LOOPING, AL_FALSE);
    // Every buffer starts out free; fillLocked() takes buffers from the back of this list.
    m_freeBuffers = m_buffers;
    m_prepared = true;
    alGetError();
    return true;
}

bool OpenALStream::prepare()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return prepareLocked();
}

void OpenALStream::setLeadIn(std::vector<std::vector<int16_t>> chunks)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_leadIn = std::move(chunks);
}

void OpenALStream::clearQueueLocked()
{
    if (!m_prepared)
        return;
    // Stopping and then detaching the buffer unqueues every buffer at once, so all of them can be
    // marked free again. m_nextFrame is left unchanged, and each caller sets it.
    alSourceStop(m_source);
    alSourcei(m_source, AL_BUFFER, 0);
    m_queue.clear();
    m_freeBuffers = m_buffers;
    // Clearing this lets fillLocked() read again after the file had run out.
    m_atEnd = false;
    alGetError();
}

// Precondition: m_freeBuffers is not empty, and every caller checks this first. The byte size is
// frames × channels × 2; for example, 5512 stereo frames come to 22048 bytes.
void OpenALStream::queueLocked(const int16_t* samples, int64_t frames)
{
    ALuint buffer = m_freeBuffers.back();
    m_freeBuffers.pop_back();
    alBufferData(buffer, m_format, samples, static_cast<ALsizei>(frames * m_channels * 2), m_rate);
    alSourceQueueBuffers(m_source, 1, &buffer);
    m_queue.push_back(Chunk{buffer, m_nextFrame, frames});
    m_nextFrame += frames;
}

void OpenALStream::refillLocked()
{
    ALint processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    // Processed buffers come off the source in queue order, so each unqueue matches
    // m_queue.front().
    while (processed-- > 0 && !m_queue.empty()) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_source, 1, &buffer);
        m_freeBuffers.push_back(m_queue.front().buffer);
        m_queue.pop_front();
    }
    fillLocked();
}

void OpenALStream::fillLocked()
{
    while (!m_freeBuffers.empty() && !m_atEnd) {
        int64_t got = m_reader.readFrames(m_scratch.data(), m_chunkFrames);
        if (got == 0) {
            // End of the file: go round again while loops remain. A file that gives nothing even
            // from its start ends here too, so an empty file cannot spin.
            if (m_loopsLeft != 0 && m_nextFrame > 0 && m_reader.seek(0)) {
                if (m_loopsLeft > 0)
                    --m_loopsLeft;
                m_nextFrame = 0;
                continue;
            }
            m_atEnd = true;
            break;
        }
        queueLocked(m_scratch.data(), got);
    }
    alGetError();
}

// AL_SAMPLE_OFFSET counts from the first buffer still queued. For example, with 5512-frame chunks
// starting at 11024 and 16536 and an offset of 6000, the first chunk is skipped (488 frames
// remain), giving 16536 + 488 = 17024.
int64_t OpenALStream::currentFrameLocked() const
{
    // Nothing is queued, so the last recorded position stands.
    if (!m_prepared || m_queue.empty())
        return m_position;
    ALint offset = 0;
    alGetSourcei(m_source, AL_SAMPLE_OFFSET, &offset);
    int64_t remaining = offset;
    for (const Chunk& chunk : m_queue) {
        if (remaining < chunk.frames)
            return chunk.startFrame + remaining;
        remaining -= chunk.frames;
    }
    const Chunk& last = m_queue.back();
    return last.startFrame + last.frames;
}

bool OpenALStream::startLocked()
{
    if (!prepareLocked())
        return false;
    ALint state = AL_INITIAL;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    // A paused source only needs alSourcePlay. Every other case rebuilds the queue from
    // m_position.
    if (!(m_paused && state == AL_PAUSED)) {
        clearQueueLocked();
        // A position at or past the end starts the stream over from the beginning.
        if (m_position >= m_frames)
            m_position = 0;
        m_nextFrame = 0;
        if (m_position == 0) {
            // The loop count starts again only for a play that begins at frame 0.
            m_loopsLeft = m_numberOfLoops;
            // Chunks decoded ahead play first; the file is read on from where they end.
            for (const std::vector<int16_t>& chunk : m_leadIn) {
                int64_t frames = static_cast<int64_t>(chunk.size()) / m_channels;
                if (frames > 0 && !m_freeBuffers.empty())
                    queueLocked(chunk.data(), frames);
            }
            m_leadIn.clear();
        }
        // After the lead-in, m_nextFrame (advanced by queueLocked) is where the file must
        // continue.
        int64_t from = m_nextFrame > 0 ? m_nextFrame : m_position;
        // If the seek fails, playback falls back to the start of the file, and the lead-in queued
        // above is dropped with the rest of the queue.
        if (!m_reader.seek(from)) {
            m_reader.seek(0);
            clearQueueLocked();
            from = 0;
            m_position = 0;
        }
        m_nextFrame = from;
        // Only fill: nothing queued now has played, though a stopped source counts every
        // queued buffer as processed.
        fillLocked();
        // Nothing could be read, for example from an empty file.
        if (m_queue.empty())
            return false;
    }
    alGetError();
    alSourcePlay(m_source);
    m_lastError = alGetError();
    if (m_lastError != AL_NO_ERROR)
        return false;
    m_playing = true;
    m_paused = false;
    m_ended = false;
    return true;
}

bool OpenALStream::play()
{
    bool started;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_playing)
            return true;
        started = startLocked();
    }
    // Wakes the refill thread, which waits for m_playing. The notify comes after the lock is
    // released.
    m_wake.notify_all();
    return started;
}

void OpenALStream::pause()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_playing)
        return;
    // The position is recorded before pausing, so that startLocked() can rebuild from here if the
    // source has left AL_PAUSED by the time play() is called.
    m_position = currentFrameLocked();
    alSourcePause(m_source);
    m_playing = false;
    m_paused = true;
}

void OpenALStream::stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_prepared)
        return;
    if (m_playing || m_paused)
        m_position = currentFrameLocked();
    clearQueueLocked();
    m_playing = false;
    m_paused = false;
}

bool OpenALStream::isPlaying() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_playing;
}

int64_t OpenALStream::currentFrame() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return (m_playing || m_paused) ? currentFrameLocked() : m_position;
}

void OpenALStream::seek(int64_t frame)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Clamps to [0, m_frames]. A value of m_frames makes startLocked() wrap to 0. A paused stream
    // stays stopped at the new frame.
    m_position = std::clamp<int64_t>(frame, 0, m_frames);
    bool wasPlaying = m_playing;
    clearQueueLocked();
    m_paused = false;
    m_playing = false;
    if (wasPlaying)
        startLocked();
}

float OpenALStream::gain() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_gain;
}

void OpenALStream::setGain(float gain)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_gain = std::clamp(gain, 0.0f, 1.0f);
    // A lent source keeps its owner's gain, so only the stream's own source is changed.
    if (m_prepared && m_ownSource)
        alSourcef(m_source, AL_GAIN, m_gain);
}

int OpenALStream::numberOfLoops() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_numberOfLoops;
}

void OpenALStream::setNumberOfLoops(int loops)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Any value below -1 becomes -1 (endless). m_loopsLeft is never decremented at -1, so playback
    // goes round forever.
    m_numberOfLoops = loops < -1 ? -1 : loops;
    // Resetting here restarts the count even in the middle of playback.
    m_loopsLeft = m_numberOfLoops;
}

void OpenALStream::setEndedCallback(EndedCallback callback)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_onEnded = std::move(callback);
}

bool OpenALStream::ended() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ended;
}

bool OpenALStream::isCaughtUp() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_playing || !m_prepared)
        return true;
    ALint state = AL_PLAYING;
    ALint processed = 0;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    // A stopped source is the refill thread's to restart (it ran dry) or to end (it played out).
    return processed == 0 && state != AL_STOPPED;
}

int OpenALStream::lastOpenALError() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastError;
}

void OpenALStream::threadBody()
{
    // The lock is held throughout and released only inside the waits, so the public methods run
    // between polls.
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_exit) {
        if (!m_playing) {
            // Sleeps until play() or stopThread() changes the state.
            m_wake.wait(lock, [this] { return m_exit || m_playing; });
            continue;
        }
        refillLocked();
        ALint state = AL_PLAYING;
        alGetSourcei(m_source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) {
            if (!m_queue.empty()) {
                // Underrun: the refill came late and the source ran dry; go on from the new data.
                alSourcePlay(m_source);
                alGetError();
            } else if (m_atEnd) {
                // The last buffer has played: back to the start, as the phone's player does.
                clearQueueLocked();
                m_playing = false;
                m_paused = false;
                m_position = 0;
                m_loopsLeft = m_numberOfLoops;
                m_ended = true;
                if (m_onEnded)
                    m_onEnded();
                // After the stream ends, the loop goes back to waiting for play().
                continue;
            }
        }
        // Waking early on notify is harmless, because the loop just polls again.
        m_wake.wait_for(lock, std::chrono::milliseconds(m_pollMilliseconds));
    }
}

} // namespace host
