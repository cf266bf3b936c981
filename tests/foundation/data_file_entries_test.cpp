// What a record file's reads and writes do with links, FIFOs and folders in
// the place of the file or of its temporary.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/data_file.h"
#include "foundation/serial_record.h"
#include "support/fifo_guard.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Two int32 members.
struct TwoInts : SerialRecord {
    int32_t m_nA = 1;
    int32_t m_nB = 0;
    void RegisterMembers(int nVersion) override {
        ClearMembers();
        RegisterInts(&m_nA, 1);
        RegisterInts(&m_nB, 1);
    }
};

// The file TwoInts{1, 0} saves: head 442, two blocks, no text.
const std::string kSaved = Le32({442, 2, 1, 0, 0});
// A save that was there before.
const std::string kOld = Le32({442, 2, 5, 6, 0});

enum class Entry { kNone, kOldFile, kLinkOut, kLinkIn, kFifo, kFolder };

const char* Name(Entry e) {
    switch (e) {
        case Entry::kNone: return "nothing";
        case Entry::kOldFile: return "a file";
        case Entry::kLinkOut: return "a link out of the folder";
        case Entry::kLinkIn: return "a link inside the folder";
        case Entry::kFifo: return "a FIFO";
        case Entry::kFolder: return "a folder";
    }
    return "";
}

class DataFileEntriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        outsideFile_ = outside_.path() / "outside.dat";
        outside_.Write("outside.dat", "outside bytes");
        game_.Write("inside.dat", "inside bytes");
    }
    void Place(Entry e, const fs::path& at) {
        switch (e) {
            case Entry::kNone: break;
            case Entry::kOldFile: game_.Write(at.filename().string(), kOld); break;
            case Entry::kLinkOut: fs::create_symlink(outsideFile_, at); break;
            case Entry::kLinkIn: fs::create_symlink("inside.dat", at); break;
            case Entry::kFifo: ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); break;
            case Entry::kFolder: fs::create_directory(at); break;
        }
        platform::InvalidateGamePathCache();
    }
    // The entry is still what Place made of it.
    void ExpectUnchanged(Entry e, const fs::path& at) {
        const auto status = fs::symlink_status(at);
        switch (e) {
            case Entry::kNone: EXPECT_FALSE(fs::exists(status)); break;
            case Entry::kOldFile:
                if (fs::is_regular_file(status))
                    EXPECT_EQ(game_.Read(at.filename().string()), kOld);
                else
                    ADD_FAILURE() << "the old file is no regular file any more";
                break;
            case Entry::kLinkOut:
            case Entry::kLinkIn: EXPECT_TRUE(fs::is_symlink(status)); break;
            case Entry::kFifo: EXPECT_TRUE(fs::is_fifo(status)); break;
            case Entry::kFolder: EXPECT_TRUE(fs::is_directory(status)); break;
        }
    }
    void ExpectOthersUntouched() {
        EXPECT_EQ(outside_.Read("outside.dat"), "outside bytes");
        EXPECT_EQ(game_.Read("inside.dat"), "inside bytes");
    }

    TempFolder outside_;
    TempFolder game_;
    fs::path outsideFile_;
};

TEST_F(DataFileEntriesTest, ASaveWritesOnlyARegularFileInsideTheFolder) {
    struct Case {
        Entry target;  // at "rec.dat"
        Entry temp;    // at "rec.dat.qftmp"
        bool saved;
    };
    const Case cases[] = {
        // A temporary left behind, in whatever form, goes; what it pointed to stays.
        {Entry::kOldFile, Entry::kOldFile, true},
        {Entry::kOldFile, Entry::kLinkOut, true},
        {Entry::kNone, Entry::kLinkIn, true},
        // Something that is no file at the temporary's name: the save fails.
        {Entry::kOldFile, Entry::kFifo, false},
        {Entry::kOldFile, Entry::kFolder, false},
        // The file's own name is never replaced when it is not a regular file.
        {Entry::kLinkOut, Entry::kNone, false},
        {Entry::kLinkIn, Entry::kNone, false},
        {Entry::kFifo, Entry::kNone, false},
        {Entry::kFolder, Entry::kNone, false},
    };
    const fs::path target = game_.path() / "rec.dat";
    const fs::path temp = game_.path() / "rec.dat.qftmp";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Name(c.target)) + " as the file, " + Name(c.temp) +
                     " as its temporary");
        fs::remove_all(target);
        fs::remove_all(temp);
        Place(c.target, target);
        Place(c.temp, temp);
        TwoInts record;
        bool saved = false;
        const fs::path fifo = c.target == Entry::kFifo ? target : temp;
        EXPECT_TRUE(ReturnsWithoutWaitingOn(fifo, [&] { saved = record.SaveToFile("rec.dat"); }));
        EXPECT_EQ(saved, c.saved);
        if (c.saved) {
            // Read only as a regular file: reading a FIFO would wait.
            if (fs::is_regular_file(fs::symlink_status(target)))
                EXPECT_EQ(game_.Read("rec.dat"), kSaved);
            else
                ADD_FAILURE() << "the saved file is no regular file";
            EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
        } else {
            ExpectUnchanged(c.target, target);
            ExpectUnchanged(c.temp, temp);
        }
        ExpectOthersUntouched();
    }
}

TEST_F(DataFileEntriesTest, AFifoOrFolderIsNoFileToLoad) {
    for (const Entry e : {Entry::kFifo, Entry::kFolder}) {
        SCOPED_TRACE(Name(e));
        const fs::path at = game_.path() / "rec.dat";
        fs::remove_all(at);
        Place(e, at);
        TwoInts record;
        bool loaded = true;
        EXPECT_TRUE(ReturnsWithoutWaitingOn(at, [&] { loaded = record.LoadFromFile("rec.dat", false); }));
        EXPECT_FALSE(loaded);
        ExpectUnchanged(e, at);
    }
    // A link that stays inside is read as before.
    game_.Write("inside.dat", kOld);
    Place(Entry::kLinkIn, game_.path() / "linked.dat");
    TwoInts record;
    ASSERT_TRUE(record.LoadFromFile("linked.dat", false));
    EXPECT_EQ(record.m_nA, 5);
}

}  // namespace
