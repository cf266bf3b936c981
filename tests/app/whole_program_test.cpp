// Starts the real player on a copy of the sample game, headless, and checks
// what it wrote and showed.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/win_main.h"
#include "data/event_records.h"
#include "data/friend_record.h"
#include "data/progress_record.h"
#include "data/save_slots.h"
#include "foundation/data_file.h"
#include "platform/gfx/bitmap_decoder.h"
#include "platform/gfx/compressed_image.h"
#include "platform/instance_lock.h"
#include "platform/text_codec.h"
#include "player_process.h"
#include "player_run.h"
#include "sample_game.h"
#include "support/temp_folder.h"

namespace {

std::optional<platform::DecodedBitmap> LoadPng(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    return platform::DecodePngImage(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), nullptr);
}

// The distinct colours of a captured frame (at most `limit` counted).
size_t DistinctColours(const platform::DecodedBitmap& image, size_t limit) {
    std::set<uint32_t> colours;
    for (int y = 0; y < image.height && colours.size() < limit; ++y)
        for (int x = 0; x < image.width && colours.size() < limit; ++x)
            colours.insert(image.PixelAt(x, y));
    return colours.size();
}

class WholeProgramTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sample_game::WriteSampleGame(game.path())); }
    TempFolder game;
};

TEST_F(WholeProgramTest, StartsShowsTheTitleAndEndsCleanlyAfterTheFrameLimit) {
    const auto capture = game.path() / "frame.png";
    ASSERT_EQ(RunPlayer(game.path(), {{"QUILLFEN_EXIT_AFTER_FRAMES", "90"},
                                      {"QUILLFEN_CAPTURE", capture.string()}}),
              0);
    const std::string report = ReportUtf8(game);
    for (const char* line : {"App : ver 442", "OS : ", "CPU : ", "Mem Total : ", "HD Free : ",
                             "Mode : ", "Bpp : ", "Font16 : "})
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    EXPECT_EQ(report.find("のロードに失敗"), std::string::npos) << report;
    // Start-up made the folders of the game, and the window title is the game's.
    EXPECT_TRUE(std::filesystem::is_directory(game.path() / "data" / "plt"));
    EXPECT_TRUE(std::filesystem::is_directory(game.path() / "wave" / "SkillAndItem"));

    const std::optional<platform::DecodedBitmap> image = LoadPng(capture);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 640);
    EXPECT_EQ(image->height, 480);
    EXPECT_GT(DistinctColours(*image, 64), 16u) << "the title picture is shown";
}

TEST_F(WholeProgramTest, ScriptedDecideKeyLeavesTheTitle) {
    const auto still = game.path() / "still.png";
    const auto pressed = game.path() / "pressed.png";
    game.Write("keys.txt", "30 down Z\n34 up Z\n");
    ASSERT_EQ(RunPlayer(game.path(), {{"QUILLFEN_EXIT_AFTER_FRAMES", "150"},
                                      {"QUILLFEN_CAPTURE", still.string()}}),
              0);
    ASSERT_EQ(RunPlayer(game.path(), {{"QUILLFEN_EXIT_AFTER_FRAMES", "150"},
                                      {"QUILLFEN_KEY_SCRIPT", (game.path() / "keys.txt").string()},
                                      {"QUILLFEN_CAPTURE", pressed.string()}}),
              0);
    const std::optional<platform::DecodedBitmap> a = LoadPng(still), b = LoadPng(pressed);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->pixels.size(), b->pixels.size());
    EXPECT_NE(a->pixels, b->pixels);
}

TEST_F(WholeProgramTest, AFailedStartEndsWithItsMessageAndANonZeroStatus) {
    enum class Damage { kRemoved, kEmptyTable, kReplaced, kNoAudio };
    struct Case {
        const char* file;  // under the game folder
        Damage damage;
        const char* content;  // kReplaced: the file's new bytes
        const char* message;  // in the report and on standard error
    };
    const Case cases[] = {
        {"data/database/System.dat", Damage::kRemoved, nullptr,
         "data\\database\\System.dat のロードに失敗！"},
        {"data/database/Friend.dat", Damage::kEmptyTable, nullptr,
         "data\\database\\Friend.dat のロードに失敗！"},
        {"bmp/Palette.bmp", Damage::kReplaced, "BM this is no bitmap",
         "bmp\\Palette.bmp のロードに失敗！"},
        // Direct3D has no 24-bit mode.
        {"System.ini", Damage::kReplaced, "Direct3D=1\r\nBpp=24\r\nExit\r\n",
         "画面モードが不正です！"},
        // An audio driver that is not there: no sound output can be opened.
        {"no audio", Damage::kNoAudio, nullptr, "DS_Init失敗！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto path = game.path() / c.file;
        if (c.damage == Damage::kEmptyTable) {
            auto file = OpenDataWriteMemory();
            file->WriteInt32(0);  // a table without any record
            std::ofstream(path, std::ios::binary) << file->Bytes();
        } else if (c.damage == Damage::kReplaced) {
            std::ofstream(path, std::ios::binary) << c.content;
        } else if (c.damage == Damage::kRemoved) {
            std::filesystem::remove(path);
        }
        platform::InvalidateGamePathCache();
        PlayerOptions options;
        if (c.damage == Damage::kNoAudio) options.env["SDL_AUDIODRIVER"] = "no_such_driver";
        PlayerProcess player(game.path(), options);
        EXPECT_EQ(player.Wait(), 1);
        EXPECT_NE(ReportUtf8(game).find(c.message), std::string::npos) << ReportUtf8(game);
        EXPECT_NE(player.StandardError().find(c.message), std::string::npos)
            << player.StandardError();
        ASSERT_TRUE(sample_game::WriteSampleGame(game.path()));
    }
}

// The sample game ships "VSync=2"; on the 3-D back-end that is vertical sync
// on at 60 frames a second. A headless run has no display to wait for, so the
// frame timer paces: 180 frames take three periods of 59 × 1000 ÷ 60 ms.
TEST_F(WholeProgramTest, ThreeDBackEndWithVerticalSyncRunsAtTheFrameRateHeadless) {
    std::string ini = game.Read("System.ini");
    const size_t at = ini.find("Direct3D=0");
    ASSERT_NE(at, std::string::npos) << ini;
    ini.replace(at, 10, "Direct3D=1");
    ASSERT_NE(ini.find("VSync=2"), std::string::npos) << ini;
    ASSERT_NE(ini.find("FrameRate=60"), std::string::npos) << ini;
    game.Write("System.ini", ini);
    const auto log = game.path() / "cost.log";
    ASSERT_EQ(RunPlayer(game.path(), {{"QUILLFEN_EXIT_AFTER_FRAMES", "181"},
                                      {"QUILLFEN_COST_LOG", log.string()}}),
              0);
    // The first line is written at frame 1, the last one when the run ends.
    std::istringstream lines(game.Read("cost.log"));
    std::string word;
    int step = 0, firstStep = -1;
    uint32_t ms = 0, firstMs = 0;
    uint64_t number = 0;
    while (lines >> word >> step >> word >> number >> word >> number >> word >> number >> word >>
           ms >> word >> number) {
        if (firstStep < 0) {
            firstStep = step;
            firstMs = ms;
        }
    }
    ASSERT_EQ(firstStep, 1);
    const int frames = step - firstStep;
    const double seconds = double(ms - firstMs) / 1000.0;
    ASSERT_GE(frames, 180);
    const double expected = frames * (59.0 / 60.0) / 60.0;  // a period releases 60 frames in 59/60 s
    EXPECT_GT(seconds, expected - 0.05) << frames << " frames in " << seconds << " s";
    EXPECT_LT(seconds, expected * 2.0) << frames << " frames in " << seconds << " s";
    const std::string report = ReportUtf8(game);
    EXPECT_NE(report.find("Device HAL"), std::string::npos) << "ran on the 3-D back-end\n" << report;
    EXPECT_EQ(game.Read("EC_Game.txt"), "");
}

// The scene and state numbers the play-through passes.
constexpr int kTitle = 0, kCamp = 1, kWorldMap = 2, kStage = 3;
constexpr int kTitleLoadList = 2, kCampMenu = 1, kCampSave = 10, kWorldConfirm = 2;
constexpr int kStagePrepMenu = 1, kStagePlacement = 2, kStageConfirmStart = 7, kStageAllyTurn = 9;

// An author's damaged files: a key file of random bytes that asks for its
// configuration, and an opening event without pages. Decide still leaves the
// title, and the new game reaches the camp.
TEST_F(WholeProgramTest, RandomKeyFileAndOpeningEventWithoutPagesStillReachTheCamp) {
    std::string keys(108, '\0');
    uint32_t seed = 12345;
    for (char& byte : keys) {
        seed = seed * 1103515245 + 12345;
        byte = static_cast<char>(seed >> 16);
    }
    keys[104] = 1;  // the configuration is to be used
    std::filesystem::create_directories(game.path() / "user_data");
    game.Write("user_data/CustomKey.dat", keys);
    MapEvent opening;
    opening.m_Pages.clear();
    auto file = OpenDataWriteMemory();
    opening.Save(*file);
    game.Write("data/database/StartEvent.dat", file->Bytes());

    game.Write("keys.txt", KeyScript({{30, "Z"}}));
    const auto trace = game.path() / "run.trace";
    ASSERT_EQ(RunPlayer(game.path(), {{"QUILLFEN_EXIT_AFTER_FRAMES", "120"},
                                      {"QUILLFEN_KEY_SCRIPT", (game.path() / "keys.txt").string()},
                                      {"QUILLFEN_TRACE", trace.string()}}),
              0);
    const auto states = TracedStates(game.Read("run.trace"));
    EXPECT_TRUE(PassesInOrder(states, {{kTitle, 1}, {kCamp, kCampMenu}})) << TraceText(states);
    const std::string report = ReportUtf8(game);
    EXPECT_NE(report.find("標準のキー配置を使います"), std::string::npos) << report;
    EXPECT_EQ(report.find("Vector外参照"), std::string::npos) << report;
}

// New game, the camp's save, the world map and the first stage's start, up
// to the allies' first turn (reached by poll 400).
std::vector<Press> IntoTheFirstStage() {
    // clang-format off
    return {
        {30, "Z"},  // title: new game
        // camp: down to "セーブ" (row 8), slot 1, "セーブする", back, cancel = sortie
        {60, "Down"}, {64, "Down"}, {68, "Down"}, {72, "Down"},
        {76, "Down"}, {80, "Down"}, {84, "Down"}, {88, "Down"},
        {100, "Z"}, {106, "Z"}, {112, "Up"}, {118, "Z"}, {126, "X"}, {134, "X"},
        // world map: from the start town (2, 12) along the road to the first field (6, 10)
        {170, "Right"}, {176, "Right"}, {182, "Right"}, {188, "Right"}, {194, "Up"}, {200, "Up"},
        {216, "Up"}, {222, "Z"},  // "このステージにいどむ"
        // the stage-start event: the merchant's message, his shop (left by "でる"),
        // his last message
        {260, "Z"}, {270, "Up"}, {278, "Z"}, {288, "Z"},
        // preparation: place the leader on the placement area, then "こうりゃくかいし"
        {310, "Z"}, {318, "Z"}, {326, "Z"}, {334, "X"}, {342, "X"},
        {350, "Down"}, {354, "Down"}, {358, "Down"}, {362, "Down"}, {366, "Down"},
        {376, "Z"}, {384, "Up"}, {392, "Z"},
        };
    // clang-format on
}

TEST_F(WholeProgramTest, PlaysFromANewGameIntoTheFirstStageAndContinuesFromTheCampSave) {
    const std::string firstRun = KeyScript(IntoTheFirstStage());
    game.Write("first.txt", firstRun);
    const auto trace = game.path() / "first.trace";
    const auto capture = game.path() / "first.png";
    ASSERT_EQ(RunPlayer(game.path(), {{"QUILLFEN_EXIT_AFTER_FRAMES", "440"},
                                      {"QUILLFEN_KEY_SCRIPT", (game.path() / "first.txt").string()},
                                      {"QUILLFEN_TRACE", trace.string()},
                                      {"QUILLFEN_CAPTURE", capture.string()}}),
              0);
    const auto states = TracedStates(game.Read("first.trace"));
    EXPECT_TRUE(PassesInOrder(states, {{kTitle, 1},
                                       {kCamp, kCampMenu},
                                       {kCamp, kCampSave},
                                       {kCamp, kCampMenu},
                                       {kWorldMap, 1},
                                       {kWorldMap, kWorldConfirm},
                                       {kStage, 0},
                                       {kStage, kStagePrepMenu},
                                       {kStage, kStagePlacement},
                                       {kStage, kStagePrepMenu},
                                       {kStage, kStageConfirmStart},
                                       {kStage, kStageAllyTurn}}))
        << TraceText(states);
    EXPECT_EQ(states.back(), std::make_pair(kStage, kStageAllyTurn)) << TraceText(states);

    std::string report = ReportUtf8(game);
    for (const char* fault : {"のロードに失敗", "Capture failed", "Key script", "読み込めません"})
        EXPECT_EQ(report.find(fault), std::string::npos) << fault << "\n" << report;
    EXPECT_EQ(game.Read("EC_Game.txt"), "");
    const std::optional<platform::DecodedBitmap> image = LoadPng(capture);
    ASSERT_TRUE(image);
    EXPECT_GT(DistinctColours(*image, 64), 16u) << "the stage map is shown";

    // The camp's save holds the opening event's party, money and items.
    auto file = OpenDataReadBytes(game.Read("user_data/SaveData01.dat"));
    ASSERT_TRUE(file);
    ProgressRecord progress;
    CheckedVector<FriendRecord> party;
    ASSERT_TRUE(ReadSaveFile(*file, progress, party));
    EXPECT_EQ(progress.m_nMoney, 500);
    EXPECT_EQ(progress.m_nLastSlot, 0);
    const auto members = std::count_if(party.begin(), party.end(),
                                       [](const FriendRecord& f) { return f.m_nClass != 0; });
    EXPECT_EQ(members, 3);
    ASSERT_FALSE(party.empty());
    EXPECT_EQ(party[0].m_bLeader, 1);

    // A second run continues from that save: title, load list, slot 1, camp.
    game.Write("second.txt", KeyScript({{30, "Down"}, {40, "Z"}, {50, "Z"}}));
    ASSERT_EQ(
        RunPlayer(game.path(), {{"QUILLFEN_EXIT_AFTER_FRAMES", "100"},
                                {"QUILLFEN_KEY_SCRIPT", (game.path() / "second.txt").string()},
                                {"QUILLFEN_TRACE", trace.string()}}),
        0);
    const auto resumed = TracedStates(game.Read("first.trace"));
    EXPECT_TRUE(PassesInOrder(resumed, {{kTitle, kTitleLoadList}, {kTitle, 3}, {kCamp, kCampMenu}}))
        << TraceText(resumed);
    report = ReportUtf8(game);
    EXPECT_EQ(report.find("のロードに失敗"), std::string::npos) << report;
    EXPECT_EQ(game.Read("EC_Game.txt"), "");
}

// A file damaged after the start is found when the game reads it: its message
// goes to standard error and the program ends with status 1, at any moment.
TEST_F(WholeProgramTest, ADamagedFileReadDuringPlayEndsWithStatusOne) {
    struct Case {
        const char* file;
        const char* message;
        bool intoStage;  // read at the first stage's start, else at the title
    };
    for (const Case c : {Case{"bmp/Title.bmp", "bmp\\Title.bmp の読み込みに失敗！", false},
                         {"bmp/MapChip.bmp", "bmp\\MapChip.bmp の読み込みに失敗！", true},
                         {"data/database/Enemy.dat", "Enemy.dat のロードに失敗！", true}}) {
        SCOPED_TRACE(c.file);
        const std::string intact = game.Read(c.file);
        game.Write(c.file, intact.substr(0, 100));
        game.Write("keys.txt", c.intoStage ? KeyScript(IntoTheFirstStage()) : "");
        PlayerProcess player(game.path(),
                             {{{"QUILLFEN_EXIT_AFTER_FRAMES", "440"},
                               {"QUILLFEN_KEY_SCRIPT", (game.path() / "keys.txt").string()}}});
        EXPECT_EQ(player.Wait(), 1) << player.StandardError();
        EXPECT_NE(player.StandardError().find(c.message), std::string::npos)
            << player.StandardError();
        game.Write(c.file, intact);
    }
}

TEST_F(WholeProgramTest, FightsThroughTheFirstStageToItsClearAndBackToTheWorldMap) {
    std::vector<Press> presses = IntoTheFirstStage();
    // clang-format off
    presses.insert(presses.end(), {
        // turn 1: the leader up the road toward the bridge, "たいき"; the turn ends by itself
        {410, "Z"}, {418, "Up"}, {422, "Up"}, {426, "Up"}, {430, "Up"}, {434, "Right"},
        {446, "Z"}, {456, "Z"},
        // turn 2 opens with the sign's hint (two keys), then along the road to the bridge
        {680, "Z"}, {700, "Z"},
        {720, "Z"}, {728, "Right"}, {732, "Right"}, {736, "Right"}, {740, "Right"},
        {744, "Right"}, {756, "Z"}, {766, "Z"},
        // turn 3: onto the bridge next to a slime, "たたかう", the slime to the right
        {980, "Z"}, {988, "Right"}, {992, "Right"}, {1004, "Z"}, {1014, "Z"}, {1024, "Right"},
        {1032, "Z"},
        // the battle: "こうげき", confirm; the slime falls; two results lines
        {1090, "Z"}, {1100, "Z"}, {1230, "Z"}, {1245, "Z"},
        // the enemy phase: the other two slimes attack in turn; each is struck down the same way
        {1380, "Z"}, {1390, "Z"}, {1520, "Z"}, {1535, "Z"},
        {1670, "Z"}, {1680, "Z"}, {1810, "Z"}, {1825, "Z"},
        // turn 4: east along the road; the goblin attacks and falls to the second blow
        {1910, "Z"}, {1918, "Right"}, {1922, "Right"}, {1926, "Right"}, {1930, "Right"},
        {1934, "Right"}, {1946, "Z"}, {1956, "Z"},
        {2195, "Z"}, {2205, "Z"}, {2360, "Z"}, {2370, "Z"},
        // results with the level-up, the all-enemies-gone message, the stage clear screen
        {2500, "Z"}, {2515, "Z"}, {2530, "Z"}, {2545, "Z"}, {2600, "Z"}, {2620, "Z"}, {2640, "Z"},
    });
    // clang-format on
    game.Write("keys.txt", KeyScript(presses));
    const auto trace = game.path() / "play.trace";
    const auto capture = game.path() / "play.png";
    ASSERT_EQ(RunPlayer(game.path(),
                        {{"QUILLFEN_EXIT_AFTER_FRAMES", "2600"},
                         {"QUILLFEN_RANDOM_SEED", "1"},
                         {"QUILLFEN_KEY_SCRIPT", (game.path() / "keys.txt").string()},
                         {"QUILLFEN_TRACE", trace.string()},
                         {"QUILLFEN_CAPTURE", capture.string()}},
                        300),
              0);
    constexpr int kBattle = 4;
    constexpr int kMoveTo = 10, kAfterAction = 13, kEnemyStep = 22, kEnemyAi = 23;
    constexpr int kAttackTarget = 12, kBeforeBattle = 21, kStageClear = 27, kFadeOut = 29;
    constexpr int kBattleCommand = 2, kBattleConfirm = 3, kBattleAct = 8, kBattleEnemyAct = 7;
    constexpr int kBattleResults = 13, kBattleLeave = 14;
    const auto states = TracedStates(game.Read("play.trace"));
    EXPECT_TRUE(PassesInOrder(states, {{kStage, kStageAllyTurn},
                                       {kStage, kMoveTo},
                                       {kStage, kAfterAction},
                                       {kStage, kEnemyStep},
                                       {kStage, kEnemyAi},
                                       {kStage, kStageAllyTurn},
                                       // the leader's own attack
                                       {kStage, kAttackTarget},
                                       {kStage, kBeforeBattle},
                                       {kStage, kFadeOut},
                                       {kBattle, kBattleCommand},
                                       {kBattle, kBattleConfirm},
                                       {kBattle, kBattleAct},
                                       {kBattle, kBattleResults},
                                       {kBattle, kBattleLeave},
                                       {kStage, 0},
                                       // two slimes attack in the enemy phase
                                       {kStage, kEnemyAi},
                                       {kStage, kBeforeBattle},
                                       {kBattle, kBattleResults},
                                       {kStage, kEnemyAi},
                                       {kStage, kBeforeBattle},
                                       {kBattle, kBattleResults},
                                       {kStage, kStageAllyTurn},
                                       // the goblin strikes first, then falls
                                       {kStage, kEnemyAi},
                                       {kStage, kBeforeBattle},
                                       {kBattle, kBattleEnemyAct},
                                       {kBattle, kBattleCommand},
                                       {kBattle, kBattleResults},
                                       {kStage, 0},
                                       {kStage, kStageClear},
                                       {kStage, kFadeOut},
                                       {kWorldMap, 1}}))
        << TraceText(states);
    EXPECT_EQ(states.back(), std::make_pair(kWorldMap, 1)) << TraceText(states);
    const std::string report = ReportUtf8(game);
    for (const char* fault : {"のロードに失敗", "Capture failed", "Key script", "読み込めません"})
        EXPECT_EQ(report.find(fault), std::string::npos) << fault << "\n" << report;
    EXPECT_EQ(game.Read("EC_Game.txt"), "");
    const std::optional<platform::DecodedBitmap> image = LoadPng(capture);
    ASSERT_TRUE(image);
    EXPECT_GT(DistinctColours(*image, 64), 16u) << "the world map is shown";
}

}  // namespace
