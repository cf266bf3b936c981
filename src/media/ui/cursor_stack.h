#pragma once

#include "foundation/checked_vector.h"

// One menu level: the entry the cursor is on and where its image is drawn.
// -9999 on the axis along a list: the image is scrolled out of view.
struct CursorLevel {
    int nCol = 0;  // column, or the index of a horizontal list
    int nRow = 0;  // row, or the index of a vertical list
    int nX = 0;
    int nY = 0;
};

constexpr int kCursorHidden = -9999;

// The stack of open menu levels; never empty. m_pCurrent is the top level,
// m_pPrevious the one under it (null at one level); both are re-taken after
// every change of the stack's size.
class CursorStack {
public:
    CursorStack();
    CursorStack(const CursorStack&) = delete;
    CursorStack& operator=(const CursorStack&) = delete;

    // One zeroed level.
    CursorLevel* Clear();
    // mode 0: a zeroed level; mode 1: a copy of the level under it.
    void Push(int mode);
    void PushAt(int column, int row);
    // At two levels or more: removes the top. mode 0 zeroes the new top, 1
    // keeps it, 2 overwrites it with the removed level.
    void Pop(int mode);
    // One level holding the current level's values.
    void Collapse();
    // Grid movement with wrap-around; nothing when columns or rows is negative.
    void MoveGrid(int dir, int x0, int y0, int cellWidth, int cellHeight, int columns, int rows);
    // List movement with the caller's scroll position `top`; `other` (may be
    // null) gets its cursor image placed in the same list.
    void MoveList(int dir, int vertical, int& top, int start, int step, int cross, int visible,
                  int count, int paging, CursorLevel* other);

    int Depth() const { return static_cast<int>(m_Levels.size()); }

    CursorLevel* m_pCurrent = nullptr;
    CursorLevel* m_pPrevious = nullptr;
    CheckedVector<CursorLevel> m_Levels;

private:
    void RetakePointers();
};

// The one cursor stack of every menu.
extern CursorStack MenuCursor;
