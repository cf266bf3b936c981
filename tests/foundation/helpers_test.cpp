/*
 * Holds the number, random-number and text helpers to exact results, many of them edge cases in
 * tables that one loop walks. The random tests seed with SRand first, so that every run sees the
 * same numbers. The text tests write Shift-JIS bytes as hex escapes, which puts a double-byte
 * character exactly across a length limit or cuts it off early.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "foundation/number_helpers.h"
#include "foundation/random.h"
#include "foundation/sjis_literal.h"
#include "foundation/text_helpers.h"

namespace {

TEST(NumberHelpers, PercentOfRoundsHalfAwayFromZero) {
    const struct {
        int value, percent, expected;
    } cases[] = {
        {7, 50, 4},
        {-7, 50, -4},
        {3, 50, 2},
        {1, 49, 0},
        {200, -30, -60},
        {0, 100, 0},
        {999, 150, 1499},
        {-1, 50, -1},
        {1, 50, 1},
        {150, 33, 50},
        // The product needs more than 32 bits.
        {2000000000, 100, 2000000000},
        {100000, 100000, 100000000},
        {INT_MAX, 1000, INT_MAX},
        {INT_MIN, 1000, INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PercentOf(c.value, c.percent), c.expected) << c.value << " " << c.percent;
}

// The sum must be formed in 64 bits before clamping: INT_MAX + INT_MAX would wrap to -2 in 32 bits
// and clamp to 0 instead of 999. With crossed limits the minimum wins, as in the row with min 5
// and max 1.
TEST(NumberHelpers, AddClampedClampsInSixtyFourBits) {
    const struct {
        int start, delta, min, max, expected;
    } cases[] = {
        {999990, 100, 0, 999999, 999999}, {5, -10, 1, 1000, 1},        {5, 10, 0, 999, 15},
        {INT_MAX, INT_MAX, 0, 999, 999},  {INT_MIN, -5, -10, 10, -10}, {3, 0, 5, 1, 5},
    };
    for (const auto& c : cases) {
        int value = c.start;
        EXPECT_EQ(AddClamped(&value, c.delta, c.min, c.max), c.expected);
        EXPECT_EQ(value, c.expected);
    }
}

TEST(NumberHelpers, RandIsTheWindowsRuntimeSequence) {
    SRand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int e : expected) EXPECT_EQ(Rand(), e);
    // Bits 16 to 30 of the new state are the result: 2644521496 / 65536 is 40352, and 40352 -
    // 32768 leaves 7584.
    SRand(12345);
    EXPECT_EQ(Rand(), 7584);  // 12345 * 214013 + 2531011 = 2644521496
}

TEST(NumberHelpers, PercentChanceBounds) {
    SRand(7);
    int ones = 0;
    for (int i = 0; i < 10000; ++i) {
        EXPECT_FALSE(PercentChance(0));
        EXPECT_FALSE(PercentChance(-5));
        EXPECT_TRUE(PercentChance(100));
        EXPECT_TRUE(PercentChance(250));
        ones += PercentChance(1);
    }
    // One percent of 10000 draws is about 100, so these bounds leave wide room for chance.
    EXPECT_GT(ones, 50);
    EXPECT_LT(ones, 200);
}

TEST(TextHelpers, CountDisplayChars) {
    const struct {
        std::string text;
        int expected;
    } cases[] = {
        {"abc", 3},
        {"\x82\xA0\x82\xA2\n", 2},      // two full-width characters and a line feed
        {"a\x82", 2},                   // a lone lead byte at the end
        {"\x83\x5C", 1},                // trail byte 0x5C
        {"\x81\x20", 2},                // lead byte without a trail byte
        {"\xA0\xDF", 2},                // half-width katakana
        {std::string("ab\0cd", 5), 2},  // stops at NUL
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CountDisplayChars(c.text), c.expected) << c.text;
}

TEST(TextHelpers, ExtensionHelpers) {
    std::string out;
    EXPECT_TRUE(ReplaceExtension(out, "data\\stg\\s1.stg", "stg"));
    EXPECT_EQ(out, "data\\stg\\s1.stg");
    EXPECT_TRUE(ReplaceExtension(out, "data\\stg\\s1.stg", nullptr));
    EXPECT_EQ(out, "data\\stg\\s1");
    EXPECT_TRUE(ReplaceExtension(out, "a.b.dat", "stg"));
    EXPECT_EQ(out, "a.b.stg");
    // Without a dot nothing is replaced, yet out still receives the path.
    EXPECT_FALSE(ReplaceExtension(out, "bgm\\Title", "mid"));
    EXPECT_EQ(out, "bgm\\Title");
    out = "s1.dat";
    EXPECT_TRUE(ReplaceExtension(out, out, "stg"));
    EXPECT_EQ(out, "s1.stg");

    EXPECT_TRUE(GetExtension(out, "bgm\\Title.mid"));
    EXPECT_EQ(out, "mid");
    // The last dot counts even when it sits in a folder name.
    EXPECT_TRUE(GetExtension(out, "bgm.d\\Title"));
    EXPECT_EQ(out, "d\\Title");
    out = "kept";
    EXPECT_FALSE(GetExtension(out, "bgm\\Title"));
    EXPECT_EQ(out, "kept");
}

TEST(TextHelpers, FormattingLimitsCutOnCharacterBoundaries) {
    std::string out;
    FormatString(out, "%s_%d%d%d", "s1.stg", 0, 1, 2);
    EXPECT_EQ(out, "s1.stg_012");
    FormatString(out, "%s", std::string(6000, 'x').c_str());
    EXPECT_EQ(out.size(), 5119u);
    // 5118 letters plus two bytes make 5120, one over the limit of 5119, so the whole character
    // goes rather than leaving half of it.
    FormatString(out, "%s", (std::string(5118, 'x') + "\x82\xA0").c_str());
    EXPECT_EQ(out, std::string(5118, 'x'));

    std::vector<std::string> lines;
    AppendFormatLine(lines, "%d damage", 12);
    AppendFormatLine(lines, "%s", std::string(300, 'y').c_str());
    // A line holds 255 bytes: 253 plus one character fits exactly, the second character does not.
    AppendFormatLine(lines, "%s", (std::string(253, 'z') + "\x88\x9F\x88\x9F").c_str());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "12 damage");
    EXPECT_EQ(lines[1], std::string(255, 'y'));
    EXPECT_EQ(lines[2], std::string(253, 'z') + "\x88\x9F");
}

TEST(TextHelpers, SjisLiteralConvertsOnceAndCaches) {
    const std::string& error = SjisLiteral("エラー");
    EXPECT_EQ(error, "\x83\x47\x83\x89\x81\x5B");
    // Equal addresses show that the second call handed out the cached string instead of converting
    // again.
    EXPECT_EQ(&SjisLiteral("エラー"), &error);
    EXPECT_EQ(SjisLiteral("HP"), "HP");
}

}  // namespace
