// The real player with links, FIFOs and foreign lock holders in its game
// folder: what it writes stays inside the folder, nothing it opens makes it
// wait, and only a copy on this folder is asked to close.
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "app/win_main.h"
#include "platform/instance_lock.h"
#include "platform/text_codec.h"
#include "player_process.h"
#include "sample_game.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const char* const kOutsideBytes = "the outside file";

class WholeProgramFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sample_game::WriteSampleGame(game.path()));
        outside.Write("target", kOutsideBytes);
        platform::SetGameFolder(game.path());
    }

    // Waits until the player shows its game (its report has the display lines).
    static bool WaitUntilPlaying(PlayerProcess& player, const TempFolder& folder) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline && player.Running()) {
            if (platform::SjisToUtf8(folder.Read("Report_Game.txt")).find("RR : ") !=
                std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    TempFolder outside;
    TempFolder game;
};

// New game, then the camp's save into slot 1; the run ends at frame 140 and
// closes, which saves the window position.
std::map<std::string, std::string> SavingRun(const TempFolder& game) {
    std::vector<Press> presses = {{30, "Z"}};
    for (int frame = 60; frame <= 88; frame += 4) presses.push_back({frame, "Down"});
    for (const Press p : {Press{100, "Z"}, {106, "Z"}, {112, "Up"}, {118, "Z"}, {126, "X"}})
        presses.push_back(p);
    game.Write("keys.txt", KeyScript(presses));
    return {{"QUILLFEN_EXIT_AFTER_FRAMES", "140"},
            {"QUILLFEN_KEY_SCRIPT", (game.path() / "keys.txt").string()}};
}

TEST_F(WholeProgramFilesTest, NoWriteFollowsALinkOutOfTheGameFolder) {
    struct Case {
        const char* link;     // in the game folder, to the outside file
        int status;
        const char* told;     // on standard error; nullptr: nothing expected
        const char* written;  // a file the run wrote as a regular file of its own
    };
    const Case cases[] = {
        // The report and the lock cannot be written: the start ends, as on a read-only disk.
        {"Report_Game.txt", 1, "cannot write Report_Game.txt in the game folder", nullptr},
        {"Quillfen.lock", 1, "cannot open Quillfen.lock in the game folder", nullptr},
        // A link at a temporary's name goes; the file is written afresh beside it.
        {"user_data/Window.dat.qftmp", 0, nullptr, "user_data/Window.dat"},
        {"user_data/SaveData01.dat.qftmp", 0, nullptr, "user_data/SaveData01.dat"},
    };
    const auto env = SavingRun(game);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        fs::remove(game.path() / "user_data" / "Window.dat");
        fs::remove(game.path() / "user_data" / "SaveData01.dat");
        fs::remove(game.path() / "Report_Game.txt");
        fs::create_directories(game.path() / "user_data");
        fs::remove(game.path() / c.link);
        fs::create_symlink(outside.path() / "target", game.path() / c.link);
        PlayerProcess player(game.path(), {env});
        EXPECT_EQ(player.Wait(), c.status) << player.StandardError();
        if (c.told)
            EXPECT_NE(player.StandardError().find(c.told), std::string::npos)
                << player.StandardError();
        EXPECT_TRUE(outside.Read("target") == kOutsideBytes) << "the outside file was written";
        if (c.written) {
            if (fs::is_regular_file(fs::symlink_status(game.path() / c.written)))
                EXPECT_EQ(game.Read(c.written).substr(0, 4), std::string("\xBA\x01\0\0", 4));
            else
                ADD_FAILURE() << c.written << " is no regular file";
            EXPECT_FALSE(fs::exists(fs::symlink_status(game.path() / c.link)));
        } else {
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(game.path() / c.link)));
        }
        fs::remove(game.path() / c.link);
    }
}

TEST_F(WholeProgramFilesTest, AFifoInAFilesPlaceIsRefusedWithoutWaiting) {
    struct Case {
        const char* fifo;
        int status;
        const char* told;  // on standard error
    };
    const Case cases[] = {
        {"Report_Game.txt", 1, "cannot write Report_Game.txt in the game folder"},
        {"Quillfen.lock", 1, "cannot open Quillfen.lock in the game folder"},
        {"data/database/Skill.dat", 1, "data\\database\\Skill.dat のロードに失敗！"},
        // Read at the start and written at the close: neither waits on it, and it stays.
        {"user_data/Window.dat", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fifo);
        ASSERT_TRUE(sample_game::WriteSampleGame(game.path()));
        const fs::path at = game.path() / c.fifo;
        fs::create_directories(at.parent_path());
        fs::remove(at);
        ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
        // A run that waits on the FIFO is ended after the limit: status -1.
        PlayerProcess player(game.path(), {{{"QUILLFEN_EXIT_AFTER_FRAMES", "10"}}, {}, {}, 30});
        EXPECT_EQ(player.Wait(), c.status) << player.StandardError();
        if (c.told)
            EXPECT_NE(player.StandardError().find(c.told), std::string::npos)
                << player.StandardError();
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(at)));
        fs::remove(at);
    }
}

TEST_F(WholeProgramFilesTest, ACopyOnAnotherFolderIsNeverAskedToClose) {
    // A copy plays another game folder; this folder's lock is held (by the
    // test) with that copy's id written in it.
    TempFolder other;
    ASSERT_TRUE(sample_game::WriteSampleGame(other.path()));
    PlayerProcess elsewhere(other.path(), {});
    ASSERT_TRUE(WaitUntilPlaying(elsewhere, other));
    platform::InstanceLock held;
    ASSERT_TRUE(held.TryAcquire(game.path() / kInstanceLockFile));
    std::ofstream(game.path() / kInstanceLockFile) << elsewhere.Pid() << "\n";
    ASSERT_EQ(platform::InstanceLock::ReadHolder(game.path() / kInstanceLockFile),
              elsewhere.Pid());

    PlayerProcess player(game.path(), {{{"QUILLFEN_EXIT_AFTER_FRAMES", "10"},
                                        {"QUILLFEN_END_RUNNING_COPY", "1"}}});
    EXPECT_EQ(player.Wait(), 1);
    EXPECT_NE(player.StandardError().find("プログラムの終了に失敗しました。"), std::string::npos)
        << player.StandardError();
    EXPECT_TRUE(elsewhere.Running()) << "the copy on the other folder was left alone";
    kill(elsewhere.Pid(), SIGTERM);
    EXPECT_EQ(elsewhere.Wait(), 0) << elsewhere.StandardError();
}

}  // namespace
