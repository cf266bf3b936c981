#include "platform/audio/ogg_stream.h"

#include <vorbis/vorbisfile.h>

#include "platform/regular_file.h"

namespace platform {

// Owned through a pointer, so a decoder can be built and destroyed without the lock and is only
// swapped under it. ov_clear also closes the file.
struct OggStream::Decoder {
    OggVorbis_File file{};
    int channels = 1;
    std::vector<float> chunk;  // interleaved stereo frames decoded ahead
    size_t chunkPos = 0;
    int64_t decoded = 0;
    ~Decoder() { ov_clear(&file); }
};

OggStream::OggStream() {
    RegisterAudioSource(this);
}

OggStream::~OggStream() {
    // Unregistering comes before Close, while everything MixInto uses still exists.
    UnregisterAudioSource(this);
    Close();
}

bool OggStream::Open(const std::filesystem::path& path) {
    // A FIFO or device in the file's place is refused, not waited on.
    std::FILE* file = OpenRegularFile(path, "rb");
    if (file == nullptr) {
        Close();
        return false;
    }
    return Open(file);
}

bool OggStream::Open(std::FILE* source) {
    if (source == nullptr) {
        Close();
        return false;
    }
    // The file is opened outside the lock, which the mixer waits on for every
    // block: opening must not stall the other sounds. Decoders are freed
    // outside it for the same reason.
    std::unique_ptr<Decoder> old;
    {
        std::lock_guard lock(mutex_);
        old = std::move(decoder_);
        playing_ = false;
    }
    old.reset();

    auto decoder = std::make_unique<Decoder>();
    if (ov_open_callbacks(source, &decoder->file, nullptr, 0, OV_CALLBACKS_DEFAULT) != 0) {
        // A failed open clears the decoder but leaves the file to us.
        std::fclose(source);
        decoder->file = OggVorbis_File{};
        return false;
    }
    vorbis_info* info = ov_info(&decoder->file, -1);
    if (info == nullptr || info->channels < 1 || info->rate <= 0) return false;
    decoder->channels = info->channels;
    const double step = static_cast<double>(info->rate) / kOutputRate;
    {
        std::lock_guard lock(mutex_);
        old = std::move(decoder_);
        decoder_ = std::move(decoder);
        playing_ = false;
        step_ = step;
        ResetResamplerLocked();
    }
    return true;
}

void OggStream::Close() {
    // Declared outside the locked block so that the decoder is destroyed after the mutex is
    // released.
    std::unique_ptr<Decoder> old;
    {
        std::lock_guard lock(mutex_);
        old = std::move(decoder_);
        playing_ = false;
    }
}

bool OggStream::IsOpen() const {
    std::lock_guard lock(mutex_);
    return decoder_ != nullptr;
}

void OggStream::Play() {
    std::lock_guard lock(mutex_);
    playing_ = decoder_ != nullptr;
}

void OggStream::Stop() {
    std::lock_guard lock(mutex_);
    playing_ = false;
}

bool OggStream::IsPlaying() const {
    std::lock_guard lock(mutex_);
    return playing_;
}

void OggStream::Rewind() {
    std::lock_guard lock(mutex_);
    if (!decoder_) return;
    ov_pcm_seek(&decoder_->file, 0);
    // Frames decoded ahead belong to the old position and would otherwise be heard after the seek.
    // playing_ is left alone, so a playing stream carries on from the start.
    decoder_->chunk.clear();
    decoder_->chunkPos = 0;
    decoder_->decoded = 0;
    ResetResamplerLocked();
}

void OggStream::SetLoopCount(int32_t loops) {
    std::lock_guard lock(mutex_);
    // Counts repeats, not passes: 2 plays the file three times, and 0 or less plays it once.
    // NextFrameLocked uses the count up, and Rewind does not restore it.
    loops_ = loops < 0 ? 0 : loops;
}

int64_t OggStream::DecodedFrames() const {
    std::lock_guard lock(mutex_);
    return decoder_ ? decoder_->decoded : 0;
}

void OggStream::ResetResamplerLocked() {
    frac_ = 0;
    // Makes the next MixInto fetch a new pair of frames before it interpolates.
    primed_ = false;
    cur_[0] = cur_[1] = next_[0] = next_[1] = 0;
}

// The next frame of the file, looping as the count allows; false at the end.
bool OggStream::NextFrameLocked(float& left, float& right) {
    Decoder& d = *decoder_;
    bool seekedWithoutData = false;
    while (d.chunkPos >= d.chunk.size()) {
        float** pcm = nullptr;
        int section = 0;
        long got = ov_read_float(&d.file, &pcm, 1024, &section);
        // A gap in the data is not the end: reading resumes behind it.
        if (got == OV_HOLE) continue;
        if (got <= 0) {
            // End of the file (or an unreadable rest): loop or finish. A file
            // that yields nothing right after a rewind would loop for ever.
            if (loops_ == 0 || seekedWithoutData) return false;
            if (loops_ != kEndless) --loops_;
            if (ov_pcm_seek(&d.file, 0) != 0) return false;
            d.decoded = 0;
            seekedWithoutData = true;
            continue;
        }
        // A chained file can change its channel count between sections, so it is looked up for
        // each block. Mono goes to both sides, and channels past the second are ignored.
        vorbis_info* info = ov_info(&d.file, section);
        int channels = info ? info->channels : d.channels;
        d.chunk.resize(static_cast<size_t>(got) * 2);
        for (long i = 0; i < got; ++i) {
            d.chunk[2 * i] = pcm[0][i];
            d.chunk[2 * i + 1] = channels > 1 ? pcm[1][i] : pcm[0][i];
        }
        d.chunkPos = 0;
        // Counts whole blocks as they are decoded, so it runs ahead of what has been mixed.
        d.decoded += got;
    }
    left = d.chunk[d.chunkPos];
    right = d.chunk[d.chunkPos + 1];
    d.chunkPos += 2;
    return true;
}

void OggStream::MixInto(float* out, int frames) {
    std::lock_guard lock(mutex_);
    if (!playing_ || !decoder_) return;
    // Interpolation needs the frames on both sides of the position, so two are read before the
    // first output.
    if (!primed_) {
        if (!NextFrameLocked(cur_[0], cur_[1]) || !NextFrameLocked(next_[0], next_[1])) {
            playing_ = false;
            return;
        }
        primed_ = true;
    }
    for (int i = 0; i < frames; ++i) {
        float f = static_cast<float>(frac_);
        out[2 * i] += cur_[0] + (next_[0] - cur_[0]) * f;
        out[2 * i + 1] += cur_[1] + (next_[1] - cur_[1]) * f;
        frac_ += step_;
        // A step above 1 can pass several source frames: from 0, a step of 2.5 advances twice and
        // leaves 0.5. A step of 0.5 advances on every second output frame.
        while (frac_ >= 1.0) {
            frac_ -= 1.0;
            cur_[0] = next_[0];
            cur_[1] = next_[1];
            if (!NextFrameLocked(next_[0], next_[1])) {
                // The end: stand at the beginning, stopped.
                playing_ = false;
                ov_pcm_seek(&decoder_->file, 0);
                decoder_->chunk.clear();
                decoder_->chunkPos = 0;
                decoder_->decoded = 0;
                ResetResamplerLocked();
                return;
            }
        }
    }
}

}  // namespace platform
