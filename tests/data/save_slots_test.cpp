/*
 * Checks the number formatting behind save file names, then saving, loading and scanning game
 * slots with real files in a temporary folder. The fixture builds the small database, empties the
 * shared progress, roster and slot summaries, and points the game folder at its own directory.
 * Tests fill the globals through MakeGame, save them, alter or replace the file, and load it again
 * to see what reached the globals. Slot indexes count from 0 and file numbers from 1, so
 * SaveGame(0) goes with SlotFile(1).
 */
#include "data/save_slots.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/progress_record.h"
#include "platform/game_path.h"
#include "small_database.h"
#include "support/stream_builder.h"

namespace {

TEST(FormatFixedWidth, Digits) {
    struct Case {
        int value, digits, leadingZero, plusSign;
        const char* expected;
    };
    // The width counts digits without the sign, so -7 at width 3 gives -007, and longer numbers
    // are not cut. With blanks as padding the sign still comes first, as in "+  40". The smallest
    // int is included because its magnitude does not fit in an int.
    const Case cases[] = {
        {5, 2, 1, 0, "05"},     {5, 2, 0, 0, " 5"},
        {123, 2, 1, 0, "123"},  {0, 3, 0, 0, "  0"},
        {-7, 3, 1, 0, "-007"},  {7, 0, 1, 1, "+7"},
        {0, 0, 1, 1, "+0"},     {-2147483647 - 1, 0, 1, 0, "-2147483648"},
        {40, 4, 0, 1, "+  40"},
    };
    for (const Case& c : cases) {
        // Old text in the output must be replaced, not extended.
        std::string out = "old";
        FormatFixedWidth(out, c.value, c.digits, c.leadingZero, c.plusSign);
        EXPECT_EQ(out, c.expected) << c.value;
    }
    std::string path;
    SaveSlotPath(path, 0);
    EXPECT_EQ(path, "user_data\\SaveData01.dat");
    SaveSlotPath(path, 98);
    EXPECT_EQ(path, "user_data\\SaveData99.dat");
}

class SaveSlotsTest : public ::testing::Test {
protected:
    // The database comes first because MakeGame copies units from FriendTable. Tests in one
    // process share the same folder name, so what an earlier one left is removed before the folder
    // is made anew.
    void SetUp() override {
        BuildSmallDatabase();
        ResetProgress();
        SaveSlots.assign(kSaveSlotCount, SaveSlotSummary());
        folder_ = std::filesystem::temp_directory_path() /
                  ("quillfen_saves_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "user_data");
        platform::SetGameFolder(folder_);
        platform::InvalidateGamePathCache();
    }
    void TearDown() override {
        platform::SetGameFolder(std::filesystem::current_path());
        std::filesystem::remove_all(folder_);
        ResetProgress();
        ResetDatabase();
    }
    std::filesystem::path SlotFile(int number) {
        char name[32];
        std::snprintf(name, sizeof name, "SaveData%02d.dat", number);
        return folder_ / "user_data" / name;
    }
    std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The temporary stream closes at the end of its statement, so the bytes are written out before
    // the path cache is dropped and a load looks for the file.
    void Write(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
        platform::InvalidateGamePathCache();
    }
    void MakeGame(int money) {
        Progress.m_nMoney = money;
        Progress.m_nScoutPoints = 3;
        Progress.m_Variables[9] = money;
        PartyRoster[0] = FriendTable[1];
        PartyRoster[0].m_strName = "hero";
        PartyRoster[5] = FriendTable[2];
    }
    std::filesystem::path folder_;
};

TEST_F(SaveSlotsTest, SaveLoadAndScan) {
    MakeGame(500);
    ASSERT_TRUE(SaveGame(0));
    EXPECT_TRUE(std::filesystem::exists(SlotFile(1)));
    EXPECT_EQ(SaveSlots[0].m_bPresent, 1);
    EXPECT_EQ(SaveSlots[0].m_nMoney, 500);

    // The file: head, the progress record, 64, the 64 slots.
    std::string expected = SavedBytes(Progress);
    // A memory file begins with its own 4-byte version head. The save has just one, already in the
    // progress bytes, so the party's is cut off.
    std::unique_ptr<DataFile> party = OpenDataWriteMemory();
    party->WriteInt32(64);
    for (FriendRecord& unit : PartyRoster) unit.Save(*party);
    expected += party->Bytes().substr(4);
    EXPECT_EQ(Read(SlotFile(1)), expected);

    ResetProgress();
    ASSERT_EQ(LoadGame(0), 1);
    EXPECT_EQ(Progress.m_nMoney, 500);
    EXPECT_EQ(Progress.m_Variables[9], 500);
    ASSERT_EQ(PartyRoster.size(), 64u);
    EXPECT_EQ(PartyRoster[0].m_strName, "hero");
    EXPECT_EQ(PartyRoster[5].m_nId, 2);
    EXPECT_EQ(PartyRoster[6].m_nClass, 0);

    // Blank summaries make sure that the values checked next come from the scan and not from
    // SaveGame.
    SaveSlots.assign(kSaveSlotCount, SaveSlotSummary());
    ScanSaveSlots(SaveSlots);
    EXPECT_EQ(SaveSlots[0].m_bPresent, 1);
    EXPECT_EQ(SaveSlots[0].m_nScoutPoints, 3);
    EXPECT_EQ(SaveSlots[1].m_bPresent, 0);
    EXPECT_EQ(LoadGame(1), 0);
    EXPECT_EQ(LoadGame(99), 0);
    EXPECT_FALSE(SaveGame(-1));
}

TEST_F(SaveSlotsTest, DamagedSavesChangeNothing) {
    MakeGame(500);
    ASSERT_TRUE(SaveGame(0));
    const std::string good = Read(SlotFile(1));
    const size_t partyStart = SavedBytes(Progress).size();

    std::string longParty = good;
    // The explicit length keeps the three zero bytes that a plain C string would lose. 0x41 is 65,
    // one more than the roster's 64.
    longParty.replace(partyStart, 4, std::string("\x41\0\0\0", 4));   // 65 units
    const std::string damaged[] = {good.substr(0, good.size() - 10),  // party cut short
                                   good.substr(0, partyStart - 3),    // progress cut short
                                   longParty};
    for (const std::string& bytes : damaged) {
        Write(SlotFile(2), bytes);
        ResetProgress();
        Progress.m_nMoney = 77;
        PartyRoster[3].m_strName = "kept";
        // In the first and third case the progress part is intact, so a load that filled Progress
        // before it had checked the party would lose the 77.
        EXPECT_EQ(LoadGame(1), 0);
        EXPECT_EQ(Progress.m_nMoney, 77);
        EXPECT_EQ(PartyRoster[3].m_strName, "kept");
        EXPECT_EQ(PartyRoster[0].m_nClass, 0);
        ScanSaveSlots(SaveSlots);
        // The scan, too, must look past the progress part: a slot with a broken party counts as
        // absent.
        EXPECT_EQ(SaveSlots[1].m_bPresent, 0);
        EXPECT_EQ(SaveSlots[0].m_bPresent, 1);
    }

    // A shorter party loads and is filled up to 64 empty slots.
    StreamBuilder shortParty(442);
    // This replaces the head written by the constructor, since the copied progress bytes bring
    // their own.
    shortParty.bytes = good.substr(0, partyStart);
    shortParty.Int(1);
    FriendRecord hero = FriendTable[1];
    hero.m_strName = "hero";
    std::unique_ptr<DataFile> unit = OpenDataWriteMemory();
    hero.Save(*unit);
    shortParty.bytes += unit->Bytes().substr(4);
    Write(SlotFile(3), shortParty.bytes);
    ASSERT_EQ(LoadGame(2), 1);
    ASSERT_EQ(PartyRoster.size(), 64u);
    EXPECT_EQ(PartyRoster[0].m_strName, "hero");
    EXPECT_EQ(PartyRoster[5].m_nClass, 0);
}

TEST_F(SaveSlotsTest, FailedWriteKeepsTheOldSave) {
    MakeGame(500);
    ASSERT_TRUE(SaveGame(4));
    const std::string old = Read(SlotFile(5));

    // Writes beyond a small file-size limit fail.
    MakeGame(900);
    // By default this signal ends the process. When it is ignored, the write returns an error that
    // SaveGame can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    // Lowering the soft limit alone lets the process raise it again afterwards.
    limit.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    // The result is kept and checked later, so that the limit and the signal are restored before
    // an assertion can leave the test.
    const bool written = SaveGame(4);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);

    EXPECT_FALSE(written);
    EXPECT_EQ(Read(SlotFile(5)), old);
    // The summary must change only after a successful write, so it still shows 500 and not the 900
    // in Progress.
    EXPECT_EQ(SaveSlots[4].m_nMoney, 500);
    ASSERT_EQ(LoadGame(4), 1);
    EXPECT_EQ(Progress.m_nMoney, 500);
}

TEST_F(SaveSlotsTest, OlderSaveLoadsAndSavesInTheCurrentForm) {
    // A version-102 save: no shop goods, 11 blocks, no party units.
    StreamBuilder file(102);
    file.Record({800, 2, 1, 1, 3, 0, 1, 1, 0, 1}, {"a", "b", "c", "d"});
    file.Int(0).Int(0).Int(0).Int(0).Int(0).Int(0);  // lists, short fixed lists
    file.Int(64);
    std::unique_ptr<DataFile> empty = OpenDataWriteMemory();
    FriendRecord cleared = ClearedFriendRecord();
    for (int i = 0; i < 64; ++i) cleared.Save(*empty);
    file.bytes += empty->Bytes().substr(4);
    Write(SlotFile(7), file.bytes);

    // A mark set before loading: version 102 has no goods to replace it with, so it must survive.
    Progress.m_ShopGoods.emplace_back(3, 99);
    ASSERT_EQ(LoadGame(6), 1);
    EXPECT_EQ(Progress.m_nMoney, 800);
    EXPECT_EQ(Progress.m_nDifficulty, 1);
    EXPECT_EQ(Progress.m_BgmNames[1], "b");
    EXPECT_EQ(Progress.m_ShopGoods.size(), 1u);  // not stored before 103: kept
    EXPECT_EQ(Progress.m_ClearedFlags.size(), 1000u);
    EXPECT_EQ(Progress.m_ClearedFlags[0], 1);
    ASSERT_TRUE(SaveGame(6));
    const std::string saved = Read(SlotFile(7));
    // The first word is 0x01BA, version 442, and the second 0x0E, 14 blocks: saving does not keep
    // the old layout.
    EXPECT_EQ(saved.substr(0, 8), std::string("\xBA\x01\0\0\x0E\0\0\0", 8));
    ResetProgress();
    ASSERT_EQ(LoadGame(6), 1);
    EXPECT_EQ(Progress.m_nMoney, 800);
    EXPECT_EQ(Progress.m_ShopGoods.size(), 1u);
}

}  // namespace
