/*
 * Keeps one cursor per open menu level and moves the top one through a grid or a scrolling list.
 * Movement changes the entry index first, corrects it to the valid range and then derives the
 * image position from it. Code that resizes m_Levels calls RetakePointers afterwards, because
 * pointers into the old storage may no longer hold.
 */
#include "media/ui/cursor_stack.h"

#include <algorithm>

CursorStack MenuCursor;

CursorStack::CursorStack() : m_Levels(1) {
    RetakePointers();
}

void CursorStack::RetakePointers() {
    int top = static_cast<int>(m_Levels.size()) - 1;
    m_pCurrent = &m_Levels.CheckedVectorAt(top);
    m_pPrevious = top >= 1 ? &m_Levels.CheckedVectorAt(top - 1) : nullptr;
}

CursorLevel* CursorStack::Clear() {
    m_Levels.resize(1);
    m_Levels.CheckedVectorAt(0) = CursorLevel{};
    RetakePointers();
    return m_pCurrent;
}

void CursorStack::Push(int mode) {
    CursorLevel level{};
    if (mode == 1 && !m_Levels.empty()) level = m_Levels.back();
    m_Levels.push_back(level);
    RetakePointers();
}

void CursorStack::PushAt(int column, int row) {
    Push(0);
    m_pCurrent->nCol = column;
    m_pCurrent->nRow = row;
}

void CursorStack::Pop(int mode) {
    if (m_Levels.size() < 2) return;
    // Copied before pop_back destroys it, as mode 2 writes it into the new top.
    CursorLevel removed = m_Levels.back();
    m_Levels.pop_back();
    RetakePointers();
    if (mode == 0) {
        *m_pCurrent = CursorLevel{};
    } else if (mode == 2) {
        *m_pCurrent = removed;
    }
}

void CursorStack::Collapse() {
    // Must be copied first: resizing can destroy the level m_pCurrent points at.
    CursorLevel kept = *m_pCurrent;
    m_Levels.resize(1);
    m_Levels.CheckedVectorAt(0) = kept;
    RetakePointers();
}

void CursorStack::MoveGrid(int dir, int x0, int y0, int cellWidth, int cellHeight, int columns,
                           int rows) {
    if (columns < 0 || rows < 0) return;
    CursorLevel& c = *m_pCurrent;
    if (dir & 1) {
        --c.nCol;
    } else if (dir & 2) {
        ++c.nCol;
    }
    if (dir & 4) {
        --c.nRow;
    } else if (dir & 8) {
        ++c.nRow;
    }
    // With 4 columns, right from 3 gives 4 and wraps to 0; left from 0 gives -1 and wraps to 3.
    if (c.nRow < 0) c.nRow = rows - 1;
    if (c.nRow >= rows) c.nRow = 0;
    if (c.nCol < 0) c.nCol = columns - 1;
    if (c.nCol >= columns) c.nCol = 0;
    // An empty grid keeps the cursor on entry 0 rather than -1.
    if (c.nRow < 0) c.nRow = 0;
    if (c.nCol < 0) c.nCol = 0;
    c.nX = x0 + c.nCol * cellWidth;
    c.nY = y0 + c.nRow * cellHeight;
}

void CursorStack::MoveList(int dir, int vertical, int& top, int start, int step, int cross,
                           int visible, int count, int paging, CursorLevel* other) {
    CursorLevel& c = *m_pCurrent;
    // A reference lets the same code serve both axes. Bits 4 and 8 step along the list and bits 1
    // and 2 page, whichever way it runs.
    int& index = vertical ? c.nRow : c.nCol;
    if (dir & 4) {
        if (index - top <= 0) --top;
        --index;
    } else if (dir & 8) {
        if (index - top >= visible - 1) ++top;
        ++index;
    }
    if (paging) {
        // A page is visible - 1 entries, so one old entry stays in view: with 5 visible, top goes
        // from 0 to 4. On the last page the cursor jumps to the last entry instead.
        if (dir & 2) {
            if (top == count - visible) {
                index = count - 1;
            } else {
                top += visible - 1;
                index += visible - 1;
            }
        } else if (dir & 1) {
            if (top == 0) {
                index = 0;
            } else {
                top -= visible - 1;
                index -= visible - 1;
            }
        }
    }
    // No wrap-around; an empty list keeps the cursor on entry 0 rather than -1.
    index = std::max(0, std::min(index, count - 1));
    // The inner max covers lists shorter than the window. For 10 entries, 5 visible, paging from
    // top 4 and index 6 gives 8 and 10, which become 5 and 9.
    top = std::max(0, std::min(top, std::max(0, count - visible)));

    int along = start + step * (index - top);
    (vertical ? c.nY : c.nX) = along;
    (vertical ? c.nX : c.nY) = cross;

    if (other) {
        int otherIndex = vertical ? other->nRow : other->nCol;
        int otherAlong = (top <= otherIndex && otherIndex < top + visible)
                             ? start + step * (otherIndex - top)
                             : kCursorHidden;
        (vertical ? other->nY : other->nX) = otherAlong;
        (vertical ? other->nX : other->nY) = cross;
    }
}
