// Chip numbers outside any sheet, kept as loaded, draw nothing wherever a
// chip is drawn: map chips, faces, battle sprites, stage terrain and world
// terrain. The sanitizer build also catches an overflowing cell position.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/class_record.h"
#include "data/database_tables.h"
#include "data/enemy_record.h"
#include "data/friend_record.h"
#include "data/land_record.h"
#include "data/stage_record.h"
#include "data/system_record.h"
#include "data/world_map_record.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_surface.h"
#include "media/draw/image_file_table.h"
#include "media/draw/sd_lock.h"
#include "media/ui/anim_sequencer.h"
#include "media/ui/cursor_stack.h"
#include "scenes/battle/battle_unit.h"
#include "scenes/stage/stage_scene.h"
#include "scenes/worldmap/world_map_scene.h"
#include "support/chip_record_files.h"
#include "support/draw_setup.h"
#include "support/stream_builder.h"

namespace {

// The two colours must differ: on a surface cleared to kBack, kSheet shows up only where sheet
// pixels were drawn, and SheetPixels counts just those.
constexpr uint32_t kSheet = 0xFF30C020;
constexpr uint32_t kBack = 0xFF102030;
// The sheets: character 7 and its mirror 8, world chips 9, map chips 12,
// map characters 13 and 14, the world map's work surface 22.
constexpr struct {
    int slot, width, height;
} kSheets[] = {{7, 288, 720},  {8, 288, 720},  {9, 160, 64},  {12, 256, 256},
               {13, 128, 480}, {14, 128, 480}, {22, 640, 480}};

// Pixels of the sheet colour on a surface.
int SheetPixels(SD* sd) {
    // If the lock fails, the result is -1, which a test for more than 0 reads as nothing drawn, so
    // the EXPECT is what makes the failure visible.
    SdLock lock(sd);
    EXPECT_TRUE(lock.m_lpBits);
    if (!lock.m_lpBits) return -1;
    int count = 0;
    // m_nPitch counts 32-bit pixels here, not bytes, as it indexes a uint32_t pointer; it steps
    // from row to row, while nWidth ends the scan of each row.
    for (int y = 0; y < sd->nHeight; ++y)
        for (int x = 0; x < sd->nWidth; ++x)
            if (lock.Pixels<uint32_t>()[size_t(x) + size_t(y) * size_t(lock.m_nPitch)] == kSheet)
                ++count;
    return count;
}

class ChipDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::InitDrawD3D(32));
        for (const auto& s : kSheets) {
            ASSERT_TRUE(DDCreateSurface(&ImageBank[s.slot], s.width, s.height, 1, 0, 0, 0, 0));
            testing_support::PaintSurface(&ImageBank[s.slot], [](int, int) { return kSheet; });
        }
        ASSERT_TRUE(DDCreateSurface(&target_, 640, 480, 0, 0, 0, 0, 0));
        ResetDatabase();
        // Land 0 is the land of the stage map's cells and class 1 that of the units below; the
        // test loads both afresh for each chip.
        LandTable.resize(1);
        ClassTable.resize(2);
        WorldMapScene::ResetShared();
    }
    void TearDown() override {
        for (const auto& s : kSheets) DDReleaseSurface(&ImageBank[s.slot]);
        DDReleaseSurface(&target_);
        testing_support::EndDraw();
        ResetDatabase();
        CurrentStage.SetDefaults();
        WorldMapData.SetDefaults();
        MenuCursor.Clear();
        WorldMapScene::ResetShared();
    }
    // Needed between two draws into the same surface, since SheetPixels can't tell new pixels from
    // those of the draw before.
    void ClearTarget(SD* sd) {
        testing_support::PaintSurface(sd, [](int, int) { return kBack; });
    }

    SD target_;
};

TEST_F(ChipDrawingTest, AChipOutsideTheSheetsDrawsNothingAnywhere) {
    // The numbers probe the ends of int32_t and the step past 16 bits: cut to 16 bits, 0x10000
    // would turn into 0. The lowest value is written as a subtraction because 2147483648 doesn't
    // fit in an int.
    const struct {
        int32_t chip;
        bool drawn;
    } cases[] = {{1, true},        {0xFFFF, false},     {-1, false},
                 {0x10000, false}, {2147483647, false}, {-2147483647 - 1, false}};
    // The scenes release their sheets when they end: one of each for all cases.
    StageScene stage;
    WorldMapScene world;
    // Each fighter takes only the address of these tables, so they are declared outside the loops
    // and outlive the fighters.
    const AnimTables standing = {{{0, 1000}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chip);
        // The number comes in through the record's file bytes instead of being assigned to a
        // field. Loading must accept the out-of-range numbers too; a rejection ends the test here.
        ASSERT_TRUE(LoadBytes(LandTable[0], testing_support::LandFileWithChip(c.chip)));
        ASSERT_TRUE(LoadBytes(ClassTable[1], testing_support::ClassFileWithChip(
                                                 c.chip, int(SystemData.m_SkillCategories.size()),
                                                 int(SystemData.m_Attributes.size()))));
        ASSERT_TRUE(LoadBytes(WorldMapData, testing_support::WorldMapFileWithChip(c.chip)));
        // 0xFFFF names a cell beyond these sheets: the clipping leaves it out.
        const auto expectDrawn = [&](SD* sd, const char* what) {
            const int pixels = SheetPixels(sd);
            EXPECT_EQ(pixels > 0, c.drawn) << what << ": " << pixels << " pixels";
        };

        FriendRecord ally;
        ally.m_nClass = 1;
        EnemyRecord enemy;
        enemy.m_nClass = 1;
        for (UnitRecord* unit :
             {static_cast<UnitRecord*>(&ally), static_cast<UnitRecord*>(&enemy)}) {
            ClearTarget(&target_);
            unit->DrawChip(&target_, 100, 100, 0);
            expectDrawn(&target_, "map chip");
            ClearTarget(&target_);
            unit->DrawFace(&target_, 100, 100);
            expectDrawn(&target_, "face");
        }

        for (int side : {0, 1}) {
            BattleUnit fighter;
            fighter.m_nClass = 1;
            fighter.m_bEnemy = side;
            fighter.m_Anim.lpTables = &standing;
            ClearTarget(&target_);
            fighter.DrawSprite(&target_, 100, 100);
            expectDrawn(&target_, "battle sprite");
        }

        CurrentStage.SetDefaults();
        CurrentStage.Resize(2, 2);  // every cell land 0
        ClearTarget(&BackBuffer);
        stage.DrawTerrain();
        expectDrawn(&BackBuffer, "stage terrain");

        CursorLevel& walker = *MenuCursor.Clear();
        walker.nCol = 0;
        walker.nRow = 0;
        world.SetViewFromCursor(walker);
        // Slot 22 gets no ClearTarget: it still holds what SetUp or the previous case left, so a
        // case that expects nothing needs RenderMap to overwrite the sheet pixels there.
        world.RenderMap();
        expectDrawn(&ImageBank[22], "world terrain");
    }
}

}  // namespace
