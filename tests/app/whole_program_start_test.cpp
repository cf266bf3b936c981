// Starts and ends of the real player: two copies on one folder, signals, a
// file-size limit during a save, settings outside their range and a link
// that leads out of the game folder.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "app/win_main.h"
#include "platform/gfx/bitmap_decoder.h"
#include "platform/gfx/compressed_image.h"
#include "platform/instance_lock.h"
#include "platform/text_codec.h"
#include "player_process.h"
#include "sample_game.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const char* const kAskText = "既に起動しています。\n実行中のプログラムを閉じて再起動しますか？";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int32_t Int32At(const std::string& bytes, size_t offset) {
    int32_t value = 0;
    if (offset + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

class WholeProgramStartTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sample_game::WriteSampleGame(game.path())); }

    std::string Report() const { return platform::SjisToUtf8(game.Read("Report_Game.txt")); }

    // Waits until the running player has shown its game (the display lines are
    // in its report) and a few frames have passed.
    bool WaitUntilPlaying(PlayerProcess& player) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline && player.Running()) {
            if (Report().find("RR : ") != std::string::npos) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    TempFolder game;
};

TEST_F(WholeProgramStartTest, ASecondCopyAnsweredNoEndsAndLeavesTheRunningOneAlone) {
    PlayerProcess first(game.path(), {});
    ASSERT_TRUE(WaitUntilPlaying(first));
    const std::string reportBefore = game.Read("Report_Game.txt");

    // Headless, nobody can answer the question: No.
    PlayerProcess second(game.path(), {{{"QUILLFEN_EXIT_AFTER_FRAMES", "10"}}});
    EXPECT_EQ(second.Wait(), 1);
    EXPECT_NE(second.StandardError().find(kAskText), std::string::npos) << second.StandardError();
    EXPECT_TRUE(first.Running());
    EXPECT_EQ(game.Read("Report_Game.txt"), reportBefore) << "the running copy's report";

    // The first copy goes on and closes cleanly when asked to.
    kill(first.Pid(), SIGTERM);
    EXPECT_EQ(first.Wait(), 0) << first.StandardError();
    EXPECT_NE(Report().find("Font16 : "), std::string::npos) << Report();
}

TEST_F(WholeProgramStartTest, ASecondCopyAnsweredYesClosesTheRunningOneCleanlyAndStarts) {
    PlayerProcess first(game.path(), {});
    ASSERT_TRUE(WaitUntilPlaying(first));
    ASSERT_FALSE(fs::exists(game.path() / "user_data" / "Window.dat"));

    PlayerProcess second(game.path(), {{{"QUILLFEN_EXIT_AFTER_FRAMES", "10"},
                                        {"QUILLFEN_END_RUNNING_COPY", "1"}}});
    // The first one shut down as its window's close does: status 0, window position saved.
    EXPECT_EQ(first.Wait(), 0) << first.StandardError();
    const std::string window = game.Read("user_data/Window.dat");
    EXPECT_EQ(window.size(), 32u);
    EXPECT_EQ(Int32At(window, 0), 442);
    EXPECT_EQ(second.Wait(), 0) << second.StandardError();
    EXPECT_NE(second.StandardError().find(kAskText), std::string::npos);
    EXPECT_NE(Report().find("Font16 : "), std::string::npos) << "the second copy ran";
}

TEST_F(WholeProgramStartTest, NoCopyRunsBesideALockHeldByAnotherProgramOrBuild) {
    // Another build of the player: the same program at another path.
    TempFolder elsewhere;
    const fs::path otherBuild = elsewhere.path() / "quillfen";
    fs::copy_file(PlayerBinary(), otherBuild);
    fs::permissions(otherBuild, fs::perms::owner_exec, fs::perm_options::add);
    platform::SetGameFolder(game.path());

    for (const bool otherBuildRuns : {false, true}) {
        SCOPED_TRACE(otherBuildRuns ? "another build holds the lock" : "this test holds the lock");
        std::optional<PlayerProcess> holder;
        platform::InstanceLock ours;
        if (otherBuildRuns) {
            holder.emplace(game.path(), PlayerOptions{{}, otherBuild});
            ASSERT_TRUE(WaitUntilPlaying(*holder));
        } else {
            ASSERT_TRUE(ours.TryAcquire(game.path() / kInstanceLockFile));
        }
        const std::string reportBefore = game.Read("Report_Game.txt");
        // Even answered Yes, a holder that is not this program is not asked to close.
        PlayerProcess player(game.path(), {{{"QUILLFEN_EXIT_AFTER_FRAMES", "10"},
                                            {"QUILLFEN_END_RUNNING_COPY", "1"}}});
        EXPECT_EQ(player.Wait(), 1);
        EXPECT_NE(player.StandardError().find("プログラムの終了に失敗しました。"),
                  std::string::npos)
            << player.StandardError();
        EXPECT_EQ(game.Read("Report_Game.txt"), reportBefore);
        EXPECT_FALSE(fs::exists(game.path() / "user_data" / "SaveData01.dat"));
        if (otherBuildRuns) {
            EXPECT_TRUE(holder->Running());
            kill(holder->Pid(), SIGTERM);
            EXPECT_EQ(holder->Wait(), 0);
        } else {
            EXPECT_TRUE(ours.IsHeld());
        }
    }
}

TEST_F(WholeProgramStartTest, ASaveUnderAFileSizeLimitFailsCleanlyAndKeepsTheOldSave) {
    // New game, then the camp's save into slot 1.
    std::vector<Press> presses = {{30, "Z"}};
    for (int frame = 60; frame <= 88; frame += 4) presses.push_back({frame, "Down"});
    for (const Press p : {Press{100, "Z"}, {106, "Z"}, {112, "Up"}, {118, "Z"}, {126, "X"}})
        presses.push_back(p);
    game.Write("keys.txt", KeyScript(presses));
    const std::map<std::string, std::string> env = {
        {"QUILLFEN_EXIT_AFTER_FRAMES", "140"},
        {"QUILLFEN_KEY_SCRIPT", (game.path() / "keys.txt").string()}};
    ASSERT_EQ(RunPlayer(game.path(), env), 0);
    const fs::path save = game.path() / "user_data" / "SaveData01.dat";
    const std::string oldSave = ReadFile(save);
    ASSERT_GT(oldSave.size(), 16384u);

    // Room for the report and Window.dat, not for a save.
    PlayerProcess limited(game.path(), {env, {}, rlim_t(16384)});
    EXPECT_EQ(limited.Wait(), 0) << "no SIGXFSZ: " << limited.StandardError();
    EXPECT_EQ(ReadFile(save), oldSave);
    EXPECT_FALSE(fs::exists(game.path() / "user_data" / "SaveData01.dat.qftmp"));
    const char* told = "user_data\\SaveData01.dat のセーブに失敗！";
    EXPECT_NE(limited.StandardError().find(told), std::string::npos) << limited.StandardError();
    EXPECT_NE(Report().find(told), std::string::npos) << Report();
}

// A scene trace read through a FIFO whose reader leaves after the first line:
// the later lines fail to write, and the run still ends as it should.
TEST_F(WholeProgramStartTest, ATraceReaderThatLeavesDoesNotEndTheRun) {
    const fs::path fifo = game.path() / "trace.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    PlayerProcess player(game.path(), {{{"QUILLFEN_EXIT_AFTER_FRAMES", "30"},
                                        {"QUILLFEN_TRACE", fifo.string()}}});
    std::string line;
    for (int tries = 0; tries < 1000 && line.find('\n') == std::string::npos; ++tries) {
        char c = 0;
        if (read(reader, &c, 1) == 1)
            line += c;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    close(reader);
    EXPECT_EQ(line.rfind("step 1 ", 0), 0u) << line;
    EXPECT_EQ(player.Wait(), 0) << player.StandardError();
}

TEST_F(WholeProgramStartTest, SigtermOrSigintDuringTheStartShutsDownCleanly) {
    struct Case {
        int signal;
        int delayMs;  // after the handlers are in place
    };
    for (const Case c : {Case{SIGTERM, 0}, {SIGINT, 0}, {SIGTERM, 30}, {SIGTERM, 150}}) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + " after " + std::to_string(c.delayMs));
        fs::remove(game.path() / "Report_Game.txt");
        PlayerProcess player(game.path(), {});
        // The handlers are there from the program's first moments, well within
        // the first half second; the signal comes then at the latest.
        EXPECT_TRUE(player.WaitUntilHandling(c.signal, 500));
        std::this_thread::sleep_for(std::chrono::milliseconds(c.delayMs));
        kill(player.Pid(), c.signal);
        EXPECT_EQ(player.Wait(), 0) << player.StandardError();
        EXPECT_NE(Report().find("Font16 : "), std::string::npos) << Report();
    }
}

// The distinct colours of a captured frame (at most `limit` counted).
size_t DistinctColours(const fs::path& png, size_t limit) {
    const std::string bytes = ReadFile(png);
    const auto image = platform::DecodePngImage(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), nullptr);
    if (!image) return 0;
    std::set<uint32_t> colours;
    for (int y = 0; y < image->height && colours.size() < limit; ++y)
        for (int x = 0; x < image->width && colours.size() < limit; ++x)
            colours.insert(image->PixelAt(x, y));
    return colours.size();
}

TEST_F(WholeProgramStartTest, AFrameRateTooHighToPaceStillFadesTheTitleIn) {
    game.Write("System.ini",
               "Direct3D=0\r\nWindowMode=1\r\nFrameRate=3000\r\nTestMode=0\r\nExit\r\n");
    const fs::path capture = game.path() / "title.png";
    ASSERT_EQ(RunPlayer(game.path(), {{"QUILLFEN_EXIT_AFTER_FRAMES", "300"},
                                      {"QUILLFEN_CAPTURE", capture.string()}}),
              0);
    EXPECT_GT(DistinctColours(capture, 64), 16u) << "the title picture is shown";
}

TEST_F(WholeProgramStartTest, AStoredWindowSizeTooSmallToUseIsNotApplied) {
    struct Case {
        int32_t width, height;  // stored
        int32_t savedWidth, savedHeight;
    };
    // The resizable window: Direct3D with WindowMode 2.
    game.Write("System.ini", "Direct3D=1\r\nWindowMode=2\r\nVSync=0\r\nExit\r\n");
    for (const Case c : {Case{1, 1, 640, 480}, {99, 480, 640, 480}, {200, 150, 200, 150}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        game.Write("user_data/Window.dat", Le32({442, 5, 10, 10, c.width, c.height, 0, 0}));
        ASSERT_EQ(RunPlayer(game.path(), {{"QUILLFEN_EXIT_AFTER_FRAMES", "5"}}), 0);
        const std::string saved = game.Read("user_data/Window.dat");
        ASSERT_EQ(saved.size(), 32u);
        EXPECT_EQ(Int32At(saved, 16), c.savedWidth);
        EXPECT_EQ(Int32At(saved, 20), c.savedHeight);
    }
}

TEST_F(WholeProgramStartTest, AFileLinkedFromOutsideTheGameFolderIsNotRead) {
    TempFolder outside;
    const fs::path title = game.path() / "bmp" / "Title.bmp";
    fs::copy_file(title, outside.path() / "Title.bmp");
    fs::remove(title);
    fs::create_symlink(outside.path() / "Title.bmp", title);
    platform::SetGameFolder(game.path());
    PlayerProcess player(game.path(), {{{"QUILLFEN_EXIT_AFTER_FRAMES", "30"}}});
    EXPECT_EQ(player.Wait(), 1);
    EXPECT_NE(player.StandardError().find("bmp\\Title.bmp の読み込みに失敗！"), std::string::npos)
        << player.StandardError();
}

}  // namespace
