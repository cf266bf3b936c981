// Values of System.dat that the game could not hold are cut at load.
#include "data/system_record.h"

#include <gtest/gtest.h>

#include "data_test_support.h"
#include "support/stream_builder.h"

namespace {

// The cut is an upper bound: 9999 is kept as stored, while 10000 and the largest int32 both load
// as 9999.
TEST(SystemRecordLoad, BattleTurnCountIsCutToTheMostABattleHolds) {
    for (const auto [stored, loaded] : {std::pair{27, 27}, std::pair{9999, 9999},
                                        std::pair{10000, 9999}, std::pair{2147483647, 9999}}) {
        OldVersionWriter<SystemRecord> writer;
        writer.m_nBattleTurns = stored;
        const std::string bytes = FileBytes(442, [&](DataFile& f) {
            writer.WriteStream(f, 442);
            // These zeros complete the file after the record stream, so that the load can succeed
            // and the check below depends on the cut alone.
            for (int list = 0; list < 9; ++list) f.WriteInt32(0);  // named lists, menus, settings
        });
        SystemRecord system;
        ASSERT_TRUE(LoadBytes(system, bytes));
        EXPECT_EQ(system.m_nBattleTurns, loaded) << stored;
    }
}

TEST(SystemRecordLoad, StartingGaugesAreCutToNinetyNineActions) {
    // Negative gauges pass unchanged, as -7 shows, so this is a cut at the top end and not a clamp
    // to zero. The value 99999 is itself still legal.
    for (const auto [stored, loaded] : {std::pair{500, 500}, std::pair{-7, -7},
                                        std::pair{99999, 99999}, std::pair{2147483647, 99999}}) {
        OldVersionWriter<SystemRecord> writer;
        writer.m_nAttackerGauge = stored;
        writer.m_nDefenderGauge = stored;
        const std::string bytes = FileBytes(442, [&](DataFile& f) {
            writer.WriteStream(f, 442);
            for (int list = 0; list < 9; ++list) f.WriteInt32(0);  // named lists, menus, settings
        });
        SystemRecord system;
        ASSERT_TRUE(LoadBytes(system, bytes));
        // Both gauges were stored with the same number, so a cut applied to one of them alone
        // fails here.
        EXPECT_EQ(system.m_nAttackerGauge, loaded) << stored;
        EXPECT_EQ(system.m_nDefenderGauge, loaded) << stored;
    }
}

}  // namespace
