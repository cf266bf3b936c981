// Message boxes of the real player on the X display (no helper program for
// boxes installed): a load failure's box, and the second copy's question
// answered with the mouse.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "app/player_process.h"
#include "display/x_session.h"
#include "platform/dialog/message_box_layout.h"
#include "platform/message_box.h"
#include "platform/text_codec.h"
#include "sample_game.h"
#include "support/temp_folder.h"
// Last: it brings in Xlib and its macros.
#include "display/dialog_display_helpers.h"

namespace {

// Runs the player as a separate process in a temporary copy of the sample game and checks the
// message boxes it puts on the X display. A test builds the expected box with Expected, finds the
// player's window by process and title, and waits in ExpectShown until the screen matches that
// drawing. The same DialogState then gives the positions to click, so a box is compared before it
// is answered. Exit status, standard error and the report in the game folder show what the answer
// did.
class MessageBoxOnDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x_.Ok()) << x_.Error();
        ASSERT_TRUE(sample_game::WriteSampleGame(game_.path()));
    }

    // The frame limit lets a copy that gets past its box end by itself, so Wait can return 0
    // without anyone closing the game.
    PlayerOptions OnDisplay() const {
        PlayerOptions options;
        options.onDisplay = true;
        options.limitSeconds = 60;
        options.env = {{"QUILLFEN_EXIT_AFTER_FRAMES", "10"}};
        return options;
    }
    // Our own layout and drawing of the box the player shows.
    platform::DialogState Expected(const char* text, const char* caption, uint32_t type) {
        // The strings are UTF-8 in this source and converted to Shift-JIS for the layout, which
        // also takes the width of the root window.
        return platform::BuildMessageBox(platform::Utf8ToSjis(text), platform::Utf8ToSjis(caption),
                                         type, x_.GeometryOf(x_.Root()).width, font_);
    }
    // Waits until the screen shows exactly our drawing of the box; saves the picture.
    void ExpectShown(x_test::WindowId window, const platform::DialogState& box,
                     const std::string& png) {
        std::optional<x_test::Image> shot;
        // A capture taken while the box is still being painted only causes another try. After a
        // timeout, shot holds the last attempt, so the message counts its differing pixels, or
        // gives -1 if that capture failed.
        EXPECT_TRUE(x_test::WaitUntil(
            [&] {
                shot = x_.Capture(window);
                return shot && dialog_display::DifferingPixels(*shot, box, font_) == 0;
            },
            5000))
            << (shot ? dialog_display::DifferingPixels(*shot, box, font_) : -1) << " pixels differ";
        if (shot && !png.empty()) x_test::WritePng(*shot, dialog_display::ShotPath(png));
    }
    void Click(x_test::WindowId window, const platform::DialogControl& c) {
        x_.Click(window, dialog_display::CentreX(c), dialog_display::CentreY(c));
    }
    // The result refers into box.controls, so the box must outlive it. Without a close box the
    // last control is returned, which needs a non-empty list.
    const platform::DialogControl& CloseBox(const platform::DialogState& box) {
        for (const platform::DialogControl& c : box.controls) {
            if (c.kind == platform::ControlKind::kCloseBox) return c;
        }
        return box.controls.back();
    }
    // Waits until the running player has shown its game.
    bool WaitUntilPlaying(PlayerProcess& player) {
        // A player that exits ends the wait at once rather than after a minute; the second
        // Running() call then turns that early end into false.
        return x_test::WaitUntil(
                   [&] {
                       return !player.Running() ||
                              game_.Read("Report_Game.txt").find("RR : ") != std::string::npos;
                   },
                   60000) &&
               player.Running();
    }

    x_test::XSession x_;
    TempFolder game_;
    // Used both to lay out the expected box and to compare pixels, so the two agree on text size.
    platform::DialogFont font_ = platform::CurrentDialogFont();
};

TEST_F(MessageBoxOnDisplay, ADamagedTitlePictureShowsItsBoxOverTheGameWindow) {
    game_.Write("bmp/Title.bmp", "BMbroken");
    const char* const kText = "bmp\\Title.bmp の読み込みに失敗！";
    const platform::DialogState box = Expected(kText, "エラー", platform::MB_OK);
    struct Case {
        const char* name;
        std::function<void(x_test::WindowId)> answer;
    };
    // One fresh player is started per case, since each answer ends the process. The lambdas hold
    // box by reference, which is declared before them.
    const Case cases[] = {
        {"Enter", [&](x_test::WindowId w) { x_.Key(w, "Return"); }},
        {"Escape", [&](x_test::WindowId w) { x_.Key(w, "Escape"); }},
        {"OK clicked", [&](x_test::WindowId w) { Click(w, *box.Find(platform::IDOK)); }},
        {"close box", [&](x_test::WindowId w) { Click(w, CloseBox(box)); }},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerProcess player(game_.path(), OnDisplay());
        const std::optional<x_test::WindowId> window =
            dialog_display::WaitForWindowTitled(x_, player.Pid(), "エラー", 20000);
        ASSERT_TRUE(window) << player.StandardError();
        ExpectShown(*window, box, first ? "load_failure_box.png" : "");
        if (first) {
            // Centred over the game window, which is shown.
            std::optional<x_test::WindowId> game;
            // The player's other visible window is taken as the game window; hidden ones are
            // skipped.
            for (x_test::WindowId w : x_.WindowsOf(player.Pid())) {
                if (w != *window && x_.Viewable(w)) game = w;
            }
            ASSERT_TRUE(game);
            EXPECT_EQ(dialog_display::TransientFor(*window), *game) << "modal for the game window";
            const x_test::Geometry g = x_.GeometryOf(*game), b = x_.GeometryOf(*window);
            // With a game window at x 100, 640 wide, and a box 300 wide, the box must be at 100 +
            // 340 / 2 = 270.
            EXPECT_EQ(b.x, g.x + (g.width - b.width) / 2);
            EXPECT_EQ(b.y, g.y + (g.height - b.height) / 2);
            first = false;
        }
        c.answer(*window);
        // The game ended by a failure: status 1.
        EXPECT_EQ(player.Wait(), 1) << player.StandardError();
        EXPECT_NE(player.StandardError().find(kText), std::string::npos);
    }
}

TEST_F(MessageBoxOnDisplay, TheSecondCopysQuestionAnsweredWithTheMouse) {
    const char* const kAsk = "既に起動しています。\n実行中のプログラムを閉じて再起動しますか？";
    const platform::DialogState box = Expected(kAsk, "二重起動", platform::MB_YESNO);
    // Started without the frame limit, because this copy must still be running when the second one
    // asks.
    PlayerProcess first(game_.path(), {});
    ASSERT_TRUE(WaitUntilPlaying(first));

    // No: this copy ends, the running one goes on.
    {
        PlayerProcess second(game_.path(), OnDisplay());
        const std::optional<x_test::WindowId> window =
            dialog_display::WaitForWindowTitled(x_, second.Pid(), "二重起動", 20000);
        ASSERT_TRUE(window) << second.StandardError();
        ExpectShown(*window, box, "second_copy_question.png");
        Click(*window, *box.Find(platform::IDNO));
        EXPECT_EQ(second.Wait(), 1) << second.StandardError();
        // Checked after the second copy has exited, so its whole run is covered.
        EXPECT_TRUE(first.Running());
    }

    // Yes, after Escape and the close box, which a Yes/No box ignores: the
    // running copy closes and this one starts.
    PlayerProcess second(game_.path(), OnDisplay());
    const std::optional<x_test::WindowId> window =
        dialog_display::WaitForWindowTitled(x_, second.Pid(), "二重起動", 20000);
    ASSERT_TRUE(window) << second.StandardError();
    ExpectShown(*window, box, "");
    x_.Key(*window, "Escape");
    x_.RequestClose(*window);
    Click(*window, CloseBox(box));
    // Yes comes last: it finds a box to click only if the three attempts before it left the box
    // open.
    Click(*window, *box.Find(platform::IDYES));
    EXPECT_EQ(first.Wait(), 0) << first.StandardError();
    EXPECT_EQ(second.Wait(), 0) << second.StandardError();
    // Read after both copies have ended, so the report is complete.
    EXPECT_NE(platform::SjisToUtf8(game_.Read("Report_Game.txt")).find("Font16 : "),
              std::string::npos)
        << "the second copy ran";
}

}  // namespace
