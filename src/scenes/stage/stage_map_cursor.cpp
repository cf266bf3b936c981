// The view and the map cursor, lookups on the unit grid, the placement of
// units and the links between carried map events and their units.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "data/progress_record.h"
#include "data/stage_record.h"
#include "media/input/input_state.h"
#include "media/ui/cursor_stack.h"
#include "scenes/stage/stage_scene.h"
#include "scenes/stage/stage_support.h"

namespace {

// The map cursor sits at screen cell (9, 7).
constexpr int kCursorViewCol = 9;
constexpr int kCursorViewRow = 7;
// The cursor cell in pixels at 32 per cell: 9 * 32 = 288 and 7 * 32 = 224. These must change
// together with the cell.
constexpr int kCursorPixelX = 288;
constexpr int kCursorPixelY = 224;

bool OnMap(int x, int y) {
    return x >= 0 && x < CurrentStage.m_nWidth && y >= 0 && y < CurrentStage.m_nHeight;
}

// State of the nearest-free-cell search (one at a time).
struct NearestFree {
    // Lower than the value of any cell near the start, so the first free cell found replaces it. A
    // bestCell of (-1, -1) means that none was found.
    int best = -1;
    CellPos bestCell{-1, -1};
} g_Nearest;

}  // namespace

// The cursor stays fixed on the screen and the map moves under it, so the view may begin outside
// the map: a cursor in column 0 gives m_nViewX = -9.
void StageScene::SetViewFromCursor(CursorLevel* level) {
    m_nViewX = level->nCol - kCursorViewCol;
    m_nViewY = level->nRow - kCursorViewRow;
}

void StageScene::CursorFromView(CursorLevel* cursor) {
    cursor->nCol = m_nViewX + kCursorViewCol;
    cursor->nRow = m_nViewY + kCursorViewRow;
    cursor->nX = kCursorPixelX;
    cursor->nY = kCursorPixelY;
}

void StageScene::SetCursor(CursorLevel* cursor, int x, int y) {
    cursor->nCol = x;
    cursor->nRow = y;
    SetViewFromCursor(cursor);
    cursor->nX = kCursorPixelX;
    cursor->nY = kCursorPixelY;
}

// Left wins over right and up over down, but one of each pair can apply together and move the
// cursor diagonally. Each axis is held to the map: a jump of 3 to the left from column 1 gives
// max(-2, 0) = 0.
void StageScene::MoveCursorByInput(CursorLevel* cursor, const InputState& input) {
    const int step = (input.wButton & kButtonJump) ? 3 : 1;
    if (input.wDir & kDirLeft) {
        cursor->nCol = std::max(cursor->nCol - step, 0);
    } else if (input.wDir & kDirRight) {
        cursor->nCol = std::min(cursor->nCol + step, CurrentStage.m_nWidth - 1);
    }
    if (input.wDir & kDirUp) {
        cursor->nRow = std::max(cursor->nRow - step, 0);
    } else if (input.wDir & kDirDown) {
        cursor->nRow = std::min(cursor->nRow + step, CurrentStage.m_nHeight - 1);
    }
    SetViewFromCursor(cursor);
    cursor->nX = kCursorPixelX;
    cursor->nY = kCursorPixelY;
}

// Gives the grid entry as it stands: null for an empty cell, and no test of whether the unit is
// active.
UnitRecord* StageScene::UnitAtCursor(const CursorLevel* cursor) {
    const CellPos cell{cursor->nCol, cursor->nRow};
    return m_UnitGrid.CheckedVectorAt(CellIndexOfPoint(&cell));
}

UnitRecord* StageScene::UnitAtCell(const CellPos& cell) {
    return m_UnitGrid.CheckedVectorAt(CellIndexOf(cell));
}

bool StageScene::IsPlaced(const UnitRecord* unit) const {
    return unit->m_bDeployed != 0;
}

bool StageScene::IsEnemyGroupActive(const UnitRecord* unit) {
    // A group the stage has no flag for is never active: its units are not placed.
    const int32_t group = unit->m_nEnemyGroup;
    if (group < 0 || static_cast<size_t>(group) >= m_EnemyGroupFlags.size()) return false;
    return m_EnemyGroupFlags.CheckedVectorAt(group) != 0;
}

// The common test for a unit that counts on the map: deployed, not down and, for an enemy, in a
// group that is switched on. Null is allowed and gives false, so grid entries can be passed
// directly.
bool StageScene::IsActiveOnMap(const UnitRecord* unit) {
    if (!unit || unit->m_bDeployed == 0 || unit->m_bDown != 0) return false;
    return unit->m_bEnemy == 0 || IsEnemyGroupActive(unit);
}

bool StageScene::CanAct(UnitRecord* unit) {
    if (!unit || !IsActiveOnMap(unit) || unit->m_bActed != 0) return false;
    return unit->m_bEnemy != 0 ? m_bAllyPhase == 0 : m_bAllyPhase == 1;
}

// Returns the index of the leader's grid cell, not the unit, or -1 when no allied leader is
// placed.
int StageScene::FindPlacedLeader() {
    for (int i = 0; i < static_cast<int>(m_UnitGrid.size()); ++i) {
        const UnitRecord* unit = m_UnitGrid[static_cast<size_t>(i)];
        if (unit && unit->m_bEnemy == 0 && unit->m_bLeader != 0) return i;
    }
    return -1;
}

// Clears the unit's cell and its deployed flag together. Null is refused first, because empty
// cells are null too and would match it.
bool StageScene::TakeOffGrid(UnitRecord* unit) {
    if (!unit) return false;
    for (UnitRecord*& cell : m_UnitGrid) {
        if (cell == unit) {
            cell = nullptr;
            unit->m_bDeployed = 0;
            return true;
        }
    }
    return false;
}

// Puts a unit on a cell of the placement group; a null unit empties the cell instead. Cells
// outside the group and cells held by an enemy are refused with nothing changed.
bool StageScene::PlaceInGroup(UnitRecord* unit, const CellPos& cell) {
    const PositionGroup* group = CurrentStage.m_pPlacementGroup;
    if (!group || !PointInCells(cell, group->m_Cells)) return false;
    const int idx = CellIndexOf(cell);
    UnitRecord* occupant = m_UnitGrid.CheckedVectorAt(idx);
    if (occupant && occupant->m_bEnemy != 0) return false;
    if (!unit) {
        TakeOffGrid(occupant);
        return true;
    }
    // The occupant leaves first and is no longer deployed; it does not swap places. If it is the
    // unit itself, its flag is now 0 and the next line does nothing. Otherwise that line empties
    // the unit's old cell, so it never stands on two.
    TakeOffGrid(occupant);
    if (unit->m_bDeployed != 0) TakeOffGrid(unit);
    unit->m_bDeployed = 1;
    unit->m_nX = cell.x;
    unit->m_nY = cell.y;
    m_UnitGrid.CheckedVectorAt(idx) = unit;
    return true;
}

bool StageScene::PlaceAtCursor(UnitRecord* unit, const CursorLevel* cursor) {
    return PlaceInGroup(unit, CellPos{cursor->nCol, cursor->nRow});
}

// Uses the given cell if it is empty or already the unit's own, and otherwise the nearest cell
// free of active units. False means the point is off the map or no cell is free, and the unit has
// not been moved.
bool StageScene::PlaceUnitNear(UnitRecord* unit, int x, int y) {
    if (!OnMap(x, y)) return false;
    UnitRecord* occupant = m_UnitGrid.CheckedVectorAt(CellIndex(x, y));
    if (occupant == unit) return true;
    if (occupant) {
        // Both are reset before each search: values left from an earlier flood would stop this one
        // at once, and an old best cell could win.
        m_FreeGrid.assign(m_FreeGrid.size(), 0);
        g_Nearest = NearestFree{};
        FloodNearestFree(x, y, 999999);
        if (g_Nearest.bestCell == CellPos{-1, -1}) return false;
        x = g_Nearest.bestCell.x;
        y = g_Nearest.bestCell.y;
    }
    PutUnitOnCell(unit, x, y);
    return true;
}

// Depth first, one point per step, no terrain test: the first cell to reach
// the highest value among those free of active units wins. The recursion runs
// on an explicit stack (same visiting order), so a large map cannot exhaust
// the thread's stack.
void StageScene::FloodNearestFree(int x, int y, int p) {
    struct Frame {
        int x, y, p, next;
    };
    std::vector<Frame> stack;
    auto enter = [&](int cx, int cy, int cp) {
        const int c = CellIndex(cx, cy);
        int32_t& value = m_FreeGrid.CheckedVectorAt(c);
        // Stops at a cell already reached with as many points or more, which is what makes the
        // search end. A cell entered with 999998 stores 999999, so a second arrival with 999998 is
        // dropped.
        if (value > cp) return;
        value = cp + 1;
        // Higher means nearer: from 999999 points the start stores 1000000 and its neighbours
        // 999999. The strict comparison keeps the first of several equally near cells.
        if (!IsActiveOnMap(m_UnitGrid.CheckedVectorAt(c)) && value > g_Nearest.best) {
            g_Nearest.best = value;
            g_Nearest.bestCell = CellPos{cx, cy};
        }
        stack.push_back(Frame{cx, cy, cp, 0});
    };
    enter(x, y, p);
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next >= 4) {
            stack.pop_back();
            continue;
        }
        // The step is counted and the neighbour's values are copied before enter runs, because its
        // push_back can move the stack's storage and leave f invalid.
        const int k = f.next++;
        const int nx = f.x + (k == 2 ? -1 : k == 3 ? 1 : 0);
        const int ny = f.y + (k == 0 ? -1 : k == 1 ? 1 : 0);
        const int np = f.p - 1;
        if (OnMap(nx, ny)) enter(nx, ny, np);
    }
}

// Clears each cell that holds the unit but, unlike TakeOffGrid, leaves m_bDeployed as it is.
void StageScene::RemoveUnitFromGrid(UnitRecord* unit) {
    if (!unit) return;
    for (UnitRecord*& cell : m_UnitGrid)
        if (cell == unit) cell = nullptr;
}

// Ties each carried event to the unit standing on its cell, in both directions. All old links are
// dropped first, so an event or unit without a partner ends with null. The links are plain
// pointers into m_Events and must be rebuilt if its elements move.
void StageScene::LinkMapEventsToUnits() {
    for (MapEvent& event : CurrentStage.m_Events) event.m_pHolderRef = nullptr;
    for (FriendRecord* ally : m_Allies) ally->m_pHeldEvent = nullptr;
    for (EnemyRecord* enemy : m_Enemies) enemy->m_pHeldEvent = nullptr;
    auto link = [](auto& units, MapEvent& event) {
        for (UnitRecord* unit : units) {
            if (unit->m_nX == event.m_nX && unit->m_nY == event.m_nY) {
                unit->m_pHeldEvent = &event;
                event.m_pHolderRef = unit;
                return;
            }
        }
    };
    for (MapEvent& event : CurrentStage.m_Events)
        if (event.m_bHeld != 0) link(m_Allies, event);
    // Runs after the allies, so if both lists have a unit on the cell, m_pHolderRef ends up at the
    // enemy.
    for (MapEvent& event : CurrentStage.m_Events)
        if (event.m_bHeld != 0) link(m_Enemies, event);
}
