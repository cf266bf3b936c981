/*
 * Checks how game paths, written in Shift-JIS with either slash and in any letter case, are turned
 * into host paths inside one game folder. The fixture builds a small folder tree on disk and makes
 * it the current game folder; the tests then resolve, open or create entries and compare the
 * result relative to that tree. Lookups are cached, so several tests change the disk directly or
 * through the platform calls and check that later answers follow. Paths and links that lead out of
 * the folder must be refused for reading and writing alike.
 */
#include "platform/game_path.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/text_codec.h"

namespace fs = std::filesystem;

namespace {

// A game folder in a fresh temporary folder, with a file "secret.txt" beside
// it that no game path may reach.
class GamePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quillfen-path-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, so root_ can be taken
        // from the string only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        game_ = root_ / "game";
        fs::create_directories(game_);
        Touch(root_ / "secret.txt");
        for (const char* name : {"wave/カーソル移動.wav", "Data/Database/Class.dat", "ソフト/a.txt",
                                 "ｱｲ.txt", "BGM/Title.MID"}) {
            Touch(game_ / name);
        }
        // These bytes are not valid UTF-8, so a lookup that compares only the converted name would
        // miss this file.
        Touch(game_ / "\x83\x51.txt");  // a name stored as raw Shift-JIS bytes ("ゲ.txt")
        platform::SetGameFolder(game_);
    }
    void TearDown() override {
        // The game folder is process-wide, so it is pointed away from the tree before the tree is
        // deleted.
        platform::SetGameFolder(fs::current_path());
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    static void Touch(const fs::path& file, const std::string& text = "x") {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // The host path below the game folder, or "-" when refused or absent.
    std::string Relative(const std::optional<fs::path>& host) const {
        if (!host) return "-";
        // This works on the text alone and follows no links, so a path through a link inside the
        // folder shows the link's own name.
        return host->lexically_relative(game_).generic_string();
    }
    static std::string Sjis(const char* utf8) { return platform::Utf8ToSjis(utf8); }

    fs::path root_;
    fs::path game_;
};

struct PathCase {
    std::string gamePath;
    std::string expected;  // relative to the game folder; "-" for none
};

TEST_F(GamePathTest, ResolvesExistingEntries) {
    // The first byte pair of the Shift-JIS folder name is 83 5C, and 5C alone is a backslash, so
    // splitting has to step over whole characters. Doubled separators and "." count for nothing,
    // and ".." takes back one folder.
    const std::vector<PathCase> cases = {
        {Sjis("wave\\カーソル移動.wav"), "wave/カーソル移動.wav"},
        {Sjis("WAVE/カーソル移動.WAV"), "wave/カーソル移動.wav"},
        {"data\\database\\CLASS.DAT", "Data/Database/Class.dat"},
        {"Data/Database\\Class.dat", "Data/Database/Class.dat"},
        {"\x83\x5C\x83\x74\x83\x67\\A.TXT", "ソフト/a.txt"},  // 0x5C trail byte does not split
        {"\xB1\xB2.TXT", "ｱｲ.txt"},
        {"\x83\x51.txt", "\x83\x51.txt"},  // raw-byte name on disk
        {".\\bgm\\\\title.mid", "BGM/Title.MID"},
        {"wave\\..\\bgm\\title.mid", "BGM/Title.MID"},  // ".." inside the folder
        {"bgm\\", "BGM"},
        {".", "."},
        {"wave\\missing.wav", "-"},
        {"missing\\Title.MID", "-"},
        {"Data\\Database\\Class.dat\\x", "-"},  // a file is no folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::SjisToUtf8(c.gamePath));
        EXPECT_EQ(Relative(platform::ResolveExisting(c.gamePath)), c.expected);
        EXPECT_EQ(platform::GamePathExists(c.gamePath), c.expected != "-");
    }
}

TEST_F(GamePathTest, RefusesPathsThatLeaveTheGameFolder) {
    const std::vector<std::string> refused = {
        "",
        "..\\secret.txt",
        "../secret.txt",
        "wave\\..\\..\\secret.txt",
        "a\\b\\..\\..\\..\\secret.txt",
        "..",
        "\\secret.txt",
        "/etc/passwd",
        "\\\\server\\share\\x",
        "C:\\Windows\\win.ini",
        "C:secret.txt",
        "wave\\x.wav:stream",
        std::string("wave\0/../../secret.txt", 23),
        (root_ / "secret.txt").string(),
    };
    for (const auto& path : refused) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(platform::ResolveExisting(path).has_value());
        EXPECT_FALSE(platform::ResolveForWrite(path).has_value());
        // Write mode is used because it would create the file if the path got through.
        EXPECT_EQ(platform::OpenGameFile(path, "wb"), nullptr);
        EXPECT_FALSE(platform::CreateGameDirectory(path));
    }
    EXPECT_FALSE(platform::ResolveForWrite("wave\\..").has_value());  // names the folder itself
}

TEST_F(GamePathTest, LinksMayNotLeadOutOfTheGameFolder) {
    fs::create_directories(root_ / "outside");
    fs::create_symlink(root_ / "secret.txt", game_ / "bmp_link.bmp");
    fs::create_symlink(root_ / "outside", game_ / "user_data");
    fs::create_symlink(game_ / "BGM" / "Title.MID", game_ / "inner.mid");
    fs::create_symlink("BGM", game_ / "music");
    // The links were made directly on disk, so any listing read earlier is dropped first.
    platform::InvalidateGamePathCache();
    // The save file does not exist, so resolving it for writing must check where its parent folder
    // leads, not just the file itself.
    for (const char* path : {"bmp_link.bmp", "user_data\\SaveData01.dat", "user_data"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(platform::ResolveExisting(path).has_value());
        EXPECT_FALSE(platform::ResolveForWrite(path).has_value());
        EXPECT_EQ(platform::OpenGameFile(path, "rb"), nullptr);
        EXPECT_EQ(platform::OpenGameFile(path, "wb"), nullptr);
    }
    EXPECT_FALSE(fs::exists(root_ / "outside" / "SaveData01.dat"));
    // Links that stay inside are followed, and so is a game folder reached through a link.
    EXPECT_EQ(Relative(platform::ResolveExisting("inner.mid")), "inner.mid");
    EXPECT_EQ(Relative(platform::ResolveExisting("music\\title.mid")), "music/Title.MID");
    // Here the game folder's own path contains a link. Comparing a resolved file path with the
    // unresolved folder path would wrongly place every file outside.
    fs::create_symlink(game_, root_ / "game_link");
    platform::SetGameFolder(root_ / "game_link");
    EXPECT_TRUE(platform::ResolveExisting("BGM\\Title.MID").has_value());
    EXPECT_TRUE(platform::ResolveForWrite("user_data2\\x.dat").has_value());
}

TEST_F(GamePathTest, WritePathsKeepExistingNamesAndAddUtf8Ones) {
    // Parts that exist take their spelling from the disk, and parts that do not keep the given
    // one, converted to UTF-8: WAVE becomes wave, but Save01.dat stays. On a case-sensitive disk,
    // class.dat would otherwise become a second file beside Class.dat.
    const std::vector<PathCase> cases = {
        {"data\\database\\class.dat", "Data/Database/Class.dat"},  // replaces, no twin
        {Sjis("WAVE\\新しい.wav"), "wave/新しい.wav"},
        {Sjis("save\\セーブ\\Save01.dat"), "save/セーブ/Save01.dat"},
        {"\x83\x5C\x83\x74\x83\x67\\b.txt", "ソフト/b.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::SjisToUtf8(c.gamePath));
        EXPECT_EQ(Relative(platform::ResolveForWrite(c.gamePath)), c.expected);
    }
}

TEST_F(GamePathTest, OpensFilesForReadingAndWriting) {
    std::FILE* file = platform::OpenGameFile("BGM\\TITLE.mid", "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fgetc(file), 'x');
    std::fclose(file);
    EXPECT_EQ(platform::OpenGameFile("bgm\\none.mid", "rb"), nullptr);
    // On Linux fopen can open a folder for reading and fail only at the first read, so a null
    // result needs a check of its own.
    EXPECT_EQ(platform::OpenGameFile("bgm", "rb"), nullptr);  // a folder
    EXPECT_EQ(platform::OpenGameFile("bgm\\none.mid", nullptr), nullptr);
    // Writing does not make missing folders.
    EXPECT_EQ(platform::OpenGameFile("nofolder\\x.dat", "wb"), nullptr);
    EXPECT_FALSE(fs::exists(game_ / "nofolder"));
}

TEST_F(GamePathTest, SeesFilesItCreatedAtOnce) {
    const std::string path = Sjis("Wave\\新規.WAV");
    EXPECT_FALSE(platform::GamePathExists(path));  // the listing is cached now
    std::FILE* file = platform::OpenGameFile(path, "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("new", file);
    std::fclose(file);
    EXPECT_TRUE(fs::exists(game_ / "wave" / "新規.WAV"));
    // No cache call comes between the failed lookup and this one, so opening for writing must
    // itself make the new name visible.
    EXPECT_EQ(Relative(platform::ResolveExisting(Sjis("wave\\新規.wav"))), "wave/新規.WAV");

    // One call makes all three levels, unlike opening a file, which leaves missing folders
    // missing.
    ASSERT_TRUE(platform::CreateGameDirectory(Sjis("Save\\記録\\一")));
    EXPECT_TRUE(fs::is_directory(game_ / "Save" / "記録" / "一"));
    EXPECT_TRUE(platform::GamePathExists(Sjis("save\\記録\\一")));
    EXPECT_TRUE(platform::CreateGameDirectory("SAVE"));             // already there
    EXPECT_FALSE(platform::CreateGameDirectory("bgm\\title.mid"));  // a file
}

TEST_F(GamePathTest, FollowsChangesMadeBehindTheCache) {
    // These two lookups, one a hit and one a miss, fill the cache before the disk changes under
    // it. The next two must both turn around without an explicit invalidation.
    EXPECT_TRUE(platform::GamePathExists("wave\\" + Sjis("カーソル移動.wav")));
    EXPECT_FALSE(platform::GamePathExists("wave\\later.wav"));
    fs::remove(game_ / "wave" / "カーソル移動.wav");
    Touch(game_ / "wave" / "Later.wav");
    EXPECT_FALSE(platform::GamePathExists("wave\\" + Sjis("カーソル移動.wav")));
    EXPECT_EQ(Relative(platform::ResolveExisting("wave\\later.wav")), "wave/Later.wav");
    platform::InvalidateGamePathCache();
    EXPECT_TRUE(platform::GamePathExists("WAVE\\LATER.WAV"));
}

TEST_F(GamePathTest, PrefersTheExactNameAmongCaseTwins) {
    Touch(game_ / "twin.txt", "lower");
    Touch(game_ / "TWIN.txt", "upper");
    platform::InvalidateGamePathCache();
    EXPECT_EQ(Relative(platform::ResolveExisting("TWIN.txt")), "TWIN.txt");
    EXPECT_EQ(Relative(platform::ResolveExisting("twin.txt")), "twin.txt");
    // Neither file matches this spelling exactly, and which one is chosen is left open; only
    // finding one is required.
    EXPECT_NE(Relative(platform::ResolveExisting("Twin.TXT")), "-");
}

TEST_F(GamePathTest, GameFolderIsTheSetOne) {
    EXPECT_EQ(platform::GameFolder(), game_);
    platform::SetGameFolder(game_ / "Data");
    // The result is still measured from the outer game_ folder, hence the Data/ in front.
    EXPECT_EQ(Relative(platform::ResolveExisting("database\\class.dat")),
              "Data/Database/Class.dat");
    // The file exists on disk, but it now lies outside the folder that was set.
    EXPECT_FALSE(platform::GamePathExists("..\\bgm\\title.mid"));
}

}  // namespace
