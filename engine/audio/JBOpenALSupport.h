#pragma once
// Whole-file loaders of the music stack's sound engine: one call turns a file into one block of
// PCM ready for alBufferData. The block is allocated with malloc; the caller frees it with free().
#include <AL/al.h>

#include <string>

namespace ge {

// Largest PCM block a whole-file load makes (64 MiB, about six minutes of 16-bit stereo at
// 44.1 kHz); longer files are refused rather than allowed to take memory without bound.
constexpr long long kJBMaxWholeFileBytes = 64LL * 1024 * 1024;

// ".wav" (any case) or no extension: the wave loader; anything else: the decoding loader.
void* JBGetOpenALAudioData(const std::string& filePath, ALsizei* outDataSize, ALenum* outDataFormat,
                           ALsizei* outSampleRate);
// Plain little-endian PCM of 8 or 16 bits, one or two channels, taken as stored (8-bit samples
// come out unsigned, as OpenAL wants them). Anything else is refused (null).
void* JBloadWaveAudioData(const std::string& filePath, ALsizei* outDataSize, ALenum* outDataFormat,
                          ALsizei* outSampleRate);
// Any readable format of one or two channels, decoded to 16-bit.
void* JBloadCafAudioData(const std::string& filePath, ALsizei* outDataSize, ALenum* outDataFormat,
                         ALsizei* outSampleRate);

// The same two loaders on a file image in memory (fuzzing).
void* JBloadWaveAudioDataFromMemory(const void* data, size_t size, ALsizei* outDataSize, ALenum* outDataFormat,
                                    ALsizei* outSampleRate);
void* JBloadCafAudioDataFromMemory(const void* data, size_t size, ALsizei* outDataSize, ALenum* outDataFormat,
                                   ALsizei* outSampleRate);

} // namespace ge
