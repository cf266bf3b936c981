/*
 * Plays queued buffers of timed MIDI events in step with the audio mixer. Out queues a pointer to
 * the caller's header; MixInto turns each event's delta into output frames, renders the
 * synthesiser up to that point and lets DispatchLocked play the event. Spent buffers go back to
 * the owner thread as posted messages. mutex_ guards the playing state, and methods ending in
 * Locked expect it to be held. The mixer's lock is taken before mutex_, never the other way round.
 */
#include "platform/audio/midi_stream.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Guards g_streamOpen, which Open claims and the destructor gives back.
std::mutex g_openMutex;
bool g_streamOpen = false;

// Assembles little-endian bytes: 01 02 00 00 gives 513. The top byte is cast first because it
// would otherwise be shifted as a signed int.
uint32_t ReadLe32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

std::string MidiErrorText(uint32_t code) {
    switch (code) {
        case kMidiOk:
            return "no error";
        case kMidiNoSoundFont:
            return "no MIDI synthesiser: no soundfont found";
        case kMidiAllocated:
            return "the MIDI output is already in use";
        case kMidiInvalidParam:
            return "invalid parameter";
        case kMidiUnprepared:
            return "the buffer is not prepared";
        case kMidiStillPlaying:
            return "the buffer is still playing";
        default:
            return "unknown MIDI error " + std::to_string(code);
    }
}

uint32_t MidiStream::Open(std::unique_ptr<MidiStream>& out, ThreadId owner) {
    // Destroying a stream already held in `out` frees the claim, so reopening through the same
    // pointer works. That stream is gone even if this open then fails.
    out.reset();
    std::shared_ptr<MidiSynth> synth = MidiSynthOverride();
    if (!synth) synth = SharedFluidSynth();
    if (!synth) return kMidiNoSoundFont;
    {
        // Claimed only once a synthesiser is found, so the return above leaves no claim behind.
        std::lock_guard lock(g_openMutex);
        if (g_streamOpen) return kMidiAllocated;
        g_streamOpen = true;
    }
    synth->ResetAll();
    out.reset(new MidiStream(owner, std::move(synth)));
    return kMidiOk;
}

MidiStream::MidiStream(ThreadId owner, std::shared_ptr<MidiSynth> synth)
    : owner_(owner), synth_(std::move(synth)) {
    // From here on the audio thread may call MixInto, so every member must already be initialised.
    RegisterAudioSource(this);
}

MidiStream::~MidiStream() {
    // Comes first and without mutex_: it waits for a running mix, and that mix may itself be
    // waiting for mutex_.
    UnregisterAudioSource(this);
    {
        std::lock_guard lock(mutex_);
        ReturnAllLocked();
        synth_->NotesOff();
    }
    std::lock_guard lock(g_openMutex);
    g_streamOpen = false;
}

uint32_t MidiStream::SetTimeDivision(uint32_t division) {
    division &= 0xFFFF;
    // SMPTE with zero ticks per frame is refused too, as it would make SamplesPerTickLocked divide
    // by zero.
    if (division == 0 || ((division & 0x8000) && (division & 0xFF) == 0)) return kMidiInvalidParam;
    std::lock_guard lock(mutex_);
    division_ = division;
    return kMidiOk;
}

uint32_t MidiStream::Prepare(MidiHeader& header) {
    if (header.data == nullptr || header.bytesRecorded > header.bufferLength)
        return kMidiInvalidParam;
    header.flags |= MHDR_PREPARED;
    return kMidiOk;
}

uint32_t MidiStream::Unprepare(MidiHeader& header) {
    std::lock_guard lock(mutex_);
    if (header.flags & MHDR_INQUEUE) return kMidiStillPlaying;
    header.flags &= ~MHDR_PREPARED;
    return kMidiOk;
}

uint32_t MidiStream::Out(MidiHeader& header) {
    std::lock_guard lock(mutex_);
    if (!(header.flags & MHDR_PREPARED)) return kMidiUnprepared;
    if (header.flags & MHDR_INQUEUE) return kMidiStillPlaying;
    // Checked again because the caller can change bytesRecorded after Prepare.
    if (header.bytesRecorded > header.bufferLength) return kMidiInvalidParam;
    header.flags = (header.flags & ~MHDR_DONE) | MHDR_INQUEUE;
    queue_.push_back(&header);
    return kMidiOk;
}

uint32_t MidiStream::Restart() {
    std::lock_guard lock(mutex_);
    running_ = true;
    return kMidiOk;
}

uint32_t MidiStream::Pause() {
    std::lock_guard lock(mutex_);
    // MixInto still renders the synthesiser while paused, so released notes can fade out.
    running_ = false;
    synth_->NotesOff();
    return kMidiOk;
}

uint32_t MidiStream::Stop() {
    std::lock_guard lock(mutex_);
    // Buffers are returned before epoch_ goes up, so their notices carry the old epoch and the
    // owner can tell they are stale.
    ReturnAllLocked();
    synth_->NotesOff();
    running_ = false;
    tempo_ = kDefaultTempo;
    ticks_ = 0;
    ++epoch_;
    return kMidiOk;
}

uint32_t MidiStream::Reset() {
    return Stop();
}

uint32_t MidiStream::Epoch() const {
    std::lock_guard lock(mutex_);
    return epoch_;
}

uint64_t MidiStream::TicksPlayed() const {
    std::lock_guard lock(mutex_);
    return ticks_;
}

void MidiStream::Post(uint32_t message, MidiHeader* header) {
    // Reads epoch_ without locking; callers hold mutex_.
    PostThreadMessage(owner_, Message{message, epoch_, reinterpret_cast<intptr_t>(header)});
}

void MidiStream::ReturnAllLocked() {
    while (!queue_.empty()) FinishFrontLocked();
    haveWait_ = false;
    wait_ = 0;
}

// Marks the front buffer done and returns it to the owner.
void MidiStream::FinishFrontLocked() {
    MidiHeader* header = queue_.front();
    queue_.pop_front();
    // The offset belongs to the front buffer, so the next one starts at its first event.
    readOffset_ = 0;
    header->flags = (header->flags & ~MHDR_INQUEUE) | MHDR_DONE;
    Post(MM_MOM_DONE, header);
}

double MidiStream::SamplesPerTickLocked() const {
    if (division_ & 0x8000) {
        // The high byte is a negative frame rate: 0xE728 means 25 frames per second with 40 ticks
        // each, or 44.1 samples per tick.
        int fps = -static_cast<int8_t>(division_ >> 8);
        double framesPerSecond = fps == 29 ? 29.97 : fps;
        if (framesPerSecond <= 0) framesPerSecond = 30;
        return kOutputRate / (framesPerSecond * (division_ & 0xFF));
    }
    // At the default 500000 microseconds and 96 ticks per quarter note, a tick lasts 229.6875
    // samples.
    return kOutputRate * (tempo_ / 1e6) / division_;
}

void MidiStream::DispatchLocked() {
    MidiHeader* header = queue_.front();
    const uint8_t* base = header->data;
    uint32_t end = header->bytesRecorded;
    uint32_t at = readOffset_;
    // MixInto has made sure that 12 bytes remain at readOffset_, so the event word can be read.
    uint32_t word = ReadLe32(base + at + 8);
    uint32_t size = 12;
    if (word & MEVT_F_LONG) {
        uint64_t length = word & 0xFFFFFF;
        // Parameters are padded to 4 bytes: a length of 5 takes 8, making the event 20 bytes long.
        uint64_t padded = (length + 3) / 4 * 4;
        if (at + 12 + padded > end) {
            // A long event running past the buffer: the rest is unusable.
            FinishFrontLocked();
            haveWait_ = false;
            return;
        }
        size += static_cast<uint32_t>(padded);
        const uint8_t* bytes = base + at + 12;
        // The 0xBF mask ignores the callback flag. Both the leading 0xF0 and a closing 0xF7 are
        // stripped, so a 6-byte F0 ... F7 message passes on 4 bytes.
        if ((word >> 24 & 0xBF) == MEVT_LONGMSG && length >= 2 && bytes[0] == 0xF0) {
            size_t n = length - 1;
            if (bytes[length - 1] == 0xF7) --n;
            synth_->SysEx(bytes + 1, n);
        }
    } else {
        uint8_t type = static_cast<uint8_t>(word >> 24 & 0x3F);
        if (type == MEVT_SHORTMSG) {
            // System messages (0xF0 and above: sysex, timing, reset) are never sent.
            if ((word & 0xFF) >= 0x80 && (word & 0xFF) < 0xF0)
                synth_->ShortMessage(word & 0xFFFFFF);
        } else if (type == MEVT_TEMPO) {
            // A zero tempo is ignored, as it would shrink all later delays to nothing. A new tempo
            // applies from the next event's delta.
            if ((word & 0xFFFFFF) != 0) tempo_ = word & 0xFFFFFF;
        }
    }
    readOffset_ = at + size;
    haveWait_ = false;
    bool callback = (word & MEVT_F_CALLBACK) != 0;
    // Stored before the notice is posted, so the owner finds it set; a later flagged event in this
    // buffer overwrites it.
    if (callback) header->offset = at;
    if (readOffset_ + 12 > end) {
        // Done before the notice of its last event, so the owner can refill it then.
        queue_.pop_front();
        readOffset_ = 0;
        header->flags = (header->flags & ~MHDR_INQUEUE) | MHDR_DONE;
        if (callback) Post(MM_MOM_POSITIONCB, header);
        Post(MM_MOM_DONE, header);
    } else if (callback) {
        Post(MM_MOM_POSITIONCB, header);
    }
}

void MidiStream::MixInto(float* out, int frames) {
    std::lock_guard lock(mutex_);
    int done = 0;
    while (done < frames && running_) {
        // Returns buffers too short for another event, including empty ones, so the reads below
        // stay within bytesRecorded.
        while (!queue_.empty() && queue_.front()->bytesRecorded < readOffset_ + 12)
            FinishFrontLocked();
        if (queue_.empty()) break;
        if (!haveWait_) {
            uint32_t delta = ReadLe32(queue_.front()->data + readOffset_);
            // wait_ keeps the fraction left over from the previous event.
            wait_ += delta * SamplesPerTickLocked();
            ticks_ += delta;
            haveWait_ = true;
        }
        if (wait_ >= 1.0) {
            // A wait of 229.6875 with 100 frames left renders 100 and keeps 129.6875 for the next
            // call. That call renders 129, and the 0.6875 carries into the next event, so rounding
            // does not build up.
            int n = static_cast<int>(std::min<double>(wait_, frames - done));
            synth_->Render(out + 2 * done, n);
            done += n;
            wait_ -= n;
            if (wait_ >= 1.0) break;
        }
        DispatchLocked();
    }
    // Reached when paused or out of events: the rest of the block is still rendered, so notes ring
    // on without time advancing.
    if (done < frames) synth_->Render(out + 2 * done, frames - done);
}

}  // namespace platform
