#pragma once

namespace platform {

// The one audio output: a stereo float mixer at kOutputRate that sums every
// registered source (effect voices, the Ogg stream, the MIDI synthesiser).
constexpr int kOutputRate = 44100;

enum class AudioBackend {
    Sdl,      // a real SDL2 device; the mixer runs on SDL's audio thread
    Null,     // accepts everything and plays nothing; time never advances
    Offline,  // the caller mixes by hand with RenderAudio (tests, benchmarks)
};

// Something the mixer sums: adds `frames` stereo frames into `out`
// (interleaved left, right). Called with the mixer lock held.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    virtual void MixInto(float* out, int frames) = 0;
};

// False when the SDL device cannot be opened (the output stays closed).
// Reopening closes the previous output first.
bool OpenAudio(AudioBackend backend);
// The backend the game opens (Sdl unless a test or a headless run chose another).
void SetPreferredAudioBackend(AudioBackend backend);
AudioBackend PreferredAudioBackend();
void CloseAudio();
bool IsAudioOpen();
AudioBackend CurrentAudioBackend();

// Sources register themselves for their whole life; unregistering waits for a
// mix in progress, so a source may be destroyed right after it returns.
void RegisterAudioSource(AudioSource* source);
void UnregisterAudioSource(AudioSource* source);

// Offline output: mixes `frames` stereo frames of every source into `out`
// (cleared first). Does nothing on another backend.
void RenderAudio(float* out, int frames);

// Decibels in hundredths (-10000 silent .. 0 full) to a linear gain.
float GainFromHundredthsDb(int volume);

}  // namespace platform
