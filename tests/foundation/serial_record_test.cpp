/*
 * Exercises SerialRecord and DataFile by comparing saved bytes with hand-built streams and by
 * feeding good and broken streams to Load. A stream starts with the version as a little-endian
 * int32, then come a block count N, the N blocks, a text count M and the M texts, followed by
 * whatever the derived class appends. Opening a file consumes the version into g_fileVersion, and
 * RegisterMembers lists the members that a version contains, in stream order. The small record
 * types give the tests known layouts, and the builder functions write matching bytes without going
 * through the code under test.
 */
#include "foundation/serial_record.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>

#include "foundation/data_file.h"
#include "support/temp_folder.h"

namespace {

// Two int32 members and nothing else.
struct TwoInts : SerialRecord {
    int32_t m_nA = 0;
    int32_t m_nB = 0;
    // Each registration call here makes one block, so this record writes N = 2. Clearing first
    // keeps a repeated call from listing the members twice.
    void RegisterMembers(int nVersion) override {
        ClearMembers();
        RegisterInts(&m_nA, 1);
        RegisterInts(&m_nB, 1);
    }
};

// One text member and nothing else.
struct OneText : SerialRecord {
    std::string m_Text;
    void RegisterMembers(int nVersion) override {
        ClearMembers();
        RegisterStrings(&m_Text, 1);
    }
};

// Ints, an int array, a double, two texts, a member from data version 99 on,
// and an appended list of int32 values.
struct TestRecord : SerialRecord {
    int32_t m_nId = 0;
    int32_t m_nStats[3] = {0, 0, 0};
    int32_t m_nLate = 7;
    double m_dRate = 0;
    std::string m_Texts[2];
    CheckedVector<int32_t> m_List;

    // The three stats share one block and the two texts count singly, so the current version has N
    // = 4 and M = 2, and version 82 has N = 3. The order of the calls is the order in the stream:
    // m_nLate follows m_dRate although it is declared before it.
    void RegisterMembers(int nVersion) override {
        ClearMembers();
        RegisterInts(&m_nId, 1);
        RegisterInts(m_nStats, 3);
        RegisterDoubles(&m_dRate, 1);
        if (nVersion >= 99) RegisterInts(&m_nLate, 1);
        RegisterStrings(m_Texts, 2);
    }
    // The list sits after the base part, so the base must be read first, and a failure there
    // leaves m_List alone. ReadCount checks the count against the bytes left, at 4 per value,
    // before assign allocates anything for it.
    bool Load(DataFile& file) override {
        if (!SerialRecord::Load(file)) return false;
        int32_t count = 0;
        if (!file.ReadCount(count, 4)) return false;
        m_List.assign(count, 0);
        for (int32_t& value : m_List)
            if (!file.ReadInt32(value)) return false;
        return true;
    }
    // Must keep the order that Load reads: base part, int32 count, values.
    void Save(DataFile& file) override {
        SerialRecord::Save(file);
        file.WriteInt32(static_cast<int32_t>(m_List.size()));
        for (int32_t value : m_List) file.WriteInt32(value);
    }
};

// Turns pairs of hex digits into bytes, so "BA01" gives 0xBA and 0x01. Spaces may stand between
// pairs but not inside one, and each digit needs its partner.
std::string Bytes(const char* hex) {
    std::string out;
    for (const char* p = hex; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        out += static_cast<char>(std::stoi(std::string(p, 2), nullptr, 16));
        p += 2;
    }
    return out;
}

// Builds a stored text: a length that counts the closing NUL, then the characters and the NUL.
// "abc" gives length 4 and 61 62 63 00.
std::string Text(std::string_view s) {
    return Le32({static_cast<int32_t>(s.size() + 1)}) + std::string(s) + '\0';
}

std::string DoubleBytes(double d) {
    return std::string(reinterpret_cast<const char*>(&d), 8);
}

// Head, N and the blocks of a TestRecord stream of version 82 (no m_nLate).
std::string Version82Blocks(int32_t id) {
    // Three blocks cover five values: the id, the three stats together, and the rate.
    return Le32({82, 3, id}) + Le32({10, 20, 30}) + DoubleBytes(1.5);
}

std::string SaveToMemory(SerialRecord& record) {
    auto file = OpenDataWriteMemory();
    record.Save(*file);
    return file->Bytes();
}

TEST(SerialRecord, WritesTheWorkedExamplesByteForByte) {
    TempFolder folder;
    TwoInts ints;
    ints.m_nA = 1;
    ASSERT_TRUE(ints.SaveToFile("rec.dat"));
    // 442 is 0x1BA, stored as BA 01 00 00; then come N = 2, the values 1 and 0, and M = 0.
    EXPECT_EQ(folder.Read("rec.dat"), Bytes("BA010000 02000000 01000000 00000000 00000000"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "rec.dat.qftmp"));

    OneText text;
    text.m_Text = "abc";
    EXPECT_EQ(SaveToMemory(text), Bytes("BA010000 00000000 01000000 04000000 61626300"));
    text.m_Text.clear();
    EXPECT_EQ(SaveToMemory(text), Bytes("BA010000 00000000 01000000 01000000"));
}

TEST(SerialRecord, RoundTripKeepsEveryMember) {
    TempFolder folder;
    TestRecord saved;
    saved.m_nId = -4;
    saved.m_nStats[2] = 999;
    saved.m_nLate = 12;
    saved.m_dRate = -0.25;
    saved.m_Texts[0] = "\x83\x5C\x83\x74\x83\x67";  // Shift-JIS with a 0x5C trail byte
    saved.m_List = {5, 6, 7};
    ASSERT_TRUE(saved.SaveToFile("rec.dat"));

    TestRecord loaded;
    loaded.m_Texts[1] = "not empty";
    // The other spelling finds the file too: names are matched without regard to case.
    ASSERT_TRUE(loaded.LoadFromFile("REC.DAT", false));
    EXPECT_EQ(g_fileVersion, kDataVersion);
    EXPECT_EQ(loaded.m_nId, -4);
    EXPECT_EQ(loaded.m_nStats[2], 999);
    EXPECT_EQ(loaded.m_nLate, 12);
    EXPECT_EQ(loaded.m_dRate, -0.25);
    EXPECT_EQ(loaded.m_Texts[0], saved.m_Texts[0]);
    EXPECT_EQ(loaded.m_Texts[1], "");
    EXPECT_EQ(loaded.m_List, saved.m_List);
}

TEST(SerialRecord, OlderFileKeepsLaterMemberAndSaveWritesIt) {
    auto file = OpenDataReadBytes(Version82Blocks(3) + Le32({1}) + Text("old") + Le32({0}));
    ASSERT_TRUE(file);
    EXPECT_EQ(g_fileVersion, 82);
    TestRecord record;
    record.m_nLate = 55;
    ASSERT_TRUE(record.Load(*file));
    EXPECT_EQ(record.m_nId, 3);
    EXPECT_EQ(record.m_nStats[1], 20);
    EXPECT_EQ(record.m_dRate, 1.5);
    EXPECT_EQ(record.m_nLate, 55);
    EXPECT_EQ(record.m_Texts[0], "old");

    // The tables list the current layout again: the later member is written.
    const std::string out = SaveToMemory(record);
    EXPECT_EQ(out.substr(0, 8), Le32({442, 4}));
    // Offset 32 is 8 bytes of version and N, 4 of id, 12 of stats and 8 of rate.
    EXPECT_EQ(out.substr(32, 4), Le32({55}));
}

TEST(SerialRecord, VersionAboveCurrentReadsLikeCurrent) {
    TestRecord saved;
    saved.m_nLate = 9;
    std::string bytes = SaveToMemory(saved);
    bytes.replace(0, 4, Le32({500}));
    TestRecord loaded;
    ASSERT_TRUE(loaded.Load(*OpenDataReadBytes(bytes)));
    EXPECT_EQ(loaded.m_nLate, 9);
}

TEST(SerialRecord, ShortStreamLeavesTheRestUntouched) {
    TestRecord record;
    record.m_nStats[0] = 77;
    record.m_Texts[1] = "kept";
    // One block, one text, an empty list: the rest keep their values.
    auto file = OpenDataReadBytes(Le32({442, 1, 8, 1}) + Text("new") + Le32({0}));
    ASSERT_TRUE(record.Load(*file));
    EXPECT_EQ(record.m_nId, 8);
    EXPECT_EQ(record.m_nStats[0], 77);
    EXPECT_EQ(record.m_Texts[0], "new");
    EXPECT_EQ(record.m_Texts[1], "kept");

    // N or M of zero or below reads nothing for its half.
    auto negative = OpenDataReadBytes(Le32({442, -3, -1, 0}));
    // With both counts negative, the final 0 is read as the list count, which is why Load still
    // succeeds.
    EXPECT_TRUE(record.Load(*negative));
    EXPECT_EQ(record.m_nId, 8);
}

TEST(SerialRecord, MalformedStreamsAreFormatErrors) {
    // Four valid blocks and no texts, so that only the list can fail. Its count 0x40000000 times 4
    // bytes is 2 to the power 32, which a 32-bit product would turn into 0 and let through.
    const std::string blocks = Le32({442, 4, 1, 2, 3, 4}) + DoubleBytes(2.0) + Le32({9, 0});
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"one block more than registered", Le32({442, 5})},
        {"file ends in the block count", Le32({442}) + "\x01\x00"},
        {"file ends inside a block", Le32({442, 4, 1, 2}) + "\x03"},
        {"file ends before the text count",
         Le32({442, 4, 1, 2, 3, 4}) + DoubleBytes(2.0) + Le32({9})},
        {"one text more than registered", Le32({442, 0, 3})},
        {"text length 0", Le32({442, 0, 1, 0})},
        {"text length -5", Le32({442, 0, 1, -5})},
        {"file cut in the middle of a text", Le32({442, 0, 1, 6}) + "abc"},
        {"huge text length", Le32({442, 0, 1, 0x7FFFFFFF}) + "abc"},
        {"text without NUL", Le32({442, 0, 1, 4}) + "abcd"},
        {"list count below 0", Le32({442, 0, 0, -1})},
        {"list count beyond the file", Le32({442, 0, 0, 3, 1, 2})},
        {"list count missing", Le32({442, 0, 0})},
        {"blocks then a bad list", blocks + Le32({0x40000000})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto file = OpenDataReadBytes(c.bytes);
        ASSERT_TRUE(file);
        TestRecord record;
        EXPECT_FALSE(record.Load(*file));
        // Tables are left registered with the current version after a fault.
        EXPECT_EQ(SaveToMemory(record).substr(4, 4), Le32({4}));
    }
    // Fewer than four bytes cannot hold a version, so opening already fails.
    EXPECT_FALSE(OpenDataReadBytes("\xBA\x01\x00"));
}

TEST(SerialRecord, FileErrorsFailTheFileOperations) {
    TempFolder folder;
    folder.Write("cut.dat", Le32({442, 0, 1, 9}) + "ab");
    folder.Write("short.dat", "\xBA\x01");
    TestRecord record;
    EXPECT_FALSE(record.LoadFromFile("cut.dat", false));
    EXPECT_FALSE(record.LoadFromFile("short.dat", false));
    EXPECT_FALSE(record.LoadFromFile("absent.dat", false));
    EXPECT_FALSE(record.LoadFromFile("..\\escape.dat", false));
    EXPECT_FALSE(record.SaveToFile("no_folder\\rec.dat"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "no_folder"));
}

TEST(SerialRecord, EmptyPathOpensErr) {
    TempFolder folder;
    EXPECT_FALSE(OpenDataRead(""));
    folder.Write("err", Le32({77}));
    auto file = OpenDataRead("");
    ASSERT_TRUE(file);
    EXPECT_EQ(g_fileVersion, 77);
    EXPECT_EQ(file->Remaining(), 0u);
}

TEST(SerialRecord, FailedSaveKeepsTheOldFile) {
    TempFolder folder;
    TestRecord record;
    record.m_nId = 1;
    ASSERT_TRUE(record.SaveToFile("rec.dat"));
    const std::string old = folder.Read("rec.dat");

    // Writes past a file-size limit fail; the save must say so and keep the old file.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    // The default action of SIGXFSZ ends the process; with the signal ignored, an oversized write
    // fails with an error that the save can report.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    record.m_nId = 2;
    record.m_Texts[0].assign(100000, 'x');
    const bool ok = record.SaveToFile("rec.dat");
    // Limit and handler are restored before the checks, so that later writes by the test program
    // are not cut short.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(folder.Read("rec.dat"), old);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "rec.dat.qftmp"));
}

TEST(SerialRecord, StripCRRemovesEveryCarriageReturn) {
    TempFolder folder;
    TestRecord record;
    record.m_Texts[0] = "a\r\r\nb";
    record.m_Texts[1] = "\r\r\r";
    ASSERT_TRUE(record.SaveToFile("rec.dat"));

    TestRecord plain;
    ASSERT_TRUE(plain.LoadFromFile("rec.dat", false));
    EXPECT_EQ(plain.m_Texts[0], "a\r\r\nb");
    TestRecord stripped;
    ASSERT_TRUE(stripped.LoadFromFile("rec.dat", true));
    EXPECT_EQ(stripped.m_Texts[0], "a\nb");
    EXPECT_EQ(stripped.m_Texts[1], "");
}

TEST(SerialRecord, TextIsCutAtItsFirstNul) {
    OneText record;
    record.m_Text = std::string("ab\0cd", 5);
    EXPECT_EQ(SaveToMemory(record), Le32({442, 0, 1}) + Text("ab"));
    // Saving trims the member itself and not just the written bytes.
    EXPECT_EQ(record.m_Text, "ab");

    // A stored text ends at its first NUL as well.
    auto file = OpenDataReadBytes(Le32({442, 0, 1, 5}) + std::string("x\0yz\0", 5));
    ASSERT_TRUE(record.Load(*file));
    EXPECT_EQ(record.m_Text, "x");
}

TEST(SerialRecord, CopiesNeverShareTables) {
    TestRecord original;
    original.m_Texts[0] = "x\r";
    // The tables point at members. If the copy took them over, its StripCR and Save would work on
    // the members of the original, so a copy needs tables of its own.
    SaveToMemory(original);  // the original's tables are built
    TestRecord copy(original);
    copy.StripCR();
    copy.m_nId = 5;
    EXPECT_EQ(original.m_Texts[0], "x\r");
    EXPECT_EQ(copy.m_Texts[0], "x");
    EXPECT_EQ(SaveToMemory(copy).substr(8, 4), Le32({5}));

    TestRecord assigned;
    assigned = original;
    assigned.Clear();
    EXPECT_EQ(original.m_Texts[0], "x\r");
    EXPECT_EQ(assigned.m_Texts[0], "");
}

// CopyFrom goes by the registered members, so the unregistered m_List keeps its two elements.
// Clear sets numbers to zero and empties texts instead of going back to the declared defaults:
// m_nLate becomes 0, not 7.
TEST(SerialRecord, ClearAndCopyFrom) {
    TestRecord source;
    source.m_nId = 3;
    source.m_nStats[2] = 8;
    source.m_dRate = 2.5;
    source.m_nLate = 4;
    source.m_Texts[1] = "b";
    source.m_List = {1};

    TestRecord target;
    target.m_List = {9, 9};
    target.CopyFrom(source);
    EXPECT_EQ(target.m_nId, 3);
    EXPECT_EQ(target.m_nStats[2], 8);
    EXPECT_EQ(target.m_dRate, 2.5);
    EXPECT_EQ(target.m_nLate, 4);
    EXPECT_EQ(target.m_Texts[1], "b");
    EXPECT_EQ(target.m_List.size(), 2u);  // lists are the derived class's business

    target.Clear();
    EXPECT_EQ(target.m_nId, 0);
    EXPECT_EQ(target.m_nStats[2], 0);
    EXPECT_EQ(target.m_dRate, 0.0);
    EXPECT_EQ(target.m_nLate, 0);
    EXPECT_EQ(target.m_Texts[1], "");
}

TEST(SerialRecord, NumberedFileTakesTheHighestThatLoads) {
    TempFolder folder;
    auto stream = [](int32_t id) { return Le32({442, 1, id}) + Le32({0, 0}); };
    TestRecord record;
    folder.Write("s1.stg", stream(1));
    // The plain name is no candidate: only names with a number after the extension count.
    EXPECT_FALSE(record.LoadNumberedFile("s1.stg", "stg", false));

    folder.Write("s1.stg_003", stream(3));
    folder.Write("s1.stg_010", stream(10));
    ASSERT_TRUE(record.LoadNumberedFile("s1.stg", "stg", false));
    EXPECT_EQ(record.m_nId, 10);
    // The extension is swapped first, so s1.dat searches for the s1.stg_ names as well.
    ASSERT_TRUE(record.LoadNumberedFile("s1.dat", "stg", false));
    EXPECT_EQ(record.m_nId, 10);

    // A candidate that fails half-way leaves nothing for the next one.
    folder.Write("s1.stg_500", Le32({442, 2, 500, 66, 0, 1, -5}));
    // The _500 file loads id 500 and stats 66, 0, 1; its -5 then means no texts and the list count
    // is missing, so Load fails after changing members. The _010 file stores only the id, so a
    // stale 66 would stay in m_nStats[0] unless the record is restored in between.
    record.m_nStats[0] = 1;
    ASSERT_TRUE(record.LoadNumberedFile("s1.stg", "stg", false));
    EXPECT_EQ(record.m_nId, 10);
    EXPECT_EQ(record.m_nStats[0], 1);

    // When none loads, the record is as it was.
    std::filesystem::remove(folder.path() / "s1.stg_010");
    std::filesystem::remove(folder.path() / "s1.stg_003");
    // The files were removed behind the path cache, which could still offer their names.
    platform::InvalidateGamePathCache();
    record.m_Texts[0] = "before";
    EXPECT_FALSE(record.LoadNumberedFile("s1.stg", "stg", false));
    EXPECT_EQ(record.m_nId, 10);
    EXPECT_EQ(record.m_nStats[0], 1);
    EXPECT_EQ(record.m_Texts[0], "before");
}

// Each stream in the table has 12 bytes left after the count. Three values of 4 bytes just fit,
// four need 16. Size 0 gives no way round the check: 13 elements are refused all the same.
TEST(DataFile, ReadCountRefusesImpossibleCounts) {
    const struct {
        int32_t count;
        size_t elementBytes;
        bool ok;
    } cases[] = {
        {0, 4, true},   {3, 4, true},           {4, 4, false},  {-1, 4, false},
        {1, 16, false}, {0x7FFFFFFF, 1, false}, {13, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        auto file = OpenDataReadBytes(Le32({442, c.count, 1, 2, 3}));
        int32_t count = -99;
        EXPECT_EQ(file->ReadCount(count, c.elementBytes), c.ok);
        if (c.ok) {
            EXPECT_EQ(count, c.count);
        }
    }
    auto cut = OpenDataReadBytes(Le32({442}) + "\x01");
    int32_t count = 0;
    EXPECT_FALSE(cut->ReadCount(count, 4));
    EXPECT_TRUE(cut->Failed());
}

}  // namespace
