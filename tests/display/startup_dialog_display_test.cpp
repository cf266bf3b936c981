// The start-up dialog of the real player on the X display: clicked, driven
// from the keyboard, Escape, the stop button; the choice in Boot.dat and the
// back-end that started in the report.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/player_process.h"
#include "app/startup_dialog.h"
#include "data/boot_record.h"
#include "data/system_record.h"
#include "display/x_session.h"
#include "foundation/sjis_literal.h"
#include "platform/text_codec.h"
#include "sample_game.h"
#include "support/temp_folder.h"
// Last: it brings in Xlib and its macros.
#include "display/dialog_display_helpers.h"

namespace {

const char* const kTitle = "クイルフェン戦記 ～三つの戦場～";

std::string BootBytes(int32_t direct3D, int32_t noDialog) {
    return Le32({442, 2, direct3D, noDialog, 0});
}

class StartupDialogOnDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x_.Ok()) << x_.Error();
        ASSERT_TRUE(sample_game::WriteSampleGame(game_.path()));
        std::string ini = game_.Read("System.ini");
        const size_t at = ini.find("Direct3D=0");
        ASSERT_NE(at, std::string::npos);
        ini.replace(at, 10, "Direct3D=2");  // the dialog asks
        game_.Write("System.ini", ini);
        // Our own picture of the dialog as it opens: Direct3D, the box clear.
        SystemData.m_strTitle = SjisLiteral(kTitle);
        BootData = BootRecord();
        expected_ = BuildBootDialogWindow(font_);
        InitBootDialogWindow(dialog_, expected_);
    }
    void TearDown() override {
        SystemData = SystemRecord();
        BootData = BootRecord();
    }

    // Starts the player and waits for its dialog.
    x_test::WindowId Open(std::optional<PlayerProcess>& player) {
        PlayerOptions options;
        options.onDisplay = true;
        options.limitSeconds = 60;
        options.env = {{"QUILLFEN_EXIT_AFTER_FRAMES", "10"}};
        player.emplace(game_.path(), options);
        current_ = &*player;
        const std::optional<x_test::WindowId> window =
            dialog_display::WaitForWindowTitled(x_, player->Pid(), kTitle, 20000);
        EXPECT_TRUE(window.has_value()) << player->StandardError();
        return window.value_or(0);
    }
    // Waits until the screen shows exactly our drawing of the dialog (the
    // player then has put the cursor on the start button and takes input).
    bool WaitForPicture(x_test::WindowId window, const platform::DialogState& dialog,
                        std::optional<x_test::Image>* shot = nullptr) {
        std::optional<x_test::Image> image;
        const bool shown = x_test::WaitUntil(
            [&] {
                image = x_.Capture(window);
                return image && dialog_display::DifferingPixels(*image, dialog, font_) == 0;
            },
            5000);
        if (shot) *shot = image;
        if (!shown) {
            const x_test::Geometry g = x_.GeometryOf(window);
            ADD_FAILURE() << "not the expected picture: "
                          << (image ? dialog_display::DifferingPixels(*image, dialog, font_) : -1)
                          << " pixels differ; window at " << g.x << "," << g.y << " " << g.width
                          << "x" << g.height << "; player running " << current_->Running()
                          << ", its standard error: " << current_->StandardError();
            if (image) x_test::WritePng(*image, dialog_display::ShotPath("unexpected.png"));
        }
        return shown;
    }
    void Click(x_test::WindowId window, int id) {
        const platform::DialogControl& c = *expected_.Find(id);
        x_.Click(window, dialog_display::CentreX(c), dialog_display::CentreY(c));
    }
    std::string Report() const { return platform::SjisToUtf8(game_.Read("Report_Game.txt")); }
    // The back-end that started, by the display lines of the report.
    std::string StartedBackEnd() const {
        const std::string report = Report();
        if (report.find("TextureMem : ") != std::string::npos) return "Direct3D";
        if (report.find("VRAM Total : ") != std::string::npos) return "DirectDraw";
        return "none";
    }

    x_test::XSession x_;
    TempFolder game_;
    platform::DialogFont font_ = platform::CurrentDialogFont();
    BootDialog dialog_;
    platform::DialogState expected_;
    PlayerProcess* current_ = nullptr;
};

TEST_F(StartupDialogOnDisplay, ShowsCentredWithTheCursorOnStartAndStartsWithTheClickedChoice) {
    std::optional<PlayerProcess> player;
    const x_test::WindowId window = Open(player);
    ASSERT_NE(window, 0u);
    // The screen shows exactly our drawing of the dialog as it opens.
    std::optional<x_test::Image> shot;
    ASSERT_TRUE(WaitForPicture(window, expected_, &shot));
    EXPECT_TRUE(x_test::WritePng(*shot, dialog_display::ShotPath("startup_dialog.png")));
    const x_test::Geometry g = x_.GeometryOf(window);
    const x_test::Geometry desktop = x_.GeometryOf(x_.Root());
    EXPECT_EQ(g.width, dialog_.nWidth);
    EXPECT_EQ(g.height, dialog_.nHeight);
    EXPECT_EQ(g.x, (desktop.width - g.width) / 2);
    EXPECT_EQ(g.y, (desktop.height - g.height) / 2);
    // The mouse cursor on the start button.
    const std::optional<dialog_display::Point> pointer = dialog_display::PointerPosition();
    ASSERT_TRUE(pointer);
    const platform::Rect start = expected_.Find(IDC_BOOT_START)->rect;
    const int px = pointer->x - g.x - platform::kDialogClientX;
    const int py = pointer->y - g.y - platform::kDialogClientY;
    EXPECT_TRUE(px >= start.left && px < start.right && py >= start.top && py < start.bottom)
        << px << "," << py;
    // The game window stays hidden meanwhile.
    int viewable = 0;
    for (x_test::WindowId w : x_.WindowsOf(player->Pid())) viewable += x_.Viewable(w) ? 1 : 0;
    EXPECT_EQ(viewable, 1);

    // Each control clicked: DirectDraw, the check box, Direct3D and DirectDraw
    // again, then the start button.
    for (int id : {IDC_BOOT_DIRECTDRAW, IDC_BOOT_NODIALOG, IDC_BOOT_DIRECT3D, IDC_BOOT_DIRECTDRAW})
        Click(window, id);
    // What the screen shows then: DirectDraw and the box checked, the focus on DirectDraw.
    platform::DialogState chosen = expected_;
    chosen.Find(IDC_BOOT_DIRECT3D)->checked = false;
    chosen.Find(IDC_BOOT_DIRECTDRAW)->checked = true;
    chosen.Find(IDC_BOOT_NODIALOG)->checked = true;
    chosen.FocusId(IDC_BOOT_DIRECTDRAW);
    EXPECT_TRUE(WaitForPicture(window, chosen, &shot));
    if (shot) x_test::WritePng(*shot, dialog_display::ShotPath("startup_dialog_chosen.png"));
    Click(window, IDC_BOOT_START);
    EXPECT_EQ(player->Wait(), 0) << player->StandardError();
    EXPECT_EQ(game_.Read("user_data/Boot.dat"), BootBytes(0, 1));
    EXPECT_EQ(StartedBackEnd(), "DirectDraw") << Report();
}

TEST_F(StartupDialogOnDisplay, TheKeyboardAloneChoosesAndEscapeLeavesItOpen) {
    struct Case {
        const char* name;
        bool askClose;  // the window manager's close request first
        std::vector<const char*> keys;
        std::string saved;
        std::string backEnd;
    };
    const Case cases[] = {
        // Tab to the stop button, to the radio group, Right to DirectDraw, Tab
        // to the check box, Space; Escape does nothing; Enter starts.
        {"DirectDraw, not again",
         false,
         {"Tab", "Tab", "Right", "Tab", "space", "Escape", "Return"},
         BootBytes(0, 1),
         "DirectDraw"},
        // The close request is ignored: the dialog has no close box.
        {"Enter at once", true, {"Escape", "Return"}, BootBytes(1, 0), "Direct3D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(game_.path() / "user_data" / "Boot.dat");
        std::optional<PlayerProcess> player;
        const x_test::WindowId window = Open(player);
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(WaitForPicture(window, expected_));
        if (c.askClose) x_.RequestClose(window);
        for (const char* key : c.keys) x_.Key(window, key);
        EXPECT_EQ(player->Wait(), 0) << player->StandardError();
        EXPECT_EQ(game_.Read("user_data/Boot.dat"), c.saved);
        EXPECT_EQ(StartedBackEnd(), c.backEnd) << Report();
    }
}

TEST_F(StartupDialogOnDisplay, TheStopButtonEndsWithNothingSaved) {
    std::optional<PlayerProcess> player;
    const x_test::WindowId window = Open(player);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitForPicture(window, expected_));
    Click(window, IDC_BOOT_DIRECTDRAW);
    Click(window, IDC_BOOT_STOP);
    EXPECT_EQ(player->Wait(), 0) << player->StandardError();
    EXPECT_FALSE(std::filesystem::exists(game_.path() / "user_data" / "Boot.dat"));
    EXPECT_EQ(StartedBackEnd(), "none") << Report();
}

}  // namespace
