#pragma once

#include <cstdint>

#include "foundation/checked_vector.h"
#include "foundation/data_file.h"

// Counted lists inside record files: an int32 element count, then the
// elements. The count is checked against what the rest of the file can hold
// before the list is sized by it.

// The smallest record stream: its block count and its text count.
inline constexpr size_t kMinRecordBytes = 8;

// The list becomes n copies of `fresh`, then each element loads itself.
template <class T>
bool ReadRecordList(CheckedVector<T>& list, DataFile& file, const T& fresh = T()) {
    int32_t count = 0;
    if (!file.ReadCount(count, kMinRecordBytes)) return false;
    list.assign(static_cast<size_t>(count), fresh);
    for (T& element : list) {
        if (!element.Load(file)) return false;
    }
    return true;
}

template <class T>
void WriteRecordList(CheckedVector<T>& list, DataFile& file) {
    file.WriteInt32(static_cast<int32_t>(list.size()));
    for (T& element : list) element.Save(file);
}

// A list of plain int32 values; the list takes exactly the stored size.
inline bool ReadIntList(CheckedVector<int32_t>& list, DataFile& file) {
    int32_t count = 0;
    if (!file.ReadCount(count, sizeof(int32_t))) return false;
    list.assign(static_cast<size_t>(count), 0);
    for (int32_t& value : list) {
        if (!file.ReadInt32(value)) return false;
    }
    return true;
}

inline void WriteIntList(const CheckedVector<int32_t>& list, DataFile& file) {
    file.WriteInt32(static_cast<int32_t>(list.size()));
    for (int32_t value : list) file.WriteInt32(value);
}
