/*
 * Keeps each sound effect as a group of buffers over one set of samples and starts them in turn.
 * DS_Init opens the output; while it is closed, making a group reports success without doing
 * anything and playing is silent, so callers need no separate path for a machine without sound.
 * DSCreateBufferGropes remembers the table it fills, which is how PlaySeOnKey and DS_Release reach
 * it.
 */
#include "media/sound/ds_sound.h"

#include <algorithm>
#include <new>

#include "foundation/error_log.h"
#include "foundation/sjis_literal.h"
#include "media/sound/wave_data.h"
#include "platform/audio/audio_output.h"

namespace {

// The "DirectSound object": set while the output is open for the effects.
bool g_dsOpen = false;
// Borrowed, not owned: the table must live until DS_Release drops this pointer.
CheckedVector<BufferGrope>* g_registeredTable = nullptr;

void LogF(const char* utf8, std::string_view path) {
    // The copy supplies the terminating zero that %s needs and a string_view does not promise.
    std::string name(path);
    ErrorLogF(SjisLiteral(utf8).c_str(), name.c_str());
}

// An index out of range and a slot whose buffer was not made both give null, so callers handle
// them with one test.
platform::SoundBuffer* BufferAt(BufferGrope& grope, int index) {
    if (index < 0 || static_cast<size_t>(index) >= grope.buffers.size()) return nullptr;
    return grope.buffers[static_cast<size_t>(index)].get();
}

}  // namespace

bool DSIsOpen() {
    return g_dsOpen;
}

bool DS_Init(void* window, int frequency, int bits, int channels) {
    if (g_dsOpen) return true;
    if (!platform::OpenAudio(platform::PreferredAudioBackend())) {
        ErrorLog("DIRECTSOUNDCREATE_ERR!");
        return false;
    }
    g_dsOpen = true;
    return true;
}

int DSCreateBufferGropes(CheckedVector<BufferGrope>& table,
                         CheckedVector<SoundEffectDef>& definitions, int volume) {
    g_registeredTable = &table;
    for (size_t i = 0; i < table.size(); ++i) {
        BufferGrope& grope = table[i];
        // Groups that already hold buffers are left alone, so a repeated call does not rebuild
        // them.
        if (!grope.buffers.empty()) continue;
        const SoundEffectDef& def = definitions.CheckedVectorAt(static_cast<int>(i));
        // A nonzero volume argument overrides the definition's own. A failed entry does not stop
        // the loop; the effects after it are still made.
        DSCreateBufferGropeFromFile(grope, def.path, def.copies, volume != 0 ? volume : def.volume);
    }
    return 1;
}

bool DSCreateBufferFromWave(std::unique_ptr<platform::SoundBuffer>& slot, std::string_view path) {
    WaveData wave;
    if (!LoadWave(path, wave)) {
        LogF("%s読み込み失敗！", path);
        return false;
    }
    const WAVEFORMATEX& f = wave.wfx;
    // The output refuses what a sound card would: a cut format chunk, no
    // channels or bits, or a block size that does not match them.
    platform::PcmFormat format{f.nChannels, f.wBitsPerSample, static_cast<int>(f.nSamplesPerSec)};
    // The block size is the bytes of one sample across all channels: 2 channels of 16 bits need 2
    // * 16 / 8 = 4.
    bool valid = wave.nFormatBytes >= 16 && f.nChannels != 0 && f.wBitsPerSample != 0 &&
                 f.nBlockAlign != 0 && f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8 &&
                 f.nSamplesPerSec <= 200000;
    if (valid) slot = platform::SoundBuffer::Create(format, wave.samples.data(), wave.nSize);
    // f refers into wave, so the format and samples must be used before this point.
    FreeWave(wave);
    if (!valid || !slot) {
        // An invalid wave leaves an earlier buffer in the slot; dropping it makes every failure
        // end with an empty slot.
        slot.reset();
        LogF("%s生成失敗！", path);
        return false;
    }
    return true;
}

bool DSDuplicateBuffer(std::unique_ptr<platform::SoundBuffer>& slot,
                       const std::unique_ptr<platform::SoundBuffer>& source) {
    if (!g_dsOpen) return true;
    if (!source) return false;
    slot = source->Duplicate();
    return slot != nullptr;
}

bool DSCreateBufferGropeFromFile(BufferGrope& grope, std::string_view path, int count, int volume) {
    if (!g_dsOpen) return true;
    DSReleaseBufferGrope(grope);
    // The release returns early for a group without buffers, so this also clears a leftover name,
    // count or turn.
    grope = BufferGrope{};
    if (count < 1) {
        LogF("%sのメモリ確保失敗！", path);
        return false;
    }
    try {
        grope.buffers.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        LogF("%sのメモリ確保失敗！", path);
        return false;
    }
    // Buffer 0 must come first, because the others are duplicated from it.
    if (!DSCreateBufferFromWave(grope.buffers[0], path)) return false;
    for (int i = 1; i < count; ++i) {
        if (!DSDuplicateBuffer(grope.buffers[static_cast<size_t>(i)], grope.buffers[0])) {
            LogF("%sのメモリ共用バッファの生成失敗！", path);
            return false;
        }
    }
    // The count is set only after all duplicates exist. If one fails, it stays 0 and the turn
    // falls back to buffer 0 after each play, so the effect still sounds from that buffer.
    grope.count = count;
    grope.name = std::string(path);
    if (volume != 0)
        for (int i = 0; i < count; ++i) DSSetVolume(grope, i, volume, 0);
    return true;
}

void DSPlayBufferGrope(BufferGrope& grope, int flags) {
    if (!g_dsOpen) return;
    platform::SoundBuffer* buffer = BufferAt(grope, grope.next);
    if (buffer == nullptr) return;
    buffer->Stop();
    buffer->SetPosition(0);
    buffer->Play();
    // With 3 buffers the turn runs 0, 1, 2, 0. A fourth quick start therefore cuts off the oldest
    // sound.
    if (++grope.next >= grope.count) grope.next = 0;
}

void DSPlayBuffer(BufferGrope& grope, int index, int flags) {
    if (!g_dsOpen) return;
    platform::SoundBuffer* buffer = BufferAt(grope, index);
    if (buffer == nullptr) return;
    buffer->Stop();
    buffer->SetPosition(0);
    buffer->Play();
}

// The group shrinks to a single buffer, which plays at once. With the output closed the old
// buffers still go and the result is true.
bool DSReplaceBufferGrope(BufferGrope& grope, std::string_view path, int volume) {
    DSReleaseBufferGrope(grope);
    if (!DSCreateBufferGropeFromFile(grope, path, 1, volume)) {
        ErrorLog(SjisLiteral("DSCreateBufferGropeFromFile失敗！"));
        return false;
    }
    DSPlayBuffer(grope, 0, 0);
    return true;
}

int DSSetVolume(BufferGrope& grope, int index, int volume, int relative) {
    if (!g_dsOpen) return 0;
    platform::SoundBuffer* buffer = BufferAt(grope, index);
    if (buffer == nullptr) return 0;
    long v = volume;
    // Adding -500 to a volume of -9800 gives -10300, which the clamp raises to -10000.
    if (relative == 1) v += buffer->Volume();
    v = std::clamp(v, -10000L, 0L);
    buffer->SetVolume(static_cast<int>(v));
    return static_cast<int>(v);
}

int DSGetVolume(BufferGrope& grope, int index) {
    if (!g_dsOpen) return 0;
    platform::SoundBuffer* buffer = BufferAt(grope, index);
    // 0 is also full volume, so the result cannot tell a missing buffer from a loud one.
    return buffer == nullptr ? 0 : buffer->Volume();
}

void DSReleaseBufferGrope(BufferGrope& grope) {
    if (grope.buffers.empty()) return;
    // Duplicates go before buffer 0, which holds the samples: with 3 buffers the loop frees 2 and
    // then 1.
    for (size_t i = grope.buffers.size(); i-- > 1;) grope.buffers[i].reset();
    grope.buffers[0].reset();
    grope.buffers.clear();
    grope.count = 0;
    grope.next = 0;
}

void DS_Release() {
    // Groups are emptied before the output closes beneath them, and also when it was never opened.
    if (g_registeredTable != nullptr) {
        for (BufferGrope& grope : *g_registeredTable) DSReleaseBufferGrope(grope);
        g_registeredTable = nullptr;
    }
    if (!g_dsOpen) return;
    platform::CloseAudio();
    g_dsOpen = false;
}

void PlaySeOnKey(int dirBits, int mask, int n) {
    if (g_registeredTable == nullptr) return;
    // 3 covers left and right, 12 up and down. A diagonal such as 9 with mask 3 starts the effect
    // twice, on successive turns of the group.
    if ((mask & 1) && (dirBits & 3)) DSPlayBufferGrope(g_registeredTable->CheckedVectorAt(n), 0);
    if ((mask & 2) && (dirBits & 12)) DSPlayBufferGrope(g_registeredTable->CheckedVectorAt(n), 0);
}
