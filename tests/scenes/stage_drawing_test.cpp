#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/sjis_literal.h"
#include "stage_fixture.h"
#include "support/draw_recording.h"

namespace {

using Lines = std::vector<std::string>;

// The expected lines appear in the recording in this order (others may lie between).
::testing::AssertionResult InOrder(const Lines& lines, const Lines& expected) {
    auto at = lines.begin();
    for (const std::string& line : expected) {
        at = std::find(at, lines.end(), line);
        if (at == lines.end()) {
            std::string all;
            for (const std::string& l : lines) all += "\n  " + l;
            return ::testing::AssertionFailure() << "missing (in order): " << line << all;
        }
        ++at;
    }
    return ::testing::AssertionSuccess();
}

bool AnyStartsWith(const Lines& lines, const std::string& prefix) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// A started stage viewed from cell (-7, -6): the leader (slot 0) on (1, 1),
// member 1 on (2, 1), the enemy on (2, 2); a cell (x, y) is on screen at
// (32 (x + 7), 32 (y + 6)).
class StageDrawingTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        AddPlacement(1, 2, 2);
        stage_ = MakeStage();
        ASSERT_TRUE(stage_->PlaceInGroup(&Member(0), CellPos{1, 1}));
        ASSERT_TRUE(stage_->PlaceInGroup(&Member(1), CellPos{2, 1}));
        stage_->m_Allies = {&Member(0), &Member(1)};
        Progress.m_bShowOverlay = 0;
    }
    void TearDown() override {
        if (SceneMgr.m_pStage.get() == stage_.get()) (void)SceneMgr.m_pStage.release();
        SceneMgr.m_nScene = 0;
        stage_.reset();
        StageFixture::TearDown();
    }

    // One frame of the state (entered with a level pushed over the map cursor).
    Lines Frame(uint16_t buttons = 0) {
        testing_support::DrawRecording recording;
        stage_->Run(buttons);
        return recording.Lines();
    }

    std::unique_ptr<TestStage> stage_;
};

TEST_F(StageDrawingTest, PreparationShowsPartyGridByDeploymentAndMoneyLine) {
    Progress.m_nMoney = 1234;
    SystemData.m_bScoutBonus = 0;
    stage_->Enter(kStagePrepMenu);
    const Lines lines = Frame();
    EXPECT_TRUE(InOrder(lines, {
                                   // map chips ignore deployment
                                   "blt bank13 0,32 32x32 at 256,224 key1",
                                   "blt bank13 0,32 32x32 at 288,224 key1",
                                   // the grid: placed members from the marked sheet
                                   "panel bank2 208,192 256x256 pal189",
                                   "blt bank14 0,32 32x32 at 208,192 key1",
                                   "blt bank6 64,16 16x16 at 224,192 key1",
                                   "blt bank14 0,32 32x32 at 240,192 key1",
                                   "blt bank13 0,32 32x32 at 272,192 key1",
                                   "window font0 16,460 144x16",
                                   "text font0 16,460 \"おかね 1234S\"",
                               }));
}

TEST_F(StageDrawingTest, PlacementGridShowsThePanelOfTheMemberUnderTheCursor) {
    struct Case {
        int col;
        bool panel;
    };
    for (const Case c : {Case{1, true}, Case{5, false}}) {
        MenuCursor.Push(0);
        stage_->Enter(kStagePlacement);
        stage_->Run();
        stage_->Cursor().nCol = c.col;
        const Lines lines = Frame();
        EXPECT_EQ(AnyStartsWith(lines, "window font0 16,16 608x160"), c.panel) << c.col;
        EXPECT_EQ(AnyStartsWith(lines, "blt bank7 "), c.panel) << c.col;    // the face
        EXPECT_FALSE(AnyStartsWith(lines, "text font0 376,48 ")) << c.col;  // no base values
        EXPECT_EQ(stage_->m_pPlacingMember, c.panel ? &Member(1) : nullptr);
        MenuCursor.Pop(1);
    }
}

TEST_F(StageDrawingTest, MapCursorShowsUnitChipsPanelAndTerrainInformation) {
    LandTable[0].m_strName = SjisLiteral("へいち");
    LandTable[0].m_strText = SjisLiteral("ひらたい");
    Member(0).m_bActed = 1;
    stage_->Enter(kStageAllyTurnCursor);
    stage_->Run();
    stage_->SetCursor(&stage_->Cursor(), 2, 1);
    for (int overlay : {1, 0}) {
        Progress.m_bShowOverlay = overlay;
        const Lines lines = Frame();
        EXPECT_TRUE(InOrder(lines, {
                                       "blt bank14 0,32 32x32 at 256,224 key1",  // acted
                                       "blt bank13 0,32 32x32 at 288,224 key1",
                                       "blt bank13 32,32 32x32 at 288,256 key1",  // the enemy
                                       "blt bank6 0,32 32x32 at 288,224 key1",
                                       "window font0 16,16 608x160",
                                   }));
        EXPECT_EQ(AnyStartsWith(lines,
                                "textwin font0 10000,440 0x0 margin0 \"へいち   いどう"
                                "りょく-1\nひらたい\""),
                  overlay == 1);
    }
}

// The skill lists that show a unit's skills "as in the map view" draw the
// placement area under the units; the one of the ally turn's cursor does not.
TEST_F(StageDrawingTest, SkillListsOverTheMapShowThePlacementAreaAsTheMapViewDoes) {
    Member(1).m_Skills.assign({SkillSlot(1)});
    const struct {
        StageState state;
        int sub;
        bool area;
    } cases[] = {
        {kStageViewMap, 2, true},       {kStageShowConditions, 2, true},
        {kStageShowConditionsFromMap, 2, true}, {kStageUseSkillOnMap, 1, true},
        {kStageAllyTurnCursor, 2, false},
    };
    // Cell (4, 1) of the area is empty: its overlay is the only drawing there.
    auto overlayAt = [](const Lines& lines) {
        return std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.rfind("blt bank6 ", 0) == 0 &&
                   l.find(",64 32x32 at 352,224 key1") != std::string::npos;
        });
    };
    for (const auto& c : cases) {
        MenuCursor.Clear();
        MenuCursor.Push(0);
        stage_->m_pActingUnit = &Member(1);
        stage_->Enter(c.state, c.sub);
        EXPECT_EQ(overlayAt(Frame()), c.area) << c.state;
        EXPECT_EQ(stage_->m_nState, c.state);
    }
}

// An event icon shows its first picture for 30 frames and its second for
// 30 (at 60 frames per second; the same wall time at 30), from the column
// pair of its graphic; an event with no page whose conditions hold shows none.
TEST_F(StageDrawingTest, EventIconsBlinkEveryHalfSecondAtAnyFrameRate) {
    MapEvent shown, hidden;
    shown.m_nX = 3;  // on screen at (320, 192)
    shown.m_nY = 0;
    shown.m_Pages.resize(1);
    shown.m_Pages[0].m_nGraphic = 16;  // column pair 1, row 1
    hidden.m_nX = 4;
    hidden.m_nY = 0;
    hidden.m_Pages.resize(1);
    hidden.m_Pages[0].m_nTurn = 5;  // not this turn
    CurrentStage.m_Events.assign({shown, hidden});
    for (int rate : {60, 30}) {
        SCOPED_TRACE(rate);
        SceneMgr.SetFrameRate(rate);
        ResetStageBlinkCounters();
        const int half = rate / 2;
        for (int frame = 1; frame <= 2 * half + 1; ++frame) {
            testing_support::DrawRecording recording;
            stage_->RedrawMap();
            const Lines lines = recording.Lines();
            const bool second = frame > half && frame <= 2 * half;
            const std::string icon = std::string("blt bank15 ") + (second ? "96" : "64") +
                                     ",32 32x32 at 320,192 key1";
            EXPECT_NE(std::find(lines.begin(), lines.end(), icon), lines.end()) << frame;
            EXPECT_FALSE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
                return l.rfind("blt bank15 ", 0) == 0 && l.find("at 352,192") != std::string::npos;
            })) << frame;
        }
    }
    CurrentStage.m_Events.clear();
}

// A graphic number beyond any sheet (from the stage file or event command 8)
// shows no icon; 1006632960 = 15 x 2^26 would name column pair 0 once
// multiplied out in 32 bits.
TEST_F(StageDrawingTest, AnEventGraphicOutOfRangeShowsNoIcon) {
    for (int32_t graphic : {1006632960, 503316480, INT32_MAX, -1, INT32_MIN}) {
        SCOPED_TRACE(graphic);
        MapEvent event;
        event.m_nX = 3;
        event.m_nY = 0;
        event.m_Pages.resize(1);
        event.m_Pages[0].m_nGraphic = graphic;
        CurrentStage.m_Events.assign({event});
        testing_support::DrawRecording recording;
        stage_->RedrawMap();
        EXPECT_FALSE(AnyStartsWith(recording.Lines(), "blt bank15 "));
    }
    CurrentStage.m_Events.clear();
}

// Placement cells far off the map (a damaged stage file) show no overlay;
// INT32_MIN + 1 would land at x 256 once multiplied out in 32 bits.
TEST_F(StageDrawingTest, PlacementCellsFarOffTheMapShowNoOverlay) {
    CheckedVector<CellPos> cells;
    cells.assign({{4, 1}, {INT32_MIN + 1, 1}, {1, INT32_MIN + 1}, {INT32_MAX, 1}, {-8, 1}});
    testing_support::DrawRecording recording;
    stage_->DrawPlacementArea(cells);
    Lines overlays;
    for (const std::string& line : recording.Lines())
        if (line.rfind("blt bank6 ", 0) == 0) overlays.push_back(line);
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_NE(overlays[0].find(" at 352,224 "), std::string::npos) << overlays[0];
}

TEST_F(StageDrawingTest, InventoryListsAndHelpLines) {
    ItemTable[1].m_strHelp = SjisLiteral("きずぐすり");
    Progress.m_Inventory.assign({ItemSlot(1, 3), ItemSlot(2, 1)});
    stage_->m_pActingUnit = &Member(1);
    struct Case {
        StageState state;
        Lines expected;
    };
    const Case cases[] = {
        {kStageItemsFromMap,
         {"window font0 16,460 ", "window font0 216,48 208x48", "fill 216,63 208x1 pal189",
          "text font0 216,48 \"    もちもの\"", "window font0 16,24 608x16",
          "text font0 16,24 \"きずぐすり\""}},
        {kStageUseItemOnMap,
         {"window font0 216,216 208x48", "fill 216,231 208x1 pal189",
          "text font0 216,216 \"    もちもの\"", "window font0 16,192 608x16",
          "text font0 16,192 \"きずぐすり\"", "window font0 16,16 608x160"}},
    };
    for (const Case& c : cases) {
        MenuCursor.Push(0);
        stage_->Enter(c.state);
        stage_->Run();
        ASSERT_EQ(stage_->m_nSubStep, 1);
        Lines lines = Frame();
        // The money line's width depends on the text: compare its start only.
        for (std::string& line : lines)
            if (line.rfind("window font0 16,460 ", 0) == 0) line = "window font0 16,460 ";
        EXPECT_TRUE(InOrder(lines, c.expected)) << c.state;
        MenuCursor.Pop(1);
    }
}

TEST_F(StageDrawingTest, EventShopShowsTheStageBehindIt) {
    Progress.m_Inventory.assign(4, ItemSlot());
    std::vector<DrawCall> stageCalls;
    SetDrawRecorder(&stageCalls);
    stage_->RedrawMap();
    stage_->DrawUnits();
    SetDrawRecorder(nullptr);
    ASSERT_FALSE(stageCalls.empty());

    SceneMgr.m_nScene = kStageScene;
    Lines expected;
    for (const DrawCall& call : stageCalls)
        expected.push_back(testing_support::DescribeDrawCall(call));
    for (bool withStage : {false, true}) {
        if (withStage) SceneMgr.m_pStage.reset(stage_.get());
        stage_->m_Shop.SetGoods(CheckedVector<ItemSlot>{ItemSlot(1, 1)});
        testing_support::DrawRecording recording;
        stage_->m_Shop.Step();
        const Lines lines = recording.Lines();
        const size_t n = std::min(lines.size(), expected.size());
        EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(n)) == expected,
                  withStage);
        EXPECT_EQ(AnyStartsWith(lines, "blt bank12 "), withStage);  // no map without a stage
        EXPECT_TRUE(AnyStartsWith(lines, "textwin font0 10000,272 ")) << withStage;  // the menu
    }
}

}  // namespace
