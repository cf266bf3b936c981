// Loads arbitrary bytes as a record file holding one record with ints, an
// int array, doubles, texts and an appended list of records, then saves what
// was loaded and loads that again: it must give the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/checked_vector.h"
#include "foundation/data_file.h"
#include "foundation/serial_record.h"

namespace {

struct Entry : SerialRecord {
    int32_t m_nId = 0;
    std::string m_Name;
    void RegisterMembers(int nVersion) override {
        ClearMembers();
        RegisterInts(&m_nId, 1);
        RegisterStrings(&m_Name, 1);
    }
};

// The stream holds the registered members, then a count with the plain values, then a count with
// the nested entries. Load and Save must keep this same order, or the second load in the entry
// point fails or yields other bytes.
struct FuzzRecord : SerialRecord {
    int32_t m_nId = 0;
    int32_t m_nStats[9] = {};
    double m_dRate = 0;
    double m_dScale[2] = {};
    int32_t m_nLate = 0;
    std::string m_Texts[3];
    CheckedVector<int32_t> m_Values;
    CheckedVector<Entry> m_Entries;

    // The file's version decides the layout. Below 200 there are two texts, from 200 three, and
    // from 300 also m_nLate: version 250 registers three texts but not m_nLate.
    void RegisterMembers(int nVersion) override {
        ClearMembers();
        RegisterInts(&m_nId, 1);
        RegisterInts(m_nStats, 9);
        RegisterDoubles(&m_dRate, 1);
        RegisterDoubles(m_dScale, 2);
        if (nVersion >= 300) RegisterInts(&m_nLate, 1);
        RegisterStrings(m_Texts, nVersion >= 200 ? 3 : 2);
    }
    bool Load(DataFile& file) override {
        if (!SerialRecord::Load(file)) return false;
        int32_t count = 0;
        // An int32 value takes 4 bytes, as an entry below takes at least 8.
        if (!file.ReadCount(count, 4)) return false;
        m_Values.assign(count, 0);
        for (int32_t& value : m_Values)
            if (!file.ReadInt32(value)) return false;
        // A record stream takes at least its two counts.
        if (!file.ReadCount(count, 8)) return false;
        m_Entries.assign(count, Entry());
        for (Entry& entry : m_Entries)
            if (!entry.Load(file)) return false;
        return true;
    }
    void Save(DataFile& file) override {
        SerialRecord::Save(file);
        file.WriteInt32(static_cast<int32_t>(m_Values.size()));
        for (int32_t value : m_Values) file.WriteInt32(value);
        file.WriteInt32(static_cast<int32_t>(m_Entries.size()));
        for (Entry& entry : m_Entries) entry.Save(file);
    }
};

std::string SaveToMemory(FuzzRecord& record) {
    auto file = OpenDataWriteMemory();
    record.Save(*file);
    return file->Bytes();
}

}  // namespace

// Two saves are compared with each other, not with the input, because an accepted input may carry
// trailing bytes that the first load never checks.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto file = OpenDataReadBytes(std::string(reinterpret_cast<const char*>(data), size));
    if (!file) return 0;
    FuzzRecord record;
    if (!record.Load(*file)) return 0;
    // Runs before the first save, so the saved bytes already contain its effect; the reloaded
    // record must match them without it.
    record.StripCR();

    const std::string saved = SaveToMemory(record);
    FuzzRecord again;
    auto reread = OpenDataReadBytes(saved);
    // Bytes left over would mean that Save wrote something Load does not read.
    if (!reread || !again.Load(*reread) || reread->Remaining() != 0) std::abort();
    if (SaveToMemory(again) != saved) std::abort();
    return 0;
}
