/*
 * Checks how map events load from files of many versions and what the loader changes on the way.
 * EventFile and AddAct encode ActSpec commands in the layout of a given version, and the tests
 * load those bytes into a MapEvent and look at its page and commands. Command codes and timings of
 * older files are renumbered, parameter lists are brought to the length their code needs, and
 * values are limited by the stage size, the group count and the table sizes. Those limits come
 * from globals, so they must be set before the load.
 */
#include "data/event_records.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/database_tables.h"
#include "data/stage_record.h"
#include "support/stream_builder.h"

namespace {

// One command as it is to be stored: the code is the number in the file, before any renumbering by
// the loader.
struct ActSpec {
    int32_t code;
    std::vector<int32_t> ints;
    std::vector<std::string> texts;
    std::vector<int32_t> items;
};

// The integers follow their count directly, while each text and each item is wrapped in a record
// of its own.
void AddAct(StreamBuilder& b, int32_t version, const ActSpec& act) {
    b.Record({act.code});
    b.Int(static_cast<int32_t>(act.ints.size()));
    for (int32_t v : act.ints) b.Int(v);
    b.Int(static_cast<int32_t>(act.texts.size()));
    for (const std::string& t : act.texts) b.Record({}, {t});
    // Files before version 84 have no item list, so items given for such a version are left out of
    // the bytes.
    if (version >= 84) {
        b.Int(static_cast<int32_t>(act.items.size()));
        for (int32_t v : act.items) b.Record({v});
    }
}

// One event with one page of the given timing, group and commands, in the
// layout of the version.
StreamBuilder EventFile(int32_t version, const std::vector<ActSpec>& acts, int32_t timing = 0,
                        int32_t group = 0) {
    StreamBuilder b(version);
    // From version 72 the held flag (1) and the holder value (0x12345678) stand between the
    // position 4, 5 and the variable number 9.
    if (version >= 72) {
        b.Record({4, 5, 1, 0x12345678, 9, 1}, {"ev"});
    } else {
        b.Record({4, 5, 9, 1}, {"ev"});
    }
    b.Int(1);
    // Version 71 adds the label and version 90 one more integer ahead of the group. Group and
    // timing stay the last two integers in all three layouts.
    if (version >= 90) {
        b.Record({3, 2, 1, 7, 2, 6, 11, 3, 1, 3, 1, 1, group, timing}, {"label"});
    } else if (version >= 71) {
        b.Record({3, 2, 1, 7, 2, 6, 11, 3, 1, 3, 1, group, timing}, {"label"});
    } else {
        b.Record({3, 2, 1, 7, 2, 6, 11, 3, 1, 3, 1, group, timing});
    }
    b.Int(static_cast<int32_t>(acts.size()));
    for (const ActSpec& act : acts) AddAct(b, version, act);
    return b;
}

class EventRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CurrentStage.SetDefaults();  // 20 x 15, two groups
        // Just the table sizes matter here, as they set the upper limits: 5 for lands, 49 for
        // items and 7 for friends.
        LandTable.resize(6);
        ItemTable.resize(50);
        FriendTable.resize(8);
    }
    void TearDown() override {
        CurrentStage.SetDefaults();
        LandTable.clear();
        ItemTable.clear();
        FriendTable.clear();
    }
};

TEST_F(EventRecordsTest, CurrentFileRoundTripsByteForByte) {
    // Group 3 needs four groups to be in range. A value changed by the limits would break the byte
    // comparison at the end, so the commands below also stay within theirs.
    CurrentStage.m_Groups.resize(4);
    const std::vector<ActSpec> acts = {
        {1, {}, {"hello"}, {}}, {3, {2, 3, 4, 5}, {}, {}}, {9, {1}, {"a.mid"}, {}},
        {13, {0}, {}, {3, 1}},  {0, {}, {}, {}},           {17, {}, {}, {}},
    };
    const StreamBuilder file = EventFile(442, acts, 21, 3);
    MapEvent event;
    ASSERT_TRUE(LoadBytes(event, file.bytes));
    EXPECT_EQ(event.m_bHeld, 1);
    // The stored holder is kept as a plain number and written back as such; loading does not turn
    // it into a reference.
    EXPECT_EQ(event.m_pHolder, 0x12345678);
    EXPECT_EQ(event.m_pHolderRef, nullptr);
    ASSERT_EQ(event.m_Pages.size(), 1u);
    const EventPage& page = event.m_Pages[0];
    EXPECT_EQ(page.m_nTiming, 21);
    EXPECT_EQ(page.m_nPositionGroup, 3);
    EXPECT_EQ(page.m_strLabel, "label");
    ASSERT_EQ(page.m_Acts.size(), 6u);
    EXPECT_EQ(page.m_Acts[0].m_StrParams.at(0).m_strValue, "hello");
    EXPECT_EQ(page.m_Acts[3].m_nValParam.at(0), 0);  // a current file keeps its p0
    EXPECT_EQ(page.m_Acts[3].m_ItemList.size(), 2u);
    EXPECT_EQ(SavedBytes(event), file.bytes);
}

TEST_F(EventRecordsTest, OlderVersionsLoadTheirOwnLayout) {
    struct Case {
        int32_t version;
        int32_t heldExpected;
        const char* label;
    };
    // The versions stand on both sides of the layout steps: 70 has neither label nor holder, 71
    // adds the label, 72 the holder, and 89 is the last one before the longer page.
    const Case cases[] = {{70, 0, ""}, {71, 0, "label"}, {72, 1, "label"}, {89, 1, "label"}};
    for (const Case& c : cases) {
        MapEvent event;
        ASSERT_TRUE(LoadBytes(event, EventFile(c.version, {{1, {}, {"x"}, {}}}).bytes))
            << c.version;
        EXPECT_EQ(event.m_nX, 4);
        EXPECT_EQ(event.m_nEventVar, 9) << c.version;
        EXPECT_EQ(event.m_bHeld, c.heldExpected) << c.version;
        const EventPage& page = event.m_Pages.at(0);
        EXPECT_EQ(page.m_nPresenceExists, 0) << c.version;
        EXPECT_EQ(page.m_nPresenceWho, 1) << c.version;
        EXPECT_EQ(page.m_strLabel, c.label) << c.version;
        EXPECT_EQ(page.m_Acts.at(0).m_StrParams.at(0).m_strValue, "x");
    }
}

TEST_F(EventRecordsTest, OldCommandCodesAreRenumbered) {
    struct Case {
        int32_t version, stored, expected;
    };
    // Two steps add up. Before version 84 codes from 2 up move by one, and before version 89 codes
    // from 8 up move by one again. Stored 7 in version 83 becomes 8 and then 9, while 6 becomes 7
    // and stays there. Version 88 takes the second step alone, so 8 becomes 9. The order matters,
    // since the second step works on the result of the first.
    const Case cases[] = {
        {83, 0, 0}, {83, 1, 1}, {83, 2, 3},   {83, 7, 9}, {83, 6, 7},    {83, 15, 17},
        {88, 7, 7}, {88, 8, 9}, {88, 16, 17}, {89, 8, 8}, {442, 17, 17},
    };
    for (const Case& c : cases) {
        MapEvent event;
        ASSERT_TRUE(LoadBytes(event, EventFile(c.version, {{c.stored, {}, {}, {}}}).bytes))
            << c.version << " " << c.stored;
        EXPECT_EQ(event.m_Pages.at(0).m_Acts.at(0).m_nCode, c.expected)
            << c.version << " " << c.stored;
    }
    // Codes that land outside the table are a format error.
    const Case bad[] = {{83, 16, 0}, {88, 17, 0}, {442, 18, 0}, {442, -1, 0}};
    // The range check has to follow the renumbering: 16 is a valid number as stored, but in
    // version 83 it becomes 17 and then 18, one past the last code.
    for (const Case& c : bad) {
        MapEvent event;
        EXPECT_FALSE(LoadBytes(event, EventFile(c.version, {{c.stored, {}, {}, {}}}).bytes))
            << c.version << " " << c.stored;
    }
}

TEST_F(EventRecordsTest, OldShopCommandsOpenTheCampShop) {
    // Up to version 102 the first parameter of a shop command is forced to 1; from 103 on the
    // stored 0 counts.
    for (auto [version, expected] : {std::pair{102, 1}, std::pair{103, 0}}) {
        MapEvent event;
        ASSERT_TRUE(LoadBytes(event, EventFile(version, {{13, {0}, {}, {}}}).bytes));
        EXPECT_EQ(event.m_Pages.at(0).m_Acts.at(0).m_nValParam.at(0), expected) << version;
    }
    // A version-83 shop (stored as code 11) with no integer still gets p0 = 1.
    MapEvent event;
    // Stored 11 goes through 12 to 13. The list of integers must already have its one entry when
    // the value is set, since the file supplies none.
    ASSERT_TRUE(LoadBytes(event, EventFile(83, {{11, {}, {}, {}}}).bytes));
    const EventAct& act = event.m_Pages.at(0).m_Acts.at(0);
    EXPECT_EQ(act.m_nCode, 13);
    EXPECT_EQ(act.m_nValParam, (CheckedVector<int32_t>{1}));
    EXPECT_TRUE(act.m_ItemList.empty());
}

TEST_F(EventRecordsTest, OldTimingsAreRenumbered) {
    struct Case {
        int32_t version, stored, expected;
    };
    // Before version 90 the stored timings 7 and 18 both move up by three, to 10 and 21, while 6
    // and below keep their number.
    const Case cases[] = {{89, 7, 10}, {89, 6, 6}, {89, 0, 0}, {89, 18, 21}, {90, 7, 7}};
    for (const Case& c : cases) {
        MapEvent event;
        ASSERT_TRUE(LoadBytes(event, EventFile(c.version, {}, c.stored).bytes));
        EXPECT_EQ(event.m_Pages.at(0).m_nTiming, c.expected) << c.version << " " << c.stored;
    }
}

TEST_F(EventRecordsTest, ParametersAreShapedToTheirCode) {
    MapEvent event;
    ASSERT_TRUE(LoadBytes(event, EventFile(442, {{10, {0, 1, 2}, {"surplus"}, {}},
                                                 {10, {0, 1, 2, 1, 4, 5, 6, 7, 8}, {}, {}},
                                                 {1, {5, 5}, {}, {}}})
                                     .bytes));
    const CheckedVector<EventAct>& acts = event.m_Pages.at(0).m_Acts;
    // Code 10 takes seven integers. Three given ones are filled up, where the fourth ends as 1,
    // the lowest group allowed there; in the next command nine are cut to seven.
    EXPECT_EQ(acts[0].m_nValParam, (CheckedVector<int32_t>{0, 1, 2, 1, 0, 0, 0}));
    EXPECT_TRUE(acts[0].m_StrParams.empty());
    EXPECT_EQ(acts[1].m_nValParam, (CheckedVector<int32_t>{0, 1, 2, 1, 4, 5, 6}));
    // Code 1 takes one text and no integers, so the two integers go and an empty text is added.
    EXPECT_TRUE(acts[2].m_nValParam.empty());
    ASSERT_EQ(acts[2].m_StrParams.size(), 1u);
    EXPECT_EQ(acts[2].m_StrParams[0].m_strValue, "");
}

TEST_F(EventRecordsTest, ClampsFollowTheStageAndTables) {
    CurrentStage.m_Groups.resize(3);
    struct Case {
        ActSpec act;
        std::vector<int32_t> ints;
        std::vector<int32_t> items;
    };
    // With three groups, a 20 by 15 stage and the table sizes from SetUp, code 3 turns 7, 0, -5,
    // 99 into 7, 1, 0, 14: the group rises to 1, x to 0, and y drops to the last row. Code 7 lets
    // its second value go down to -1 and limits its third to land 5. Item and friend numbers start
    // at 1 because 0 is not accepted. Code 4 keeps -50 and 99, as no limit applies to it.
    const Case cases[] = {
        {{3, {7, 0, -5, 99}, {}, {}}, {7, 1, 0, 14}, {}},
        {{3, {0, 9, 19, 14}, {}, {}}, {0, 2, 19, 14}, {}},
        {{7, {1, -4, 6, 0}, {}, {}}, {1, -1, 5, 1}, {}},
        {{7, {1, 5, -2, 3}, {}, {}}, {1, 5, 0, 2}, {}},
        {{10, {0, 0, 0, 9, 0, 0, 0}, {}, {}}, {0, 0, 0, 2, 0, 0, 0}, {}},
        {{12, {0, 3}, {}, {}}, {1, 3}, {}},
        {{12, {50, 3}, {}, {}}, {49, 3}, {}},
        {{13, {1}, {}, {3, 900, -1, 1}}, {1}, {3, 1}},
        {{14, {0, 2}, {}, {}}, {1, 2}, {}},
        {{15, {8, 2}, {}, {}}, {7, 2}, {}},
        {{4, {-50, 99}, {}, {}}, {-50, 99}, {}},
    };
    for (const Case& c : cases) {
        MapEvent event;
        ASSERT_TRUE(LoadBytes(event, EventFile(442, {c.act}).bytes));
        const EventAct& act = event.m_Pages.at(0).m_Acts.at(0);
        EXPECT_EQ(std::vector<int32_t>(act.m_nValParam.begin(), act.m_nValParam.end()), c.ints)
            << "code " << c.act.code;
        // Shop goods are treated differently from parameters: a bad item number is dropped, not
        // moved to the nearest valid one. The list 3, 900, -1, 1 becomes 3, 1.
        std::vector<int32_t> items;
        for (const IntRecord& item : act.m_ItemList) items.push_back(item.m_nValue);
        EXPECT_EQ(items, c.items) << "code " << c.act.code;
    }
}

TEST_F(EventRecordsTest, GroupChecksWithOneGroup) {
    // With one group the low bound 1 lies above the high bound 0. A value is corrected once, by
    // the bound it breaks, so 4 becomes 0 and is not raised again. std::clamp could not replace
    // this, since it requires the low bound not to exceed the high one.
    CurrentStage.m_Groups.resize(1);
    MapEvent event;
    ASSERT_TRUE(LoadBytes(
        event, EventFile(442, {{3, {2, 4, 0, 0}, {}, {}}, {3, {2, 0, 0, 0}, {}, {}}}, 0, 5).bytes));
    const EventPage& page = event.m_Pages.at(0);
    // The page's own group may be 0, so 5 comes down to the single group.
    EXPECT_EQ(page.m_nPositionGroup, 0);
    EXPECT_EQ(page.m_Acts[0].m_nValParam[1], 0);  // 4: above the high bound 0
    EXPECT_EQ(page.m_Acts[1].m_nValParam[1], 1);  // 0: below the low bound 1
}

TEST_F(EventRecordsTest, DamagedFilesFail) {
    const std::string bytes = EventFile(442, {{1, {}, {"text"}, {}}, {13, {1}, {}, {2, 3}}}).bytes;
    // The cut starts after the four version bytes and tries each shorter length, so the end of
    // data falls once into every count, integer, text and item.
    for (size_t cut = 4; cut < bytes.size(); ++cut) {
        MapEvent event;
        EXPECT_FALSE(LoadBytes(event, bytes.substr(0, cut))) << cut;
    }
    // A negative page count.
    StreamBuilder b(442);
    // The event header of the current layout with an empty name, followed by the page count.
    b.Record({0, 0, 0, 0, 0, 0}, {""}).Int(-1);
    MapEvent event;
    EXPECT_FALSE(LoadBytes(event, b.bytes));
}

TEST_F(EventRecordsTest, Defaults) {
    MapEvent event;
    ASSERT_EQ(event.m_Pages.size(), 1u);
    EXPECT_TRUE(event.m_Pages[0].m_Acts.empty());
    EXPECT_EQ(IntRecord().m_nValue, 1);
    EXPECT_EQ(StartEvent.m_Pages.size(), 1u);
}

}  // namespace
