/*
 * Checks the MIDI player from file bytes to synthesiser entries. The MidiTest cases build a small
 * MIDI file in memory with Note, Vlq and Smf, write it to the temporary game folder and open it as
 * a Midi. They then look at the merged one-track image, split up by Events, or at the messages
 * that reach the recording synthesiser while audio is rendered offline. Rendering happens on the
 * test's thread and refilling on the player's, so RenderUntil waits for entries. The last test
 * swaps in FluidSynth and compares two renderings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "media/sound/midi.h"
#include "music_assets.h"
#include "sound_test_env.h"

namespace {

using sound_fixtures::Smf;
using sound_fixtures::Vlq;

// Events of an image as (absolute tick, status, data bytes after the status).
struct ImageEvent {
    uint64_t tick;
    std::vector<uint8_t> bytes;
};

// Adds up the deltas into absolute ticks and leaves them out of the bytes: 78 90 3C 40 at the
// start gives tick 120 with 90 3C 40. Running status is not handled, so each event in the image
// must carry its own status byte.
std::vector<ImageEvent> Events(const std::vector<uint8_t>& image) {
    std::vector<ImageEvent> out;
    // The events start after the 14 bytes of the MThd chunk and the 8 bytes of the MTrk tag and
    // length.
    const uint8_t* p = image.data() + 22;
    const uint8_t* end = image.data() + image.size();
    uint64_t tick = 0;
    while (p < end) {
        uint32_t delta;
        p += ReadVlq(p, end, delta);
        tick += delta;
        const uint8_t* start = p;
        uint8_t status = *p++;
        if (status == 0xFF) {
            uint32_t n;
            // Steps over the meta type, which stands between FF and the length.
            ++p;
            p += ReadVlq(p, end, n);
            p += n;
        } else if (status == 0xF0 || status == 0xF7) {
            uint32_t n;
            p += ReadVlq(p, end, n);
            p += n;
        } else {
            // Program change (Cx) and channel pressure (Dx) carry one data byte, the other channel
            // messages two.
            p += ((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0) ? 1 : 2;
        }
        out.push_back({tick, std::vector<uint8_t>(start, p)});
    }
    return out;
}

// The braces build the string from single characters, so key 0 stays a byte and does not end the
// string.
std::string Note(uint32_t delta, int key) {
    return Vlq(delta) + std::string{'\x90', static_cast<char>(key), '\x40'};
}
// The length is given because the first byte, the delta, is zero; without it the string would be
// empty.
const std::string kEnd = std::string("\x00\xFF\x2F\x00", 4);

class MidiTest : public SoundTestEnv {
protected:
    std::unique_ptr<Midi> Make(const std::string& name, const std::string& bytes) {
        folder_.Write(name, bytes);
        return std::make_unique<Midi>(name);
    }
    // Renders until the synthesiser has `count` entries (the refill thread runs meanwhile).
    bool RenderUntil(size_t count, int chunk = 2048) {
        // The time limit turns a stalled player into a failed assertion instead of an endless
        // loop.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (synth_->Entries().size() < count) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Render(chunk);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // Keys of the note-ons on channel 0 in the order played; other entries, such as a sysex, are
    // passed over.
    std::vector<uint8_t> Keys() {
        std::vector<uint8_t> keys;
        for (const auto& e : synth_->Entries())
            if (e.bytes[0] == 0x90) keys.push_back(e.bytes[1]);
        return keys;
    }
};

// Three tracks of format 1 become one. At tick 0 the tempo of the first track comes before notes
// 60 and 62 of the second and 70 of the third. One end of track remains, at 7680, the latest of
// the three ends (7680, 7000 and 120).
TEST_F(MidiTest, MergesTracksInTimeThenTrackOrderWithStatusesWritten) {
    std::string tempo =
        std::string("\x00\xFF\x51\x03\x07\xA1\x20", 7) + Vlq(7680) + "\xFF\x2F" + '\0';
    // Running status after the first note; ends at 7000.
    std::string notes = Note(0, 60) + Vlq(0) + std::string("\x3E\x40", 2) + Vlq(480) +
                        std::string("\x40\x40", 2) + Vlq(6520) + "\xFF\x2F" + '\0';
    // A text 120 ticks after its last note, then a note 0 ticks after it.
    std::string text =
        Note(0, 70) + Vlq(120) + std::string("\xFF\x01\x02hi", 5) + Note(0, 72) + kEnd;
    auto midi = Make("a.mid", Smf(1, 441, {tempo, notes, text}));
    ASSERT_TRUE(midi->HasImage());
    const auto& image = *midi->Image();
    // The header must say format 0, one track and 0x01B9 = 441 ticks, the division of the source.
    EXPECT_EQ(std::string(image.begin(), image.begin() + 14),
              std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xB9", 14));
    auto ev = Events(image);
    std::vector<std::pair<uint64_t, std::vector<uint8_t>>> got;
    for (auto& e : ev) got.push_back({e.tick, e.bytes});
    std::vector<std::pair<uint64_t, std::vector<uint8_t>>> want = {
        {0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}},
        {0, {0x90, 60, 0x40}},
        {0, {0x90, 62, 0x40}},
        {0, {0x90, 70, 0x40}},
        {120, {0xFF, 0x01, 0x02, 'h', 'i'}},
        {120, {0x90, 72, 0x40}},
        {480, {0x90, 64, 0x40}},
        {7680, {0xFF, 0x2F, 0x00}},
    };
    EXPECT_EQ(got, want);
    // The track length is big-endian and has to cover exactly what follows the 22 header bytes.
    uint32_t length = image[18] << 24 | image[19] << 16 | image[20] << 8 | image[21];
    EXPECT_EQ(length, image.size() - 22);

    // Streamed: the note after the text plays 120 ticks after the one before
    // (tempo 500000 us at 441 ticks: 50 frames a tick).
    midi->Restart();
    // The image holds five notes, played as 60, 62, 70, 72, 64. So e[2] is note 70 at tick 0, e[3]
    // note 72 at tick 120 and e[4] note 64 at tick 480.
    ASSERT_TRUE(RenderUntil(6, 512));
    auto e = synth_->Entries();
    EXPECT_EQ(e[3].bytes, (std::vector<uint8_t>{0x90, 72, 0x40}));
    // 6000 frames is no multiple of the 512 rendered at a time, so events must be placed inside a
    // chunk and not just at its start.
    EXPECT_EQ(e[3].frame - e[2].frame, 120u * 50);
    EXPECT_EQ(e[4].frame - e[3].frame, 360u * 50);
    midi->Close();
}

// Every row must be refused; with nullptr no message is checked. Among those rows, longvlq has a
// delta of five bytes, hugelen a five-byte sysex length that would come to 0xFFFFFFFF, norunning a
// data byte before any status, and metalen a text of 127 bytes where four follow.
TEST_F(MidiTest, RefusesBadFilesByTable) {
    std::string ok = Note(0, 60) + kEnd;
    std::string head = Smf(0, 96, {ok});
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"magic", "MThx" + head.substr(4), "Init 標準MIDIでない(4)"},
        {"headlen", head.substr(0, 7) + '\x05' + head.substr(8), "Init 標準MIDIでない(6)"},
        {"format2", Smf(2, 96, {ok}), "Init 対応フォーマットが2でない"},
        {"format3", Smf(3, 96, {ok}), "Init 対応フォーマットが0または1でない"},
        {"mtrk", head.substr(0, 14) + "MTrx" + head.substr(18), "Init 標準MIDIでない(4)"},
        {"tiny", "MTh", "Init 標準MIDIでない(4)"},
        {"cuthead", head.substr(0, 11), "Init 標準MIDIでない(6)"},
        {"notracks", Smf(0, 96, {}), nullptr},
        {"pastchunk", Smf(0, 96, {Note(0, 60) + std::string("\x00\x90", 2)}), nullptr},
        {"pastfile", head.substr(0, head.size() - 2), nullptr},
        {"longvlq", Smf(0, 96, {std::string("\x81\x81\x81\x81\x01\x90\x3C\x40", 8) + kEnd}),
         nullptr},
        {"hugelen", Smf(0, 96, {std::string("\x00\xF0\x8F\xFF\xFF\xFF\x7F", 7) + kEnd}), nullptr},
        {"norunning", Smf(0, 96, {std::string("\x00\x3C\x40", 3) + kEnd}), nullptr},
        {"metalen", Smf(0, 96, {std::string("\x00\xFF\x01\x7F", 4) + kEnd}), nullptr},
        {"missingfile", "", "Create ファイルが開けません"},
    };
    for (const auto& c : cases) {
        // Opening the report again empties it, so a message from the row before cannot satisfy
        // this one.
        ReportOpen(report_);
        std::unique_ptr<Midi> midi;
        if (std::string(c.name) == "missingfile")
            midi = std::make_unique<Midi>("nothere.mid");
        else
            midi = Make(std::string(c.name) + ".mid", c.bytes);
        EXPECT_FALSE(midi->HasImage()) << c.name;
        if (c.message) {
            EXPECT_TRUE(Reported(c.message)) << c.name;
        }
        midi->Restart();  // a refused file does nothing
        EXPECT_EQ(midi->State(), 0) << c.name;
    }
    // Format 1 with two tracks, system bytes dropped with their delta kept.
    std::string sys = Note(10, 60) + Vlq(5) + "\xF8" + Note(5, 61) + kEnd;
    auto midi = Make("ok.mid", Smf(1, 96, {ok, sys}));
    ASSERT_TRUE(midi->HasImage());
    auto ev = Events(*midi->Image());
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[2].tick, 20u);
    EXPECT_EQ(ev[2].bytes[1], 61);

    // A chunk of another kind between the tracks is passed over by its length;
    // its bytes (here a note-on) are not read as events.
    std::string withAlien = Smf(1, 96, {ok, sys});
    // Where the second track's chunk begins: 14 for the header, 8 for the first track's tag and
    // length, 8 for its events, so 30.
    const size_t second = 14 + 8 + ok.size();
    std::string alien = std::string("XFIH\0\0\0\x04", 8) + Note(0, 99);
    withAlien.insert(second, alien);
    midi = Make("alien.mid", withAlien);
    ASSERT_TRUE(midi->HasImage());
    ev = Events(*midi->Image());
    ASSERT_EQ(ev.size(), 4u);
    for (const auto& e : ev) EXPECT_NE(e.bytes, (std::vector<uint8_t>{0x90, 99, 0x40}));
    EXPECT_EQ(ev[2].bytes[1], 61);
}

TEST_F(MidiTest, StreamsAcrossBuffersWithoutLossOrRepeatAndLoops) {
    // 5000 notes: about 2000 events a buffer, so three buffers and a loop.
    std::string track;
    std::vector<uint8_t> want;
    for (int i = 0; i < 5000; ++i) {
        track += Note(i == 0 ? 0 : 1, i % 100);
        // The keys count up modulo 100, so a single note lost or repeated between buffers shifts
        // everything after it.
        want.push_back(static_cast<uint8_t>(i % 100));
        if (i == 2500) track += Vlq(0) + "\xF0\x03\x7E\x01\xF7";  // a sysex in between
    }
    auto midi = Make("long.mid", Smf(0, 441, {track + kEnd}));
    ASSERT_TRUE(midi->HasImage());
    midi->Restart();
    EXPECT_EQ(midi->State(), 1);
    // One pass is 5000 notes and a sysex; the ten further entries belong to the next pass.
    ASSERT_TRUE(RenderUntil(5001 + 10));
    auto keys = Keys();
    ASSERT_GE(keys.size(), 5010u);
    EXPECT_EQ(std::vector<uint8_t>(keys.begin(), keys.begin() + 5000), want);
    // Looped: the first notes again.
    EXPECT_EQ(std::vector<uint8_t>(keys.begin() + 5000, keys.begin() + 5010),
              std::vector<uint8_t>(want.begin(), want.begin() + 10));
    size_t sysex = 0;
    for (const auto& e : synth_->Entries()) sysex += e.bytes[0] == 0xF0;
    EXPECT_GE(sysex, 1u);
    EXPECT_EQ(midi->State(), 1);
    midi->Close();
}

TEST_F(MidiTest, PauseContinuesAndStopBeginsAgain) {
    std::string track;
    // Each key equals its index, so a key tells which note of the tune was played.
    for (int i = 0; i < 50; ++i) track += Note(10, i);
    auto midi = Make("p.mid", Smf(0, 441, {track + kEnd}));
    midi->Restart();
    ASSERT_TRUE(RenderUntil(5, 500));
    midi->PauseOrStop(1);
    EXPECT_EQ(midi->State(), 2);
    size_t paused = Keys().size();
    // At the default tempo of 500000 us a tick is 50 frames, so this would cover 1000 ticks, twice
    // the length of the tune.
    Render(50000);
    EXPECT_EQ(Keys().size(), paused);
    midi->Restart();
    ASSERT_TRUE(RenderUntil(paused + 1, 500));
    EXPECT_EQ(Keys()[paused], paused);  // the next note, not the first
    // With 0 the position is given up, unlike the 1 above, and Restart begins at key 0.
    midi->PauseOrStop(0);
    EXPECT_EQ(midi->State(), 0);
    synth_->Clear();
    midi->Restart();
    ASSERT_TRUE(RenderUntil(1, 500));
    EXPECT_EQ(Keys()[0], 0);
}

// The notice of the track's end and the pause can arrive in either order, and a late notice must
// not start the loop again. The sleeps give the thread time to handle it. A pass lasts one tick,
// so the 40000 frames rendered while paused would hold hundreds of passes.
TEST_F(MidiTest, PausedPlayerIsNotRestartedByAPendingEndAndClosesCleanly) {
    auto midi = Make("s.mid", Smf(0, 441, {Note(0, 60) + Note(1, 61) + kEnd}));
    midi->Restart();
    ASSERT_TRUE(RenderUntil(2, 64));
    Render(200);  // the end of track plays: its notice is on its way
    midi->PauseOrStop(1);
    // Whichever came first, the player stays paused and silent.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    size_t count = synth_->Entries().size();
    Render(20000);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Render(20000);
    EXPECT_EQ(midi->State(), 2);
    EXPECT_EQ(synth_->Entries().size(), count);

    // Closing with notices still queued for the thread.
    midi->Restart();
    Render(100000);
    midi->Close();
    EXPECT_FALSE(midi->HasImage());
    midi->Restart();
    midi->Close();
}

// Each byte carries seven bits, and the rows stand on both sides of each change of size: 0x7F
// takes one byte, 0x80 two. 0x0FFFFFFF fills the 28 bits of four bytes; one more is refused with a
// result of 0 and nothing appended.
TEST(MidiVlq, WritesAndReadsUpToFourBytes) {
    struct Case {
        uint32_t value;
        int bytes;
    } cases[] = {{0, 1},        {0x7F, 1},     {0x80, 2},       {0x3FFF, 2},    {0x4000, 3},
                 {0x1FFFFF, 3}, {0x200000, 4}, {0x0FFFFFFF, 4}, {0x10000000, 0}};
    for (const auto& c : cases) {
        std::vector<uint8_t> out;
        EXPECT_EQ(WriteVlq(out, c.value), c.bytes) << c.value;
        EXPECT_EQ(out.size(), static_cast<size_t>(c.bytes));
        if (c.bytes == 0) continue;
        uint32_t back = 0;
        EXPECT_EQ(ReadVlq(out.data(), out.data() + out.size(), back), c.bytes);
        EXPECT_EQ(back, c.value);
        EXPECT_EQ(ReadVlq(out.data(), out.data() + out.size() - 1, back), 0);  // cut
    }
    const uint8_t five[] = {0x81, 0x81, 0x81, 0x81, 0x01};
    uint32_t v;
    EXPECT_EQ(ReadVlq(five, five + 5, v), 0);
}


// The synthesiser's polyphony is chosen for the games' music: the sample
// game's tunes (up to their loop point) render exactly as with FluidSynth's
// own 256 voices, so no note of them is cut.
TEST(MidiPolyphonyTest, SampleTunesRenderAsWithEveryVoice) {
    if (!platform::FindSoundFont()) GTEST_SKIP() << "no soundfont";
    sound_fixtures::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "bgm");
    ASSERT_TRUE(sample_game::WriteMusic(folder.Path()));
    platform::SetGameFolder(folder.Path());
    ASSERT_TRUE(platform::OpenAudio(platform::AudioBackend::Offline));
    constexpr int kChunk = 1024;
    // Each call installs a new synthesiser, so no voice or setting carries over from the rendering
    // before.
    auto render = [&](const sample_game::Tune& tune, int polyphony) {
        platform::SetMidiSynthOverride(platform::MakeFluidSynth(polyphony));
        std::vector<float> all;
        Midi midi(std::string("bgm\\") + tune.fileName);
        midi.Restart();
        const int frames = int(std::min(tune.Seconds(), 30.0) * platform::kOutputRate);
        std::vector<float> out(kChunk * 2);
        // Only full chunks are rendered: 30 s at 44100 frames a second are 1323000 frames, which
        // makes 1291 chunks and leaves out the last 1016 frames.
        for (int done = 0; done + kChunk <= frames; done += kChunk) {
            std::fill(out.begin(), out.end(), 0.0f);
            platform::RenderAudio(out.data(), kChunk);
            all.insert(all.end(), out.begin(), out.end());
        }
        midi.Close();
        return all;
    };
    for (const sample_game::Tune& tune : sample_game::MakeTunes()) {
        SCOPED_TRACE(tune.fileName);
        const std::vector<float> chosen = render(tune, platform::kSynthPolyphony);
        const std::vector<float> every = render(tune, 256);
        ASSERT_EQ(chosen.size(), every.size());
        // The match must be exact, since a voice taken from a sounding note would change the
        // samples.
        EXPECT_TRUE(chosen == every);
        // Two silent renderings would be equal too, hence the check of the level.
        EXPECT_GT(*std::max_element(every.begin(), every.end()), 0.01f) << "the tune sounds";
    }
    platform::SetMidiSynthOverride(nullptr);
    platform::CloseAudio();
}

}  // namespace
