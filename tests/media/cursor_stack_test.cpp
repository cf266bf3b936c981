/*
 * Drives a CursorStack through pushes, pops and moves, and checks the current level's values as
 * well as the pointers that name the top two levels. The levels sit in a vector, so m_pCurrent and
 * m_pPrevious have to be taken again when it grows or shrinks. A move settles the current level's
 * index first and derives its screen position from that; MoveList also shifts the caller's top
 * entry and can place a second level in the same window. Directions are bit flags: 1 left, 2
 * right, 4 up, 8 down.
 */
#include "media/ui/cursor_stack.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class CursorStackTest : public ::testing::Test {
protected:
    void SetUp() override { stack.Clear(); }
    CursorStack stack;
};

TEST_F(CursorStackTest, PushPopKeepPointersOnTheTopTwoLevels) {
    EXPECT_EQ(stack.Depth(), 1);
    EXPECT_EQ(stack.m_pPrevious, nullptr);
    stack.m_pCurrent->nRow = 3;
    stack.Push(1);
    EXPECT_EQ(stack.m_pCurrent->nRow, 3);  // copied from below
    stack.PushAt(2, 5);
    EXPECT_EQ(stack.Depth(), 3);
    EXPECT_EQ(stack.m_pCurrent, &stack.m_Levels.back());
    EXPECT_EQ(stack.m_pPrevious, &stack.m_Levels[1]);
    EXPECT_EQ(stack.m_pCurrent->nCol, 2);
    EXPECT_EQ(stack.m_pCurrent->nRow, 5);
    for (int i = 0; i < 40; ++i) stack.Push(0);  // the vector grows: pointers re-taken
    EXPECT_EQ(stack.m_pCurrent, &stack.m_Levels.back());
    EXPECT_EQ(stack.m_pCurrent->nRow, 0);
    // The depth is 43 here, so 42 pops reach the bottom level and the other 8 must leave it alone.
    for (int i = 0; i < 50; ++i) stack.Pop(1);
    EXPECT_EQ(stack.Depth(), 1);
    EXPECT_EQ(stack.m_pCurrent, &stack.m_Levels[0]);
    EXPECT_EQ(stack.m_pPrevious, nullptr);
    EXPECT_EQ(stack.m_pCurrent->nRow, 3);  // pop at one level did nothing
}

TEST_F(CursorStackTest, PopModes) {
    struct Case {
        int mode;
        CursorLevel expected;
    };
    // The mode decides what the uncovered level holds: 0 zeroes it, 1 keeps the values it had
    // before the push, and 2 takes over those of the popped level.
    const Case cases[] = {{0, {0, 0, 0, 0}}, {1, {1, 2, 3, 4}}, {2, {5, 6, 7, 8}}};
    for (const Case& c : cases) {
        stack.Clear();
        *stack.m_pCurrent = {1, 2, 3, 4};
        stack.Push(1);
        *stack.m_pCurrent = {5, 6, 7, 8};
        stack.Pop(c.mode);
        const CursorLevel& got = *stack.m_pCurrent;
        EXPECT_EQ(got.nCol, c.expected.nCol) << c.mode;
        EXPECT_EQ(got.nRow, c.expected.nRow) << c.mode;
        EXPECT_EQ(got.nX, c.expected.nX) << c.mode;
        EXPECT_EQ(got.nY, c.expected.nY) << c.mode;
    }
}

TEST_F(CursorStackTest, ClearAndCollapse) {
    stack.Push(0);
    stack.PushAt(4, 9);
    // Collapse carries the top level's column 4 and row 9 down into the one level that remains.
    stack.Collapse();
    EXPECT_EQ(stack.Depth(), 1);
    EXPECT_EQ(stack.m_pPrevious, nullptr);
    EXPECT_EQ(stack.m_pCurrent->nCol, 4);
    EXPECT_EQ(stack.m_pCurrent->nRow, 9);
    stack.Push(0);
    CursorLevel* level = stack.Clear();
    EXPECT_EQ(level, stack.m_pCurrent);
    EXPECT_EQ(stack.Depth(), 1);
    EXPECT_EQ(level->nCol, 0);
    EXPECT_EQ(level->nRow, 0);
}

TEST_F(CursorStackTest, MoveGrid) {
    struct Case {
        const char* name;
        int col, row, dir, cols, rows;
        int expCol, expRow;
    };
    // Each axis wraps on its own, so 2 | 8 moves one step on both. An axis with a count of 0 keeps
    // its index, which stops left from entry 0 giving −1.
    const Case cases[] = {
        {"left wraps", 0, 0, 1, 3, 2, 2, 0},
        {"right wraps", 2, 0, 2, 3, 2, 0, 0},
        {"left wins over right", 1, 0, 3, 3, 2, 0, 0},
        {"up wraps", 1, 0, 4, 3, 2, 1, 1},
        {"down wraps", 1, 1, 8, 3, 2, 1, 0},
        {"diagonal", 1, 0, 2 | 8, 3, 2, 2, 1},
        {"empty grid stays on entry 0", 0, 0, 1 | 4, 0, 0, 0, 0},
        {"no rows", 2, 0, 8, 3, 0, 2, 0},
    };
    for (const Case& c : cases) {
        stack.Clear();
        stack.m_pCurrent->nCol = c.col;
        stack.m_pCurrent->nRow = c.row;
        // After the direction come the origin (100, 50), the step (20, 10) and the grid size. Left
        // from column 0 of 3 lands on column 2, so nX becomes 100 + 2 × 20 = 140.
        stack.MoveGrid(c.dir, 100, 50, 20, 10, c.cols, c.rows);
        EXPECT_EQ(stack.m_pCurrent->nCol, c.expCol) << c.name;
        EXPECT_EQ(stack.m_pCurrent->nRow, c.expRow) << c.name;
        EXPECT_EQ(stack.m_pCurrent->nX, 100 + c.expCol * 20) << c.name;
        EXPECT_EQ(stack.m_pCurrent->nY, 50 + c.expRow * 10) << c.name;
    }
    *stack.m_pCurrent = {1, 1, 7, 7};
    // Unlike a count of 0, which still rewrites the position, a negative one leaves the whole
    // level as it was, so nX keeps its 7.
    stack.MoveGrid(2, 0, 0, 10, 10, -1, 3);  // negative: nothing happens
    EXPECT_EQ(stack.m_pCurrent->nCol, 1);
    EXPECT_EQ(stack.m_pCurrent->nX, 7);
}

TEST_F(CursorStackTest, MoveList) {
    struct Case {
        const char* name;
        int dir, index, top, visible, count, paging;
        int expIndex, expTop;
    };
    // A page moves index and top by visible − 1, which keeps one entry in view: index 1 and top 0
    // with 5 visible become 5 and 4. The index stops at count − 1 and top at count − visible, so 6
    // and 3 end at 9 and 5, not 10 and 7. Where top is already at its limit, the index jumps to
    // the first or last entry.
    const Case cases[] = {
        {"down scrolls at the bottom", 8, 4, 0, 5, 10, 0, 5, 1},
        {"down inside the window", 8, 2, 0, 5, 10, 0, 3, 0},
        {"down at the last entry stops", 8, 9, 5, 5, 10, 0, 9, 5},
        {"up at the first entry stops", 4, 0, 0, 5, 10, 0, 0, 0},
        {"up scrolls at the top", 4, 3, 3, 5, 10, 0, 2, 2},
        {"page right at the end jumps to the last", 2, 6, 5, 5, 10, 1, 9, 5},
        {"page right", 2, 1, 0, 5, 10, 1, 5, 4},
        {"page right clamps", 2, 6, 3, 5, 10, 1, 9, 5},
        {"page left at the start jumps to the first", 1, 3, 0, 5, 10, 1, 0, 0},
        {"page left", 1, 6, 5, 5, 10, 1, 2, 1},
        {"no paging ignores left and right", 2, 1, 0, 5, 10, 0, 1, 0},
        {"short list keeps top 0", 8, 2, 0, 5, 3, 0, 2, 0},
        {"short list paging", 2, 0, 0, 5, 3, 1, 2, 0},
        {"empty list stays on entry 0", 8, 0, 0, 5, 0, 1, 0, 0},
    };
    // The same table runs along both axes: vertical lists use nRow and nY, horizontal ones nCol
    // and nX.
    for (int vertical = 0; vertical < 2; ++vertical) {
        for (const Case& c : cases) {
            stack.Clear();
            (vertical ? stack.m_pCurrent->nRow : stack.m_pCurrent->nCol) = c.index;
            // MoveList changes top in place, so each run works on its own copy of the table's
            // value.
            int top = c.top;
            stack.MoveList(c.dir, vertical, top, 40, 16, 200, c.visible, c.count, c.paging,
                           nullptr);
            const CursorLevel& l = *stack.m_pCurrent;
            EXPECT_EQ(vertical ? l.nRow : l.nCol, c.expIndex) << c.name << vertical;
            EXPECT_EQ(top, c.expTop) << c.name << vertical;
            // The position counts from the top entry of the window, not from entry 0: index 5 with
            // top 1 gives 40 + 16 × 4 = 104.
            EXPECT_EQ(vertical ? l.nY : l.nX, 40 + 16 * (c.expIndex - c.expTop)) << c.name;
            EXPECT_EQ(vertical ? l.nX : l.nY, 200) << c.name;
        }
    }
}

TEST_F(CursorStackTest, MoveListPlacesTheOtherLevel) {
    struct Case {
        int otherIndex;
        int along;
    };
    // After the move the window shows entries 1..5.
    const Case cases[] = {{0, kCursorHidden}, {1, 40}, {5, 40 + 4 * 16}, {6, kCursorHidden}};
    for (const Case& c : cases) {
        stack.Clear();
        stack.m_pCurrent->nRow = 4;
        stack.Push(1);
        CursorLevel* other = stack.m_pPrevious;
        other->nRow = c.otherIndex;
        stack.m_pCurrent->nRow = 4;
        int top = 0;
        // Down from entry 4, the last of window 0 to 4, gives index 5 and top 1. The other level
        // is placed by the new top, so its entry 1 lands on 40. Entries 0 and 6 lie just outside
        // and are hidden along the list's axis, while nX is still set.
        stack.MoveList(8, 1, top, 40, 16, 300, 5, 10, 0, other);
        ASSERT_EQ(top, 1);
        EXPECT_EQ(other->nY, c.along) << c.otherIndex;
        EXPECT_EQ(other->nX, 300) << c.otherIndex;
    }
}

// A stack as made (MenuCursor is one before any scene runs): one zeroed
// level that the pointers name, usable at once without a Clear.
TEST(CursorStackStartTest, NewStackHoldsOneZeroedLevelReadyForUse) {
    CursorStack fresh;
    ASSERT_EQ(fresh.Depth(), 1);
    EXPECT_EQ(fresh.m_pCurrent, &fresh.m_Levels[0]);
    EXPECT_EQ(fresh.m_pPrevious, nullptr);
    const CursorLevel& level = fresh.m_Levels[0];
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::array{level.nCol, level.nRow, level.nX, level.nY}), (std::array{0, 0, 0, 0}));
    fresh.MoveGrid(2, 10, 20, 16, 16, 3, 1);  // right once on a 3 x 1 grid
    EXPECT_EQ(fresh.m_pCurrent->nCol, 1);
    fresh.Push(1);
    EXPECT_EQ(fresh.m_pPrevious, &fresh.m_Levels[0]);
    EXPECT_EQ(fresh.m_pCurrent->nCol, 1);
}

}  // namespace
