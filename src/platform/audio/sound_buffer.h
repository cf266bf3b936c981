#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/audio_output.h"

namespace platform {

// The PCM format of a sound buffer's samples.
struct PcmFormat {
    int channels = 1;        // 1 or 2
    int bitsPerSample = 8;   // 8 (unsigned) or 16 (signed little-endian)
    int sampleRate = 22050;  // 100 .. 200000 frames per second
};

// One voice of the mixer holding a wave's samples in its own format,
// resampled to the output as it plays. Duplicates share the samples and play
// independently. All operations are safe against the mixer thread.
class SoundBuffer : public AudioSource {
public:
    // nullptr when the format is not one of the above or the size is not a
    // whole number of frames (a trailing partial frame is dropped instead).
    static std::unique_ptr<SoundBuffer> Create(const PcmFormat& format, const void* bytes,
                                               size_t size);
    ~SoundBuffer() override;
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // A new voice over the same samples, stopped at 0 with this volume.
    std::unique_ptr<SoundBuffer> Duplicate() const;

    // Plays once from the current position to the end, then stops there.
    void Play();
    void Stop();
    // Sets the play position in frames (clamped to the length).
    void SetPosition(uint32_t frame);
    uint32_t Position() const;
    bool IsPlaying() const;
    // Hundredths of a decibel, clamped to -10000 .. 0.
    void SetVolume(int volume);
    int Volume() const;

    const PcmFormat& Format() const { return format_; }
    uint32_t FrameCount() const { return frames_; }

    void MixInto(float* out, int frames) override;

private:
    SoundBuffer(const PcmFormat& format, std::shared_ptr<const std::vector<uint8_t>> samples);
    void ReadFrame(uint32_t frame, float& left, float& right) const;

    const PcmFormat format_;
    const std::shared_ptr<const std::vector<uint8_t>> samples_;
    const uint32_t frames_;
    const double step_;  // source frames per output frame

    mutable std::mutex mutex_;
    double position_ = 0;
    bool playing_ = false;
    int volume_ = 0;
    float gain_ = 1.0f;
};

}  // namespace platform
