/*
 * Plays PCM samples held in memory, converting them to float and to the output rate while mixing.
 * Create checks the format and copies the bytes, the constructor registers the voice, and MixInto
 * then adds it to the output while it is playing. The samples and format never change after
 * construction, so duplicates share them without locking; the mutex guards only each voice's
 * position, play state and volume.
 */
#include "platform/audio/sound_buffer.h"

#include <algorithm>

namespace platform {

std::unique_ptr<SoundBuffer> SoundBuffer::Create(const PcmFormat& format, const void* bytes,
                                                 size_t size) {
    if (format.channels < 1 || format.channels > 2) return nullptr;
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return nullptr;
    if (format.sampleRate < 100 || format.sampleRate > 200000) return nullptr;
    size_t frameBytes = static_cast<size_t>(format.channels) * (format.bitsPerSample / 8);
    // Rounds down to whole frames: 10 bytes of 16-bit stereo, at 4 bytes a frame, keep 8 bytes, or
    // 2 frames.
    size_t whole = size / frameBytes * frameBytes;
    if (whole / frameBytes > UINT32_MAX) return nullptr;
    auto* begin = static_cast<const uint8_t*>(bytes);
    auto samples = std::make_shared<const std::vector<uint8_t>>(begin, begin + whole);
    return std::unique_ptr<SoundBuffer>(new SoundBuffer(format, std::move(samples)));
}

SoundBuffer::SoundBuffer(const PcmFormat& format,
                         std::shared_ptr<const std::vector<uint8_t>> samples)
    : format_(format),
      samples_(std::move(samples)),
      frames_(static_cast<uint32_t>(
          samples_->size() / (static_cast<size_t>(format.channels) * (format.bitsPerSample / 8)))),
      step_(static_cast<double>(format.sampleRate) / kOutputRate) {
    // Registered last, once all members are initialised. frames_ is computed from samples_, so
    // samples_ must stay declared before it.
    RegisterAudioSource(this);
}

SoundBuffer::~SoundBuffer() {
    UnregisterAudioSource(this);
}

std::unique_ptr<SoundBuffer> SoundBuffer::Duplicate() const {
    auto copy = std::unique_ptr<SoundBuffer>(new SoundBuffer(format_, samples_));
    // The copy is already registered here but still stopped, so it is not heard before its volume
    // is set.
    copy->SetVolume(Volume());
    return copy;
}

void SoundBuffer::Play() {
    std::lock_guard lock(mutex_);
    // At the end, or with no samples, this leaves the voice stopped; SetPosition must move it back
    // first.
    playing_ = position_ < frames_;
}

void SoundBuffer::Stop() {
    std::lock_guard lock(mutex_);
    playing_ = false;
}

void SoundBuffer::SetPosition(uint32_t frame) {
    std::lock_guard lock(mutex_);
    position_ = std::min(frame, frames_);
}

uint32_t SoundBuffer::Position() const {
    std::lock_guard lock(mutex_);
    return static_cast<uint32_t>(position_);
}

bool SoundBuffer::IsPlaying() const {
    std::lock_guard lock(mutex_);
    return playing_;
}

void SoundBuffer::SetVolume(int volume) {
    std::lock_guard lock(mutex_);
    volume_ = std::clamp(volume, -10000, 0);
    // The gain is stored so that mixing needs no decibel conversion.
    gain_ = GainFromHundredthsDb(volume_);
}

int SoundBuffer::Volume() const {
    std::lock_guard lock(mutex_);
    return volume_;
}

void SoundBuffer::ReadFrame(uint32_t frame, float& left, float& right) const {
    const uint8_t* p = samples_->data();
    if (format_.bitsPerSample == 8) {
        p += static_cast<size_t>(frame) * format_.channels;
        // Unsigned 8-bit samples are centred on 128: 0 becomes -1.0, 128 becomes 0 and 255 about
        // 0.99.
        left = (p[0] - 128) / 128.0f;
        right = format_.channels == 2 ? (p[1] - 128) / 128.0f : left;
    } else {
        p += static_cast<size_t>(frame) * format_.channels * 2;
        // The cast restores the sign of the little-endian pair: bytes 00 80 give -32768, which is
        // -1.0.
        left = static_cast<int16_t>(p[0] | p[1] << 8) / 32768.0f;
        right = format_.channels == 2 ? static_cast<int16_t>(p[2] | p[3] << 8) / 32768.0f : left;
    }
}

void SoundBuffer::MixInto(float* out, int frames) {
    std::lock_guard lock(mutex_);
    if (!playing_) return;
    for (int i = 0; i < frames; ++i) {
        // Checked before each read, so index stays below frames_. The last step may overshoot, and
        // the position is pulled back to the length.
        if (position_ >= frames_) {
            position_ = frames_;
            playing_ = false;
            break;
        }
        auto index = static_cast<uint32_t>(position_);
        float frac = static_cast<float>(position_ - index);
        float l0, r0, l1, r1;
        ReadFrame(index, l0, r0);
        if (index + 1 < frames_) {
            ReadFrame(index + 1, l1, r1);
        } else {
            // The last frame has no successor and is held: at position 9.5 of 10 frames, frame 9
            // is used for both ends.
            l1 = l0;
            r1 = r0;
        }
        out[2 * i] += (l0 + (l1 - l0) * frac) * gain_;
        out[2 * i + 1] += (r0 + (r1 - r0) * frac) * gain_;
        position_ += step_;
    }
}

}  // namespace platform
