/*
 * Checks how enemy records are saved and loaded, how an enemy file and a stage's placements turn
 * into units, and how difficulty and skill cost affect them. The code under test reads global
 * tables, progress and stage data, so the fixture fills these before each test and resets them
 * afterwards. Enemy builds records with a chosen list of rules, and EnemyFile turns a table of
 * them into the bytes that ReadStageEnemies takes. The failure cases also check that the caller's
 * lists keep their sizes.
 */
#include "data/enemy_record.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "data/progress_record.h"
#include "data/stage_record.h"
#include "foundation/sjis_literal.h"
#include "platform/game_path.h"
#include "platform/message_box.h"
#include "small_database.h"
#include "support/stream_builder.h"

namespace {

class EnemyRecordTest : public ::testing::Test {
protected:
    // BuildSmallDatabase has to come first, because the next lines index entries of the tables it
    // fills. The start value 35 is the base for the sums in DifficultyRaisesTheBase, and a rate of
    // 100 percent leaves it unchanged.
    void SetUp() override {
        BuildSmallDatabase();
        ClassTable[1].m_nStartStat[2] = 35;
        for (int32_t& rate : SystemData.m_nEnemyStatRate) rate = 100;
        SkillTable[5].m_nEffect = kSkillMagicAttack;
        SkillTable[5].m_nCost = 3;
        ResetProgress();
        CurrentStage.SetDefaults();
        // Four groups make destination group 2 a real element, whose address
        // StageEnemiesFromPlacements compares.
        CurrentStage.m_Groups.resize(4);
    }
    void TearDown() override {
        CurrentStage.SetDefaults();
        ResetProgress();
        ResetDatabase();
    }

    // Enemy.dat in memory: the count, then each record.
    static std::string EnemyFile(CheckedVector<EnemyRecord>& table) {
        std::unique_ptr<DataFile> file = OpenDataWriteMemory();
        file->WriteInt32(static_cast<int32_t>(table.size()));
        for (EnemyRecord& record : table) record.Save(*file);
        return file->Bytes();
    }

    // Each pair is a rule's kind and skill. The default rule of a new enemy is cleared first, so
    // the record holds just the listed rules; their other fields keep the AiRule defaults.
    static EnemyRecord Enemy(const char* name, std::initializer_list<std::pair<int, int>> rules) {
        EnemyRecord enemy;
        enemy.m_strName = name;
        enemy.m_AiRules.clear();
        for (auto [kind, skill] : rules) {
            AiRule rule;
            rule.m_nKind = kind;
            rule.m_nSkill = skill;
            enemy.m_AiRules.push_back(rule);
        }
        return enemy;
    }
};

TEST_F(EnemyRecordTest, RecordRoundTripsWithItsListsLast) {
    EnemyRecord enemy = Enemy("orc\r", {{1, 5}});
    EnemyAiOrder order;
    order.m_nRange = 1;
    order.m_nTarget = 8;
    order.m_nDestGroup = -1;
    enemy.m_Orders.push_back(order);
    AiCondition condition;
    condition.m_nSide = 1;
    condition.m_nKind = 14;
    condition.m_nValue = -3;
    condition.m_nCompare = 5;
    condition.m_bPercent = 1;
    enemy.m_AiRules[0].m_Conditions.push_back(condition);
    enemy.m_AiRules[0].m_nPriority = 4;

    const std::string bytes = SavedBytes(enemy);
    EXPECT_EQ(bytes.substr(4, 4), std::string("\x19\0\0\0", 4));  // 25 unit blocks
    // Clearing the builder leaves bare list bytes without anything its constructor wrote.
    StreamBuilder tail(0);
    tail.bytes.clear();
    // One order, then one rule with one condition. The rule reads kind 1, skill 5, priority 4 and
    // weight 10; the 10 was not set above and is the default weight.
    tail.Int(1).Record({1, 8, 0, 0, -1});
    tail.Int(1).Record({1, 5, 4, 10}).Int(1).Record({1, 14, -3, 5, 1});
    ASSERT_GT(bytes.size(), tail.bytes.size());
    // Comparing just the end of the stream pins the lists as the last content, whatever number of
    // bytes comes before them.
    EXPECT_EQ(bytes.substr(bytes.size() - tail.bytes.size()), tail.bytes);

    EnemyRecord loaded;
    ASSERT_TRUE(LoadBytes(loaded, bytes));
    EXPECT_EQ(loaded.m_AiRules.at(0).m_Conditions.at(0).m_nKind, 14);
    // Saving the loaded record again covers the fields that have no check of their own.
    EXPECT_EQ(SavedBytes(loaded), bytes);

    // Without its last three bytes the final condition is incomplete, and loading must report that
    // instead of accepting a partial record.
    const std::string cut = bytes.substr(0, bytes.size() - 3);
    EnemyRecord damaged;
    EXPECT_FALSE(LoadBytes(damaged, cut));
}

TEST_F(EnemyRecordTest, DefaultsOfANewEnemy) {
    EnemyRecord enemy;
    EXPECT_EQ(enemy.m_nClass, 1);
    EXPECT_EQ(enemy.m_nLevel, 1);
    EXPECT_EQ(enemy.m_bEnemy, 1);
    EXPECT_EQ(enemy.m_bRandomStats, 0);
    EXPECT_TRUE(enemy.m_Orders.empty());
    ASSERT_EQ(enemy.m_AiRules.size(), 1u);
    const AiRule& rule = enemy.m_AiRules[0];
    EXPECT_EQ(rule.m_nKind, 0);
    EXPECT_EQ(rule.m_nSkill, 1);
    EXPECT_EQ(rule.m_nPriority, 1);
    EXPECT_EQ(rule.m_nWeight, 10);
}

TEST_F(EnemyRecordTest, StageEnemiesFromPlacements) {
    CheckedVector<EnemyRecord> table = {Enemy("none", {}), Enemy("a", {}), Enemy("b", {}),
                                        Enemy("c\r", {{1, 5}, {2, 5}, {0, 9}, {1, 40}})};
    const std::string file = EnemyFile(table);

    CheckedVector<EnemyPlacement> placements(5);
    // The table has entries 0 to 3. Id 0 stands for no enemy, 4 is one past the end and -1 is
    // below it, so just placements 1 and 2 give units. Both name entry 3, which must yield two
    // separate units.
    const int32_t ids[] = {0, 3, 3, 4, -1};
    for (int i = 0; i < 5; ++i) {
        placements[i].m_nEnemy = ids[i];
        placements[i].m_nX = i;
        placements[i].m_nY = 2 * i;
        placements[i].m_nEnemyGroup = 10 + i;
    }
    EnemyAiOrder toGroup, nowhere;
    toGroup.m_nDestGroup = 2;
    nowhere.m_nDestGroup = -1;
    placements[1].m_Orders = {toGroup, nowhere};

    // The list starts with one element and must end with two, so reading replaces the old content
    // and does not append to it.
    CheckedVector<EnemyRecord> owned(1);
    CheckedVector<EnemyRecord*> units;
    std::unique_ptr<DataFile> reader = OpenDataReadBytes(file);
    ASSERT_TRUE(ReadStageEnemies(*reader, owned, units, placements));
    ASSERT_EQ(owned.size(), 2u);
    ASSERT_EQ(units.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const EnemyRecord& unit = owned[i];
        // Each pointer refers to an element inside owned, so growing or clearing owned after this
        // would leave units dangling.
        EXPECT_EQ(units[i], &owned[i]);
        EXPECT_EQ(unit.m_nId, 3);
        EXPECT_EQ(unit.m_strName, "c");
        // Unit i comes from placement i + 1: unit 0 has x 1, y 2 and group 11, unit 1 has x 2, y 4
        // and group 12.
        EXPECT_EQ(unit.m_nX, i + 1);
        EXPECT_EQ(unit.m_nY, 2 * (i + 1));
        EXPECT_EQ(unit.m_nEnemyGroup, 11 + i);
        // Skills from the rules: 5 once, 9 (an attack rule) and 40 (outside) not.
        EXPECT_EQ(unit.m_Skills.size(), SkillTable.size());
        EXPECT_EQ(unit.CountSkills(), 1);
        EXPECT_GE(unit.FindSkillSlot(5), 0);
        EXPECT_EQ(unit.m_AiRules.size(), 4u);
    }
    ASSERT_EQ(owned[0].m_Orders.size(), 2u);
    // The group number is resolved to a pointer into CurrentStage.m_Groups, so the groups must be
    // in place before the enemies are read and must not be resized while the units live. A number
    // of -1 gives a null pointer.
    EXPECT_EQ(owned[0].m_Orders[0].m_pDestGroup, &CurrentStage.m_Groups[2]);
    EXPECT_EQ(owned[0].m_Orders[1].m_pDestGroup, nullptr);
    EXPECT_TRUE(owned[1].m_Orders.empty());
}

TEST_F(EnemyRecordTest, DifficultyRaisesTheBase) {
    Progress.m_nDifficulty = 2;
    SystemData.m_nDifficultyStat[2] = 10;
    // Difficulty 2 applies the step of 10 twice. As a percentage that is 35 + 35 * 20 / 100 = 42,
    // as plain points 35 + 20 = 55.
    for (auto [percent, expected] : {std::pair{1, 42}, std::pair{0, 55}}) {
        SystemData.m_bDifficultyPercent = percent;
        EnemyRecord enemy = Enemy("e", {});
        enemy.SetupAsUnit();
        EXPECT_EQ(enemy.m_Stats[2].m_nBase, expected) << percent;
    }
    // A negative step lowers the base in the same way: 35 * 80 / 100 = 28.
    SystemData.m_nDifficultyStat[2] = -10;
    SystemData.m_bDifficultyPercent = 1;
    EnemyRecord enemy = Enemy("e", {});
    enemy.Relevel();  // the enemy's rebuild is SetupAsUnit
    EXPECT_EQ(enemy.m_Stats[2].m_nBase, 28);
}

TEST_F(EnemyRecordTest, UsableMagicRule) {
    EnemyRecord enemy = Enemy("e", {{2, 5}, {1, 4}});
    // 10 points cover the cost of 3, so the first false answer comes from the rules alone.
    enemy.m_Stats[kStatSp].m_nValue = 10;
    EXPECT_FALSE(enemy.HasUsableSkillRule());  // quick rule, and skill 4 is no magic
    enemy.m_AiRules.push_back(Enemy("x", {{1, 5}}).m_AiRules[0]);
    EXPECT_TRUE(enemy.HasUsableSkillRule());
    // 2 points are below the cost of 3, so the same rule stops being usable.
    enemy.m_Stats[kStatSp].m_nValue = 2;
    EXPECT_FALSE(enemy.HasUsableSkillRule());
    enemy.m_AiRules = Enemy("x", {{1, 77}}).m_AiRules;
    EXPECT_FALSE(enemy.HasUsableSkillRule());
}

TEST_F(EnemyRecordTest, UnreadableEnemyFileLeavesTheLists) {
    CheckedVector<EnemyRecord> none;
    CheckedVector<EnemyPlacement> placements(1);
    // Two records but one pointer: the uneven sizes make it visible at the end if either list was
    // cleared or rebuilt by a failed read.
    CheckedVector<EnemyRecord> owned(2);
    CheckedVector<EnemyRecord*> units = {&owned[0]};
    std::unique_ptr<DataFile> empty = OpenDataReadBytes(EnemyFile(none));
    EXPECT_FALSE(ReadStageEnemies(*empty, owned, units, placements));

    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("quillfen_enemy_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    platform::SetGameFolder(folder);
    // Paths looked up under the earlier game folder may still be cached, so the cache is dropped
    // after the switch.
    platform::InvalidateGamePathCache();
    std::vector<std::string> boxes;
    platform::SetMessageBoxLog([&](const std::string& caption, const std::string& text) {
        boxes.push_back(caption + "|" + text);
    });
    EXPECT_FALSE(LoadStageEnemies(owned, units, placements));
    // The logger holds a reference to the local boxes, so it must be removed before this test
    // returns.
    platform::SetMessageBoxLog(nullptr);
    platform::SetGameFolder(std::filesystem::current_path());
    // The error box is shown whether or not a report can be written.
    EXPECT_EQ(boxes,
              std::vector<std::string>{SjisLiteral("エラー") + "|" +
                                       SjisLiteral("data\\database\\Enemy.dat のロードに失敗！")});
    std::filesystem::remove_all(folder);
    EXPECT_EQ(owned.size(), 2u);
    EXPECT_EQ(units.size(), 1u);
}

}  // namespace
