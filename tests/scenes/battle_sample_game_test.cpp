/*
 * Plays a complete battle between the sample game's hero and a stage enemy on three back-ends, and
 * expects it to return to the stage without logged errors, message boxes or a request to close.
 * The fixture writes the game into a temporary folder, loads its tables and looks up the first
 * stage file. Each pass then starts a back-end, calls StartDisplay, which needs that back-end, and
 * loads the stage afresh. The enemy gets enough HP to survive, so the enemy's turns are played as
 * well as the hero's.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "data/database_tables.h"
#include "data/enemy_record.h"
#include "data/friend_record.h"
#include "data/progress_record.h"
#include "data/stage_record.h"
#include "data/world_map_record.h"
#include "foundation/data_file_paths.h"
#include "foundation/error_log.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_palette.h"
#include "media/draw/dd_surface.h"
#include "media/draw/image_file_table.h"
#include "media/input/input_state.h"
#include "media/text/font.h"
#include "media/ui/cursor_stack.h"
#include "platform/message_box.h"
#include "platform/window_mailbox.h"
#include "sample_game.h"
#include "sample_ids.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/battle_stage_link.h"
#include "scenes/framework/scene_manager.h"
#include "support/draw_setup.h"
#include "support/temp_folder.h"

namespace {

// The log's lines other than the trace of Direct3D recolouring ("chg ...").
std::vector<std::string> LoggedErrors(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    // rfind with position 0 matches only at the start of the line, so a line that merely contains
    // the text further on is still kept as an error.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("chg (", 0) != 0) lines.push_back(line);
    return lines;
}

// A battle of the sample game's hero against the first enemy of its first
// stage, with the game's own pictures, palette and fonts, on each back-end.
class BattleSampleGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetWindowMailbox();
        // Set before the game is written and loaded, so that boxes from those steps are collected
        // too. The callback holds this fixture and is removed again in TearDown.
        platform::SetMessageBoxLog(
            [this](const std::string&, const std::string& text) { boxes_.push_back(text); });
        ASSERT_TRUE(sample_game::WriteSampleGame(folder_.path()));
        // The loads below find their files through the game folder, so it must be set before the
        // first of them.
        platform::SetGameFolder(folder_.path());
        ResetDatabase();
        ResetProgress();
        SceneMgr.SetFrameRate(60);
        ASSERT_TRUE(LoadSystemData());
        ASSERT_TRUE(LoadDatabaseTables());
        ASSERT_TRUE(WorldMapData.LoadFromFile(DataFilePaths[kWorldMapFile], true));
        // Takes the first entry of kind 0 in map order; once a name is stored, the test for an
        // empty string skips all the others.
        for (MapPoint& point : WorldMapData.m_Points)
            for (StageEntry& entry : point.m_Entries)
                if (entry.m_nKind == 0 && stageFile_.empty()) stageFile_ = entry.m_strStageFile;
        ASSERT_FALSE(stageFile_.empty());
    }
    void TearDown() override {
        // The test already releases these after each pass. Doing it again covers a pass that a
        // failed assertion cut short, so a second release must do no harm.
        for (Font& font : Fonts) font.Release();
        for (SD& sd : ImageBank) DDReleaseSurface(&sd);
        testing_support::EndDraw();
        // The link points at the hero and the enemy, which were locals of the test and are gone by
        // now, so it is emptied.
        g_BattleStage = BattleStageLink();
        ResetDatabase();
        ResetProgress();
        MenuCursor.Clear();
        InputStates.CheckedVectorAt(0) = InputState();
        SceneMgr.m_nScene = SceneMgr.m_nNextScene = SceneMgr.m_nPrevScene = 0;
        platform::SetMessageBoxLog(nullptr);
        platform::ResetWindowMailbox();
    }
    // What the game's start-up and the stage scene set up before a battle.
    void StartDisplay() {
        // Row 0 of the image table names the picture that supplies both the palette and the
        // transparent colour.
        const std::string& palette = ImageFileTable[0].szPath;
        ASSERT_TRUE(DDLoadPaletteFromFile(Palette, palette, 0));
        std::copy(Palette, Palette + 256, PaletteShown);
        ASSERT_TRUE(DDSetTransmit(palette));
        if (lpDTCon) SetImageBankAlias();  // the mirrored sheet draws from slot 7
        // The battle does not bring these pictures itself; in the game they are already loaded by
        // the time it starts.
        const int32_t stageSlots[] = {2, 5, 6, 7};
        ASSERT_TRUE(DDLoadSurfaceTable(ImageBank, stageSlots, 4));
        // The glyph cache is used only when lpDTCon is null, the same condition that leaves out
        // the alias above.
        FontDescs[0].nUseCache = FontDescs[1].nUseCache = lpDTCon ? 0 : 1;
        ASSERT_TRUE(CreateFonts(Fonts, FontDescs, kFontCount));
        Fonts[0].m_bIcon = 1;
    }

    TempFolder folder_;
    std::string stageFile_;
    std::vector<std::string> boxes_;
};

TEST_F(BattleSampleGameTest, BattleWithTheGamesOwnPicturesRunsToTheEndWithoutErrors) {
    const struct {
        bool d3d;
        int bpp;
    } backEnds[] = {{true, 32}, {false, 32}, {false, 8}};
    for (const auto& backEnd : backEnds) {
        SCOPED_TRACE((backEnd.d3d ? "Direct3D " : "DirectDraw ") + std::to_string(backEnd.bpp));
        ASSERT_TRUE(backEnd.d3d ? testing_support::InitDrawD3D(backEnd.bpp)
                                : testing_support::InitDrawDD(backEnd.bpp));
        StartDisplay();
        ASSERT_TRUE(CurrentStage.LoadNumberedFile(stageFile_, DataFileExts, true));
        CheckedVector<EnemyRecord> enemies;
        CheckedVector<EnemyRecord*> refs;
        ASSERT_TRUE(LoadStageEnemies(enemies, refs, CurrentStage.m_Placements));
        // The test goes on to use enemies[0], so an empty stage has to stop it here.
        ASSERT_FALSE(enemies.empty());
        // An enemy that outlasts the battle: both sides act until the turn limit.
        enemies[0].m_Stats[kStatHp].m_nBase = enemies[0].m_Stats[kStatHp].m_nValue = 999;
        // A copy, so that damage and experience from one pass do not reach the table and the next
        // back-end starts with the same hero.
        FriendRecord hero = FriendTable.CheckedVectorAt(sample_game::kHero);
        hero.Relevel();  // as a new game makes the party
        g_BattleStage = BattleStageLink();
        g_BattleStage.pAlly = &hero;
        g_BattleStage.pEnemy = &enemies[0];
        g_BattleStage.bAllyPhase = 1;
        g_BattleStage.nLand = 1;

        const std::filesystem::path log = folder_.path() / "EC_Game.txt";
        ErrorLogInit(1, log.string());
        auto scene = std::make_unique<BattleScene>();
        SceneMgr.m_nScene = kBattleScene;
        SceneMgr.m_bKeepScenes = 1;
        InputState& input = InputStates.CheckedVectorAt(0);
        int frames = 0;
        bool drewResults = false, enemyActed = false;
        // The player attacks whenever asked and reads every line.
        while (scene->m_nState != -1 || frames == 0) {
            input = InputState();
            input.wButton = frames % 2 == 0 ? 1 : 0;
            scene->Update();
            // 13 is the results screen and 7 the turn chosen by the rules. The flags are needed
            // because the loop ends after both states have passed.
            if (scene->m_nState == 13) drewResults = true;
            if (scene->m_nState == 7) enemyActed = true;
            // A battle that hangs leaves the loop here and then fails the check for state -1.
            if (++frames > 40000) break;
        }
        ErrorLogInit(0, log.string());
        EXPECT_EQ(scene->m_nState, -1);
        EXPECT_TRUE(drewResults);
        EXPECT_TRUE(enemyActed);
        // The enemy is still standing, so the results were reached without its defeat.
        EXPECT_EQ(enemies[0].m_bDown, 0);
        EXPECT_EQ(SceneMgr.m_nScene, kStageScene);
        EXPECT_EQ(LoggedErrors(log), std::vector<std::string>{});
        EXPECT_TRUE(boxes_.empty());
        platform::Message msg;
        EXPECT_FALSE(platform::PeekWindowMessage(msg, true));  // no close requested
        // The scene goes before the fonts and surfaces it draws with, and while the hero and the
        // enemies it was linked to still exist.
        scene.reset();
        for (Font& font : Fonts) font.Release();
        for (SD& sd : ImageBank) DDReleaseSurface(&sd);
        testing_support::EndDraw();
    }
}

}  // namespace
