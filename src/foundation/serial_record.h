#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/checked_vector.h"
#include "foundation/data_file.h"

// The data version of the layout this program knows; every written file starts with it.
constexpr int32_t kDataVersion = 442;
// The head of the file last opened by OpenDataRead (any value; above 442 reads like 442).
extern int32_t g_fileVersion;

// Test support: when set, every run of int32 values on its way into a record
// stream (a registered int block, a counted int list, a cell list) passes
// through it just before it is written. The play fuzzer changes one value of a
// game file this way; a normal run never sets it.
using SaveIntsHook = void (*)(int32_t* values, int32_t count);
extern SaveIntsHook g_SaveIntsHook;
// Writes `count` int32 values through the hook (when set).
void WriteHookedInts(DataFile& file, const int32_t* values, int32_t count);

// One numeric block of a record: nCount elements of nSize bytes (4 = int32, 8 = double).
struct FieldDesc {
    void* lpData;
    int32_t nSize;
    int32_t nCount;
};

// Base of every stored record. A derived class lists its members once, in file
// order, in RegisterMembers; the base streams whatever is listed:
//   int32 N, the N blocks' bytes, int32 M, M texts (int32 L = length + 1, then
//   the text and a NUL when L > 1), then any lists the derived class appends.
// The tables are derived data, rebuilt before every use: copying a record
// copies its members and never its tables.
class SerialRecord {
public:
    SerialRecord() = default;
    SerialRecord(const SerialRecord&) {}
    SerialRecord& operator=(const SerialRecord&) { return *this; }
    virtual ~SerialRecord() = default;

    // Empties both tables (ClearMembers) and registers the members a file of
    // data version nVersion holds. The base registers nothing.
    virtual void RegisterMembers(int nVersion);
    // Reads one record stream laid out for g_fileVersion; false on a format error
    // (members read before it hold what was read, the others keep their values).
    virtual bool Load(DataFile& file);
    // Writes one record stream of version 442.
    virtual void Save(DataFile& file);

    void ClearMembers();
    void RegisterInts(int32_t* p, int n);
    void RegisterDoubles(double* p, int n);
    // n consecutive texts starting at first (a std::string array member for n > 1).
    void RegisterStrings(std::string* first, int n);

    // Registers with 442, zeroes every block and empties every text.
    void Clear();
    // Copies every registered block and text of another record of the same class.
    void CopyFrom(SerialRecord& other);
    // The text halves of Load (registers with g_fileVersion) and Save (with 442).
    bool LoadStrings(DataFile& file);
    void SaveStrings(DataFile& file);

    // OpenDataRead, Load, optionally StripCR, close. False when it cannot be
    // opened or the stream is malformed.
    bool LoadFromFile(std::string_view path, bool bStripCR);
    // Writes through a temporary file renamed over the target; false on any
    // failure, and then the old file is untouched.
    bool SaveToFile(std::string_view path);
    // Removes every carriage return from the record's (version 442) texts.
    void StripCR();
    // Loads the highest-numbered "<name with ext>_NNN" file (999 down to 000)
    // that exists and loads; the record is restored before each further try
    // and when none loads (false).
    bool LoadNumberedFile(std::string_view name, std::string_view ext, bool bStripCR);

protected:
    CheckedVector<FieldDesc> m_Members;
    CheckedVector<std::string*> m_Strings;
};
