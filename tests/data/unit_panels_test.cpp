/*
 * Checks what units draw: map chip, face, status panel and skill list. A test fills in a unit,
 * lets it draw on target_, and compares the recorded calls with expected lines of text. Drawn()
 * hands over the calls made since it was last asked, so one test can draw several times. The order
 * of the lines counts as well as their content, which pins down what is painted over what.
 */
#include <memory>

#include "data/enemy_record.h"
#include "data/friend_record.h"
#include "drawing_fixture.h"

namespace {

using UnitPanelsTest = DrawingTest;

// kBase stands for a plain UnitRecord, whose DrawChip draws nothing even for a valid class and a
// leader.
enum class Kind { kBase, kFriend, kEnemy };

struct ChipCase {
    const char* name;
    Kind kind;
    int cls, leader, acted, deployed, down, byDeployment;
    Lines expected;
};

TEST_F(UnitPanelsTest, MapChipsComeFromTheSheetTheFlagsChoose) {
    // The sheet holds 15 chips per column, and each chip is a 64-pixel pair with the ally on the
    // left and the enemy on the right. Chip 16 is therefore column 1, row 1 (64,32), chip 14 is
    // column 0, row 14 (0,448), and an enemy adds 32 to x. Bank 14 replaces bank 13 once the
    // deciding flag is set: acted normally, deployed for allies when byDeployment is on. The
    // leader mark goes 16 pixels to the right of the chip's left edge.
    const ChipCase cases[] = {
        {"ally chip 16",
         Kind::kFriend,
         1,
         0,
         0,
         0,
         0,
         0,
         {"blt bank13 64,32 32x32 at 100,200 key1"}},
        {"ally chip 14",
         Kind::kFriend,
         2,
         0,
         0,
         0,
         0,
         0,
         {"blt bank13 0,448 32x32 at 100,200 key1"}},
        {"acted ally", Kind::kFriend, 1, 0, 1, 0, 0, 0, {"blt bank14 64,32 32x32 at 100,200 key1"}},
        {"deployed, by deployment",
         Kind::kFriend,
         1,
         0,
         0,
         1,
         0,
         1,
         {"blt bank14 64,32 32x32 at 100,200 key1"}},
        {"acted but undeployed, by deployment",
         Kind::kFriend,
         1,
         0,
         1,
         0,
         0,
         1,
         {"blt bank13 64,32 32x32 at 100,200 key1"}},
        {"leader",
         Kind::kFriend,
         1,
         1,
         0,
         0,
         0,
         0,
         {"blt bank13 64,32 32x32 at 100,200 key1", "blt bank6 64,16 16x16 at 116,200 key1"}},
        {"fallen ally", Kind::kFriend, 1, 0, 0, 0, 1, 0, {}},
        {"empty slot", Kind::kFriend, 0, 1, 0, 0, 0, 0, {}},
        {"enemy uses the right half",
         Kind::kEnemy,
         1,
         0,
         0,
         0,
         0,
         0,
         {"blt bank13 96,32 32x32 at 100,200 key1"}},
        {"enemy ignores the deployment choice",
         Kind::kEnemy,
         2,
         1,
         1,
         0,
         0,
         1,
         {"blt bank14 32,448 32x32 at 100,200 key1", "blt bank6 64,16 16x16 at 116,200 key1"}},
        {"fallen enemy", Kind::kEnemy, 1, 0, 0, 0, 1, 0, {}},
        {"base record", Kind::kBase, 1, 1, 0, 0, 0, 0, {}},
    };
    for (const ChipCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<UnitRecord> unit;
        if (c.kind == Kind::kFriend) unit = std::make_unique<FriendRecord>();
        if (c.kind == Kind::kEnemy) unit = std::make_unique<EnemyRecord>();
        if (c.kind == Kind::kBase) unit = std::make_unique<UnitRecord>();
        unit->m_nClass = c.cls;
        unit->m_bLeader = c.leader;
        unit->m_bActed = c.acted;
        unit->m_bDeployed = c.deployed;
        unit->m_bDown = c.down;
        unit->DrawChip(&target_, 100, 200, c.byDeployment);
        EXPECT_EQ(Drawn(), c.expected);
    }
}

TEST_F(UnitPanelsTest, FaceCellFollowsTheCharacterSheetWidth) {
    FriendRecord unit;
    unit.m_nClass = 1;  // chip 16
    // At width 144 the sheet is a single column of characters, so chip 16 is found at y = 16 * 48
    // = 768.
    ImageBank[kCharacterSheet].nWidth = 144;
    unit.DrawFace(&target_, 10, 20);
    EXPECT_EQ(Drawn(), Lines{"blt bank7 0,768 48x48 at 10,20 key1"});
    // At width 288 the characters run in columns of 15 as on the chip sheet: 16 / 15 gives column
    // 1 at x 144, and the rest 1 gives row 1 at y 48.
    ImageBank[kCharacterSheet].nWidth = 288;
    unit.DrawFace(&target_, 10, 20);
    EXPECT_EQ(Drawn(), Lines{"blt bank7 144,48 48x48 at 10,20 key1"});
}

TEST_F(UnitPanelsTest, EmptySlotDrawsNoFaceNoPanelButAnEmptySkillList) {
    FriendRecord unit;
    unit.m_nClass = 0;
    unit.m_strMemo = Sjis("めも");
    unit.DrawFace(&target_, 0, 0);
    unit.DrawStatusPanel(&target_, 16, 16, 1);
    EXPECT_EQ(Drawn(), Lines{});
    unit.m_Skills.assign(3, SkillSlot(1));
    // Class 0 still gets the window and the rule under its heading, but no SP line and no skills,
    // although the slots are filled. The height 80 is a heading row plus the four requested rows
    // of 16 pixels.
    unit.DrawSkillList(&target_, 300, 40, 0, 4);
    EXPECT_EQ(Drawn(), (Lines{"window font0 300,40 208x80", "fill 300,55 208x1 pal189"}));
}

FriendRecord PanelUnit(int cls) {
    FriendRecord unit;
    unit.m_nClass = cls;
    unit.m_strName = SjisLiteral("アレン");
    unit.m_nLevel = 5;
    unit.m_nExp = 42;
    unit.m_Stats[kStatHp].m_nValue = 20;
    unit.m_Stats[kStatHp].m_nBase = 25;
    unit.m_Stats[kStatSp].m_nValue = 3;
    unit.m_Stats[kStatSp].m_nBase = 8;
    // Base and current value differ by 2 and no statistic repeats its neighbour's number, so
    // swapped columns or rows would show in the expected text.
    for (int stat = 2; stat < kStatCount; ++stat) {
        unit.m_Stats[stat].m_nBase = 8 + stat;
        unit.m_Stats[stat].m_nValue = 10 + stat;
    }
    return unit;
}

TEST_F(UnitPanelsTest, StatusPanelWithMemoBaseValuesAndOneEmptyEquipmentSlot) {
    FriendRecord unit = PanelUnit(2);  // chip 14, flat move 4
    unit.m_strMemo = Sjis("いち\nに\nさん");
    unit.m_Equip[0] = ItemSlot(1, 1);
    // Positions are relative to the panel corner: the statistics start 200 to the right, and the
    // equipment rows lie 128 and 144 below. The last argument switches on the bracketed base
    // values, and the F appears because this class has flat movement. The memo window sits under
    // the panel with 16 pixels per line, so three lines make 48.
    unit.DrawStatusPanel(&target_, 16, 16, 1);
    EXPECT_EQ(Drawn(),
              (Lines{
                  "window font0 16,16 608x160",
                  "blt bank7 0,672 48x48 at 16,12 key1",
                  "text font0 18,64 \"アレン\nまほう\nLV   5\nEX  42\nいどうりょく  4\"",
                  "text font0 162,128 \"F\"",
                  "text font0 216,16 \"HP    20 /  25\nSP     3 /   8\nこうげき  12\n"
                  "まもり   13\nまりょく  14\nていこう  15\nわざ    16\nはんのう  17\n"
                  "はやさ   18\n\"",
                  "text font0 376,48 \"( 10)\n( 11)\n( 12)\n( 13)\n( 14)\n( 15)\n( 16)\n\"",
                  "textwin font0 14,184 610x48 margin0 \"いち\nに\nさん\"",
                  "blt bank5 112,0 16x16 at 32,144 key1",
                  "text font0 48,144 \"つるぎ\"",
                  "blt bank6 80,96 16x16 at 32,160 key1",
                  "text font0 48,160 \"--------\"",
              }));
}

TEST_F(UnitPanelsTest, StatusPanelWithoutMemoOrBaseValues) {
    FriendRecord unit = PanelUnit(1);  // chip 16, not flat
    unit.m_Equip[1] = ItemSlot(2, 1);
    // With no memo, no base values and a class without flat movement, the memo window, the
    // bracketed column and the F all disappear and nothing else moves. The empty slot is now the
    // first one, and its placeholder icon is at x 64 instead of 80: the icon depends on the slot.
    unit.DrawStatusPanel(&target_, 0, 8, 0);
    EXPECT_EQ(Drawn(), (Lines{
                           "window font0 0,8 608x160",
                           "blt bank7 0,768 48x48 at 0,4 key1",
                           "text font0 2,56 \"アレン\nけんし\nLV   5\nEX  42\nいどうりょく  5\"",
                           "text font0 200,8 \"HP    20 /  25\nSP     3 /   8\nこうげき  12\n"
                           "まもり   13\nまりょく  14\nていこう  15\nわざ    16\nはんのう  17\n"
                           "はやさ   18\n\"",
                           "blt bank6 64,96 16x16 at 16,136 key1",
                           "text font0 32,136 \"--------\"",
                           "blt bank5 48,0 16x16 at 16,152 key1",
                           "text font0 32,152 \"たて\"",
                       }));
}

// An equipment slot holds its item by the id: a count of 0 neither hides it
// from the panel nor takes its bonus away.
TEST_F(UnitPanelsTest, EquipmentSlotWithCountZeroStillHoldsItsItem) {
    ItemTable[2].m_nModifier[3] = 5;
    for (int32_t count : {1, 0}) {
        FriendRecord unit = PanelUnit(1);
        unit.m_Equip[1] = ItemSlot(2, count);
        // The base of statistic 3 is 11, so the total must be 16 for either count. PanelUnit had
        // set 13, so a skipped recomputation would be noticed.
        unit.RecomputeTotals();
        EXPECT_EQ(unit.m_Stats[3].m_nValue, unit.m_Stats[3].m_nBase + 5) << count;
        unit.DrawStatusPanel(&target_, 0, 8, 0);
        const Lines drawn = Drawn();
        // Guards the iterator arithmetic below, which needs at least two lines. The last two
        // belong to equipment slot 1, since the equipment is drawn last.
        ASSERT_GE(drawn.size(), 2u);
        EXPECT_EQ(Lines(drawn.end() - 2, drawn.end()),
                  (Lines{"blt bank5 48,0 16x16 at 16,152 key1", "text font0 32,152 \"たて\""}))
            << count;
    }
}

TEST_F(UnitPanelsTest, SkillListGreysSkillsThatCannotBePaidAndStopsAtTheEnd) {
    SkillTable[3].m_nCost = 4;
    FriendRecord unit = PanelUnit(1);
    unit.m_Stats[kStatSp].m_nValue = 4;
    unit.m_Skills = {SkillSlot(1), SkillSlot(0), SkillSlot(2), SkillSlot(3)};
    // Drawing starts at slot 1, so skill 1 is not shown. The empty slot 1 leaves its row at y 56
    // blank instead of closing the gap. Skill 2 costs 12 with 4 SP left and is drawn in font1,
    // while skill 3 costs exactly 4 and can be paid. Three slots fill the five requested rows, yet
    // the window keeps its full height of 96.
    unit.DrawSkillList(&target_, 300, 40, 1, 5);
    EXPECT_EQ(Drawn(), (Lines{
                           "window font0 300,40 208x96",
                           "fill 300,55 208x1 pal189",
                           "text font0 300,40 \"SP 4 / 8\"",
                           "blt bank5 64,0 16x16 at 316,72 key1",
                           "text font1 332,72 \"こおり\"",
                           "text font1 476,72 \"12\"",
                           "blt bank5 64,0 16x16 at 316,88 key1",
                           "text font0 332,88 \"かぜ\"",
                           "text font0 476,88 \" 4\"",
                       }));
}

TEST_F(UnitPanelsTest, LongMemoIsCutOnACharacterBoundary) {
    FriendRecord unit = PanelUnit(1);
    std::string memo;
    for (int i = 0; i < 1000; ++i) memo += Sjis("あ");  // 2000 bytes, one line
    unit.m_strMemo = memo;
    unit.DrawStatusPanel(&target_, 0, 0, 0);
    // Without this flag the test would pass if no memo were drawn at all.
    bool found = false;
    for (const DrawCall& call : recording_.Calls()) {
        if (call.op != DrawOp::kTextInWindow) continue;
        found = true;
        EXPECT_EQ(call.h, 16);
        // 510 bytes are 255 whole two-byte characters, so no character is split at the cut.
        EXPECT_EQ(call.text, memo.substr(0, 510));
    }
    EXPECT_TRUE(found);
}

}  // namespace
