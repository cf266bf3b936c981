#pragma once

#include <stdexcept>
#include <vector>

// Writes the index error of a list access to both logs and standard error and
// closes for a failure (PostFailureClose: WM_CLOSE to the main window, exit
// status 1); the caller then goes on with element 0.
void ReportVectorIndexError(int index, int size);

// Every list of the program: a vector whose element access turns a bad index
// into a logged fatal error instead of a stray memory access.
template <class T>
class CheckedVector : public std::vector<T> {
public:
    using std::vector<T>::vector;

    // The element at index when 0 <= index < size. Otherwise the error is
    // logged, WM_CLOSE is posted and element 0 is the result; an empty list
    // throws std::out_of_range("invalid vector<T> subscript").
    T& CheckedVectorAt(int index) { return (*this)[CheckedIndex(index)]; }
    const T& CheckedVectorAt(int index) const { return (*this)[CheckedIndex(index)]; }

private:
    size_t CheckedIndex(int index) const {
        const size_t size = this->size();
        if (index >= 0 && static_cast<size_t>(index) < size) return static_cast<size_t>(index);
        ReportVectorIndexError(index, static_cast<int>(size));
        if (size == 0) throw std::out_of_range("invalid vector<T> subscript");
        return 0;
    }
};
