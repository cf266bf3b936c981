/*
 * Reads and writes int32 lists as a count followed by the values.
 */
#include "data/load_vector.h"

#include "foundation/serial_record.h"

bool LoadIntList(DataFile& file, CheckedVector<int32_t>& list) {
    int32_t count = 0;
    if (!file.ReadCount(count, sizeof(int32_t))) return false;
    // The resize comes after the count check, so a refused count leaves the old list untouched.
    list.resize(static_cast<size_t>(count));
    for (int32_t& value : list) {
        if (!file.ReadInt32(value)) return false;
    }
    return true;
}

void SaveIntList(DataFile& file, const CheckedVector<int32_t>& list) {
    file.WriteInt32(static_cast<int32_t>(list.size()));
    WriteHookedInts(file, list.data(), static_cast<int32_t>(list.size()));
}
