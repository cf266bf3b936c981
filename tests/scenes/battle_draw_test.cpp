/*
 * Draws parts of the battle screen and compares the recorded draw calls, kept as text, with
 * expected lines in their exact order. A test prepares tables and records, calls Begin to build
 * the scene from them, changes battle values and then runs a draw method. Drawn checks the
 * surface, hands back the lines and empties the log, so the next comparison starts afresh. Effects
 * over time, the blinking turn mark and the falling numbers, are tested by calling the draw method
 * once per frame and looking at chosen frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "data/database_tables.h"
#include "data/system_record.h"
#include "media/draw/dd_context.h"
#include "media/draw/image_file_table.h"
#include "media/ui/cursor_stack.h"
#include "scenes/battle/battle_layout.h"
#include "scenes/framework/scene_manager.h"
#include "support/draw_recording.h"

namespace {

using Lines = std::vector<std::string>;

class BattleDrawTest : public BattleTest {
protected:
    // The base SetUp must run first: it resets the tables and gives ClassTable the row 1 that is
    // changed here.
    void SetUp() override {
        BattleTest::SetUp();
        SystemData.m_SkillCategories.resize(1);
        SystemData.m_SkillCategories[0].m_nValue = 4;
        ClassTable[1].m_nChip = 17;
    }
    // ImageBank is global and the sprite test changes this width, so it is put back before the
    // next test.
    void TearDown() override {
        ImageBank[7].nWidth = 0;
        BattleTest::TearDown();
    }
    // The calls recorded so far; all of them must have drawn on the target
    // (the scene's own drawing goes to the back buffer).
    Lines Drawn(const SD* target = nullptr) {
        EXPECT_TRUE(recording_.AllOn(target ? target : &target_));
        Lines lines = recording_.Lines();
        // Without this, the lines of one draw would turn up again in the next comparison.
        recording_.Clear();
        return lines;
    }
    int AddPricedSkill(const char* name, int cost, int quick) {
        const int id = AddSkill(0, 1, 0);
        SkillTable[static_cast<size_t>(id)].m_strName = name;
        SkillTable[static_cast<size_t>(id)].m_nCost = cost;
        SkillTable[static_cast<size_t>(id)].m_bQuick = quick;
        return id;
    }

    SD target_;
    testing_support::DrawRecording recording_;
};

TEST_F(BattleDrawTest, StatusPanelShowsBattleValuesAndTheRecordsInBrackets) {
    Begin();
    // ValueRef changes the battle copy only. The numbers after the slash and in the brackets come
    // from the record and stay at 100 and 10.
    scene_->m_UnitA.ValueRef(kStatHp) = 7;
    scene_->m_UnitA.ValueRef(2) = 15;  // a battle change; the record keeps 10
    scene_->m_UnitA.ValueRef(8) = 0;
    scene_->m_UnitA.DrawStatus(&target_, 1, 319);
    EXPECT_EQ(Drawn(), (Lines{"window font0 1,319 318x176", "text font0 35,319 \"A  LV 1\"",
                              "text font0 35,335 \"HP     7 / 100\nSP    20 /  20\n"
                              "こうげき  15  ( 10)\nまもり   10  ( 10)\nまりょく  10  ( 10)\n"
                              "ていこう  10  ( 10)\nわざ    10  ( 10)\nはんのう  10  ( 10)\n"
                              "はやさ    0  ( 10)\n\""}));
    // No unit: nothing at all.
    scene_->m_UnitB.m_nClass = 0;
    // Class 0 marks an empty side. The panel then leaves out even its window, unlike the skill
    // list below.
    scene_->m_UnitB.DrawStatus(&target_, 321, 319);
    EXPECT_EQ(Drawn(), Lines{});
}

TEST_F(BattleDrawTest, SkillListGreysUnpayableAndNonQuickSkills) {
    const int quick = AddPricedSkill("Q", 5, 1);
    const int dear = AddPricedSkill("D", 30, 1);  // more than the 20 SP
    const int plain = AddPricedSkill("P", 5, 0);
    // Slot 0 holds no skill but still takes up a row, so the rows drawn are at y 120, 152 and 168,
    // with 136 left blank. The list has to be filled before Begin, which builds the unit from the
    // record.
    ally_.m_Skills.assign({SkillSlot(quick), SkillSlot(0), SkillSlot(dear), SkillSlot(plain)});
    Begin();
    const Lines head = {"window font0 216,104 208x80", "fill 216,119 208x1 pal189",
                        "text font0 216,104 \"SP 20 / 20\""};
    // Builds the three calls of one row: icon, name and cost, at 16, 32 and 176 pixels from the
    // window's left edge of 216. A cost below 10 gets a leading space to keep the digits aligned.
    auto row = [](int y, const char* name, int cost, int font) {
        const std::string f = "font" + std::to_string(font);
        return Lines{"blt bank5 64,0 16x16 at 232," + std::to_string(y) + " key1",
                     "text " + f + " 248," + std::to_string(y) + " \"" + name + "\"",
                     "text " + f + " 392," + std::to_string(y) + " \"" + (cost < 10 ? " " : "") +
                         std::to_string(cost) + "\""};
    };
    // The flag doubles as the expected font of "P", which is grey (font 1) only when quick skills
    // alone are allowed. "D" costs 30 of 20 SP and is grey both times.
    for (int quickOnly : {0, 1}) {
        Lines expected = head;
        for (const Lines& part :
             {row(120, "Q", 5, 0), row(152, "D", 30, 1), row(168, "P", 5, quickOnly)})
            expected.insert(expected.end(), part.begin(), part.end());
        scene_->m_UnitA.DrawSkillList(&target_, 216, 104, 0, 4, quickOnly);
        EXPECT_EQ(Drawn(), expected) << quickOnly;
    }
    // Rows past the end of the list stay empty; no unit keeps only the window.
    scene_->m_UnitA.DrawSkillList(&target_, 216, 104, 3, 3, 0);
    Lines expected = {"window font0 216,104 208x64", "fill 216,119 208x1 pal189",
                      "text font0 216,104 \"SP 20 / 20\""};
    const Lines last = row(120, "P", 5, 0);
    expected.insert(expected.end(), last.begin(), last.end());
    EXPECT_EQ(Drawn(), expected);
    scene_->m_UnitA.m_nClass = 0;
    scene_->m_UnitA.DrawSkillList(&target_, 0, 0, 0, 2, 0);
    EXPECT_EQ(Drawn(), (Lines{"window font0 0,0 208x48", "fill 0,15 208x1 pal189"}));
}

TEST_F(BattleDrawTest, SpritePicksTheSheetAndCellByLayoutAndSide) {
    // A 48x48 cell is drawn at twice its size. In the narrow sheet the chips form one column, so
    // chip 17 is at y 17 * 48 = 816. A down value of 1 still draws the unit; 2 hides it.
    const struct {
        bool enemy;
        int sheetWidth, down;
        Lines expected;
    } cases[] = {
        // Chip 17 of a wide sheet: second column of chips, row 2.
        {false, 288, 0, {"stretch bank8 144,96 48x48 to 64,192 96x96 key1"}},
        {true, 288, 0, {"stretch bank7 144,96 48x48 to 480,192 96x96 key1"}},
        {false, 144, 0, {"stretch bank8 0,816 48x48 to 64,192 96x96 key1"}},
        {true, 288, 1, {"stretch bank7 144,96 48x48 to 480,192 96x96 key1"}},
        {false, 288, 2, {}},  // fallen and hidden
    };
    for (const auto& c : cases) {
        // A new scene per case keeps the down value of one case out of the next.
        Begin();
        // The width of bank 7 decides the layout for both sides: the ally is drawn from bank 8,
        // yet its cell moves from 144,96 to 0,816 when this width becomes 144.
        ImageBank[7].nWidth = c.sheetWidth;
        BattleUnit& unit = c.enemy ? scene_->m_UnitB : scene_->m_UnitA;
        unit.m_nDown = c.down;
        const BattlePoint at = c.enemy ? BattleLayout[2] : BattleLayout[1];
        unit.DrawSprite(&target_, at.x, at.y);
        EXPECT_EQ(Drawn(), c.expected) << c.enemy << " " << c.sheetWidth << " " << c.down;
    }
}

TEST_F(BattleDrawTest, TimelineBarPlacesTicksByTurnAndBlinksTheCurrentTurn) {
    SystemData.m_nBattleTurns = 50;  // 10 pixels a turn
    Begin();
    // A tick's x is 70 + turn * 10, so turn 10 is at 170 and turn 49 at 560. The second value
    // picks the picture, 8 pixels further right in the sheet for 1, and side B's pictures start 16
    // pixels after side A's.
    scene_->m_UnitA.m_Timeline.assign({TimelineEntry(0, 1), TimelineEntry(10, 0)});
    scene_->m_UnitB.m_Timeline.assign({TimelineEntry(5, 0), TimelineEntry(49, 1)});
    scene_->m_nCurrentTurn = 3;
    scene_->DrawTimeline(70, 40);
    const Lines ticks = {
        "blt bank16 0,0 500x32 at 70,40 key0", "blt bank16 536,0 4x32 at 70,40 key0",
        "blt bank16 528,0 4x32 at 170,40 key0", "blt bank16 544,0 4x32 at 120,40 key0",
        "blt bank16 552,0 4x32 at 560,40 key0"};
    Lines expected = ticks;
    // The current turn's mark comes after the ticks of both sides, at 70 + 3 * 10 = 100.
    expected.push_back("blt bank16 512,0 4x32 at 100,40 key0");
    EXPECT_EQ(Drawn(&BackBuffer), expected);

    // 20 frames of one mark, 20 of the other, then again.
    std::vector<int> marks;
    // Counting starts at 2 because the call checked above was frame 1. Frames 2 to 20 are
    // therefore the remaining 19 of the first mark, 21 to 40 show the other, and 41 is the first
    // again.
    for (int frame = 2; frame <= 41; ++frame) {
        scene_->DrawTimeline(70, 40);
        const Lines lines = Drawn(&BackBuffer);
        marks.push_back(lines.back() == "blt bank16 512,0 4x32 at 100,40 key0" ? 512 : 516);
    }
    EXPECT_EQ(std::count(marks.begin(), marks.begin() + 19, 512), 19);
    EXPECT_EQ(std::count(marks.begin() + 19, marks.begin() + 39, 516), 20);
    EXPECT_EQ(marks.back(), 512);

    // With no turns there is no width per turn: the bar is drawn alone, although both timelines
    // still hold entries.
    scene_->m_nTurnLimit = 0;
    scene_->DrawTimeline(70, 40);
    EXPECT_EQ(Drawn(&BackBuffer), Lines{"blt bank16 0,0 500x32 at 70,40 key0"});
}

TEST_F(BattleDrawTest, CommandMenuAndActionPreview) {
    SystemData.m_BattleMenu.resize(4);
    for (MenuFlag& flag : SystemData.m_BattleMenu) flag.m_bOn = 1;
    // The remaining three commands close up without a gap, which gives a panel of 3 * 16 = 48
    // pixels.
    SystemData.m_BattleMenu[1].m_bOn = 0;  // no skill command
    Begin();
    // The cursor is global, so entries from elsewhere are cleared before its position is set.
    MenuCursor.Clear();
    MenuCursor.m_pCurrent->nX = 160;
    MenuCursor.m_pCurrent->nY = 240;
    scene_->DrawCommandMenu();
    EXPECT_EQ(Drawn(&BackBuffer),
              (Lines{"panel bank2 160,224 80x48 pal189", "text font0 176,224 \"こうげき\"",
                     "text font0 176,240 \"クイック\"", "text font0 176,256 \"もちもの\"",
                     "blt bank6 64,0 16x16 at 160,240 key1"}));

    const int heal = AddSkill(2, 0, 0);
    SkillTable[static_cast<size_t>(heal)].m_strName = "H";
    // A positive amount is damage and a negative one healing, so the sign is turned round in the
    // text: -30 reads "HP +30". Without a target the HP line is left out.
    const struct {
        int type, id, amount;
        bool target;
        const char* name;
        const char* hp;
    } cases[] = {
        {kActionAttack, 0, 12, true, "こうげき", "HP -12 (100-12)"},
        {kActionSkill, heal, -30, true, "H", "HP +30 (100+30)"},
        {kActionSkill, heal, 0, false, "H", nullptr},  // time and terrain: no unit
    };
    for (const auto& c : cases) {
        scene_->m_nActionType = c.type;
        scene_->m_nSkillId = c.id;
        scene_->m_Result.nHit = 85;
        scene_->m_Result.nAmount = c.amount;
        scene_->m_Result.pTarget = c.target ? &scene_->m_UnitB : nullptr;
        scene_->DrawActionInfo();
        Lines expected = {"panel bank2 184,224 272x48 pal189",
                          std::string("text font0 184,224 \"") + c.name + "\"",
                          "text font0 184,240 \"HIT 85%\""};
        if (c.hp) expected.push_back(std::string("text font0 184,256 \"") + c.hp + "\"");
        expected.push_back("blt bank6 0,96 32x32 at 160,240 key1");
        EXPECT_EQ(Drawn(&BackBuffer), expected) << c.name;
    }
}

TEST_F(BattleDrawTest, DamageNumbersAreComposedThenFallAndLandHighestFirst) {
    Begin();
    // The number is 3 * 16 = 48 pixels wide and centred on the 64 pixel body: 512 + 8 = 520. Its
    // resting place is the bottom of the body, y 288 - 32 = 256.
    DamagePopup& popup = scene_->m_UnitB.m_Popup;  // body from (512, 192) to (576, 288)
    popup.bActive = 1;
    popup.nValue = 120;
    popup.nKind = 1;
    ASSERT_EQ(popup.Start(), 1);
    // The digits are composed from the units up, so 120 is stored as 0, 2, 1 from left to right.
    // Drawing reverses this: the cell at 32 holds the hundreds and goes furthest left.
    EXPECT_EQ(recording_.Lines(), (Lines{"fill 0,0 48x32 pal0", "blt bank19 0,32 16x32 at 0,0 key1",
                                         "blt bank19 32,32 16x32 at 16,0 key1",
                                         "blt bank19 16,32 16x32 at 32,0 key1"}));
    recording_.Clear();

    std::vector<Lines> frames;
    int ended = 0;
    // The last frame reports the end but is still drawn, so it counts as one of the 60. The bound
    // of 100 stops the loop if the end never comes.
    while (!ended && frames.size() < 100) {
        ended = scene_->m_UnitB.DrawPopup(&target_);
        frames.push_back(Drawn());
    }
    ASSERT_EQ(frames.size(), 60u);  // a second at 60 frames per second
    // A digit shows once it is 32 pixels above its place; hundreds at x 520.
    EXPECT_EQ(frames[2], Lines{});
    // The hundreds fall 2 pixels a frame, from 224 here to 234 in frame 8, when the tens appear.
    // With the units five frames later again, in frame 13, the last 32 pixels take 16 frames and
    // end in frame 29.
    EXPECT_EQ(frames[3], Lines{"blt bank18 32,0 16x32 at 520,224 key1"});
    EXPECT_EQ(frames[8], (Lines{"blt bank18 16,0 16x32 at 536,224 key1",
                                "blt bank18 32,0 16x32 at 520,234 key1"}));
    const Lines landed = {"blt bank18 0,0 16x32 at 552,256 key1",
                          "blt bank18 16,0 16x32 at 536,256 key1",
                          "blt bank18 32,0 16x32 at 520,256 key1"};
    EXPECT_EQ(frames[29], landed);
    EXPECT_EQ(frames[59], landed);
    // The end is reported once; a finished popup draws nothing and returns 0.
    EXPECT_EQ(scene_->m_UnitB.DrawPopup(&target_), 0);
    EXPECT_EQ(Drawn(), Lines{});

    // The miss picture: three cells side by side, starting in view.
    popup.bActive = 1;
    popup.nValue = 0;
    popup.nKind = 0;
    popup.Start();
    EXPECT_EQ(recording_.Lines(),
              (Lines{"fill 0,0 48x32 pal0", "blt bank19 0,0 16x32 at 0,0 key1",
                     "blt bank19 16,0 16x32 at 16,0 key1", "blt bank19 32,0 16x32 at 32,0 key1"}));
    recording_.Clear();
    // All three cells are drawn in the first frame at y 218, with no delay between them and no
    // wait for y 224.
    scene_->m_UnitB.DrawPopup(&target_);
    EXPECT_EQ(Drawn(), (Lines{"blt bank18 0,0 16x32 at 520,218 key1",
                              "blt bank18 16,0 16x32 at 536,218 key1",
                              "blt bank18 32,0 16x32 at 552,218 key1"}));
}

TEST_F(BattleDrawTest, PopupStateLastsUntilTheNumberEnds) {
    Begin();
    scene_->m_UnitA.m_Popup.bActive = 1;
    scene_->m_UnitA.m_Popup.nValue = 30;
    scene_->m_UnitA.m_Popup.nKind = 3;
    scene_->m_nState = 9;
    // Step 0 makes the first call start the number rather than draw it. A number on one side is
    // enough to hold the state.
    scene_->m_nSubStep = 0;
    int frames = 0;
    while (scene_->m_nState == 9 && frames < 200) {
        scene_->DamagePopups();
        ++frames;
    }
    EXPECT_EQ(frames, 61);  // the start frame, then 60 frames of the falling number
    EXPECT_EQ(scene_->m_nState, 10);
    // Without a number the state passes at once.
    scene_->m_nState = 9;
    scene_->m_nSubStep = 0;
    scene_->DamagePopups();
    EXPECT_EQ(scene_->m_nState, 10);
}

}  // namespace
