/*
 * Covers sound effects from the bytes of a wave file to the playing buffer. The first test hands
 * byte strings to the wave reader; the others write wave files to the temporary game folder and
 * work through the DS functions. Audio is rendered offline, so a playing position depends on the
 * frames asked for and not on the clock. A BufferGrope holds one or more buffers of a sound, and
 * its next index turns through them as the sound is started. DS_Init has to come before buffers
 * can be made, and DS_Release empties SoundEffectTable.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "media/sound/ds_sound.h"
#include "media/sound/sound_effect_table.h"
#include "media/sound/wave_data.h"
#include "platform/text_codec.h"
#include "sound_test_env.h"

namespace {

using namespace sound_fixtures;

// A pattern modulo 256 (0, 7, 14, … 252, 3, …), so bytes read from a wrong offset have wrong
// values.
std::string Samples(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>(i * 7);
    return s;
}

TEST_F(SoundTestEnv, WaveReaderRefusesOrAcceptsByTable) {
    std::string pcm = Chunk("fmt ", PcmFormat(1, 22050, 8));
    std::string fmt40 = Chunk("fmt ", PcmFormat(1, 22050, 8) + std::string(24, '\0'));
    // Only the two bytes of the format tag are exchanged, 3 in place of the 1 for PCM.
    std::string float32 = Chunk("fmt ", Le16(3) + PcmFormat(1, 22050, 32).substr(2));
    // The data chunk claims 1000 bytes but 100 follow; the reader accepts the file and keeps those
    // 100.
    std::string cut = Riff(pcm + "data" + Le32(1000)) + Samples(100);
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        uint32_t size;        // sample bytes when accepted
        const char* message;  // reported when refused, or nullptr
    } cases[] = {
        {"plain", Riff(pcm + Chunk("data", Samples(64))), true, 64, nullptr},
        {"fmt40", Riff(fmt40 + Chunk("data", Samples(64))), false, 0,
         "対応していない形式か、不正なwavファイルです。"},
        {"float", Riff(float32 + Chunk("data", Samples(64))), false, 0, "PCM形式以外の形式です。"},
        {"cut", cut, true, 100, nullptr},
        {"list", Riff(pcm + Chunk("LIST", "INFOabcd") + Chunk("data", Samples(10))), true, 10,
         nullptr},
        {"odd", Riff(pcm + Chunk("junk", "abc") + Chunk("data", Samples(5))), true, 5, nullptr},
        {"stereo16", Riff(Chunk("fmt ", PcmFormat(2, 44100, 16)) + Chunk("data", Samples(400))),
         true, 400, nullptr},
        {"notriff", "RIFX" + Le32(4) + "WAVE", false, 0, "不正なファイルです。"},
        {"nofmt", Riff(Chunk("data", Samples(8))), false, 0, nullptr},
        {"dataBeforeFmt", Riff(Chunk("data", Samples(8)) + pcm), false, 0, nullptr},
        {"fmtPastRiff", Chunk("RIFF", "WAVEfmt " + Le32(16) + "abc"), false, 0,
         "対応していない形式か"},
        {"empty", "", false, 0, "不正なファイルです。"},
    };
    for (const auto& c : cases) {
        // Empties the report for each row, which the check for an empty report below depends on.
        ReportOpen(report_);
        WaveData wave;
        EXPECT_EQ(LoadWaveBytes(c.name, c.bytes, wave), c.ok) << c.name;
        EXPECT_EQ(wave.nSize, c.size) << c.name;
        EXPECT_EQ(wave.samples.size(), c.size) << c.name;
        if (c.message) {
            EXPECT_TRUE(Reported(c.message)) << c.name;
        }
        // Without a message the report must stay empty, even for nofmt and dataBeforeFmt, which
        // are refused.
        if (!c.message) {
            EXPECT_EQ(Report(), "") << c.name;
        }
    }
    WaveData wave;
    // Index 5 is the "odd" row, so inserting a row before it breaks this check. Its data comes
    // after a chunk of three bytes, which RIFF pads to four; a miscounted pad byte would shift the
    // samples.
    ASSERT_TRUE(LoadWaveBytes("odd", cases[5].bytes, wave));
    EXPECT_EQ(wave.samples, std::vector<uint8_t>({0, 7, 14, 21, 28}));
}

TEST_F(SoundTestEnv, BadFormatsFailCreationAndStereoPlays) {
    ASSERT_TRUE(DS_Init(nullptr, 22050, 8, 1));
    // Each file has one bad field: a format chunk cut to 14 bytes, no channels, or a block
    // alignment of 0. The name none.wav below has no file at all.
    std::string shortFmt = Chunk("fmt ", PcmFormat(1, 22050, 8).substr(0, 14));
    std::string noChannels = Chunk("fmt ", PcmFormat(0, 22050, 8));
    std::string badAlign =
        Chunk("fmt ", Le16(1) + Le16(1) + Le32(22050) + Le32(22050) + Le16(0) + Le16(8));
    folder_.Write("wave/short.wav", Riff(shortFmt + Chunk("data", Samples(8))));
    folder_.Write("wave/zero.wav", Riff(noChannels + Chunk("data", Samples(8))));
    folder_.Write("wave/align.wav", Riff(badAlign + Chunk("data", Samples(8))));
    folder_.Write("wave/stereo.wav",
                  Riff(Chunk("fmt ", PcmFormat(2, 44100, 16)) + Chunk("data", Samples(400))));
    for (const char* name :
         {"wave\\short.wav", "wave\\zero.wav", "wave\\align.wav", "wave\\none.wav"}) {
        BufferGrope grope;
        EXPECT_FALSE(DSCreateBufferGropeFromFile(grope, name, 1, 0)) << name;
        // A failed creation still leaves one slot, and it holds null.
        EXPECT_EQ(grope.buffers.size(), 1u);
        EXPECT_EQ(grope.buffers[0], nullptr);
        DSPlayBufferGrope(grope, 0);  // a refused wave plays nothing
        DSReleaseBufferGrope(grope);
    }
    BufferGrope stereo;
    ASSERT_TRUE(DSCreateBufferGropeFromFile(stereo, "wave\\stereo.wav", 2, 0));
    EXPECT_EQ(stereo.count, 2);
    EXPECT_EQ(stereo.buffers[1]->Format().channels, 2);
    EXPECT_EQ(stereo.buffers[1]->Format().bitsPerSample, 16);
    EXPECT_EQ(stereo.name, "wave\\stereo.wav");
    DSReleaseBufferGrope(stereo);
    EXPECT_TRUE(stereo.buffers.empty());
    DS_Release();
}

TEST_F(SoundTestEnv, VolumesSeVolumeAndReplayFromTheStart) {
    ASSERT_TRUE(DS_Init(nullptr, 22050, 8, 1));
    ResetSoundEffectDefs();
    for (const auto& def : SoundEffectDefs) {
        // The table's paths are Shift-JIS with backslashes; they are turned into UTF-8 with
        // slashes to name the files on disk.
        std::string name = platform::SjisToUtf8(def.path);
        std::replace(name.begin(), name.end(), '\\', '/');
        folder_.Write(name,
                      Riff(Chunk("fmt ", PcmFormat(1, 22050, 8)) + Chunk("data", Samples(2000))));
    }
    DSCreateBufferGropes(SoundEffectTable, SoundEffectDefs, -1500);
    for (int i = 0; i < kSoundEffectCount; ++i)
        EXPECT_EQ(DSGetVolume(SoundEffectTable.CheckedVectorAt(i), 0), -1500) << i;
    DS_Release();
    EXPECT_TRUE(SoundEffectTable[0].buffers.empty());
    DS_Release();  // twice is harmless

    ASSERT_TRUE(DS_Init(nullptr, 22050, 8, 1));
    DSCreateBufferGropes(SoundEffectTable, SoundEffectDefs, 0);
    BufferGrope& decide = SoundEffectTable.CheckedVectorAt(1);
    EXPECT_EQ(DSGetVolume(decide, 0), 0);
    // The last argument chooses between setting the volume (0) and adding to it (1). The result is
    // held between -10000 and 0: -8000 - 3000 gives -10000, and 500 gives 0.
    EXPECT_EQ(DSSetVolume(decide, 0, -8000, 0), -8000);
    EXPECT_EQ(DSSetVolume(decide, 0, -3000, 1), -10000);
    EXPECT_EQ(DSSetVolume(decide, 0, 500, 0), 0);
    EXPECT_EQ(DSSetVolume(decide, 5, -100, 0), 0);  // no such buffer
    EXPECT_EQ(DSGetVolume(decide, -1), 0);

    DSPlayBufferGrope(decide, 0);
    Render(1000);
    // 1000 frames at 44100 are about 500 samples of this 22050 Hz wave, one byte each. 400 leaves
    // a margin, and the 2000 bytes of the wave are not used up.
    EXPECT_GT(decide.buffers[0]->Position(), 400u);
    DSPlayBufferGrope(decide, 0);  // pressed again: from the beginning
    EXPECT_EQ(decide.buffers[0]->Position(), 0u);
    EXPECT_TRUE(decide.buffers[0]->IsPlaying());

    // A diagonal with mask 3 starts the cursor sound twice.
    BufferGrope& cursor = SoundEffectTable.CheckedVectorAt(0);
    cursor.buffers.push_back(cursor.buffers[0]->Duplicate());
    // count has to grow with the added buffer for next to turn through both: two starts take it
    // from 0 over 1 back to 0, one start leaves it at 1.
    cursor.count = 2;
    PlaySeOnKey(1 | 8, 3, 0);
    EXPECT_EQ(cursor.next, 0);
    PlaySeOnKey(4, 1, 0);  // vertical move, horizontal mask: nothing
    EXPECT_EQ(cursor.next, 0);
    // 8 is a vertical move and mask 2 lets vertical moves sound, so there is one start.
    PlaySeOnKey(8, 2, 0);
    EXPECT_EQ(cursor.next, 1);

    ReportOpen(report_);
    BufferGrope action;
    // One call loads the wave, sets its volume and starts it.
    EXPECT_TRUE(DSReplaceBufferGrope(action, SoundEffectDefs[3].path, -500));
    EXPECT_TRUE(action.buffers[0]->IsPlaying());
    EXPECT_EQ(DSGetVolume(action, 0), -500);
    EXPECT_FALSE(DSReplaceBufferGrope(action, "wave\\missing.wav", 0));
    DSReleaseBufferGrope(action);
    DS_Release();
}

// SetUp has opened the audio output, but DS_Init is not called, and that decides here: even a
// missing file counts as success, no buffer is made and volumes read as 0.
TEST_F(SoundTestEnv, WithoutTheOutputEverythingSucceedsSilently) {
    folder_.Write("a.wav",
                  Riff(Chunk("fmt ", PcmFormat(1, 22050, 8)) + Chunk("data", Samples(10))));
    BufferGrope grope;
    EXPECT_TRUE(DSCreateBufferGropeFromFile(grope, "a.wav", 1, -100));
    EXPECT_TRUE(DSCreateBufferGropeFromFile(grope, "missing.wav", 1, 0));
    EXPECT_TRUE(grope.buffers.empty());
    std::unique_ptr<platform::SoundBuffer> slot;
    EXPECT_TRUE(DSDuplicateBuffer(slot, nullptr));
    DSPlayBufferGrope(grope, 0);
    DSPlayBuffer(grope, 0, 0);
    EXPECT_EQ(DSSetVolume(grope, 0, -100, 0), 0);
    EXPECT_EQ(DSGetVolume(grope, 0), 0);
    EXPECT_TRUE(DSReplaceBufferGrope(grope, "a.wav", 0));
    DS_Release();
}

}  // namespace
