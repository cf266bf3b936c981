#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/checked_vector.h"
#include "foundation/data_file.h"

// The smallest record stream: an empty block count and an empty text count.
constexpr size_t kMinRecordStreamBytes = 8;

// A counted list of records: int32 count, then each element's own stream. The
// list is resized to the count (new elements newly constructed, surplus
// dropped) before the elements are read. False on a format error.
template <class T>
bool LoadVector(DataFile& file, CheckedVector<T>& list,
                size_t minElementBytes = kMinRecordStreamBytes) {
    int32_t count = 0;
    if (!file.ReadCount(count, minElementBytes)) return false;
    list.resize(static_cast<size_t>(count));
    for (T& element : list) {
        if (!element.Load(file)) return false;
    }
    return true;
}

template <class T>
void SaveVector(DataFile& file, CheckedVector<T>& list) {
    file.WriteInt32(static_cast<int32_t>(list.size()));
    for (T& element : list) element.Save(file);
}

// A counted list of int32 values.
bool LoadIntList(DataFile& file, CheckedVector<int32_t>& list);
void SaveIntList(DataFile& file, const CheckedVector<int32_t>& list);
