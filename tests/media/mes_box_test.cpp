/*
 * Checks the captions, texts and results of message boxes, which are recorded in two vectors
 * through a log hook instead of being judged on screen. The tests cover formatting and cutting of
 * text, boxes tied to the error log, the detour through the drawing layer in full screen, and
 * errors raised by the foundation code. The hook, the error handler and the window mailbox are
 * global, so the fixture resets them after each test.
 */
#include "media/ui/mes_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/error_log.h"
#include "foundation/fatal_error.h"
#include "foundation/sjis_literal.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_scene.h"
#include "platform/gfx/device_2d.h"
#include "platform/window_mailbox.h"
#include "support/draw_setup.h"
#include "support/temp_folder.h"

namespace {

class MesBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetWindowMailbox();
        platform::SetMessageBoxLog([this](const std::string& caption, const std::string& text) {
            captions_.push_back(caption);
            texts_.push_back(text);
        });
    }
    void TearDown() override {
        // The hook captures this fixture and must not outlive it. Clearing the error handler
        // undoes InstallMesBoxHandlers.
        platform::SetMessageBoxLog(nullptr);
        SetErrorBoxHandler(nullptr);
        platform::ResetWindowMailbox();
    }
    std::vector<std::string> captions_, texts_;
};

TEST_F(MesBoxTest, ErrorBoxesUseTheErrorCaption) {
    // The text comes first and the caption second, so "b" is the caption.
    EXPECT_EQ(MesBox("a", "b", MB_OK), platform::IDOK);
    ErrorMesBox("broken");
    ErrorMesBoxF("%s のロードに失敗！", "data\\database\\System.dat");
    ASSERT_EQ(texts_.size(), 3u);
    EXPECT_EQ(captions_[0], "b");
    EXPECT_EQ(captions_[1], SjisLiteral("エラー"));
    EXPECT_EQ(texts_[1], "broken");
    EXPECT_EQ(captions_[2], SjisLiteral("エラー"));
    EXPECT_EQ(texts_[2], "data\\database\\System.dat のロードに失敗！");  // the format's bytes
}

TEST_F(MesBoxTest, FormattedTextIsCutTo1023BytesOnACharacterBoundary) {
    std::string wide;
    for (int i = 0; i < 600; ++i) wide += "\x83\x41";  // 1200 bytes of double-byte characters
    ErrorMesBoxF("%s", wide.c_str());
    ErrorMesBoxF("x%s", wide.c_str());
    ASSERT_EQ(texts_.size(), 2u);
    // A cut at 1023 would split the 512th two-byte character, so 511 of them remain, 1022 bytes.
    // With one single byte in front, 1 + 1022 fills the limit exactly.
    EXPECT_EQ(texts_[0].size(), 1022u);  // a character never split
    EXPECT_EQ(texts_[1].size(), 1023u);
    EXPECT_EQ(texts_[1].substr(0, 3), "x\x83\x41");
}

TEST_F(MesBoxTest, DebugBoxesShowOnlyWhileTheErrorLogIsOn) {
    DebugMesBoxF("rEventAct.m_nValParam[0] = %d", 3);
    EXPECT_TRUE(texts_.empty());
    TempFolder folder;
    ErrorLogInit(1, (folder.path() / "EC_Game.txt").string());
    DebugMesBoxF("rEventAct.m_nValParam[0] = %d", 3);
    // The log is switched off before the assertions, because a failed ASSERT returns at once and
    // would leave it on for later tests.
    ErrorLogInit(0, "EC_Game.txt");
    ASSERT_EQ(texts_.size(), 1u);
    EXPECT_EQ(captions_[0], SjisLiteral("エラー"));
    EXPECT_EQ(texts_[0], "rEventAct.m_nValParam[0] = 3");
}

TEST_F(MesBoxTest, FullScreenBoxesGoThroughTheDrawingLayer) {
    // Direct3D full screen: the open scene is closed before the box shows.
    for (const bool windowed : {false, true}) {
        ASSERT_TRUE(testing_support::InitDrawD3D(32, windowed));
        ASSERT_TRUE(DDBeginScene());
        EXPECT_EQ(MesBox("a", "b", MB_OK), platform::IDOK);
        // In a window the box leaves the open scene alone. In full screen the scene is already
        // closed by now.
        EXPECT_EQ(lpDTCon->bInScene, windowed ? 1 : 0) << windowed;
        DDEndScene();
    }
    EXPECT_EQ(texts_.size(), 2u);
    // DirectDraw full screen that cannot show a dialog: no box, result 0.
    ASSERT_TRUE(testing_support::InitDrawDD(32, false));
    platform::GetDevice2DSettings().failFlipToGdi = true;
    // 0 is not the value of any button, so a caller can tell that nothing was shown.
    EXPECT_EQ(MesBox("a", "b", MB_OK), 0);
    EXPECT_EQ(texts_.size(), 2u);
    testing_support::EndDraw();
    // Without the drawing layer the box shows as before.
    EXPECT_EQ(MesBox("a", "b", MB_OK), platform::IDOK);
    EXPECT_EQ(texts_.size(), 3u);
}

TEST_F(MesBoxTest, MemoryErrorShowsAndClosesTheWindow) {
    MemoryErrorMesBox();
    ASSERT_EQ(texts_.size(), 1u);
    EXPECT_EQ(texts_[0], SjisLiteral("メモリが不足しています！"));
    platform::Message msg;
    // The close request is only posted, so it waits in the mailbox until it is fetched.
    ASSERT_TRUE(platform::PeekWindowMessage(msg, true));
    EXPECT_EQ(msg.message, platform::WM_CLOSE);
}

TEST_F(MesBoxTest, FoundationErrorsReachTheErrorBox) {
    // The foundation code reaches the box only through an installed handler, so this call has to
    // come before ShowErrorBox.
    InstallMesBoxHandlers();
    platform::SetMessageBoxLog([this](const std::string& caption, const std::string& text) {
        captions_.push_back(caption);
        texts_.push_back(text);
    });
    EXPECT_TRUE(ShowErrorBox("fatal"));
    ASSERT_EQ(texts_.size(), 1u);
    EXPECT_EQ(captions_[0], SjisLiteral("エラー"));
    EXPECT_EQ(texts_[0], "fatal");
}

}  // namespace
