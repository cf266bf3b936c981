#include "platform/text_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

struct CodecCase {
    std::string sjis;
    std::string utf8;
};

TEST(TextCodecTest, RoundTripsCodePage932) {
    const std::vector<CodecCase> cases = {
        {"", ""},
        {"Report_Game.txt", "Report_Game.txt"},
        {"\x83\x51\x81\x5B\x83\x80", "ゲーム"},
        {"\x83\x5C", "ソ"},  // trail byte 0x5C
        {"data\\\x83\x5C\x83\x74\x83\x67", "data\\ソフト"},
        {"\\~", "\\~"},              // backslash and tilde stay ASCII
        {"\x87\x40\x87\x54", "①Ⅰ"},  // NEC specials
        {"\xFA\x40", "ⅰ"},           // IBM extension
        {"\xB1\xB2\xDF", "ｱｲﾟ"},     // half-width katakana
        {"\x88\x9F\x82\xA0\x81\x40", "亜あ　"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(platform::SjisToUtf8(c.sjis), c.utf8);
        EXPECT_EQ(platform::Utf8ToSjis(c.utf8), c.sjis);
    }
}

TEST(TextCodecTest, BadShiftJisBecomesReplacementCharacters) {
    const std::string bad = "\xEF\xBF\xBD";
    const std::vector<CodecCase> cases = {
        {"\x83", bad},  // lead byte cut at the end
        {"ab\x83", "ab" + bad},
        {"\x83 b", bad + " b"},  // lead byte with a bad trail byte
        {"\x80x", bad + "x"},    // bytes without a meaning
        {"\xFD\xFE\xFF", bad + bad + bad},
        {"\x85\x40z", bad + "z"},  // unassigned double-byte character: one
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(platform::SjisToUtf8(c.sjis), c.utf8);
    }
}

TEST(TextCodecTest, UnmappableOrBrokenUtf8BecomesQuestionMarks) {
    const std::vector<CodecCase> cases = {
        {"caf?", "café"},  // no mapping in code page 932
        {"a?b", "a😀b"},    // four-byte character: one mark
        {"a?b",
         "a\xFF"
         "b"},                         // not UTF-8
        {"x?", "x\xE3\x82"},           // cut sequence
        {"??\x83\x5C", "\xC0\xAFソ"},  // overlong '/' must not pass as a separator
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sjis);
        EXPECT_EQ(platform::Utf8ToSjis(c.utf8), c.sjis);
    }
}

TEST(TextCodecTest, ConvertsFromManyThreadsAtOnce) {
    std::vector<std::thread> threads;
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&wrong, t] {
            for (int i = 0; i < 200; ++i) {
                if (platform::SjisToUtf8("\x83\x51\x81\x5B\x83\x80\x83") != "ゲーム\xEF\xBF\xBD") {
                    ++wrong[t];
                }
                if (platform::Utf8ToSjis("ソé") != "\x83\x5C?") ++wrong[t];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (int w : wrong) EXPECT_EQ(w, 0);
}

}  // namespace
