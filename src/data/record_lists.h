#pragma once

#include <cstdint>

#include "data/load_vector.h"
#include "foundation/checked_vector.h"
#include "foundation/data_file.h"

// A counted list of records whose elements all start from the same fresh
// element: the list is emptied, refilled with `count` copies of `fresh`, then
// each element loads itself. The count is checked against the rest of the
// file before the list is sized by it.
template <class T>
bool ReadRecordList(CheckedVector<T>& list, DataFile& file, const T& fresh = T(),
                    size_t minElementBytes = kMinRecordStreamBytes) {
    int32_t count = 0;
    if (!file.ReadCount(count, minElementBytes)) return false;
    list.assign(static_cast<size_t>(count), fresh);
    for (T& element : list) {
        if (!element.Load(file)) return false;
    }
    return true;
}
