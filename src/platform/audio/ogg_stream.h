#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/audio_output.h"

namespace platform {

// An Ogg Vorbis file streamed into the mixer, decoded as it plays.
class OggStream : public AudioSource {
public:
    // A loop count that never runs out.
    static constexpr int32_t kEndless = 2147483647;

    OggStream();
    ~OggStream() override;
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    // Closes what was open, then opens the file; false (and closed) when it
    // cannot be read or is not Ogg Vorbis. The stream stands stopped at 0.
    bool Open(const std::filesystem::path& path);
    // The same on a file opened for reading, which the stream takes over.
    bool Open(std::FILE* source);
    void Close();
    bool IsOpen() const;
    // Starts, or continues from where Stop left it.
    void Play();
    // Pauses and keeps the position.
    void Stop();
    bool IsPlaying() const;
    // Back to the first sample.
    void Rewind();
    // How many times the file starts again after it ends; kEndless for ever.
    void SetLoopCount(int32_t loops);
    // Frames of the file decoded so far in this pass (tests).
    int64_t DecodedFrames() const;

    void MixInto(float* out, int frames) override;

private:
    struct Decoder;
    bool NextFrameLocked(float& left, float& right);
    void ResetResamplerLocked();

    mutable std::mutex mutex_;
    std::unique_ptr<Decoder> decoder_;
    bool playing_ = false;
    int32_t loops_ = 0;
    double step_ = 1.0;
    double frac_ = 0;
    bool primed_ = false;
    float cur_[2] = {0, 0};
    float next_[2] = {0, 0};
};

}  // namespace platform
