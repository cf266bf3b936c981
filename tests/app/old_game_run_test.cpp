// The real player on a game whose data files an older authoring program wrote
// (the sample game's pictures and sounds, the old game's data files and saves):
// it starts, continues from an old save and plays into the first stage, and
// starts a new game from the old opening event.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/camp_prices.h"
#include "data/friend_record.h"
#include "data/progress_record.h"
#include "data/save_slots.h"
#include "foundation/data_file.h"
#include "foundation/serial_record.h"
#include "foundation/sjis_literal.h"
#include "player_run.h"
#include "platform/game_path.h"
#include "sample_game.h"
#include "support/old_game.h"
#include "support/temp_folder.h"

namespace {

constexpr int kTitle = 0, kCamp = 1, kWorldMap = 2, kStage = 3;

std::string HostPath(const std::string& gamePath) {
    std::string path = gamePath;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

class OldGameRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sample_game::WriteSampleGame(game.path()));
        std::filesystem::create_directories(game.path() / "user_data");
        std::filesystem::create_directories(game.path() / "data" / "stage");
        for (const old_game::GameFile& file : old_game::DataFiles())
            game.Write(HostPath(file.path), file.bytes);
        int slot = 0;
        for (int version : old_game::kSaveVersions)
            game.Write(HostPath(old_game::SavePath(slot++)), old_game::SaveFile(version));
        platform::InvalidateGamePathCache();
    }

    // Runs the player with these keys until `frames`; the scene trace.
    std::vector<std::pair<int, int>> Play(const std::vector<Press>& presses, int frames) {
        game.Write("keys.txt", KeyScript(presses));
        const auto trace = game.path() / "run.trace";
        EXPECT_EQ(
            RunPlayer(game.path(), {{"QUILLFEN_EXIT_AFTER_FRAMES", std::to_string(frames)},
                                    {"QUILLFEN_RANDOM_SEED", "1"},
                                    {"QUILLFEN_KEY_SCRIPT", (game.path() / "keys.txt").string()},
                                    {"QUILLFEN_TRACE", trace.string()}}),
            0);
        const std::string report = ReportUtf8(game);
        for (const char* fault : {"のロードに失敗", "読み込めません", "Vector外参照", "Key script"})
            EXPECT_EQ(report.find(fault), std::string::npos) << fault << "\n" << report;
        EXPECT_EQ(game.Read("EC_Game.txt"), "");
        return TracedStates(game.Read("run.trace"));
    }

    // The save the run wrote into slot index `slot`, read back.
    bool ReadSave(int slot, ProgressRecord& progress, CheckedVector<FriendRecord>& party) {
        const std::string bytes = game.Read(HostPath(old_game::SavePath(slot)));
        std::unique_ptr<DataFile> file = OpenDataReadBytes(bytes);
        if (!file || g_fileVersion != kDataVersion) return false;
        return ReadSaveFile(*file, progress, party);
    }

    TempFolder game;
};

TEST_F(OldGameRunTest, ContinuesFromAnOldSaveAndPlaysIntoTheFirstStage) {
    // clang-format off
    const std::vector<Press> presses = {
        {30, "Down"}, {40, "Z"}, {50, "Z"},  // title: continue, slot 1 (the save of version 75)
        // camp: down to "セーブ" (row 8 once the old menu is brought up to date), slot 7,
        // "セーブする", back, cancel = sortie
        {90, "Down"}, {94, "Down"}, {98, "Down"}, {102, "Down"},
        {106, "Down"}, {110, "Down"}, {114, "Down"}, {118, "Down"},
        {130, "Z"}, {138, "Down"}, {142, "Down"}, {146, "Down"}, {150, "Down"}, {154, "Down"},
        {158, "Down"}, {166, "Z"}, {172, "Up"}, {178, "Z"}, {186, "X"}, {194, "X"},
        // world map: one step east onto the stage; "このステージにいどむ"
        {230, "Right"}, {246, "Up"}, {252, "Z"},
        // the stage-start message (its old timing 18 is today's 21)
        {290, "Z"},
        // preparation: place the leader, then up (wrapping) to "こうりゃくかいし": the old
        // menu has no "ひきかえす" row
        {330, "Z"}, {338, "Z"}, {346, "Z"}, {354, "X"}, {362, "X"},
        {372, "Up"}, {382, "Z"}, {390, "Up"}, {398, "Z"},
    };
    // clang-format on
    const auto states = Play(presses, 460);
    EXPECT_TRUE(PassesInOrder(states, {{kTitle, 2},
                                       {kTitle, 3},
                                       {kCamp, 1},
                                       {kCamp, 10},
                                       {kCamp, 1},
                                       {kWorldMap, 1},
                                       {kWorldMap, 2},
                                       {kStage, 0},
                                       {kStage, 1},
                                       {kStage, 2},
                                       {kStage, 1},
                                       {kStage, 7},
                                       {kStage, 9}}))
        << TraceText(states);
    EXPECT_EQ(states.back(), std::make_pair(kStage, 9)) << TraceText(states);
    EXPECT_EQ(std::count(states.begin(), states.end(), std::make_pair(kStage, 8)), 0)
        << TraceText(states);

    // The camp's save: the old save's values with the defaults and repairs of
    // its version, written in today's form.
    ProgressRecord progress;
    CheckedVector<FriendRecord> party(kPartySize, ClearedFriendRecord());
    ASSERT_TRUE(ReadSave(6, progress, party));
    EXPECT_EQ(progress.m_nMoney, 1075);
    EXPECT_EQ(progress.m_nRound, 0);
    EXPECT_EQ(progress.m_nFacing, 0);
    EXPECT_EQ(progress.m_bShowOverlay, 1);
    EXPECT_EQ(progress.m_nLastSlot, 6);
    EXPECT_EQ(progress.m_nDifficulty, 0);
    // No music names in the save, none in the old system record either.
    for (const std::string& name : progress.m_BgmNames) EXPECT_EQ(name, "");
    EXPECT_TRUE(progress.m_ShopGoods.empty());
    EXPECT_EQ(progress.m_ClearedFlags[0], 1);
    EXPECT_EQ(progress.m_Variables[old_game::kSaveVariable], 75);
    ASSERT_FALSE(progress.m_Inventory.empty());
    EXPECT_EQ(progress.m_Inventory[0].m_nItem, old_game::kHerb);
    EXPECT_EQ(progress.m_Inventory[0].m_nCount, old_game::kSaveHerbs);
    EXPECT_EQ(party[0].m_strName, SjisLiteral("アルド"));
    EXPECT_EQ(party[0].m_bLeader, 1);
    EXPECT_EQ(party[0].m_bNoRelease, 0);
    EXPECT_EQ(party[0].m_Equip[0].m_nItem, old_game::kSword);
    EXPECT_EQ(party[1].m_nClass, 2);
}

TEST_F(OldGameRunTest, NewGameRunsTheOldOpeningEvent) {
    // clang-format off
    const std::vector<Press> presses = {
        {30, "Z"},  // title: new game
        {60, "Down"}, {64, "Down"}, {68, "Down"}, {72, "Down"},
        {76, "Down"}, {80, "Down"}, {84, "Down"}, {88, "Down"},
        {100, "Z"}, {106, "Down"}, {110, "Down"}, {114, "Down"}, {118, "Down"}, {122, "Down"},
        {126, "Down"}, {130, "Down"}, {138, "Z"}, {144, "Up"}, {150, "Z"},  // slot 8
    };
    // clang-format on
    const auto states = Play(presses, 200);
    EXPECT_TRUE(PassesInOrder(states, {{kTitle, 1}, {kCamp, 1}, {kCamp, 10}})) << TraceText(states);

    ProgressRecord progress;
    CheckedVector<FriendRecord> party(kPartySize, ClearedFriendRecord());
    ASSERT_TRUE(ReadSave(7, progress, party));
    // The old codes ran as money, items, variable and music commands.
    EXPECT_EQ(progress.m_nMoney, old_game::kOpeningMoney);
    EXPECT_EQ(progress.CountItem(old_game::kHerb), old_game::kOpeningHerbs);
    EXPECT_EQ(progress.m_Variables[old_game::kOpeningVariable], old_game::kOpeningVariableValue);
    EXPECT_EQ(progress.m_BgmNames[2], "bgm\\WorldMap.mid");
    EXPECT_EQ(progress.m_nWorldX, old_game::kWorldStartX);
    // Two party commands; allies of version 71 take a random name.
    EXPECT_EQ(CountOccupiedUnits(party), 2);
    EXPECT_EQ(party[0].m_nClass, 1);
    EXPECT_EQ(party[0].m_bLeader, 1);
    EXPECT_EQ(party[1].m_nClass, 2);
    EXPECT_EQ(party[0].m_bRandomName, 1);
    EXPECT_NE(party[0].m_strName, SjisLiteral("アルド"));
    EXPECT_FALSE(party[0].m_strName.empty());
    EXPECT_EQ(party[0].m_bNoRelease, 0);
    // The ally that starts in the hire list.
    ASSERT_EQ(progress.m_HireList.size(), 1u);
    EXPECT_EQ(progress.m_HireList[0].m_nId, old_game::kRecruit);
}

}  // namespace
