/*
 * Tests the map side of the stage scene in two groups. The first calls the scene directly and
 * checks cursor and view, the placing and removal of units, and the links between map events and
 * units. The second draws into the back buffer and reads single pixels back. Placements and tiles
 * are set before MakeStage builds the scene, and in the drawing tests InitDrawDD comes before the
 * sheets are made. Cells are 32 pixels wide and high, and the map has 10 by 8 of them.
 */
#include "stage_fixture.h"

#include "media/draw/dd_context.h"
#include "media/draw/dd_palette.h"
#include "media/draw/dd_surface.h"
#include "media/draw/image_file_table.h"
#include "support/draw_setup.h"

namespace {

using StageMapTest = StageFixture;

TEST_F(StageMapTest, CursorMovesByInputAndStaysOnTheMap) {
    auto stage = MakeStage();
    struct Case {
        CellPos from;
        uint16_t dir, buttons;
        CellPos to;
    };
    const Case cases[] = {
        {{5, 4}, kDirLeft, 0, {4, 4}},
        {{5, 4}, kDirRight | kDirDown, 0, {6, 5}},
        {{5, 4}, kDirLeft | kDirRight, 0, {4, 4}},  // left wins
        {{5, 4}, kDirUp | kDirDown, 0, {5, 3}},     // up wins
        {{5, 4}, kDirLeft, kButtonJump, {2, 4}},
        {{1, 4}, kDirLeft, kButtonJump, {0, 4}},
        {{8, 6}, kDirRight | kDirDown, kButtonJump, {9, 7}},
        {{0, 0}, kDirUp | kDirLeft, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        CursorLevel cursor{c.from.x, c.from.y, 0, 0};
        InputState input;
        input.wDir = c.dir;
        input.wButton = c.buttons;
        stage->MoveCursorByInput(&cursor, input);
        EXPECT_EQ(cursor.nCol, c.to.x) << c.from.x << "," << c.from.y << " dir " << c.dir;
        EXPECT_EQ(cursor.nRow, c.to.y) << c.from.x << "," << c.from.y << " dir " << c.dir;
        // The cursor stays at one place on the screen, 9 cells across and 7 down (9 * 32 = 288, 7
        // * 32 = 224), and the map moves under it. The view origin is therefore the cursor cell
        // minus (9, 7) and turns negative near the top left corner.
        EXPECT_EQ(cursor.nX, 288);
        EXPECT_EQ(cursor.nY, 224);
        EXPECT_EQ(stage->m_nViewX, c.to.x - 9);
        EXPECT_EQ(stage->m_nViewY, c.to.y - 7);
    }
    CursorLevel cursor;
    stage->m_nViewX = -4;
    stage->m_nViewY = 3;
    // The reverse direction: -4 + 9 = 5 and 3 + 7 = 10.
    stage->CursorFromView(&cursor);
    EXPECT_EQ(cursor.nCol, 5);
    EXPECT_EQ(cursor.nRow, 10);
}

TEST_F(StageMapTest, PlaceUnitNearTakesTheNearestFreeCell) {
    AddPlacement(1, 4, 4);
    AddPlacement(2, 4, 3);
    AddPlacement(2, 3, 4);
    auto stage = MakeStage();
    EnemyRecord* a = stage->m_Enemies[0];
    EnemyRecord* b = stage->m_Enemies[1];
    EnemyRecord* c = stage->m_Enemies[2];
    // A unit does not block itself: the cell it already stands on counts as free for it.
    EXPECT_TRUE(stage->PlaceUnitNear(a, 4, 4));  // its own cell
    EXPECT_EQ(a->m_nX, 4);
    // Onto a's cell: up is taken, down (4, 5) is the first free cell found.
    stage->RemoveUnitFromGrid(c);
    EXPECT_EQ(stage->m_UnitGrid[CellIndex(3, 4)], nullptr);
    EXPECT_EQ(c->m_bDeployed, 1);  // the flags are not touched
    EXPECT_TRUE(stage->PlaceUnitNear(c, 4, 4));
    EXPECT_EQ(c->m_nX, 4);
    EXPECT_EQ(c->m_nY, 5);
    EXPECT_EQ(stage->m_UnitGrid[CellIndex(4, 5)], c);
    EXPECT_FALSE(stage->PlaceUnitNear(b, 10, 0));  // off the map

    // Taking off: a unit on no cell reports false and keeps its flag.
    stage->RemoveUnitFromGrid(b);
    // TakeOffGrid clears the deployed flag as well, but only when it finds the unit on the grid;
    // RemoveUnitFromGrid clears just the cell.
    EXPECT_FALSE(stage->TakeOffGrid(b));
    EXPECT_EQ(b->m_bDeployed, 1);
    EXPECT_TRUE(stage->TakeOffGrid(a));
    EXPECT_EQ(a->m_bDeployed, 0);
    EXPECT_FALSE(stage->TakeOffGrid(nullptr));
}

TEST_F(StageMapTest, CarriedEventsLinkToTheUnitsOnTheirCells) {
    AddPlacement(1, 2, 1);
    CurrentStage.m_Events.resize(4);
    auto setEvent = [](int i, int x, int y, int held) {
        MapEvent& event = CurrentStage.m_Events[static_cast<size_t>(i)];
        event.m_nX = x;
        event.m_nY = y;
        event.m_bHeld = held;
    };
    setEvent(0, 1, 1, 1);
    setEvent(1, 1, 1, 1);  // two on one cell: the unit keeps the later
    setEvent(2, 2, 1, 1);  // an ally and an enemy share it: the enemy holds it
    setEvent(3, 5, 5, 1);  // nobody there
    auto stage = MakeStage();
    Member(0).m_nX = 1;
    Member(0).m_nY = 1;
    // This puts the second member on the enemy's cell. A grid cell has room for one pointer, so
    // the shared cell is set up through the coordinates alone.
    Member(1).m_nX = 2;
    Member(1).m_nY = 1;
    stage->m_Allies = {&Member(0), &Member(1)};
    CurrentStage.m_Events[3].m_pHolderRef = &Member(1);  // a stale link is dropped
    stage->LinkMapEventsToUnits();
    auto& events = CurrentStage.m_Events;
    EXPECT_EQ(events[0].m_pHolderRef, &Member(0));
    // The links need not match in both directions: both events name the member as holder, while
    // the member points to the later one only.
    EXPECT_EQ(events[1].m_pHolderRef, &Member(0));
    EXPECT_EQ(Member(0).m_pHeldEvent, &events[1]);
    EXPECT_EQ(events[2].m_pHolderRef, stage->m_Enemies[0]);
    EXPECT_EQ(stage->m_Enemies[0]->m_pHeldEvent, &events[2]);
    // The ally on the shared cell also points to the event, although the event names the enemy as
    // its holder.
    EXPECT_EQ(Member(1).m_pHeldEvent, &events[2]);
    EXPECT_EQ(events[3].m_pHolderRef, nullptr);
}

class StageDrawTest : public StageFixture {
protected:
    void TearDown() override {
        // Ending the drawing here covers a test that a failed ASSERT leaves early, since TearDown
        // still runs then.
        testing_support::EndDraw();
        StageFixture::TearDown();
    }
    // A sheet whose 32 × 32 block (bx, by) is painted colour(bx, by).
    static void MakeSheet(int slot, int w, int h, uint32_t (*colour)(int bx, int by)) {
        SD& sd = ImageBank[slot];
        ASSERT_TRUE(DDCreateSurface(&sd, w, h, 1, 0, 0, 0, 0));
        testing_support::PaintSurface(&sd,
                                      [colour](int x, int y) { return colour(x / 32, y / 32); });
    }
    static uint32_t At(int x, int y) {
        // The mask drops the top byte, so colours compare by their red, green and blue parts.
        return testing_support::PixelOf(&BackBuffer, x, y) & 0xFFFFFF;
    }
};

TEST_F(StageDrawTest, TerrainFillsTheViewAndLeavesOffMapCellsInTheBackground) {
    CurrentStage.m_Tiles[CellIndex(0, 0)] = 2;
    CurrentStage.m_Tiles[CellIndex(9, 7)] = 4;
    LandTable[4].m_nChip = 9;  // second row of the chip sheet
    auto stage = MakeStage();
    ASSERT_TRUE(testing_support::InitDrawDD(32, false));
    // The colour encodes the block: column + 1 in the high digit, row + 1 in the low part. The
    // sheet is 8 chips wide, so chip 9 is column 1 of row 1 and reads 0x200020.
    MakeSheet(12, 256, 64, [](int bx, int by) { return 0x100000u * (bx + 1) + 0x10u * (by + 1); });
    stage->SetCursor(&stage->Cursor(), 6, 5);  // the view starts at (-3, -2)
    stage->RedrawMap();
    // Screen cell (0, 0) shows map cell (-3, -2), which is off the map, so its colour is the
    // reference for cells without terrain.
    const uint32_t background = At(5, 5);
    EXPECT_EQ(At(32 * 3 + 5, 32 * 2 + 5), 0x300010u);    // map (0, 0): chip 2
    EXPECT_EQ(At(32 * 4 + 5, 32 * 2 + 5), 0x100010u);    // map (1, 0): chip 0
    EXPECT_EQ(At(32 * 12 + 5, 32 * 9 + 5), 0x200020u);   // map (9, 7): chip 9
    EXPECT_EQ(At(32 * 13 + 5, 32 * 9 + 5), background);  // map (10, 7): off the map
    EXPECT_EQ(At(32 * 3 + 5, 32 * 10 + 5), background);  // map (0, 8): off the map
    // Without this, a drawing that filled off-map cells with chip 0 would pass the comparisons
    // above.
    EXPECT_NE(background, 0x100010u);
}

TEST_F(StageDrawTest, RangeOverlayBlinksEveryTwentyFrames) {
    auto stage = MakeStage();
    // The counters outlive a single scene, so without the reset frame 1 could fall anywhere in the
    // blink cycle.
    ResetStageBlinkCounters();
    ASSERT_TRUE(testing_support::InitDrawDD(32, false));
    MakeSheet(6, 128, 96, [](int bx, int by) {
        // The overlay comes from the third row of the sheet; its first block and the others get
        // different colours to tell the two blink phases apart.
        return by == 2 ? (bx == 0 ? 0xAA0000u : 0x00BB00u) : 0x000001u;
    });
    stage->m_nViewX = 0;
    stage->m_nViewY = 0;
    CheckedVector<int32_t> grid(CurrentStage.m_Tiles.size(), 0);
    grid[CellIndex(2, 3)] = 1;
    for (int frame = 1; frame <= 41; ++frame) {
        stage->RedrawMap();
        stage->DrawMoveRange(grid);
        // Frames 1 to 20 show the first block and 21 to 40 the second; frame 41 starts over with
        // the first.
        const uint32_t expected = (frame > 20 && frame < 40) || frame == 40 ? 0x00BB00u : 0xAA0000u;
        EXPECT_EQ(At(2 * 32 + 3, 3 * 32 + 3), expected) << frame;
        // The cell to the right holds 0 in the grid, so neither overlay colour may appear there.
        EXPECT_NE(At(3 * 32 + 3, 3 * 32 + 3), 0xAA0000u);
        EXPECT_NE(At(3 * 32 + 3, 3 * 32 + 3), 0x00BB00u);
    }
}

}  // namespace
