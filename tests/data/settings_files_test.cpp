/*
 * Checks three small settings files: the text file System.ini and the binary boot and window
 * records. The ini tests fill an array of numbers from the settings list, let the reader overwrite
 * the entries whose keys it finds, and compare the whole array. The record tests save, compare
 * exact bytes and load into a fresh record. Only loading corrects a window position; saving writes
 * it as it stands.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "data/boot_record.h"
#include "data/ini_config.h"
#include "data/window_record.h"
#include "data_test_support.h"
#include "platform/system_info.h"

namespace {

using namespace std::string_literals;

// The default settings list, with a Bpp default of 24 so that a value read as 0 shows.
CheckedVector<IniSetting> TestSettings() {
    CheckedVector<IniSetting> settings = SystemRecord().m_IniSettings;
    settings[kIniBpp].m_nValue = 24;
    return settings;
}

// One input and its outcome. At most one value may differ from the defaults; ok is the reader's
// return value, which can be false even though a value was taken.
struct IniCase {
    const char* name;
    std::string bytes;
    bool ok;
    int index;  // the value that changes (-1: none)
    int32_t value;
};

TEST(SystemIni, ReadsLinesLikeTheWindowsPlayer) {
    const std::string manyLines = [] {
        std::string text;
        for (int i = 0; i < 10000; ++i) text += "; comment\r\n";
        return text;
    }();
    // A value counts once its line feed or a NUL ends it, so "Direct3D=1" at the end of the data
    // is lost. Success needs a finished Exit line, a NUL in a key or the line limit; values read
    // before a failure stay. Blanks vanish from keys but end values, so "Bpp = 16" gives 0. After
    // "VSync=1" and a NUL, the next key starts at once and its 0 wins.
    const IniCase cases[] = {
        {"exit line", "Direct3D=1\r\nExit\r\n", true, kIniDirect3D, 1},
        {"space ends the value", "Bpp = 16\r\nExit\r\n", true, kIniBpp, 0},
        {"slash ends the value", "FrameRate=30/60\r\nExit\r\n", true, kIniFrameRate, 30},
        {"keys match case", "framerate=30\r\nExit\r\n", true, -1, 0},
        {"digits up to letters", "FrameRate=45fps\nExit\n", true, kIniFrameRate, 45},
        {"sign", "SeVolume=-300\nExit\n", true, kIniSeVolume, -300},
        {"no digits", "Bgm=x\nExit\n", true, kIniBgm, 0},
        {"overflow stays at the limit", "FrameRate=99999999999\nExit\n", true, kIniFrameRate,
         INT_MAX},
        {"comment after a value", "Bgm=0 // no music\r\n//Bgm=1\r\nExit\r\n", true, kIniBgm, 0},
        {"blanks dropped from keys", " Test\tMode =0\r\n E x i t \r\n", true, kIniTestMode, 0},
        {"NUL in a key ends reading", "VSync=0\nVSync\0=1\n"s, true, kIniVSync, 0},
        {"NUL ends a value", "VSync=1\0VSync=0\nExit\n"s, true, kIniVSync, 0},
        {"without exit", "Direct3D=1\r\n", false, kIniDirect3D, 1},
        {"exit without line feed", "Direct3D=1\r\nExit", false, kIniDirect3D, 1},
        {"ends inside a value", "Direct3D=1", false, -1, 0},
        {"empty file", "", false, -1, 0},
        {"10000 lines end reading", manyLines + "Bgm=0\n", true, -1, 0},
        {"the 10000th line still counts", manyLines.substr(11) + "Bgm=0\n", true, kIniBgm, 0},
        {"long key", std::string(5000, 'K') + "=1\nExit\n", true, -1, 0},
        {"long value", "Bpp=" + std::string(3000, '7') + "\nExit\n", true, kIniBpp, INT_MAX},
    };
    const CheckedVector<IniSetting> settings = TestSettings();
    for (const IniCase& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t config[kIniConfigCount];
        // Both arrays start from the same defaults, so a write to the wrong entry shows up as well
        // as a missing one.
        ApplyIniDefaults(config, settings);
        int32_t expected[kIniConfigCount];
        ApplyIniDefaults(expected, settings);
        if (c.index >= 0) expected[c.index] = c.value;
        EXPECT_EQ(ReadSystemIniBytes(c.bytes, config, settings), c.ok);
        for (int k = 0; k < kIniConfigCount; ++k) EXPECT_EQ(config[k], expected[k]) << k;
    }
}

TEST(SystemIni, KeysAndDefaultsComeFromTheSettingsList) {
    CheckedVector<IniSetting> settings = TestSettings();
    settings[kIniFrameRate].m_strKey = "Fps";
    settings[kIniFrameRate].m_nValue = 50;
    // An entry past the end of the config array: its key appears in the text, but its 5 must not
    // be stored anywhere in config.
    IniSetting ninth;
    ninth.m_strKey = "Extra";
    settings.push_back(ninth);

    int32_t config[kIniConfigCount];
    ApplyIniDefaults(config, settings);
    EXPECT_EQ(config[kIniFrameRate], 50);
    EXPECT_EQ(config[kIniBpp], 24);
    EXPECT_EQ(config[kIniVSync], 2);
    // With the key renamed, FrameRate=1 is an unknown line and Fps=30 sets the value.
    EXPECT_TRUE(ReadSystemIniBytes("FrameRate=1\nFps=30\nExtra=5\nExit\n", config, settings));
    EXPECT_EQ(config[kIniFrameRate], 30);
    for (int k = 0; k < kIniConfigCount; ++k) {
        if (k == kIniFrameRate) continue;
        EXPECT_EQ(config[k], settings[k].m_nValue) << k;
    }
}

TEST(SystemIni, ReadsTheGameFoldersFile) {
    TempGameFolder folder;
    const CheckedVector<IniSetting> settings = TestSettings();
    int32_t config[kIniConfigCount];
    ApplyIniDefaults(config, settings);
    EXPECT_FALSE(ReadSystemIni("System.ini", config, settings));

    // The name differs in case from the one asked for, and the file appears after a failed lookup;
    // it must be found all the same.
    folder.WriteFile("system.INI", "Direct3D=1\r\nBpp=16\r\nExit\r\n");
    ASSERT_TRUE(ReadSystemIni("System.ini", config, settings));
    EXPECT_EQ(config[kIniDirect3D], 1);
    EXPECT_EQ(config[kIniBpp], 16);
    EXPECT_EQ(config[kIniFrameRate], 60);
}

TEST(BootRecordFile, DefaultsAndExactBytes) {
    TempGameFolder folder;
    BootRecord boot;
    EXPECT_EQ(boot.m_nDirect3D, 1);
    EXPECT_EQ(boot.m_bNoDialog, 0);
    EXPECT_FALSE(boot.LoadFromFile("user_data\\Boot.dat", true));
    EXPECT_EQ(boot.m_nDirect3D, 1);

    boot.m_nDirect3D = 0;
    boot.m_bNoDialog = 1;
    // An empty file under user_data comes first, so that the folder is there for SaveToFile.
    folder.WriteFile("user_data\\keep", "");
    ASSERT_TRUE(boot.SaveToFile("user_data\\Boot.dat"));
    // Five int32 values: version, two blocks, the blocks 0 and 1, and a text count of 0.
    const std::string expected = ByteWriter().Ints({442, 2, 0, 1, 0}).Bytes();
    std::unique_ptr<DataFile> file = OpenDataRead("user_data\\Boot.dat");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Bytes(), expected);

    // A fresh record holds 1 and 0, the reverse of what was saved, so both values must come from
    // the file.
    BootRecord loaded;
    ASSERT_TRUE(loaded.LoadFromFile("user_data\\Boot.dat", true));
    EXPECT_EQ(loaded.m_nDirect3D, 0);
    EXPECT_EQ(loaded.m_bNoDialog, 1);
}

TEST(WindowRecordFile, ExactBytesAndCornerKeptOnScreen) {
    TempGameFolder folder;
    folder.WriteFile("user_data\\keep", "");
    WindowRecord window;
    window.Set(-50, 100000, 800, 600, 1);
    ASSERT_TRUE(window.SaveToFile("user_data\\Window.dat"));
    std::unique_ptr<DataFile> file = OpenDataRead("user_data\\Window.dat");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Bytes(), ByteWriter().Ints({442, 5, -50, 100000, 800, 600, 1, 0}).Bytes());

    platform::SetScreenSizesForTest(std::nullopt, platform::ScreenSize{1024, 740});
    struct Case {
        int32_t x, y, wantX, wantY;
    };
    // The corner is held between 0 and the screen size, both included: 1025 becomes 1024, while
    // 1024 stays. Size and maximized flag pass through unchanged, even -3 and 7.
    for (const Case& c : {Case{-50, 100000, 0, 740}, Case{1025, -1, 1024, 0},
                          Case{300, 200, 300, 200}, Case{1024, 740, 1024, 740}}) {
        WindowRecord stored;
        stored.Set(c.x, c.y, -3, 99999, 7);
        WindowRecord loaded;
        // SavedStream has no version word, so 442 is put in front to make a complete file.
        ASSERT_TRUE(LoadFromBytes(loaded, ByteWriter().Int(442).Raw(SavedStream(stored)).Bytes()));
        EXPECT_EQ(loaded.m_nX, c.wantX);
        EXPECT_EQ(loaded.m_nY, c.wantY);
        EXPECT_EQ(loaded.m_nWidth, -3);
        EXPECT_EQ(loaded.m_nHeight, 99999);
        EXPECT_EQ(loaded.m_bMaximized, 7);
    }
    // The replaced screen size would otherwise outlast this test and affect later ones.
    platform::SetScreenSizesForTest(std::nullopt, std::nullopt);
}

}  // namespace
