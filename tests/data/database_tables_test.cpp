// Loading the system record and the five tables from a game folder.
#include "data_test_support.h"

#include "foundation/data_file_paths.h"
#include "foundation/sjis_literal.h"
#include "platform/game_path.h"
#include "platform/message_box.h"

#include <vector>

namespace {

// Builds a complete table file in memory: FileBytes puts version 442 over the first four bytes,
// and WriteTable adds the table after them.
template <class T>
std::string TableFile(CheckedVector<T>& table) {
    return FileBytes(442, [&](DataFile& f) { WriteTable(f, table); });
}

// Saves the small tables of DatabaseTest as real files, then empties the database, so that
// whatever a test finds after loading came from disk. Message boxes are captured in boxes_ instead
// of being checked by hand.
class DatabaseTablesTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        LandTable[1].m_strText = "line\r\nnext";
        FriendTable[1].m_strName = "Ally";
        // Class 2 exists in the three-entry class table, yet the first test expects 0 here after
        // loading: ally 0 loses its class because of its position, not because the number is out
        // of range.
        FriendTable[0].m_nClass = 2;
        // Ids that the loader replaces by positions.
        LandTable[1].m_nId = 9;
        folder_.WriteFile(DataFilePaths[kSystemFile],
                          FileBytes(442, [&](DataFile& f) { SystemData.Save(f); }));
        folder_.WriteFile(DataFilePaths[kLandFile], TableFile(LandTable));
        folder_.WriteFile(DataFilePaths[kSkillFile], TableFile(SkillTable));
        folder_.WriteFile(DataFilePaths[kItemFile], TableFile(ItemTable));
        folder_.WriteFile(DataFilePaths[kClassFile], TableFile(ClassTable));
        folder_.WriteFile(DataFilePaths[kFriendFile], TableFile(FriendTable));
        // Must follow the writes above, since the files are made from the tables that this clears.
        ResetDatabase();
        platform::SetMessageBoxLog([this](const std::string& caption, const std::string& text) {
            EXPECT_EQ(caption, SjisLiteral("エラー"));
            boxes_.push_back(text);
        });
    }
    void TearDown() override {
        // The log callback captures this fixture, so it is removed before the fixture goes away.
        platform::SetMessageBoxLog(nullptr);
        DatabaseTest::TearDown();
    }
    // Expected box text for a failed load: the game path of the file followed by the fixed failure
    // message.
    std::string LoadError(DataFileId id) {
        std::string text = DataFilePaths[id];
        return text + SjisLiteral(" のロードに失敗！");
    }

    TempGameFolder folder_;
    std::vector<std::string> boxes_;
};

TEST_F(DatabaseTablesTest, LoadsSystemThenTablesWithIdsFromPositions) {
    ASSERT_TRUE(LoadSystemData());
    EXPECT_EQ(SystemData.m_SkillCategories.size(), 2u);
    ASSERT_TRUE(LoadDatabaseTables());
    EXPECT_TRUE(boxes_.empty());
    ASSERT_EQ(LandTable.size(), 2u);
    EXPECT_EQ(LandTable[1].m_nId, 1);
    EXPECT_EQ(LandTable[1].m_strText, "line\nnext");
    EXPECT_EQ(SkillTable.size(), 4u);
    EXPECT_EQ(ItemTable[1].m_nKind, kItemWeapon);
    EXPECT_EQ(ClassTable.size(), 3u);
    EXPECT_EQ(ClassTable[2].m_Aptitude.size(), 2u);
    ASSERT_EQ(FriendTable.size(), 2u);
    EXPECT_EQ(FriendTable[0].m_nClass, 0);
    EXPECT_EQ(FriendTable[1].m_strName, "Ally");
}

TEST_F(DatabaseTablesTest, MissingMalformedOrEmptyFileStopsTheLoadWithItsPath) {
    struct Case {
        DataFileId file;
        std::string bytes;  // empty: the file is removed
        size_t landRecords, classRecords;
    };
    CheckedVector<ClassRecord> noClasses;
    CheckedVector<ClassRecord> noneClassOnly(1);
    CheckedVector<FriendRecord> noAllies;
    // The expected sizes show the load order. A bad land file leaves nothing, a bad skill or item
    // file leaves the 2 lands but no classes, and a bad ally file comes after all 3 classes are
    // in. The malformed bytes are a count of 3 with the data ending inside the first record, a
    // count of -1, and a file cut to 2 bytes, shorter than its version number.
    const Case cases[] = {
        {kClassFile, "", 2, 0},
        {kClassFile, TableFile(noClasses), 2, 0},
        {kClassFile, TableFile(noneClassOnly), 2, 1},  // no class 1 for units to fall back on
        {kFriendFile, TableFile(noAllies), 2, 3},
        {kLandFile, ByteWriter().Ints({442, 3, 8}).Bytes(), 0, 0},
        {kSkillFile, ByteWriter().Ints({442, -1}).Bytes(), 2, 0},
        {kItemFile, ByteWriter().Int(442).Bytes().substr(0, 2), 2, 0},
    };
    for (const Case& c : cases) {
        boxes_.clear();
        ResetDatabase();
        if (c.bytes.empty()) {
            // The path is fixed to the class file, so empty bytes can only be used in a case for
            // kClassFile. Removing the file directly bypasses WriteFile, hence the separate cache
            // reset.
            std::filesystem::remove(folder_.Path() / "data" / "database" / "Class.dat");
            platform::InvalidateGamePathCache();
        } else {
            folder_.WriteFile(DataFilePaths[c.file], c.bytes);
        }
        EXPECT_FALSE(LoadDatabaseTables()) << DataFilePaths[c.file];
        // Exactly one box proves that loading stopped at the first bad file; the assertion also
        // guards the index below.
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0], LoadError(c.file));
        EXPECT_EQ(LandTable.size(), c.landRecords);
        EXPECT_EQ(ClassTable.size(), c.classRecords);
        // Put the good files back for the next case.
        SetUp();
    }
}

TEST_F(DatabaseTablesTest, UnreadableSystemFileIsALoadError) {
    // The data end right after the second number, so no system record can be read from them.
    folder_.WriteFile(DataFilePaths[kSystemFile], ByteWriter().Ints({442, 99}).Bytes());
    EXPECT_FALSE(LoadSystemData());
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], LoadError(kSystemFile));
}

TEST_F(DatabaseTablesTest, AlliesRepairReferencesAgainstEarlierTables) {
    // Ally 1 names a class, items and skills that the tables do not have.
    ASSERT_TRUE(LoadSystemData());
    // Writing the stream and the unit parts by separate calls puts the bad references into the
    // file exactly as set here.
    OldVersionWriter<FriendRecord> ally;
    ally.m_nClass = 7;
    ally.m_Equip[0] = ItemSlot(-2, 1);
    ally.m_Equip[1] = ItemSlot(1, 1);  // a weapon in the other slot
    // The skill table has entries 0 to 3, so -1 and 4 fall just outside it and become 0, while 2
    // is kept in its place.
    ally.m_Skills = {SkillSlot(-1), SkillSlot(4), SkillSlot(2)};
    ally.m_LearnSkills = {LearnableSkill(9, 2)};
    std::string bytes = FileBytes(442, [&](DataFile& f) {
        // The table starts with its record count. A default ally fills position 0, so the damaged
        // one loads as ally 1.
        f.WriteInt32(2);
        FriendRecord().Save(f);
        ally.WriteStream(f, 442);
        ally.WriteUnitParts(f);
    });
    folder_.WriteFile(DataFilePaths[kFriendFile], bytes);
    ASSERT_TRUE(LoadDatabaseTables());
    const FriendRecord& loaded = FriendTable[1];
    // Class 7 falls back to 1 rather than 0, unlike the items and skills, whose bad numbers become
    // 0.
    EXPECT_EQ(loaded.m_nClass, 1);
    EXPECT_EQ(loaded.m_Equip[0].m_nItem, 0);
    EXPECT_EQ(loaded.m_Equip[1].m_nItem, 0);
    // Only the item number is cleared; the slot keeps its stored count of 1.
    EXPECT_EQ(loaded.m_Equip[1].m_nCount, 1);
    EXPECT_EQ(loaded.m_Skills[0].m_nSkill, 0);
    EXPECT_EQ(loaded.m_Skills[1].m_nSkill, 0);
    EXPECT_EQ(loaded.m_Skills[2].m_nSkill, 2);
    EXPECT_EQ(loaded.m_LearnSkills[0].m_nSkill, 0);
}

}  // namespace
