#include "app/startup_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "data/boot_record.h"
#include "data/system_record.h"
#include "platform/game_path.h"
#include "platform/message_box.h"
#include "platform/system_info.h"
#include "foundation/sjis_literal.h"
#include "support/temp_folder.h"

namespace {

std::string BootBytes(int32_t direct3D, int32_t noDialog) {
    const int32_t values[5] = {442, 2, direct3D, noDialog, 0};
    return std::string(reinterpret_cast<const char*>(values), sizeof values);
}

class StartupDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder_.path() / "user_data");
        platform::InvalidateGamePathCache();
        platform::SetScreenSizesForTest(platform::ScreenSize{1024, 768}, std::nullopt);
        BootData = BootRecord();
        SystemData.m_strTitle = "Quest";
    }
    void TearDown() override {
        platform::SetScreenSizesForTest(std::nullopt, std::nullopt);
        BootData = BootRecord();
        SystemData = SystemRecord();
    }
    BootDialog Opened() {
        BootDialog dialog;
        EXPECT_TRUE(BootDialogProc(dialog, WM_INITDIALOG, 0, 0));
        return dialog;
    }

    TempFolder folder_;
};

TEST_F(StartupDialogTest, InitShowsTheStoredChoiceCentred) {
    struct Case {
        int32_t direct3D, noDialog;
        bool wantDirect3D, wantNoDialog;
    };
    for (const Case& c :
         {Case{1, 0, true, false}, Case{0, 1, false, true}, Case{2, 5, false, true}}) {
        BootData.m_nDirect3D = c.direct3D;
        BootData.m_bNoDialog = c.noDialog;
        const BootDialog dialog = Opened();
        EXPECT_EQ(dialog.bDirect3DChecked, c.wantDirect3D);
        EXPECT_EQ(dialog.bDirectDrawChecked, !c.wantDirect3D);
        EXPECT_EQ(dialog.bNoDialogChecked, c.wantNoDialog);
        EXPECT_EQ(dialog.strTitle, "Quest");
        EXPECT_EQ(dialog.nX, (1024 - kBootDialogWidth) / 2);
        EXPECT_EQ(dialog.nY, (768 - kBootDialogHeight) / 2);
        EXPECT_EQ(dialog.nCursorX, dialog.nX + 181);
        EXPECT_EQ(dialog.nCursorY, dialog.nY + 198);
        EXPECT_FALSE(dialog.bEnded);
    }
}

TEST_F(StartupDialogTest, CommandsEndOrKeepTheDialog) {
    struct Case {
        const char* name;
        int id;
        bool ended;
        intptr_t result;
        bool saved;
    };
    const Case cases[] = {
        {"Escape", IDCANCEL, false, 0, false},
        {"radio command", IDC_BOOT_DIRECTDRAW, false, 0, false},
        {"stop", IDC_BOOT_STOP, true, 0, false},
        {"start", IDC_BOOT_START, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder_.path() / "user_data" / "Boot.dat");
        platform::InvalidateGamePathCache();
        BootData = BootRecord();
        BootDialog dialog = Opened();
        ClickBootDialogControl(dialog, IDC_BOOT_DIRECTDRAW);
        ClickBootDialogControl(dialog, IDC_BOOT_NODIALOG);
        EXPECT_TRUE(BootDialogProc(dialog, WM_COMMAND, static_cast<uintptr_t>(c.id), 0));
        EXPECT_EQ(dialog.bEnded, c.ended);
        EXPECT_EQ(dialog.nResult, c.result);
        EXPECT_EQ(folder_.Read("user_data/Boot.dat"), c.saved ? BootBytes(0, 1) : "");
        EXPECT_EQ(BootData.m_nDirect3D, c.saved ? 0 : 1);
        EXPECT_EQ(BootData.m_bNoDialog, c.saved ? 1 : 0);
    }
}

TEST_F(StartupDialogTest, ProcedureAnswers) {
    BootDialog dialog = Opened();
    EXPECT_TRUE(BootDialogProc(dialog, WM_LBUTTONDOWN, 0, 0));
    EXPECT_FALSE(BootDialogProc(dialog, 0x0010 /* close */, 0, 0));
    EXPECT_FALSE(BootDialogProc(dialog, 0x0100 /* key down */, 0x1B, 0));
    EXPECT_FALSE(dialog.bEnded);
    // The high word of a command is its notification code, not its id.
    EXPECT_TRUE(BootDialogProc(dialog, WM_COMMAND, (1u << 16) | IDC_BOOT_STOP, 0));
    EXPECT_TRUE(dialog.bEnded);
}

TEST_F(StartupDialogTest, WithoutDisplayStartsWithTheStoredChoice) {
    // Nothing is shown, so nothing is logged as a box either.
    int logged = 0;
    platform::SetMessageBoxLog([&](const std::string&, const std::string&) { ++logged; });
    BootData.m_nDirect3D = 0;
    EXPECT_EQ(RunBootDialog(), 1);
    platform::SetMessageBoxLog(nullptr);
    EXPECT_EQ(folder_.Read("user_data/Boot.dat"), BootBytes(0, 0));
    EXPECT_EQ(logged, 0);
}

TEST_F(StartupDialogTest, UnwritableBootFileStillStarts) {
    std::filesystem::remove_all(folder_.path() / "user_data");
    std::filesystem::create_directories(folder_.path() / "user_data" / "Boot.dat" / "busy");
    platform::InvalidateGamePathCache();
    BootDialog dialog = Opened();
    ClickBootDialogControl(dialog, IDC_BOOT_DIRECTDRAW);
    EXPECT_TRUE(BootDialogProc(dialog, WM_COMMAND, IDC_BOOT_START, 0));
    EXPECT_EQ(dialog.nResult, 1);
    EXPECT_EQ(BootData.m_nDirect3D, 0);
}

}  // namespace
