// Chip numbers from damaged files are kept to the cells a sheet can hold.
#include "data/class_record.h"
#include "data/land_record.h"
#include "data/world_map_record.h"

#include <gtest/gtest.h>

#include "data_test_support.h"
#include "support/stream_builder.h"

namespace {

struct ChipCase {
    int32_t stored;
    int32_t loaded;
};
constexpr ChipCase kChipCases[] = {
    {5, 5}, {0xFFFF, 0xFFFF}, {-1, 0}, {0x10000, 0}, {2147483647, 0}, {-2147483647 - 1, 0}};

TEST(ChipIndex, LandClassAndWorldTerrainChipsOutsideTheSheetNameCellZero) {
    for (const ChipCase c : kChipCases) {
        SCOPED_TRACE(c.stored);
        // Land: id, move cost, impassable, chip, percent, 9 modifiers, effect, its value.
        StreamBuilder land(442);
        land.Int(8).Ints({1, 1, 0, c.stored, 0}).Ints({0, 0, 0, 0, 0, 0, 0, 0, 0}).Ints({0, 0});
        land.Int(3).Text("").Text("").Text("");
        LandRecord landRecord;
        ASSERT_TRUE(LoadBytes(landRecord, land.bytes));
        EXPECT_EQ(landRecord.m_nChip, c.loaded);

        OldVersionWriter<ClassRecord> writer;
        writer.m_nChip = c.stored;
        const std::string classBytes = FileBytes(442, [&](DataFile& f) {
            writer.WriteStream(f, 442);
            f.WriteInt32(0);  // aptitudes
            f.WriteInt32(0);  // damage rates
        });
        ClassRecord classRecord;
        ASSERT_TRUE(LoadBytes(classRecord, classBytes));
        EXPECT_EQ(classRecord.m_nChip, c.loaded);

        // A 1 x 1 map (stride 1, shift 0) with one terrain and no points.
        StreamBuilder map(442);
        map.Record({1, 1, 1, 0, 0, 0, 16, 1}, {"map", ""});
        map.Int(1).Record({0, 0, c.stored}, {"land", ""});
        map.Int(1).Int(0).Int(0).Int(0);
        WorldMapRecord world;
        ASSERT_TRUE(LoadBytes(world, map.bytes));
        ASSERT_EQ(world.m_Terrains.size(), 1u);
        EXPECT_EQ(world.m_Terrains[0].m_nChip, c.loaded);
    }
}

}  // namespace
