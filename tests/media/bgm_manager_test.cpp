/*
 * Exercises BgmManager on short generated MIDI and Ogg files and checks which of its two players
 * runs after each call. A slot number picks one name from each of the global name tables; SetFile
 * changes those names and the slot's kind, and Play or Resume then chooses the player. Kinds and
 * Playing share their codes: 1 is Ogg, 2 is MIDI and 0 is neither. Init has to come first, and the
 * tests move playback on with Render.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "media/sound/bgm_manager.h"
#include "sound_test_env.h"

namespace {

using sound_fixtures::Smf;
using sound_fixtures::Vlq;

class BgmTest : public SoundTestEnv {
protected:
    void SetUp() override {
        SoundTestEnv::SetUp();
        // The name tables are global and SetFile writes to them, so each test starts again from
        // the default names.
        ResetBgmNameTables();
        std::string track;
        // Twenty note-on events with rising note numbers from 40 to 59, so the number of a played
        // note tells how far into the tune it lies.
        for (int i = 0; i < 20; ++i)
            track += Vlq(10) + std::string{'\x90', static_cast<char>(40 + i), '\x40'};
        // The end-of-track event begins with a zero byte, so its length of 4 is passed; without it
        // the string would come out empty.
        midi_ = Smf(0, 441, {track + std::string("\x00\xFF\x2F\x00", 4)});
        ogg_ = sound_fixtures::OggTone(22050, 2.0, 330);
    }
    void TearDown() override {
        // The manager is released before the base class takes down the sound environment its
        // players work in.
        bgm_.Release();
        SoundTestEnv::TearDown();
    }
    // A failed ASSERT leaves only this helper; the calling test would still run on.
    void Init() { ASSERT_EQ(bgm_.Init(2, &BgmOggNames, &BgmMidiNames, 4), 1); }

    BgmManager bgm_;
    std::string midi_, ogg_;
};

TEST_F(BgmTest, SetFileSortsByExactExtension) {
    Init();
    struct Case {
        const char* path;
        int result, kind;
        const char* midi;
        const char* ogg;
    } cases[] = {
        {"bgm\\a.mid", 1, 2, "bgm\\a.mid", "bgm\\Stage.ogg"},
        {"bgm\\b.ogg", 1, 1, "bgm\\Stage.mid", "bgm\\b.ogg"},
        {"bgm\\c.MID", 0, 0, "bgm\\c.MID", "bgm\\c.MID"},
        {"bgm\\none", 0, 0, "", ""},
    };
    // A known extension changes only its own table, so the other still shows the Stage name from
    // the reset. The match is case-sensitive: .MID ends with kind 0 and its name in both tables,
    // while a name without an extension empties both.
    for (const auto& c : cases) {
        ResetBgmNameTables();
        EXPECT_EQ(bgm_.SetFile(2, c.path), c.result) << c.path;
        EXPECT_EQ(bgm_.Kind(2), c.kind) << c.path;
        EXPECT_EQ(BgmMidiNames[2], c.midi) << c.path;
        EXPECT_EQ(BgmOggNames[2], c.ogg) << c.path;
    }
    // Capitals: the Ogg player refuses the MIDI file, the MIDI player the extension.
    folder_.Write("bgm/c.MID", midi_);
    ResetBgmNameTables();
    bgm_.SetFile(2, "bgm\\c.MID");
    EXPECT_EQ(bgm_.Play(0, 2, 0, 0), 0);
    EXPECT_EQ(bgm_.CurrentSlot(), -1);
}

TEST_F(BgmTest, KindZeroPrefersOggThenFallsBackToMidi) {
    Init();
    folder_.Write("bgm/Stage.mid", midi_);
    EXPECT_EQ(bgm_.Play(0, 2, 0, 0), 1);
    EXPECT_EQ(bgm_.Playing(0), 2);
    ASSERT_NE(bgm_.Midis().Player(0), nullptr);
    EXPECT_EQ(bgm_.Midis().Player(0)->State(), 1);
    EXPECT_EQ(bgm_.Vox().PlayingChannel(), -1);

    folder_.Write("bgm/Stage.ogg", ogg_);
    // Slot 2 is already current, so without the last argument, force, the new Ogg file would not
    // be looked at.
    EXPECT_EQ(bgm_.Play(0, 2, 1, 1), 1);  // forced: now the Ogg file
    EXPECT_EQ(bgm_.Playing(0), 1);
    EXPECT_EQ(bgm_.Vox().PlayingChannel(), 0);
    EXPECT_EQ(bgm_.Midis().Player(0)->State(), 2);  // pauseMidi 1 paused it
    Render(4410);
    EXPECT_GT(bgm_.Vox().Player(0)->DecodedFrames(), 0);
}

TEST_F(BgmTest, SameSlotWithoutForceChangesNothing) {
    Init();
    folder_.Write("bgm/Title.ogg", ogg_);
    ASSERT_EQ(bgm_.Play(0, 0, 0, 0), 1);
    Render(8820);
    int64_t at = bgm_.Vox().Player(0)->DecodedFrames();
    EXPECT_EQ(bgm_.Play(0, 0, 0, 0), 1);
    // There is no Render between the two readings, so a difference could only come from the second
    // Play.
    EXPECT_EQ(bgm_.Vox().Player(0)->DecodedFrames(), at);
    EXPECT_TRUE(bgm_.Vox().Player(0)->IsPlaying());
}

TEST_F(BgmTest, AfterABattleOggContinuesAndMidiRestarts) {
    Init();
    folder_.Write("bgm/Stage.ogg", ogg_);
    folder_.Write("bgm/Battle.ogg", ogg_);
    ASSERT_EQ(bgm_.Play(0, 2, 1, 0), 1);
    Render(8820);
    // Refers to the player of channel 0. The battle music runs on channel 1, which leaves this
    // stream its position.
    platform::OggStream& stage = *bgm_.Vox().Player(0);
    int64_t at = stage.DecodedFrames();
    ASSERT_GT(at, 0);
    ASSERT_EQ(bgm_.Play(1, 3, 1, 0), 1);
    EXPECT_FALSE(stage.IsPlaying());
    Render(8820);
    bgm_.Resume(0, 2, 1, 1);
    EXPECT_TRUE(stage.IsPlaying());
    EXPECT_EQ(stage.DecodedFrames(), at);  // where it stopped
    EXPECT_EQ(bgm_.CurrentSlot(), 2);

    // MIDI stage music starts again from its beginning.
    std::filesystem::remove(folder_.Path() / "bgm/Stage.ogg");
    folder_.Write("bgm/Stage.mid", midi_);
    // Resume made slot 2 current again, so force is needed for Play to notice the changed files.
    ASSERT_EQ(bgm_.Play(0, 2, 1, 1), 1);
    ASSERT_EQ(bgm_.Playing(0), 2);
    Midi* before = bgm_.Midis().Player(0);
    ASSERT_EQ(bgm_.Play(1, 3, 1, 0), 1);
    EXPECT_EQ(before->State(), 2);
    // Empties the log so that entry 0 below is the first event sent after Resume.
    synth_->Clear();
    bgm_.Resume(0, 2, 1, 1);
    ASSERT_NE(bgm_.Midis().Player(0), nullptr);
    EXPECT_EQ(bgm_.Midis().Player(0)->State(), 1);
    EXPECT_EQ(bgm_.Vox().PlayingChannel(), -1);
    Render(1000);
    auto e = synth_->Entries();
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(e[0].bytes[1], 40);  // the first note
}

TEST_F(BgmTest, FailureLeavesSilenceAndUninitialisedDoesNothing) {
    EXPECT_EQ(bgm_.Play(0, 2, 0, 0), 1);  // not initialised
    EXPECT_EQ(bgm_.SetFile(2, "x.ogg"), 0);
    bgm_.Resume(0, 2, 1, 1);
    bgm_.Stop();

    Init();
    folder_.Write("bgm/Title.ogg", ogg_);
    ASSERT_EQ(bgm_.Play(0, 0, 0, 0), 1);
    // A failed Play also ends the title music that was running, rather than leaving it on.
    EXPECT_EQ(bgm_.Play(0, 2, 0, 0), 0);  // neither stage file exists
    EXPECT_EQ(bgm_.CurrentSlot(), -1);
    EXPECT_EQ(bgm_.Playing(0), 0);
    EXPECT_EQ(bgm_.Vox().PlayingChannel(), -1);
    EXPECT_FALSE(bgm_.Vox().Player(0)->IsPlaying());
    // The second Release finds nothing left to free, and Play then answers 1 as it did before
    // Init.
    bgm_.Release();
    bgm_.Release();
    EXPECT_EQ(bgm_.Play(0, 2, 0, 0), 1);
}

// A music file named past the game folder is not played even where such a
// file exists; the same file inside the folder plays.
TEST_F(BgmTest, MusicNamedOutsideTheGameFolderIsNotPlayed) {
    const std::filesystem::path game = folder_.Path() / "game";
    std::filesystem::create_directories(game / "bgm");
    platform::SetGameFolder(game);
    folder_.Write("outside.ogg", ogg_);
    folder_.Write("game/bgm/inside.ogg", ogg_);
    Init();
    // Each name leads to outside.ogg beside the game folder; the second goes down into bgm and
    // then up twice. SetFile accepts them because their extension matches, so it is Play that has
    // to refuse.
    for (const char* name : {"..\\outside.ogg", "bgm\\..\\..\\outside.ogg", "../outside.ogg"}) {
        ASSERT_EQ(bgm_.SetFile(2, name), 1) << name;
        EXPECT_EQ(bgm_.Play(0, 2, 0, 0), 0) << name;
        EXPECT_EQ(bgm_.Vox().PlayingChannel(), -1) << name;
    }
    ASSERT_EQ(bgm_.SetFile(2, "bgm\\inside.ogg"), 1);
    EXPECT_EQ(bgm_.Play(0, 2, 0, 0), 1);
    EXPECT_EQ(bgm_.Vox().PlayingChannel(), 0);
    // The manager lets go of its file before the game folder, a global setting, is put back.
    bgm_.Release();
    platform::SetGameFolder(folder_.Path());
}

TEST_F(BgmTest, OggChannelsWithoutPlayersStaySilent) {
    folder_.Write("bgm/Stage.ogg", ogg_);
    for (int made : {-1, 0}) {  // never created, or sized to no channel
        VoxPlayer vox;
        if (made >= 0) {
            ASSERT_EQ(vox.CreatePlayers(made), 1);
        }
        EXPECT_FALSE(vox.Play(0, "bgm\\Stage.ogg", VoxPlayer::kEndless)) << made;
        // Both orders of the two channel numbers are tried, and neither channel has a player.
        vox.Resume(0, 1, VoxPlayer::kEndless);
        vox.Resume(1, 0, VoxPlayer::kEndless);
        vox.Stop();
        EXPECT_EQ(vox.PlayingChannel(), -1) << made;
    }
}

}  // namespace
