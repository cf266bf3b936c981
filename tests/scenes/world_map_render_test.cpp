/*
 * Renders the world map to an off-screen surface and reads single pixels back to tell whether a
 * cell shows a chip, an icon or the background. The fixture paints each chip and the icon in a
 * plain colour of its own, so one pixel identifies a cell. A test sets the cursor level, calls
 * SetViewFromCursor and then RenderMap; CellPixel relies on that view to find a map cell on the
 * surface. Map data, progress, image slots and the scene's shared values are global, so TearDown
 * resets them.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "data/progress_record.h"
#include "data/world_map_record.h"
#include "media/draw/dd_fill.h"
#include "media/draw/dd_surface.h"
#include "media/draw/image_file_table.h"
#include "media/ui/cursor_stack.h"
#include "scenes/worldmap/world_map_rules.h"
#include "scenes/worldmap/world_map_scene.h"
#include "support/draw_setup.h"

using testing_support::PaintSurface;
using testing_support::PixelOf;

namespace {

// Its channels differ, while every chip colour is a grey, so an icon cannot be mistaken for a
// chip.
constexpr uint32_t kIcon = 0xFF30C020;

// Chip c of the chip sheet (5 per row) has its own colour.
uint32_t ChipColour(int chip) {
    // Adding 1 keeps chip 0 from being black: chip 0 gives 0x101010 and chip 5 gives 0x606060.
    return 0xFF000000u | uint32_t(chip + 1) * 0x101010u;
}

class WorldMapRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::InitDrawD3D());
        ASSERT_TRUE(DDCreateSurface(&ImageBank[22], 640, 480, 0, 0, 0, 0, 0));
        ASSERT_TRUE(DDCreateSurface(&ImageBank[9], 160, 64, 0, 0, 0, 0, 0));
        ASSERT_TRUE(DDCreateSurface(&ImageBank[10], 64, 64, 0, 0, 0, 0, 0));
        ASSERT_TRUE(DDCreateSurface(&reference_, 32, 32, 0, 0, 0, 0, 0));
        PaintSurface(&ImageBank[9], [](int x, int y) { return ChipColour(x / 32 + y / 32 * 5); });
        PaintSurface(&ImageBank[10], [](int, int) { return kIcon; });
        ResetProgress();
        WorldMapData.SetDefaults();
        for (int32_t& tile : WorldMapData.m_Tiles) tile = 5;
        // One differing tile, off the diagonal, would reveal swapped columns and rows.
        WorldMapData.m_Tiles[static_cast<size_t>(WorldCellIndex(5, 4))] = 0;
        MapPoint& shown = WorldMapData.m_Points.emplace_back();
        shown.m_nX = 2;
        shown.m_nY = 1;
        MapPoint& hidden = WorldMapData.m_Points.emplace_back();
        hidden.m_nX = 3;
        hidden.m_nY = 1;
        hidden.m_Entries[0].m_nRequiredStage = 4;  // not cleared
        WorldMapScene::ResetShared();
    }
    void TearDown() override {
        for (int slot : {22, 9, 10}) DDReleaseSurface(&ImageBank[slot]);
        DDReleaseSurface(&reference_);
        testing_support::EndDraw();
        WorldMapData.SetDefaults();
        ResetProgress();
        MenuCursor.Clear();
        WorldMapScene::ResetShared();
    }
    // The work-surface pixel inside the screen cell that shows map cell (x, y).
    uint32_t CellPixel(int x, int y) const {
        // Samples 5 pixels inside the cell. With the view at (-9, -7), cell (0, 0) is read at
        // (293, 229). The mask drops the alpha byte.
        return PixelOf(&ImageBank[22], (x - scene_.m_nViewCol) * 32 + 5,
                       (y - scene_.m_nViewRow) * 32 + 5) &
               0xFFFFFF;
    }

    WorldMapScene scene_;
    SD reference_;
};

TEST_F(WorldMapRenderTest, MapAtTheCornerLeavesCellsOffTheMapInTheBackgroundColour) {
    CursorLevel& walker = *MenuCursor.Clear();
    walker.nCol = 0;
    walker.nRow = 0;
    scene_.SetViewFromCursor(walker);
    scene_.RenderMap();
    // The expected colour goes through the same kind of fill on a small surface, so it is compared
    // in the form a surface really stores.
    DDFillRect(&reference_, 0, 0, 32, 32, static_cast<uint32_t>(WorldMapData.m_nBackColor));
    const uint32_t background = PixelOf(&reference_, 0, 0) & 0xFFFFFF;

    EXPECT_EQ(CellPixel(-1, 0), background);
    EXPECT_EQ(CellPixel(0, -1), background);
    EXPECT_EQ(CellPixel(-9, -7), background);
    EXPECT_EQ(CellPixel(0, 0), ChipColour(5) & 0xFFFFFF);
    // The last cell in view: column 19 and row 14 of the 640 by 480 surface.
    EXPECT_EQ(CellPixel(10, 7), ChipColour(5) & 0xFFFFFF);
    EXPECT_EQ(CellPixel(5, 4), ChipColour(0) & 0xFFFFFF);
    // Only a point with an active entry gets its icon.
    EXPECT_EQ(CellPixel(2, 1), kIcon & 0xFFFFFF);
    EXPECT_EQ(CellPixel(3, 1), ChipColour(5) & 0xFFFFFF);
    EXPECT_EQ(WorldMapScene::s_nRenderedCol, -9);
    EXPECT_EQ(WorldMapScene::s_nRenderedRow, -7);
}

// An icon row beyond any sheet shows no icon; 2^27 would name row 0 once
// multiplied out in 32 bits.
TEST_F(WorldMapRenderTest, AnIconRowOutOfRangeShowsNoIcon) {
    CursorLevel& walker = *MenuCursor.Clear();
    walker.nCol = 0;
    walker.nRow = 0;
    scene_.SetViewFromCursor(walker);
    for (int32_t icon : {134217728, INT32_MAX, INT32_MIN, -1}) {
        SCOPED_TRACE(icon);
        WorldMapData.m_Points[0].m_Entries[0].m_nIcon = icon;
        scene_.RenderMap();
        // The terrain chip must still be drawn where the icon is left out.
        EXPECT_EQ(CellPixel(2, 1), ChipColour(5) & 0xFFFFFF);
    }
}

}  // namespace
