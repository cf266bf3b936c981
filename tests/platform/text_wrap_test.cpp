/*
 * Runs platform::WrapText over a table of texts and widths and compares the lines it returns,
 * measuring with a function that counts bytes so each width can be checked by hand.
 */
#include "platform/dialog/text_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every byte 6 pixels wide, so a two-byte character is 12.
int SixPerByte(std::string_view s) {
    return int(s.size()) * 6;
}

TEST(TextWrap, BreaksAsWindowsTextOutputWithWordBreaks) {
    struct Case {
        const char* name;
        std::string text;
        int width;
        std::vector<std::string> lines;
    };
    const std::string a = "\x82\xa0", i = "\x82\xa2", u = "\x82\xa4", e = "\x82\xa6",
                      o = "\x82\xa8";
    // A line may fill the width exactly: at 30 five bytes fit, so "abc" and one wide character (18
    // + 12) share a line. Two wide characters take 24 and a third would reach 36, so they break in
    // pairs.
    const Case cases[] = {
        {"fits", "abc def", 100, {"abc def"}},
        {"at the last space that fits", "aaaa bbbb cccc", 60, {"aaaa bbbb", "cccc"}},
        {"spaces at the break dropped", "aaaa    bbbb", 30, {"aaaa", "bbbb"}},
        {"leading spaces kept", "  ab", 100, {"  ab"}},
        {"line feeds kept", "a\nb\r\nc\rd", 100, {"a", "b", "c", "d"}},
        {"empty paragraphs kept", "a\n\nb", 100, {"a", "", "b"}},
        {"Japanese anywhere", a + i + u + e + o, 30, {a + i, u + e, o}},
        {"between a word and a wide character", "abc" + a + "def", 30, {"abc" + a, "def"}},
        {"a word wider than the line", "abcdefghij", 30, {"abcde", "fghij"}},
        {"empty", "", 100, {""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::WrapText(c.text, c.width, SixPerByte), c.lines) << c.name;
    }
}

}  // namespace
