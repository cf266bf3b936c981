// Chip numbers are kept as stored, whatever their value: every file round-trips.
#include "data/class_record.h"
#include "data/land_record.h"
#include "data/world_map_record.h"

#include <gtest/gtest.h>

#include "data/system_record.h"
#include "support/chip_record_files.h"
#include "support/stream_builder.h"

namespace {

using testing_support::ClassFileWithChip;
using testing_support::LandFileWithChip;
using testing_support::WorldMapFileWithChip;

// The values expose a chip narrowed to 16 bits: 0x10000 would come back as 0, and 0xFFFF as -1 if
// read as signed. The last is the lowest int32_t, written as a subtraction because 2147483648 does
// not fit an int before the minus applies.
constexpr int32_t kChips[] = {5, 0xFFFF, -1, 0x10000, 2147483647, -2147483647 - 1};

TEST(ChipIndex, LandClassAndWorldTerrainChipsRoundTripByteForByte) {
    for (const int32_t chip : kChips) {
        SCOPED_TRACE(chip);
        const std::string landBytes = LandFileWithChip(chip);
        LandRecord land;
        ASSERT_TRUE(LoadBytes(land, landBytes));
        EXPECT_EQ(land.m_nChip, chip);
        EXPECT_EQ(SavedBytes(land), landBytes);

        // The class bytes must be built for the current sizes of both SystemData tables.
        const std::string classBytes =
            ClassFileWithChip(chip, static_cast<int>(SystemData.m_SkillCategories.size()),
                              static_cast<int>(SystemData.m_Attributes.size()));
        ClassRecord cls;
        ASSERT_TRUE(LoadBytes(cls, classBytes));
        EXPECT_EQ(cls.m_nChip, chip);
        EXPECT_EQ(SavedBytes(cls), classBytes);

        const std::string mapBytes = WorldMapFileWithChip(chip);
        WorldMapRecord world;
        ASSERT_TRUE(LoadBytes(world, mapBytes));
        // Stops the test here if the terrain is missing, since the next check indexes it.
        ASSERT_EQ(world.m_Terrains.size(), 1u);
        EXPECT_EQ(world.m_Terrains[0].m_nChip, chip);
        EXPECT_EQ(SavedBytes(world), mapBytes);
    }
}

}  // namespace
