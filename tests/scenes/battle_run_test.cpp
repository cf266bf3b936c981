/*
 * Runs the battle scene with a real drawing back-end and real files: the choice of background
 * picture, the recolouring and cycling of effect colours, and a whole battle on Direct3D and on
 * DirectDraw at 32 and 8 bits. The fixture builds a small game folder with a default background,
 * and each test starts the back-end it needs before loading or drawing. What the scene did is read
 * back from the image table, from pixels, from the log and from the window mailbox. At the end the
 * scene goes first, then the surfaces, then the back-end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "data/database_tables.h"
#include "data/progress_record.h"
#include "foundation/error_log.h"
#include "foundation/sjis_literal.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_palette.h"
#include "media/draw/dd_surface.h"
#include "media/draw/image_file_table.h"
#include "media/input/input_state.h"
#include "platform/game_path.h"
#include "platform/window_mailbox.h"
#include "scenes/framework/scene_manager.h"
#include "scenes/title/scene_music.h"
#include "support/bitmap_writer.h"
#include "support/draw_setup.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::BmpSpec;

// An 8-bit bitmap of one colour index over a small palette.
void WriteBitmap(const fs::path& path, int width, int height, uint32_t index) {
    BmpSpec spec;
    spec.width = width;
    spec.height = height;
    spec.bitCount = 8;
    // The index given by the caller picks one of these colours, so pictures written with different
    // indices can be told apart by a pixel.
    spec.palette = {0x000000, 0xC04020, 0x20A040, 0x2040C0, 0xE0E0E0};
    spec.pixels.assign(static_cast<size_t>(width) * height, index);
    fs::create_directories(path.parent_path());
    testing_support::WriteFile(path, testing_support::MakeBmp(spec));
    // Path lookups may be remembered from before this file existed, so the cache is dropped after
    // each write.
    platform::InvalidateGamePathCache();
}

// A file that cannot be opened reads as an empty string, the same as a log without entries.
std::string ReadLog(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The game folder is a subfolder of the test's own, so that a path leaving it
// can name a file that exists.
class BattleRunTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        game_ = folder_.path() / "game";
        fs::create_directories(game_);
        platform::SetGameFolder(game_);
        WriteBitmap(game_ / "bmp" / "back" / "デフォルト.bmp", 640, 320, 1);
        // This picture has the default's size, so in the test of paths that leave the folder it is
        // the table row, not the width, that tells the two apart.
        WriteBitmap(folder_.path() / "outside.bmp", 640, 320, 3);
    }
    void TearDown() override {
        // The scene still refers to the drawing state, so it is destroyed before the surfaces, and
        // those before the back-end they were made on.
        scene_.reset();
        for (SD& sd : ImageBank) DDReleaseSurface(&sd);
        testing_support::EndDraw();
        BattleTest::TearDown();
    }
    // Slot 21 is where LoadBackground puts its picture. Most cases use a different width, so the
    // width shows which file was loaded.
    int BackgroundWidth() const { return ImageBank[21].nWidth; }

    TempFolder folder_;
    fs::path game_;
};

TEST_F(BattleRunTest, BackgroundComesFromTheLandOrTheDefaultInsideTheGameFolder) {
    ASSERT_TRUE(testing_support::InitDrawD3D());
    const std::string longName(246, 'a');  // with "bmp\back\" and ".bmp": 259 bytes
    WriteBitmap(game_ / "bmp" / "back" / "Forest.bmp", 320, 160, 2);
    WriteBitmap(game_ / "bmp" / "back" / (longName + ".bmp"), 64, 32, 2);
    const std::string fallback = SjisLiteral("bmp\\back\\デフォルト.bmp");
    const std::string bounded = "bmp\\back\\" + longName + ".bmp";
    const struct {
        std::string background, row;
        int width;
    } cases[] = {
        {"bmp\\back\\Forest.bmp", "bmp\\back\\Forest.bmp", 320},
        {"", fallback, 640},
        {"bmp\\back\\Missing.bmp", fallback, 640},
        {"..\\outside.bmp", fallback, 640},  // outside the game folder
        // A name longer than the table holds is cut to its 259 bytes.
        {bounded + "xyz", bounded, 64},
    };
    Begin();
    // All cases share one scene, so each load must replace the picture and the table row left by
    // the case before.
    for (const auto& c : cases) {
        LandTable[1].m_strBackground = c.background;
        scene_->LoadBackground(1);
        EXPECT_EQ(ImageFileTable[21].szPath, c.row) << c.background;
        EXPECT_EQ(BackgroundWidth(), c.width) << c.background;
    }
    // Falling back to the default is silent; the box is kept for the case below, where the default
    // is gone too.
    EXPECT_TRUE(boxes_.empty());

    // Neither file: the error box and the window is asked to close.
    fs::remove(game_ / "bmp" / "back" / "デフォルト.bmp");
    // The file was removed directly and not through WriteBitmap, so the cache has to be dropped by
    // hand or the old path could still be found.
    platform::InvalidateGamePathCache();
    LandTable[1].m_strBackground = "";
    scene_->LoadBackground(1);
    EXPECT_EQ(boxes_, std::vector<std::string>{SjisLiteral("背景ビットマップの読み込みに失敗！")});
    platform::Message msg;
    ASSERT_TRUE(platform::PeekWindowMessage(msg, true));
    EXPECT_EQ(msg.message, platform::WM_CLOSE);
}

TEST_F(BattleRunTest, EffectColoursTakeTheChosenSetAndCycle) {
    ASSERT_TRUE(testing_support::InitDrawD3D());
    // Gives the 48 effect colours distinct reds, so that a pixel identifies its entry: 192 has 10,
    // 200 has 42, 207 has 70, and the last, 239, has 198, which still fits a byte.
    for (int i = 0; i < 48; ++i) Palette[192 + i] = {uint8_t(10 + 4 * i), 0x20, 0x30, 0};
    // Packs an entry as 0xRRGGBB, the form PixelOf has once its alpha byte is masked off.
    auto rgb = [](int entry) {
        return uint32_t(Palette[entry].peRed) << 16 | uint32_t(Palette[entry].peGreen) << 8 |
               Palette[entry].peBlue;
    };
    const int32_t scratch[] = {18};
    ASSERT_TRUE(DDLoadSurfaceTable(ImageBank, scratch, 1));
    // Slot 17 is the effect sheet, painted by hand here. The recoloured strip appears in slot 18,
    // which is why the checks read that one.
    ASSERT_TRUE(DDCreateSurface(&ImageBank[17], 256, 96, 1, 1, 0, 0, 0));
    // Animation 0 in colour 192; the strip of animation 1 below it in 193.
    testing_support::PaintSurface(
        &ImageBank[17], [&](int, int y) { return 0xFF000000u | rgb(y < 48 ? 192 : 193); });
    ItemTable[1].m_nColorAnim = 3;  // every range takes the set at 200..207
    ItemTable[1].m_nAnimation = 0;
    ally_.m_Equip[0] = ItemSlot(1, 1);
    Begin();
    scene_->PrepareEffect(scene_->m_UnitA, kActionAttack, 0, scene_->m_UnitB);
    EXPECT_EQ(scene_->m_bColourCycle, 1);
    EXPECT_EQ(testing_support::PixelOf(&ImageBank[18], 5, 5) & 0xFFFFFF, rgb(200));
    // The 48 colours form six ranges of eight, starting at 192, 200 and so on up to 232. With this
    // set, the first colour of each range shows entry 200.
    for (int range = 0; range < 6; ++range)
        EXPECT_EQ(PaletteShown[192 + 8 * range].peRed, Palette[200].peRed) << range;

    // The third frame rotates each range by one: colour 200 now shows 207.
    for (int frame = 0; frame < 2; ++frame) EXPECT_EQ(scene_->EffectAnimation(), 0);
    // Two frames have passed without a change, which pins the rotation to the third.
    EXPECT_EQ(testing_support::PixelOf(&ImageBank[18], 5, 5) & 0xFFFFFF, rgb(200));
    EXPECT_EQ(scene_->EffectAnimation(), 0);
    EXPECT_EQ(testing_support::PixelOf(&ImageBank[18], 5, 5) & 0xFFFFFF, rgb(207));
    // The rotation moves each colour up one entry and wraps the last to the front: 192 now shows
    // 207, and 193 shows the 200 that 192 had before.
    EXPECT_EQ(PaletteShown[193].peRed, Palette[200].peRed);

    // Plain colours (kind 1) keep the palette; kind 0 does not cycle.
    for (int colour : {1, 0}) {
        ItemTable[1].m_nColorAnim = colour;
        scene_->PrepareEffect(scene_->m_UnitA, kActionAttack, 0, scene_->m_UnitB);
        EXPECT_EQ(scene_->m_bColourCycle, colour);
        EXPECT_EQ(testing_support::PixelOf(&ImageBank[18], 5, 5) & 0xFFFFFF, rgb(192));
    }
    // A colour kind outside the eight is kind 0: plain colours, no cycling,
    // nothing read past the palette.
    for (int colour : {40, 8, -1}) {
        ItemTable[1].m_nColorAnim = colour;
        // Set by hand so that the 0 expected below proves PrepareEffect cleared the flag and did
        // not merely leave it alone.
        scene_->m_bColourCycle = 1;
        scene_->PrepareEffect(scene_->m_UnitA, kActionAttack, 0, scene_->m_UnitB);
        EXPECT_EQ(scene_->m_bColourCycle, 0) << colour;
        EXPECT_EQ(testing_support::PixelOf(&ImageBank[18], 5, 5) & 0xFFFFFF, rgb(192)) << colour;
    }
    // An animation number far past the sheet gives a strip outside it, never
    // an overflowed one.
    ItemTable[1].m_nColorAnim = 0;
    // The largest 32-bit value: multiplying it by a strip width would overflow, so the source
    // position is expected to stop at that same maximum.
    ItemTable[1].m_nAnimation = 2147483647;
    scene_->PrepareEffect(scene_->m_UnitA, kActionAttack, 0, scene_->m_UnitB);
    EXPECT_EQ(scene_->m_nEffectSrcX, 2147483647);
    // Both palettes are global, so the test colours are wiped from them before the next test.
    for (int i = 0; i < 48; ++i) Palette[192 + i] = PaletteEntry();
    std::copy(Palette, Palette + 256, PaletteShown);
}

// The whole battle, frame by frame, on each back-end: the ally's weapon hits
// and the enemy falls to the first attack.
TEST_F(BattleRunTest, WholeBattleDrawsEveryFrameOnBothBackEnds) {
    for (const char* name : {"Character.bmp", "Time.bmp", "Effect.bmp", "Number.bmp"})
        WriteBitmap(game_ / "bmp" / name, 560, 960, 4);
    // A certain hit without a critical keeps chance out of the first attack, so the list of states
    // is the same on every run.
    ItemTable[1].m_nHitRate = 100;
    ItemTable[1].m_nCritical = 0;
    ItemTable[1].m_nAnimation = 1;
    ItemTable[1].m_nColorAnim = 3;  // a colour set that cycles
    // No such sound is ever written to the folder, yet the log is expected to stay empty at the
    // end.
    ItemTable[1].m_strSound = "wave\\missing.wav";
    Progress.m_BgmNames[3] = "bgm\\battle.mid";
    for (CheckedVector<int32_t>& growth : ally_.m_Growth) growth.assign(10, 0);
    for (int stat = 0; stat < kStatCount; ++stat) ally_.m_nEnd[stat] = 50;
    const struct {
        const char* name;
        bool d3d;
        int bpp;
    } backEnds[] = {{"Direct3D", true, 32}, {"DirectDraw", false, 32}, {"DirectDraw", false, 8}};
    for (const auto& backEnd : backEnds) {
        SCOPED_TRACE(std::string(backEnd.name) + " " + std::to_string(backEnd.bpp));
        ASSERT_TRUE(backEnd.d3d ? testing_support::InitDrawD3D(backEnd.bpp)
                                : testing_support::InitDrawDD(backEnd.bpp));
        const int32_t stageSlot[] = {7};  // the stage's character sheet
        ASSERT_TRUE(DDLoadSurfaceTable(ImageBank, stageSlot, 1));
        // The previous back-end's battle left the enemy down with no HP, so the records are
        // restored for each pass.
        enemy_.m_Stats[kStatHp].m_nValue = 5;
        ally_.m_Stats[2].m_nValue = 30;
        enemy_.m_bDown = 0;
        ally_.m_Equip[0] = ItemSlot(1, 1);
        g_BattleStage = BattleStageLink();
        g_BattleStage.pAlly = &ally_;
        g_BattleStage.pEnemy = &enemy_;
        g_BattleStage.bAllyPhase = 1;

        const fs::path log = folder_.path() / "EC_Game.txt";
        // Logging is on only while the battle runs; the second call, with 0, comes before the file
        // is read.
        ErrorLogInit(1, log.string());
        std::vector<platform::Message> sent;
        // The handler writes into the local list by reference, so the mailbox is closed again
        // before the list goes out of scope.
        platform::OpenWindowMailbox([&sent](const platform::Message& msg) {
            sent.push_back(msg);
            return intptr_t{0};
        });
        scene_ = std::make_unique<BattleScene>();
        SceneMgr.m_nScene = kBattleScene;
        SceneMgr.m_bKeepScenes = 1;
        InputState& input = InputStates.CheckedVectorAt(0);
        std::vector<int> states;
        bool backgroundShown = false;
        // Ends at state -1 or after 2000 frames. The test for an empty list comes first because
        // back() needs an element.
        for (int frame = 0; frame < 2000 && (states.empty() || states.back() != -1); ++frame) {
            input = InputState();
            input.wButton = frame % 2 == 0 ? 1 : 0;
            scene_->Update();
            if (states.empty() || scene_->m_nState != states.back())
                states.push_back(scene_->m_nState);
            // State 2 is the command menu. The corner pixel of the back buffer is compared once
            // there with the background picture, and the flag later proves that the comparison
            // took place.
            if (scene_->m_nState == 2 && !backgroundShown) {
                backgroundShown = true;
                EXPECT_EQ(testing_support::PixelOf(&BackBuffer, 5, 5) & 0xFFFFFF,
                          testing_support::PixelOf(&ImageBank[21], 5, 5) & 0xFFFFFF);
            }
        }
        input = InputState();
        EXPECT_EQ(states, (std::vector<int>{0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, -1}));
        EXPECT_TRUE(backgroundShown);
        EXPECT_EQ(enemy_.m_bDown, 2);
        EXPECT_EQ(SceneMgr.m_nScene, kStageScene);
        ASSERT_EQ(sent.size(), 1u);  // the battle music: channel 1, slot 3
        EXPECT_EQ(sent[0].message, WM_PLAYBGM);
        EXPECT_EQ(sent[0].wParam, 1u);
        EXPECT_EQ(sent[0].lParam, 3);
        EXPECT_TRUE(boxes_.empty());
        ErrorLogInit(0, log.string());
        EXPECT_EQ(ReadLog(log), "") << backEnd.name;
        platform::Message msg;
        EXPECT_FALSE(platform::PeekWindowMessage(msg, true));  // no close requested
        platform::CloseWindowMailbox();
        platform::ResetWindowMailbox();
        // The pictures are released by the scene's destructor, so it has to go before slot 17 is
        // checked. Both handles are tested, which lets the same lines serve either back-end.
        scene_.reset();
        EXPECT_EQ(ImageBank[17].lpDT, nullptr);  // the battle's pictures are released
        EXPECT_EQ(ImageBank[17].lpDDSH, nullptr);
        // Released inside the loop because the next pass starts a different back-end, on which
        // these surfaces would be of no use.
        for (SD& sd : ImageBank) DDReleaseSurface(&sd);
        testing_support::EndDraw();
        SceneMgr.m_nScene = SceneMgr.m_nNextScene = SceneMgr.m_nPrevScene = 0;
    }
}

}  // namespace
