/*
 * Steps an AnimSequencer through small hand-written tables and compares the pattern numbers it
 * returns tick by tick. A row pairs a pattern with a frame count, or a negative control code with
 * its argument. The tables are attached first, Start then picks an animation, and Step advances
 * it.
 */
#include "media/ui/anim_sequencer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> StepTicks(AnimSequencer& seq, int ticks) {
    std::vector<int> out;
    for (int i = 0; i < ticks; ++i) out.push_back(seq.Step());
    return out;
}

std::vector<int> Repeat(std::initializer_list<std::pair<int, int>> runs) {
    std::vector<int> out;
    for (auto [value, times] : runs) out.insert(out.end(), static_cast<size_t>(times), value);
    return out;
}

TEST(AnimSequencerTest, SwitchRestartsTheNamedAnimation) {
    AnimTables tables = {{{0, 6}, {1, 6}, {2, 6}, {-3, 0}}};
    AnimSequencer seq;
    seq.lpTables = &tables;
    seq.Start(0);
    EXPECT_EQ(seq.GetPattern(), 0);
    // Start already shows row 0, which uses up its first frame: 6 frames leave 5 zeros, and the
    // row shows all 6 only after the switch code restarts it.
    EXPECT_EQ(StepTicks(seq, 35), Repeat({{0, 5}, {1, 6}, {2, 6}, {0, 6}, {1, 6}, {2, 6}}));
}

TEST(AnimSequencerTest, ControlCodes) {
    struct Case {
        const char* name;
        AnimTables tables;
        int ticks;
        std::vector<int> patterns;
    };
    // The first Step already leaves a one-frame row, so {4, 1} never shows in the hold case and
    // the list begins with 5.
    const Case cases[] = {
        {"hold keeps the row before", {{{4, 1}, {5, 2}, {-1, 0}}}, 6, {5, 5, 5, 5, 5, 5}},
        {"loop", {{{4, 1}, {5, 1}, {-2, 0}}}, 5, {5, 4, 5, 4, 5}},
        {"switch to another", {{{4, 1}, {-3, 1}}, {{7, 2}, {8, 9}}}, 4, {7, 7, 8, 8}},
        {"end code is returned", {{{4, 1}, {-4, 2147483647}}}, 3, {-4, -4, -4}},
        {"running off the end stops", {{{4, 1}, {5, 1}}}, 4, {5, 5, 5, 5}},
        {"switch to a missing animation stops", {{{4, 2}, {-3, 9}}}, 4, {4, 4, 4, 4}},
        {"switch to an empty animation stops", {{{4, 1}, {-3, 1}}, {}}, 2, {4, 4}},
        {"zero frames move every tick", {{{1, 0}, {2, 0}, {3, 0}, {-2, 0}}}, 4, {2, 3, 1, 2}},
    };
    for (const Case& c : cases) {
        AnimSequencer seq;
        seq.lpTables = &c.tables;
        seq.Start(0);
        EXPECT_EQ(StepTicks(seq, c.ticks), c.patterns) << c.name;
    }
}

TEST(AnimSequencerTest, MissingTablesOrAnimationGiveNoPattern) {
    AnimSequencer seq;
    EXPECT_EQ(seq.Step(), AnimSequencer::kNoPattern);
    AnimTables tables = {{{3, 5}}};
    seq.lpTables = &tables;
    // Set directly: the tables hold one animation, so index 4 lies past the end.
    seq.nAnim = 4;
    EXPECT_EQ(seq.GetPattern(), AnimSequencer::kNoPattern);
    seq.Start(0);
    seq.Start(-1);  // ignored
    EXPECT_EQ(seq.nAnim, 0);
    EXPECT_EQ(seq.GetPattern(), 3);
}

}  // namespace
