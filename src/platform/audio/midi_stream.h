#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/audio_output.h"
#include "platform/audio/midi_synth.h"
#include "platform/messages.h"

namespace platform {

// Notices a MIDI stream posts to its owner thread, in play order:
// wParam = the stream's epoch when the event played, lParam = the MidiHeader*.
constexpr uint32_t MM_MOM_DONE = 0x3C9;        // a buffer has been returned
constexpr uint32_t MM_MOM_POSITIONCB = 0x3CA;  // an event flagged for a callback has played

// Stream event words: {delta ticks, stream id, word}; a long event's
// parameter bytes follow its word, padded to a multiple of 4.
constexpr uint32_t MEVT_F_CALLBACK = 0x40000000;
constexpr uint32_t MEVT_F_LONG = 0x80000000;
constexpr uint8_t MEVT_SHORTMSG = 0x00;
constexpr uint8_t MEVT_TEMPO = 0x01;
constexpr uint8_t MEVT_NOP = 0x02;
constexpr uint8_t MEVT_LONGMSG = 0x80;

// Header flags.
constexpr uint32_t MHDR_DONE = 0x1;
constexpr uint32_t MHDR_PREPARED = 0x2;
constexpr uint32_t MHDR_INQUEUE = 0x4;

// A buffer of stream events, owned by the caller; it must stay alive while
// queued or prepared.
struct MidiHeader {
    uint8_t* data = nullptr;
    uint32_t bufferLength = 0;
    uint32_t bytesRecorded = 0;
    uintptr_t user = 0;
    std::atomic<uint32_t> flags{0};
    // Offset in the buffer of the event last flagged for a callback.
    std::atomic<uint32_t> offset{0};
};

// Result codes; 0 is success.
enum MidiResult : uint32_t {
    kMidiOk = 0,
    kMidiNoSoundFont = 1,
    kMidiAllocated = 2,
    kMidiInvalidParam = 3,
    kMidiUnprepared = 4,
    kMidiStillPlaying = 5,
};
// The text for a result code, for log lines.
std::string MidiErrorText(uint32_t code);

// A MIDI output stream: queued buffers of timed events played through the
// synthesiser as the mixer renders. Opens paused; time only runs while it
// plays and has events queued. One stream may be open at a time.
class MidiStream : public AudioSource {
public:
    static constexpr uint32_t kDefaultTempo = 500000;  // microseconds per quarter note
    static constexpr uint32_t kDefaultDivision = 96;

    // Notices go to `owner`'s queue. kMidiNoSoundFont when there is no
    // synthesiser, kMidiAllocated while another stream is open.
    static uint32_t Open(std::unique_ptr<MidiStream>& out, ThreadId owner);
    // Returns every queued buffer and silences the notes first.
    ~MidiStream() override;
    MidiStream(const MidiStream&) = delete;
    MidiStream& operator=(const MidiStream&) = delete;

    // Ticks per quarter note, or SMPTE (high bit set: -frames per second in
    // the high byte, ticks per frame in the low byte). 0 is refused.
    uint32_t SetTimeDivision(uint32_t division);
    uint32_t Prepare(MidiHeader& header);
    // kMidiStillPlaying while the buffer is queued.
    uint32_t Unprepare(MidiHeader& header);
    // Queues a prepared buffer behind the others.
    uint32_t Out(MidiHeader& header);
    // Starts or continues playing.
    uint32_t Restart();
    // Keeps the position; silences the sounding notes.
    uint32_t Pause();
    // Return every buffer (marked done, notices posted) before returning,
    // silence the notes, set time and tempo back to their start; paused.
    uint32_t Stop();
    uint32_t Reset();

    // Counts stops and resets: a notice whose epoch differs is stale.
    uint32_t Epoch() const;
    // Ticks played since the open or the last stop (tests).
    uint64_t TicksPlayed() const;

    void MixInto(float* out, int frames) override;

private:
    MidiStream(ThreadId owner, std::shared_ptr<MidiSynth> synth);
    void ReturnAllLocked();
    double SamplesPerTickLocked() const;
    // Plays the event at the front; false when the front buffer is broken.
    void DispatchLocked();
    void FinishFrontLocked();
    void Post(uint32_t message, MidiHeader* header);

    const ThreadId owner_;
    const std::shared_ptr<MidiSynth> synth_;
    mutable std::mutex mutex_;
    std::deque<MidiHeader*> queue_;
    uint32_t readOffset_ = 0;  // in the front buffer
    bool haveWait_ = false;    // wait_ holds the front event's delay
    double wait_ = 0;          // output frames until the front event plays
    bool running_ = false;
    uint32_t division_ = kDefaultDivision;
    uint32_t tempo_ = kDefaultTempo;
    uint32_t epoch_ = 0;
    uint64_t ticks_ = 0;
};

}  // namespace platform
