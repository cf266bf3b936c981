/*
 * Checks how the key configuration file is read, what the defaults are, and when a configuration
 * is set aside for the fixed layout. The file is twelve 8-byte entries followed by three 32-bit
 * values, 108 bytes in all, and tests build it byte by byte. Loading copies whatever bytes are
 * there over the destination without judging them; a separate step then turns off a configuration
 * that leaves decide or cancel unreachable. Tests therefore fill the destination first wherever
 * they want to see what a short file leaves behind.
 */
#include "media/input/key_config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "foundation/report_log.h"
#include "foundation/sjis_literal.h"
#include "platform/game_path.h"

namespace {

// The lowest byte comes first, so 0x30005 becomes 05 00 03 00. Negative arguments arrive as their
// two's complement bits.
std::string Le32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
    return s;
}

// A full file: entry k on device 100 + k with code 0x0A00 + k and reserved 0xFFFF.
std::string FullFile(int32_t entryCt, int32_t joyCt, int32_t useConfig) {
    std::string bytes;
    for (int k = 0; k < 12; ++k) {
        bytes += Le32(100 + k);
        // The low byte of the code goes first, so entry 3 reads back as 0x0A03. The 0xFF pair
        // after it would show up in a code or in the next device if an offset were wrong.
        bytes += static_cast<char>(k);
        bytes += static_cast<char>(0x0A);
        bytes += "\xFF\xFF";
    }
    bytes += Le32(entryCt) + Le32(joyCt) + Le32(useConfig);
    return bytes;
}

// Starts every test with an empty user_data folder; the missing-file test relies on that.
class KeyConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("quillfen_key_config_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_ / "user_data");
        platform::SetGameFolder(folder_);
        platform::InvalidateGamePathCache();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    void Write(const std::string& bytes) {
        // The stream is a temporary and closes at the end of this statement, so the bytes are on
        // disk before the path cache is dropped.
        std::ofstream(folder_ / "user_data" / "CustomKey.dat", std::ios::binary) << bytes;
        platform::InvalidateGamePathCache();
    }
    std::filesystem::path folder_;
};

TEST_F(KeyConfigTest, DefaultsUseTheFixedLayoutKeys) {
    KeyConfigData c;
    SetDefaultKeyConfig(c);
    // Arrow codes are in entry order, left, right, up, down, and not in numeric order. The letters
    // Z X C V A S D F follow.
    const uint16_t codes[12] = {37, 39, 38, 40, 90, 88, 67, 86, 65, 83, 68, 70};
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(c.Entry[k].nDevice, 8);
        EXPECT_EQ(c.Entry[k].wCode, codes[k]);
    }
    EXPECT_EQ(c.nEntryCt, 12);
    EXPECT_EQ(c.nJoyCt, 1);
    EXPECT_EQ(c.bUseConfig, 0);
}

TEST_F(KeyConfigTest, FullFileIsReadByOffsets) {
    Write(FullFile(12, 2, 1));
    KeyConfigData c;
    ASSERT_EQ(LoadKeyConfig("user_data\\CustomKey.dat", c), 1);
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(c.Entry[k].nDevice, 100 + k);
        EXPECT_EQ(c.Entry[k].wCode, 0x0A00 + k);
    }
    EXPECT_EQ(c.nEntryCt, 12);
    EXPECT_EQ(c.nJoyCt, 2);
    EXPECT_EQ(c.bUseConfig, 1);
}

TEST_F(KeyConfigTest, ShortAndLongFiles) {
    struct Case {
        const char* name;
        size_t length;  // of FullFile(0x30005, 3, 1) plus 92 bytes of junk
        int32_t device11, entryCt, joyCt, useConfig;
        uint16_t code0;
    };
    // A value that is cut off takes the bytes present and keeps the rest of the destination. At 98
    // bytes only 05 00 of the count 0x30005 arrives, which gives 5. An empty file still counts as
    // read and returns 1.
    const Case cases[] = {
        {"empty", 0, 0, 0, 0, 0, 0},
        {"half a code", 5, 0, 0, 0, 0, 0x0000},
        {"entries only", 96, 111, 0, 0, 0, 0x0A00},
        {"half the entry count", 98, 111, 5, 0, 0, 0x0A00},
        {"no use flag", 104, 111, 0x30005, 3, 0, 0x0A00},
        {"whole", 108, 111, 0x30005, 3, 1, 0x0A00},
        {"longer than the layout", 200, 111, 0x30005, 3, 1, 0x0A00},
    };
    for (const Case& c : cases) {
        // 108 + 92 = 200 bytes, and the junk after the layout must not reach any field.
        std::string bytes = FullFile(0x30005, 3, 1) + std::string(92, '\x7F');
        Write(bytes.substr(0, c.length));
        KeyConfigData k;
        ASSERT_EQ(LoadKeyConfig("user_data\\CustomKey.dat", k), 1) << c.name;
        EXPECT_EQ(k.Entry[11].nDevice, c.device11) << c.name;
        EXPECT_EQ(k.Entry[0].wCode, c.code0) << c.name;
        EXPECT_EQ(k.nEntryCt, c.entryCt) << c.name;
        EXPECT_EQ(k.nJoyCt, c.joyCt) << c.name;
        EXPECT_EQ(k.bUseConfig, c.useConfig) << c.name;
    }
}

TEST_F(KeyConfigTest, ShortFileKeepsTheRestOfTheDestination) {
    // The explicit length 6 is needed because the literal contains zero bytes, and without it the
    // string would end after the first byte.
    Write(std::string("\x01\x00\x00\x00\x5A\x00", 6));
    KeyConfigData c;
    SetDefaultKeyConfig(c);
    ASSERT_EQ(LoadKeyConfig("user_data\\CustomKey.dat", c), 1);
    EXPECT_EQ(c.Entry[0].nDevice, 1);
    EXPECT_EQ(c.Entry[0].wCode, 0x5A);
    EXPECT_EQ(c.Entry[1].wCode, 39);
    EXPECT_EQ(c.nEntryCt, 12);
}

TEST_F(KeyConfigTest, MissingFileLeavesDestinationAlone) {
    KeyConfigData c;
    c.nJoyCt = 7;
    // Only a missing file returns 0, which lets a caller tell it from an empty one.
    EXPECT_EQ(LoadKeyConfig("user_data\\CustomKey.dat", c), 0);
    EXPECT_EQ(c.nJoyCt, 7);
}

TEST_F(KeyConfigTest, HostileValuesAreKeptAsWritten) {
    Write(FullFile(-1, INT32_MIN, -1));
    KeyConfigData c;
    ASSERT_EQ(LoadKeyConfig("user_data\\CustomKey.dat", c), 1);
    // Loading does not clamp. Out-of-range counts are handled later, by the polling and by the
    // check on decide and cancel.
    EXPECT_EQ(c.nEntryCt, -1);
    EXPECT_EQ(c.nJoyCt, INT32_MIN);
    EXPECT_EQ(c.bUseConfig, -1);
}

// Decide (entry 4) and cancel (entry 5) must both be pressable for the file's
// configuration to be used; otherwise the fixed layout applies with one report line.
TEST_F(KeyConfigTest, ConfigurationWithoutDecideOrCancelGivesWayToTheFixedLayout) {
    struct Case {
        const char* name;
        int32_t entryCt, joyCt, decideDevice;
        uint16_t decideCode, cancelCode;
        bool used;
    };
    // Cancel is entry 5, so the count must be at least 6 for it to be reached. A joystick entry
    // needs a device below the joystick count and a nonzero button mask: device 0 passes with one
    // joystick, device 3 does not.
    const Case cases[] = {
        {"keys", 12, 1, 8, 'Z', 'X', true},
        {"count reaching cancel", 6, 1, 8, 'Z', 'X', true},
        {"count above 12", 99, 1, 8, 'Z', 'X', true},
        {"count short of cancel", 5, 1, 8, 'Z', 'X', false},
        {"negative count", -1, 1, 8, 'Z', 'X', false},
        {"key code 0", 12, 1, 8, 0, 'X', false},
        {"key code beyond the keys", 12, 1, 8, 'Z', 300, false},
        {"joystick button", 12, 1, 0, 1, 'X', true},
        {"joystick not polled", 12, 1, 3, 1, 'X', false},
        {"no joystick polled", 12, -4, 0, 1, 'X', false},
        {"joystick without a button", 12, 1, 0, 0, 'X', false},
    };
    const std::filesystem::path report = folder_ / "Report_Game.txt";
    for (const Case& c : cases) {
        // Reopening the report for each case starts it empty, so the newline count below belongs
        // to this case alone.
        ASSERT_TRUE(ReportOpen(report.string()));
        KeyConfigData k;
        SetDefaultKeyConfig(k);
        k.bUseConfig = 1;
        k.nEntryCt = c.entryCt;
        k.nJoyCt = c.joyCt;
        k.Entry[4].nDevice = c.decideDevice;
        k.Entry[4].wCode = c.decideCode;
        // The device of cancel stays at the default 8, the keyboard, so these codes are always
        // judged as keys.
        k.Entry[5].wCode = c.cancelCode;
        EXPECT_EQ(KeyConfigCanDecideAndCancel(k), c.used) << c.name;
        EXPECT_EQ(SetAsideUnusableKeyConfig(k), !c.used) << c.name;
        EXPECT_EQ(k.bUseConfig, c.used ? 1 : 0) << c.name;
        // The report is read while it is still open for writing, so a line has to reach the file
        // as soon as it is reported.
        std::ifstream in(report, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(text.find(SjisLiteral("標準のキー配置を使います")) != std::string::npos, !c.used)
            << c.name;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), c.used ? 0 : 1) << c.name;
    }

    // A file of random bytes that asks for the configuration, read whole.
    ASSERT_TRUE(ReportOpen(report.string()));
    Write(FullFile(12, 2, 1));
    KeyConfigData k;
    ASSERT_EQ(LoadKeyConfig("user_data\\CustomKey.dat", k), 1);
    // Decide and cancel sit on devices 104 and 105 here, while only two joysticks are polled, so
    // neither can be pressed.
    EXPECT_TRUE(SetAsideUnusableKeyConfig(k));
    EXPECT_EQ(k.bUseConfig, 0);
    // A configuration not in use is left as it is, without a report line.
    EXPECT_FALSE(SetAsideUnusableKeyConfig(k));
}

}  // namespace
