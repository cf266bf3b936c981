#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/checked_vector.h"
#include "platform/audio/sound_buffer.h"

// A sound effect: buffers sharing one copy of the samples, played in turn so
// that a sound can start again while its previous start is still audible.
struct BufferGrope {
    std::string name;  // the file it was made from
    // Buffer 0 holds the samples; the others duplicate it. A slot stays empty
    // when its making failed.
    std::vector<std::unique_ptr<platform::SoundBuffer>> buffers;
    int count = 0;
    int next = 0;
};

// One row of the effect table.
struct SoundEffectDef {
    std::string path;
    int copies = 1;
    int volume = 0;  // hundredths of a decibel; applied only when not 0
    int enabled = 1;
};

// Opens the audio output (the window and the primary format are kept for the
// record; the mixer plays every wave in its own format). False when no output.
bool DS_Init(void* window, int frequency, int bits, int channels);
// Registers the table and makes every entry that has no buffers yet; 1.
int DSCreateBufferGropes(CheckedVector<BufferGrope>& table,
                         CheckedVector<SoundEffectDef>& definitions, int volume);
bool DSCreateBufferGropeFromFile(BufferGrope& grope, std::string_view path, int count, int volume);
bool DSCreateBufferFromWave(std::unique_ptr<platform::SoundBuffer>& slot, std::string_view path);
bool DSDuplicateBuffer(std::unique_ptr<platform::SoundBuffer>& slot,
                       const std::unique_ptr<platform::SoundBuffer>& source);
// Plays the next buffer in turn from its start (flags 0: once).
void DSPlayBufferGrope(BufferGrope& grope, int flags);
// Stops, rewinds and plays that one buffer.
void DSPlayBuffer(BufferGrope& grope, int index, int flags);
bool DSReplaceBufferGrope(BufferGrope& grope, std::string_view path, int volume);
// Sets (relative 1: adds to) one buffer's volume, clamped to -10000..0; the result.
int DSSetVolume(BufferGrope& grope, int index, int volume, int relative);
int DSGetVolume(BufferGrope& grope, int index);
void DSReleaseBufferGrope(BufferGrope& grope);
void DS_Release();
// Plays effect n of the registered table once for a horizontal move (mask
// bit 1) and once for a vertical one (mask bit 2).
void PlaySeOnKey(int dirBits, int mask, int n);

// Whether DS_Init has opened the output and DS_Release not yet closed it.
bool DSIsOpen();
