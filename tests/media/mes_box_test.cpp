#include "media/ui/mes_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/fatal_error.h"
#include "foundation/sjis_literal.h"
#include "platform/window_mailbox.h"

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
        platform::SetMessageBoxLog(nullptr);
        SetErrorBoxHandler(nullptr);
        platform::ResetWindowMailbox();
    }
    std::vector<std::string> captions_, texts_;
};

TEST_F(MesBoxTest, ErrorBoxesUseTheErrorCaption) {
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
    EXPECT_EQ(texts_[0].size(), 1022u);  // a character never split
    EXPECT_EQ(texts_[1].size(), 1023u);
    EXPECT_EQ(texts_[1].substr(0, 3), "x\x83\x41");
}

TEST_F(MesBoxTest, DebugBoxesStaySilentWithTheErrorLogOff) {
    DebugMesBoxF("rEventAct.m_nValParam[0] = %d", 3);
    EXPECT_TRUE(texts_.empty());
}

TEST_F(MesBoxTest, MemoryErrorShowsAndClosesTheWindow) {
    MemoryErrorMesBox();
    ASSERT_EQ(texts_.size(), 1u);
    EXPECT_EQ(texts_[0], SjisLiteral("メモリが不足しています！"));
    platform::Message msg;
    ASSERT_TRUE(platform::PeekWindowMessage(msg, true));
    EXPECT_EQ(msg.message, platform::WM_CLOSE);
}

TEST_F(MesBoxTest, FoundationErrorsReachTheErrorBox) {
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
