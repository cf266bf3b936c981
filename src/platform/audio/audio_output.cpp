/*
 * Mixes the registered sources into one stereo stream, pulled either by SDL's audio thread or by
 * RenderAudio. One mutex guards the source list and the output state and is held for a whole mix,
 * so a source must not register or unregister from inside MixInto. OpenAudio always starts from a
 * closed output, and CloseAudio leaves the sources registered for the next open.
 */
#include "platform/audio/audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace platform {
namespace {

struct Mixer {
    std::mutex mutex;
    std::vector<AudioSource*> sources;
    bool open = false;
    AudioBackend backend = AudioBackend::Null;
    SDL_AudioDeviceID device = 0;
    bool initialisedSdlAudio = false;
};

// Never destroyed: sources with static storage unregister during exit, after
// any function-local static would be gone. The device itself is closed by
// CloseAudio on the release path, never by a destructor.
Mixer& TheMixer() {
    static Mixer* mixer = new Mixer;
    return *mixer;
}

// Mixer lock held.
void MixLocked(Mixer& mixer, float* out, int frames) {
    // Sources add to the buffer, so it has to start at zero; each frame is two floats.
    std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
    for (AudioSource* source : mixer.sources) source->MixInto(out, frames);
}

void SdlCallback(void* user, Uint8* stream, int len) {
    auto& mixer = *static_cast<Mixer*>(user);
    // The length is in bytes: 8192 bytes at 8 per stereo frame are 1024 frames.
    int frames = len / static_cast<int>(2 * sizeof(float));
    std::lock_guard lock(mixer.mutex);
    auto* out = reinterpret_cast<float*>(stream);
    MixLocked(mixer, out, frames);
    // The sum may leave the valid range: two sources at 0.8 give 1.6, held to 1.0. RenderAudio
    // returns its sums unclamped.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

std::atomic<AudioBackend> g_preferred{AudioBackend::Sdl};

}  // namespace

void SetPreferredAudioBackend(AudioBackend backend) {
    g_preferred = backend;
}
AudioBackend PreferredAudioBackend() {
    return g_preferred;
}

bool OpenAudio(AudioBackend backend) {
    Mixer& mixer = TheMixer();
    // Called before the lock is taken here, because CloseAudio locks the same non-recursive mutex.
    CloseAudio();
    if (backend != AudioBackend::Sdl) {
        std::lock_guard lock(mixer.mutex);
        mixer.backend = backend;
        mixer.open = true;
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = kOutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = SdlCallback;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // SDL converts to whatever the hardware wants.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    // The subsystem start is undone here, since CloseAudio only does so once initialisedSdlAudio
    // is set.
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    {
        std::lock_guard lock(mixer.mutex);
        mixer.device = device;
        mixer.initialisedSdlAudio = true;
        mixer.backend = AudioBackend::Sdl;
        mixer.open = true;
    }
    // SDL opens a device paused, so callbacks begin here, after the mixer state is stored.
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void CloseAudio() {
    Mixer& mixer = TheMixer();
    // SDL_CloseAudioDevice waits for the callback, which takes the mixer lock.
    SDL_AudioDeviceID device = 0;
    bool sdl = false;
    {
        // The handles are taken out under the lock and closed after it is released; closing inside
        // would deadlock with a callback waiting for the lock. A second call finds zeros and
        // closes nothing.
        std::lock_guard lock(mixer.mutex);
        device = mixer.device;
        sdl = mixer.initialisedSdlAudio;
        mixer.device = 0;
        mixer.initialisedSdlAudio = false;
        mixer.open = false;
        mixer.backend = AudioBackend::Null;
    }
    if (device != 0) SDL_CloseAudioDevice(device);
    if (sdl) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool IsAudioOpen() {
    Mixer& mixer = TheMixer();
    std::lock_guard lock(mixer.mutex);
    return mixer.open;
}

AudioBackend CurrentAudioBackend() {
    Mixer& mixer = TheMixer();
    std::lock_guard lock(mixer.mutex);
    return mixer.backend;
}

void RegisterAudioSource(AudioSource* source) {
    Mixer& mixer = TheMixer();
    std::lock_guard lock(mixer.mutex);
    mixer.sources.push_back(source);
}

void UnregisterAudioSource(AudioSource* source) {
    Mixer& mixer = TheMixer();
    std::lock_guard lock(mixer.mutex);
    // Removes every matching entry, so a source registered twice is gone after one call; an
    // unknown one changes nothing.
    std::erase(mixer.sources, source);
}

void RenderAudio(float* out, int frames) {
    Mixer& mixer = TheMixer();
    std::lock_guard lock(mixer.mutex);
    // On this return `out` is left as it was, not cleared.
    if (!mixer.open || mixer.backend != AudioBackend::Offline || frames <= 0) return;
    MixLocked(mixer, out, frames);
}

float GainFromHundredthsDb(int volume) {
    if (volume <= -10000) return 0.0f;
    if (volume >= 0) return 1.0f;
    // 2000 units are a factor of ten: -2000 gives 0.1 and -4000 gives 0.01.
    return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

}  // namespace platform
