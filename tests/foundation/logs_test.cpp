/*
 * Tests the report and the error log by writing through their functions and comparing the exact
 * bytes of the files. The fixture gives each test an open, empty report, an error log that is
 * switched off and an empty message queue; tests that need the error log turn it on with
 * ErrorLogInit(1, ...). Fatal paths post WM_CLOSE, which TakeCloses counts. Log settings, box
 * handler and queue outlive a single test, so TearDown resets them.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/checked_vector.h"
#include "foundation/error_log.h"
#include "foundation/fatal_error.h"
#include "foundation/report_log.h"
#include "platform/messages.h"
#include "platform/window_mailbox.h"
#include "support/fifo_guard.h"
#include "support/temp_folder.h"

namespace {

// A report and an error log in a fresh folder, and an empty main-window queue.
class LogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        report_ = (folder_.path() / "Report_Game.txt").string();
        errorLog_ = (folder_.path() / "EC_Game.txt").string();
        ASSERT_TRUE(ReportOpen(report_));
        // 0 switches the log off; no file appears until something is written with the log on.
        ErrorLogInit(0, errorLog_);
        platform::ResetWindowMailbox();
    }
    void TearDown() override {
        ErrorLogInit(0, "EC_Game.txt");
        // A handler set by a test may hold references to that test's locals, so it must not
        // outlive the test.
        SetErrorBoxHandler(nullptr);
        platform::ResetWindowMailbox();
    }
    std::string Report() const { return folder_.Read("Report_Game.txt"); }
    std::string ErrorLogText() const { return folder_.Read("EC_Game.txt"); }
    // Takes every posted message and counts the WM_CLOSE among them.
    static int TakeCloses() {
        int closes = 0;
        platform::Message msg;
        // Peeking with true takes the message off the queue, so a second call counts just the
        // closes posted since.
        while (platform::PeekWindowMessage(msg, true))
            if (msg.message == platform::WM_CLOSE) ++closes;
        return closes;
    }

    TempFolder folder_;
    std::string report_;
    std::string errorLog_;
};

TEST_F(LogsTest, ReportLinesEndWithCRLF) {
    EXPECT_TRUE(ReportPrintf("App : ver %s", "442"));
    EXPECT_TRUE(ReportPrintf("OS : %s\n", "Linux"));
    // The format's own \n becomes \r\n and the line end is still added, which leaves a blank line
    // after "Linux".
    EXPECT_EQ(Report(), "App : ver 442\r\nOS : Linux\r\n\r\n");

    // Opening again starts afresh.
    ASSERT_TRUE(ReportOpen(report_));
    EXPECT_EQ(Report(), "");
}

TEST_F(LogsTest, RemovedReportLosesLinesQuietly) {
    std::filesystem::remove(report_);
    // A write does not bring the deleted file back, and ReportOpen below does not create a missing
    // folder.
    EXPECT_FALSE(ReportPrintf("lost"));
    EXPECT_FALSE(ReportPrintfAndLog("lost"));
    EXPECT_FALSE(std::filesystem::exists(report_));
    EXPECT_FALSE(ReportOpen((folder_.path() / "missing" / "r.txt").string()));
}

// A log is written only as a regular file of its own: not through a link
// (into the folder or out of it), and a FIFO, device or folder in its place
// is not opened, so nothing waits on it.
TEST_F(LogsTest, LogsAreNeverWrittenThroughALinkOrIntoAFifo) {
    namespace fs = std::filesystem;
    TempFolder outside;
    outside.Write("target.txt", "outside bytes");
    folder_.Write("inner.txt", "inside bytes");
    const fs::path report = folder_.path() / "Report_Game.txt";
    const fs::path errorLog = folder_.path() / "EC_Game.txt";
    enum Kind { kLinkOut, kLinkIn, kFifo, kFolder };
    for (const Kind kind : {kLinkOut, kLinkIn, kFifo, kFolder}) {
        SCOPED_TRACE(kind);
        for (const fs::path& at : {report, errorLog}) {
            // On a link this removes the link itself, not its target, so both target files last
            // through all rounds.
            fs::remove_all(at);
            if (kind == kLinkOut) fs::create_symlink(outside.path() / "target.txt", at);
            if (kind == kLinkIn) fs::create_symlink("inner.txt", at);
            if (kind == kFifo) ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
            if (kind == kFolder) fs::create_directory(at);
        }
        // Starts a new run each round, so "first" takes the truncating write and "later" the one
        // after it.
        ErrorLogInit(1, errorLog.string());
        // The starting values are the opposite of what is expected, so a call that stored no
        // result fails the checks.
        bool opened = true, printed = true;
        int logged = 1;
        EXPECT_TRUE(ReturnsWithoutWaitingOn(report, [&] { opened = ReportOpen(report.string()); }));
        EXPECT_TRUE(ReturnsWithoutWaitingOn(report, [&] { printed = ReportPrintf("line"); }));
        EXPECT_TRUE(ReturnsWithoutWaitingOn(errorLog, [&] { logged = ErrorLog("first"); }));
        EXPECT_TRUE(ReturnsWithoutWaitingOn(errorLog, [&] { logged += ErrorLog("later"); }));
        EXPECT_FALSE(opened);
        EXPECT_FALSE(printed);
        EXPECT_EQ(logged, 0);
        EXPECT_EQ(outside.Read("target.txt"), "outside bytes");
        EXPECT_EQ(folder_.Read("inner.txt"), "inside bytes");
    }
}

TEST_F(LogsTest, ErrorLogTruncatesOnFirstWriteOfARun) {
    folder_.Write("EC_Game.txt", "from the last run\r\n");
    // While the log is off a write returns 0 and leaves the old text alone.
    EXPECT_EQ(ErrorLog("off"), 0);
    ErrorLogF("off %d", 1);
    EXPECT_EQ(ErrorLogText(), "from the last run\r\n");

    ErrorLogInit(1, errorLog_);
    // This first write drops the old text; the next two append.
    EXPECT_EQ(ErrorLog("one"), 1);
    EXPECT_EQ(ErrorLogPuts("two"), 1);
    EXPECT_EQ(ErrorLogF("%s %d", "three", 3), 1);
    EXPECT_EQ(ErrorLogText(), "one\r\ntwo\r\nthree 3\r\n");
}

TEST_F(LogsTest, ErrorLogFAndClosePostsCloseEvenWhenOff) {
    ErrorLogFAndClose("fatal %d", 1);
    EXPECT_FALSE(std::filesystem::exists(errorLog_));
    EXPECT_EQ(TakeCloses(), 1);

    ErrorLogInit(1, errorLog_);
    ErrorLogFAndClose("fatal %d", 2);
    EXPECT_EQ(ErrorLogText(), "fatal 2\r\n");
    EXPECT_EQ(TakeCloses(), 1);
}

TEST_F(LogsTest, FinishedTextIsNeverAFormat) {
    ErrorLogInit(1, errorLog_);
    // No arguments stand behind the text: taken as a format, %s would read and %n would write
    // through a pointer that was never passed.
    ReportFatalException("bad %d %s %n");
    EXPECT_EQ(Report(), "bad %d %s %n\r\n");
    EXPECT_EQ(ErrorLogText(), "bad %d %s %n\r\n");
    EXPECT_EQ(TakeCloses(), 1);
}

TEST_F(LogsTest, LoggedTextIsCutAt1023BytesOnACharacterBoundary) {
    ErrorLogInit(1, errorLog_);
    // 1022 letters and a double-byte character: the character does not fit.
    const std::string text = std::string(1022, 'a') + "\x82\xA0" + "tail";
    // 1022 + 2 bytes make 1024, one over the limit. A plain cut at 1023 would keep the lead byte
    // \x82 alone, so the whole character goes, and "tail" with it.
    ASSERT_TRUE(ReportPrintfAndLog("%s", text.c_str()));
    EXPECT_EQ(Report(), std::string(1022, 'a') + "\r\n");
    EXPECT_EQ(ErrorLogText(), std::string(1022, 'a') + "\r\n");
}

TEST_F(LogsTest, ReportPrintfBoxShowsTheTextAfterLogging) {
    EXPECT_TRUE(ReportPrintfBox("no box %d", 1));  // no handler: logged only
    std::vector<std::string> shown;
    std::string reportWhenShown;
    SetErrorBoxHandler([&](const std::string& text) {
        shown.push_back(text);
        // Reading the file from inside the handler shows that the line is written before the box
        // appears.
        reportWhenShown = Report();
    });
    EXPECT_TRUE(ReportPrintfBox("System.ini %s", "failed"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "System.ini failed");
    EXPECT_EQ(reportWhenShown, "no box 1\r\nSystem.ini failed\r\n");
}

TEST_F(LogsTest, LinesFromSeveralThreadsNeverInterleave) {
    ErrorLogInit(1, errorLog_);
    constexpr int kThreads = 6;
    constexpr int kLines = 150;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            // Each thread has its own letter, 'A' to 'F', so a line mixed from two threads shows
            // up as a wrong length or as differing letters.
            const std::string body(200, static_cast<char>('A' + t));
            for (int i = 0; i < kLines; ++i) {
                ReportPrintf("%s", body.c_str());
                ReportPrintfAndLog("%s", body.c_str());
            }
        });
    }
    for (auto& th : threads) th.join();

    // Each round writes two lines to the report and one to the error log: 300 and 150 per thread,
    // 1800 and 900 in all.
    const struct {
        std::string text;
        int perThread;
    } logs[] = {{Report(), 2 * kLines}, {ErrorLogText(), kLines}};
    for (const auto& [log, perThread] : logs) {
        std::vector<int> counts(kThreads, 0);
        size_t at = 0;
        while (at < log.size()) {
            const size_t end = log.find("\r\n", at);
            // Has to stop the test here: npos + 2 would wrap to 1 and start the scan over.
            ASSERT_NE(end, std::string::npos);
            const std::string line = log.substr(at, end - at);
            ASSERT_EQ(line.size(), 200u);
            ASSERT_EQ(line, std::string(200, line[0]));
            ++counts[line[0] - 'A'];
            at = end + 2;
        }
        for (int c : counts) EXPECT_EQ(c, perThread);
    }
}

TEST_F(LogsTest, CheckedVectorAtLogsClosesAndFallsBackToElementZero) {
    ErrorLogInit(1, errorLog_);
    CheckedVector<int> list = {10, 20, 30};
    EXPECT_EQ(list.CheckedVectorAt(2), 30);
    EXPECT_EQ(TakeCloses(), 0);

    // A bad index yields a reference to element 0, so the write through index 3 below lands in
    // list[0].
    EXPECT_EQ(list.CheckedVectorAt(-1), 10);
    EXPECT_EQ(TakeCloses(), 1);
    list.CheckedVectorAt(3) = 11;
    EXPECT_EQ(list[0], 11);
    EXPECT_EQ(TakeCloses(), 1);
    const std::string vectorError = "err Vector\x8A\x4F\x8E\x51\x8F\xC6";
    // The brackets hold the index asked for, and the first number after them is the vector's size.
    const std::string expected =
        vectorError + " [-1] ( 3 , 16 )\r\n" + vectorError + " [3] ( 3 , 16 )\r\n";
    EXPECT_EQ(Report(), expected);
    EXPECT_EQ(ErrorLogText(), expected);

    const CheckedVector<std::string> empty;
    try {
        // With no element 0 to fall back on the call throws, but the log line and the close come
        // first.
        empty.CheckedVectorAt(0);
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
    }
    EXPECT_EQ(TakeCloses(), 1);
    EXPECT_EQ(Report(), expected + vectorError + " [0] ( 0 , 16 )\r\n");
}

}  // namespace
