/*
 * Exercises the audio layer through its offline backend, where no time passes on its own: output
 * advances only when a test renders frames, so results can be checked by sample value and frame
 * number. The shared fixture opens and closes that backend around its tests, which render
 * interleaved stereo floats and look at peaks or single samples. The MIDI tests also substitute a
 * recording synthesiser and read the notices posted to the calling thread's message queue. Buffers
 * are packed by hand, prepared, queued, and heard only after the stream is restarted.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/audio/midi_stream.h"
#include "platform/audio/midi_synth.h"
#include "platform/audio/ogg_stream.h"
#include "platform/audio/sound_buffer.h"
#include "platform/messages.h"
#include "support/fifo_guard.h"
#include "support/sound_fixtures.h"

namespace {

using namespace platform;

// A source with static storage, built before the mixer exists, that
// unregisters itself when the program exits.
struct ExitTimeSource : AudioSource {
    // Set only inside the death test's child process. In the parent it stays false, so the
    // destructor there does nothing.
    bool registered = false;
    ~ExitTimeSource() override {
        // Runs from std::exit, after CloseAudio and after statics built later than this one have
        // been destroyed, so unregistering has to work even that late.
        if (registered) UnregisterAudioSource(this);
    }
    void MixInto(float*, int) override {}
} g_exitTimeSource;

TEST(AudioOutputDeathTest, SourcesMayUnregisterDuringExit) {
    // The block runs in a child process. It ends with std::exit because that runs static
    // destructors, and an exit code of 0 shows that the late unregistering neither crashed nor
    // aborted.
    EXPECT_EXIT(
        {
            OpenAudio(AudioBackend::Offline);
            RegisterAudioSource(&g_exitTimeSource);
            g_exitTimeSource.registered = true;
            CloseAudio();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

class OfflineAudio : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can assume an open
    // backend.
    void SetUp() override { ASSERT_TRUE(OpenAudio(AudioBackend::Offline)); }
    void TearDown() override {
        // The override outlives a single test unless cleared, and the next stream opened would
        // then play to the old recorder.
        SetMidiSynthOverride(nullptr);
        CloseAudio();
    }
    // Advances the mixer by this many frames, so successive calls hear successive stretches of
    // sound. Frame n is at out[2 * n] on the left and out[2 * n + 1] on the right.
    std::vector<float> Render(int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        RenderAudio(out.data(), frames);
        return out;
    }
    // Takes the largest magnitude over both channels; an empty vector gives 0.
    static float Peak(const std::vector<float>& v) {
        float peak = 0;
        for (float x : v) peak = std::max(peak, std::fabs(x));
        return peak;
    }
};

TEST_F(OfflineAudio, SoundBufferPlaysOnceInItsOwnFormat) {
    // 16-bit stereo at the output rate: left +0.5, right -0.25, 100 frames.
    std::vector<int16_t> samples;
    for (int i = 0; i < 100; ++i) samples.insert(samples.end(), {16384, -8192});
    // The size is in bytes: 200 samples of 2 bytes are 400 bytes, and at 4 bytes a frame that
    // makes the 100 frames expected below.
    auto buffer = SoundBuffer::Create({2, 16, kOutputRate}, samples.data(), samples.size() * 2);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->FrameCount(), 100u);
    buffer->Play();
    auto out = Render(150);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], -0.25f);
    EXPECT_FLOAT_EQ(out[2 * 120], 0.0f);  // played once, then silent
    EXPECT_FALSE(buffer->IsPlaying());
    EXPECT_EQ(buffer->Position(), 100u);
}

TEST_F(OfflineAudio, VolumeAndDuplicatesShareSamples) {
    // Unsigned 8-bit samples are centred on 128, so 255 is (255 - 128) / 128 = 127/128. The tenth
    // of a second of sound outlasts the two short renders below.
    std::vector<uint8_t> samples(2205, 255);  // 8-bit mono at 22050: near full scale
    auto buffer = SoundBuffer::Create({1, 8, 22050}, samples.data(), samples.size());
    ASSERT_TRUE(buffer);
    auto copy = buffer->Duplicate();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->FrameCount(), buffer->FrameCount());

    buffer->SetVolume(-2000);  // -20 dB: a tenth
    EXPECT_EQ(buffer->Volume(), -2000);
    buffer->Play();
    float one = Render(64)[20];
    EXPECT_NEAR(one, 127.0f / 128 * 0.1f, 1e-4);

    copy->SetVolume(-20000);  // clamped: silent
    EXPECT_EQ(copy->Volume(), -10000);
    copy->Play();
    // The first buffer is still playing, so the mix must equal its level alone: the clamped copy
    // may add no more than the tolerance.
    EXPECT_NEAR(Render(64)[20], one, 1e-4);
    EXPECT_TRUE(copy->IsPlaying());  // duplicates play on their own
    copy->Stop();
    EXPECT_FALSE(copy->IsPlaying());
}

TEST(SoundBuffer, RefusesFormatsOutsideThePcmSet) {
    uint8_t bytes[64] = {};
    struct Case {
        PcmFormat format;
        bool ok;
    } cases[] = {
        {{1, 8, 22050}, true},   {{2, 16, 44100}, true},  {{0, 8, 22050}, false},
        {{3, 16, 22050}, false}, {{1, 24, 22050}, false}, {{1, 0, 22050}, false},
        {{1, 8, 0}, false},      {{1, 8, 99}, false},     {{1, 8, 200001}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SoundBuffer::Create(c.format, bytes, sizeof bytes) != nullptr, c.ok)
            << c.format.channels << " " << c.format.bitsPerSample << " " << c.format.sampleRate;
}

TEST_F(OfflineAudio, OggStreamPlaysStopsKeepingPositionAndRewinds) {
    sound_fixtures::TempFolder folder;
    folder.Write("tone.ogg", sound_fixtures::OggTone(22050, 1.0, 440));
    folder.Write("not.ogg", "RIFF this is not an ogg file at all..............");
    OggStream ogg;
    EXPECT_FALSE(ogg.Open(folder.Path() / "not.ogg"));
    EXPECT_FALSE(ogg.Open(folder.Path() / "missing.ogg"));
    // A FIFO in a file's place is refused, not waited on.
    const std::filesystem::path fifo = folder.Path() / "fifo.ogg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Starts true so that the check below passes only if Open really ran and returned false.
    bool opened = true;
    EXPECT_TRUE(ReturnsWithoutWaitingOn(fifo, [&] { opened = ogg.Open(fifo); }));
    EXPECT_FALSE(opened);
    ASSERT_TRUE(ogg.Open(folder.Path() / "tone.ogg"));
    EXPECT_EQ(Peak(Render(512)), 0.0f);  // opened stopped
    ogg.Play();
    EXPECT_GT(Peak(Render(4410)), 0.2f);
    ogg.Stop();
    int64_t at = ogg.DecodedFrames();
    EXPECT_GT(at, 0);
    EXPECT_EQ(Peak(Render(4410)), 0.0f);
    // Rendering while stopped must not decode ahead, or the later Play would skip part of the
    // tone.
    EXPECT_EQ(ogg.DecodedFrames(), at);
    ogg.Play();
    Render(4410);
    EXPECT_GT(ogg.DecodedFrames(), at);  // continued
    ogg.Rewind();
    EXPECT_EQ(ogg.DecodedFrames(), 0);
    // Without loops it ends and stops; endless keeps going past the end.
    ogg.SetLoopCount(0);
    // Starts from the rewound position and renders more than two seconds, well past the end of the
    // tone.
    Render(kOutputRate * 2 + 4096);
    EXPECT_FALSE(ogg.IsPlaying());
    ogg.SetLoopCount(OggStream::kEndless);
    ogg.Play();
    Render(kOutputRate * 3);
    EXPECT_TRUE(ogg.IsPlaying());
}

TEST_F(OfflineAudio, OpeningAnOggFileDoesNotHoldUpTheMixer) {
    // A pipe keeps the open waiting until the test writes the file into it.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::FILE* source = ::fdopen(ends[0], "rb");
    ASSERT_NE(source, nullptr);
    OggStream ogg;
    bool opened = false;
    std::thread opener([&] { opened = ogg.Open(source); });
    // Gives the opener time to be inside Open, blocked on the empty pipe, before the mix is asked
    // for.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto mix = std::async(std::launch::async, [&] { Render(512); });
    // Taken before any data is written: once the file has gone through, even a mixer held up by
    // Open would finish. The time limit turns such a hold-up into a failed check instead of a
    // hang.
    const bool mixed = mix.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // Writes from its own thread because a pipe holds a limited amount and write blocks until the
    // opener reads. Closing the end afterwards gives the reader its end of file.
    std::thread feeder([&] {
        const std::string tone = sound_fixtures::OggTone(22050, 0.2, 440);
        for (size_t at = 0; at < tone.size();) {
            const ssize_t n = ::write(ends[1], tone.data() + at, tone.size() - at);
            if (n <= 0) break;
            at += static_cast<size_t>(n);
        }
        ::close(ends[1]);
    });
    opener.join();
    feeder.join();
    EXPECT_TRUE(opened);
    mix.get();
    EXPECT_TRUE(mixed);
}

// Builds stream buffers of 12-byte events.
struct EventBuffer {
    std::vector<uint8_t> bytes;
    // Packs delta ticks, a zero word and the event word, each little-endian, then any long data.
    // Add(2, 0xFF) gives 02 00 00 00, 00 00 00 00, FF 00 00 00. Callers pad the long data to a
    // multiple of 4 themselves.
    void Add(uint32_t delta, uint32_t word, const std::vector<uint8_t>& extra = {}) {
        for (uint32_t v : {delta, 0u, word})
            for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        bytes.insert(bytes.end(), extra.begin(), extra.end());
    }
    // The header only points at the vector's storage. Add everything first, since growth may move
    // the bytes, and keep this object alive while the header is queued.
    void Into(MidiHeader& h) {
        h.data = bytes.data();
        h.bufferLength = h.bytesRecorded = static_cast<uint32_t>(bytes.size());
    }
};

// Removes every waiting message of the calling thread, either to collect notices or to discard
// leftovers before a check.
std::vector<Message> Drain() {
    std::vector<Message> out;
    Message m;
    while (PeekMessage(m, true)) out.push_back(m);
    return out;
}

TEST_F(OfflineAudio, MidiStreamPlaysTimedEventsAndPostsNoticesInOrder) {
    auto synth = std::make_shared<RecordingMidiSynth>();
    SetMidiSynthOverride(synth);
    EnsureMessageQueue();
    Drain();
    std::unique_ptr<MidiStream> stream;
    ASSERT_EQ(MidiStream::Open(stream, CurrentThreadId()), kMidiOk);
    std::unique_ptr<MidiStream> second;
    EXPECT_EQ(MidiStream::Open(second, CurrentThreadId()), kMidiAllocated);
    // 441 ticks a quarter at 500000 us: 50 frames a tick.
    ASSERT_EQ(stream->SetTimeDivision(441), kMidiOk);
    EXPECT_EQ(stream->SetTimeDivision(0), kMidiInvalidParam);

    // Counted from the first note, the reset and the tempo change fall on tick 2, frame 100. The
    // last event comes 4 ticks later at 25 frames each, at frame 200.
    EventBuffer a;
    a.Add(0, 0x00403C90);                                        // note on
    a.Add(2, 0x000000FF);                                        // system reset: never sent
    a.Add(0, static_cast<uint32_t>(MEVT_TEMPO) << 24 | 250000);  // twice as fast
    a.Add(4, 0x00003C80 | MEVT_F_CALLBACK);                      // 2 + 4 * 25 frames later
    EventBuffer b;
    // The low 24 bits hold the length, 6; the two trailing zeros pad the data to 8 bytes so that
    // the next event starts on a 4-byte boundary.
    b.Add(1, (static_cast<uint32_t>(MEVT_LONGMSG) << 24) | 6,
          {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0, 0});
    b.Add(0, 0x00000045C0 | MEVT_F_CALLBACK);
    MidiHeader ha, hb;
    a.Into(ha);
    b.Into(hb);
    EXPECT_EQ(stream->Out(ha), kMidiUnprepared);
    ASSERT_EQ(stream->Prepare(ha), kMidiOk);
    ASSERT_EQ(stream->Prepare(hb), kMidiOk);
    ASSERT_EQ(stream->Out(ha), kMidiOk);
    ASSERT_EQ(stream->Out(hb), kMidiOk);
    EXPECT_EQ(stream->Unprepare(ha), kMidiStillPlaying);

    Render(1000);  // opened paused: nothing plays
    EXPECT_TRUE(synth->Entries().empty());
    stream->Restart();
    Render(1000);
    auto e = synth->Entries();
    // Two notes, the long message and the program change; the system reset and the tempo event
    // leave no entry.
    ASSERT_EQ(e.size(), 4u);
    uint64_t start = e[0].frame;
    EXPECT_EQ(e[0].bytes, (std::vector<uint8_t>{0x90, 0x3C, 0x40}));
    EXPECT_EQ(e[1].frame - start, 100u + 4 * 25);
    EXPECT_EQ(e[1].bytes, (std::vector<uint8_t>{0x80, 0x3C, 0x00}));
    EXPECT_EQ(e[2].bytes, (std::vector<uint8_t>{0xF0, 0x7E, 0x7F, 0x09, 0x01}));
    EXPECT_EQ(e[3].bytes, (std::vector<uint8_t>{0xC0, 0x45}));
    // Deltas of 2 + 4 in the first buffer and 1 + 0 in the second.
    EXPECT_EQ(stream->TicksPlayed(), 7u);

    // Each buffer: done (flag already set) before its position notice is read.
    auto notices = Drain();
    // The callback flag sits on the last event of each buffer, so its position notice comes just
    // ahead of that buffer's done notice.
    ASSERT_EQ(notices.size(), 4u);
    EXPECT_EQ(notices[0].message, MM_MOM_POSITIONCB);
    EXPECT_EQ(notices[0].lParam, reinterpret_cast<intptr_t>(&ha));
    EXPECT_EQ(notices[1].message, MM_MOM_DONE);
    EXPECT_EQ(notices[2].message, MM_MOM_POSITIONCB);
    EXPECT_EQ(notices[2].lParam, reinterpret_cast<intptr_t>(&hb));
    // The offset names the event that called back: it follows one 12-byte event with 8 bytes of
    // long data, at byte 20.
    EXPECT_EQ(hb.offset.load(), 12u + 8);
    EXPECT_TRUE(ha.flags & MHDR_DONE);
    EXPECT_FALSE(ha.flags & MHDR_INQUEUE);
    EXPECT_EQ(stream->Unprepare(ha), kMidiOk);
}

TEST_F(OfflineAudio, MidiStreamStopReturnsEveryBufferAndPauseKeepsPosition) {
    auto synth = std::make_shared<RecordingMidiSynth>();
    SetMidiSynthOverride(synth);
    EnsureMessageQueue();
    Drain();
    std::unique_ptr<MidiStream> stream;
    ASSERT_EQ(MidiStream::Open(stream, CurrentThreadId()), kMidiOk);
    stream->SetTimeDivision(441);
    EventBuffer a;
    // One event every 10 ticks, or 500 frames. Adding i raises the status byte from 0x90 to 0x99,
    // giving each note its own channel.
    for (int i = 0; i < 10; ++i) a.Add(10, 0x00403C90 + i);
    MidiHeader ha, hb;
    a.Into(ha);
    // Both headers point at the same bytes, so the stream sees twenty events in two buffers.
    a.Into(hb);
    stream->Prepare(ha);
    stream->Prepare(hb);
    stream->Out(ha);
    stream->Out(hb);
    stream->Restart();
    Render(500 * 3 + 10);  // three events
    EXPECT_EQ(synth->Entries().size(), 3u);
    stream->Pause();
    int offs = synth->NotesOffCount();
    EXPECT_GE(offs, 1);
    Render(5000);
    EXPECT_EQ(synth->Entries().size(), 3u);
    stream->Restart();
    // The pause came at frame 1510 and the fourth event is due at 2000, so 500 more frames reach
    // it only if the position was kept.
    Render(500);
    EXPECT_EQ(synth->Entries().size(), 4u);

    uint32_t epoch = stream->Epoch();
    // Clears earlier messages so that the two notices counted below can come only from Stop.
    Drain();
    stream->Stop();
    EXPECT_EQ(stream->Epoch(), epoch + 1);
    EXPECT_FALSE(ha.flags & MHDR_INQUEUE);
    EXPECT_FALSE(hb.flags & MHDR_INQUEUE);
    auto notices = Drain();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].lParam, reinterpret_cast<intptr_t>(&ha));
    EXPECT_EQ(notices[1].lParam, reinterpret_cast<intptr_t>(&hb));
    EXPECT_EQ(stream->TicksPlayed(), 0u);
    EXPECT_GT(synth->NotesOffCount(), offs);
}

// The shared synthesiser loaded ahead (twice asked, once made) is the one
// the first stream plays on.
TEST_F(OfflineAudio, FluidSynthRendersAudibleNotes) {
    if (!FindSoundFont()) GTEST_SKIP() << "no soundfont installed";
    PreloadSharedFluidSynth();
    PreloadSharedFluidSynth();
    const std::shared_ptr<MidiSynth> shared = SharedFluidSynth();
    ASSERT_NE(shared, nullptr);
    EnsureMessageQueue();
    std::unique_ptr<MidiStream> stream;
    ASSERT_EQ(MidiStream::Open(stream, CurrentThreadId()), kMidiOk);
    // A note played on the shared synthesiser sounds in the mix only through
    // the stream that renders it; a reset of it silences the stream again.
    EXPECT_LT(Peak(Render(kOutputRate / 10)), 0.001f);
    shared->ShortMessage(0x000000C0);
    shared->ShortMessage(0x007F3C90);
    EXPECT_GT(Peak(Render(kOutputRate / 2)), 0.01f) << "the stream plays on another synthesiser";
    shared->ResetAll();
    // The result is dropped: these two seconds only let the tail fade before silence is measured.
    Render(kOutputRate * 2);  // the reverberation dies away
    EXPECT_LT(Peak(Render(kOutputRate / 10)), 0.001f);

    EventBuffer a;
    a.Add(0, 0x000000C0);  // piano
    a.Add(0, 0x007F3C90 | MEVT_F_CALLBACK);
    MidiHeader ha;
    a.Into(ha);
    stream->Prepare(ha);
    stream->Out(ha);
    stream->Restart();
    EXPECT_GT(Peak(Render(kOutputRate / 2)), 0.01f);
    // The header and its bytes were declared after the stream and would be destroyed before it.
    // Ending the stream here keeps them alive for as long as it may use them.
    stream.reset();
    // Notices carry the address of a local header, so none may stay queued for a later test.
    Drain();
}

}  // namespace
