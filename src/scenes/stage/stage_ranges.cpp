// Movement, threat and distance ranges: the floods that fill the stage's
// per-cell grids.
//
// A value flood keeps, per cell, 1 + the most points left on entering it.
// That value does not depend on the order in which cells are explored, so
// those floods run best-first (each cell settled once, no recursion,
// whatever the map size or budget): from buckets by points left, or from a
// heap for route floods, which stop part-way, and for very dear terrain. The nearest-cell search of
// a route keeps its depth-first order, on an explicit stack, because the cell it picks on ties
// depends on that order.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "data/database_tables.h"
#include "data/land_record.h"
#include "data/stage_record.h"
#include "data/system_record.h"
#include "foundation/sjis_literal.h"
#include "media/ui/mes_box.h"
#include "scenes/stage/stage_flood_rules.h"
#include "scenes/stage/stage_scene.h"

namespace {

// What a value flood tests on its way.
enum FloodRule : unsigned {
    kTerrainCost = 1,     // a neighbour costs its terrain's move cost (else 1)
    kStopImpassable = 2,  // impassable terrain gets no value
    kStopOpponents = 4,   // a cell of an active unit of the other side gets no value
    kMoveLimit = 8,       // a neighbour dearer than the mover's points is not entered
    kRouteTarget = 16,    // stops once the route's start cell is reached
    kStartExempt = 32,    // the move limit does not apply to the route's start cell
};

// The state of the one flood that runs at a time (game thread only).
struct FloodState {
    UnitRecord* mover = nullptr;
    int32_t move = 0;
    int startX = -1;
    int startY = -1;
    int32_t best = -1;  // route floods: the most points found on the start cell
    // Nearest-cell search.
    int targetX = 0;
    int targetY = 0;
    int32_t bestDistance = 0;
    int32_t bestCost = 0;
    int candidateX = -1;
    int candidateY = -1;
};
FloodState g_flood;

struct HeapNode {
    int32_t p;
    int x;
    int y;
};
bool FewerPoints(const HeapNode& a, const HeapNode& b) {
    return a.p < b.p;
}
// Scratch of the floods, kept between calls so that they allocate only when
// a larger map needs more room.
std::vector<HeapNode> g_heap;
std::vector<int32_t> g_steps;
std::vector<HeapNode> g_queue;
struct SearchFrame {
    int x;
    int y;
    int32_t p;
    int next;  // the next neighbour to enter
};
std::vector<SearchFrame> g_stack;

void ClearGrid(CheckedVector<int32_t>& grid) {
    std::fill(grid.begin(), grid.end(), 0);
}

bool HoldsOpponent(StageScene& scene, int c) {
    UnitRecord* unit = scene.m_UnitGrid.CheckedVectorAt(c);
    return unit && g_flood.mover && scene.IsActiveOnMap(unit) &&
           unit->m_bEnemy != g_flood.mover->m_bEnemy;
}

// The dearest step a flood can take: the highest terrain cost, or 1.
int32_t DearestStep(unsigned rules) {
    int32_t dearest = 1;
    if (rules & kTerrainCost)
        for (const LandRecord& land : LandTable) dearest = std::max(dearest, land.m_nMoveCost);
    return dearest;
}

// Steps cost at most this much: the flood keeps one bucket of cells per
// number of points in a ring (cells leave by points, most first, as from the
// heap) instead of the heap's logarithmic pushes.
constexpr int32_t kMaxBucketStep = 256;
std::vector<std::vector<HeapNode>> g_buckets;

// One cell taken off the flood with p points: false when it gets no value.
bool SettleCell(StageScene& scene, CheckedVector<int32_t>& grid, const HeapNode& node,
                unsigned rules) {
    const int c = CellIndex(node.x, node.y);
    if (node.p < 0 || grid.CheckedVectorAt(c) > node.p) return false;
    if ((rules & kStopImpassable) && IsImpassable(node.x, node.y)) return false;
    if ((rules & kStopOpponents) && HoldsOpponent(scene, c)) return false;
    grid.CheckedVectorAt(c) = node.p + 1;
    return true;
}

// The neighbours of a settled cell worth entering, in the neighbour order.
template <class Push>
void SpreadFrom(CheckedVector<int32_t>& grid, const HeapNode& node, unsigned rules, Push push) {
    for (int k = 0; k < 4; ++k) {
        const int nx = node.x + kNeighbourDx[k];
        const int ny = node.y + kNeighbourDy[k];
        if (!IsOnMap(nx, ny)) continue;
        const int32_t cost = EntryCost(nx, ny);
        const bool exempt = (rules & kStartExempt) && nx == g_flood.startX && ny == g_flood.startY;
        if ((rules & kMoveLimit) && !exempt && cost > g_flood.move) continue;
        const int32_t np = node.p - ((rules & kTerrainCost) ? cost : 1);
        if (np < 0 || grid.CheckedVectorAt(CellIndex(nx, ny)) > np) continue;
        push(HeapNode{np, nx, ny});
    }
}

// A value flood without a route target: its grid does not depend on the order
// among cells of equal points, so cells leave from buckets. False (nothing
// done) when a step may cost more than the buckets span.
bool BucketFlood(StageScene& scene, CheckedVector<int32_t>& grid, int x, int y, int32_t p,
                 unsigned rules) {
    const int32_t dearest = DearestStep(rules);
    if (dearest > kMaxBucketStep) return false;
    const size_t span = size_t(dearest) + 1;
    if (g_buckets.size() < span) g_buckets.resize(span);
    for (auto& b : g_buckets) b.clear();
    size_t pending = 1;
    g_buckets[size_t(p) % span].push_back({p, x, y});
    // Every waiting cell has between points - dearest and points left.
    for (int32_t points = p; pending > 0 && points >= 0; --points) {
        std::vector<HeapNode>& bucket = g_buckets[size_t(points) % span];
        // Cells entering this bucket have fewer points, so it is not refilled
        // while it is read; its cells all have exactly `points`.
        for (size_t i = 0; i < bucket.size(); ++i) {
            const HeapNode node = bucket[i];
            if (!SettleCell(scene, grid, node, rules)) continue;
            SpreadFrom(grid, node, rules, [&](const HeapNode& n) {
                g_buckets[size_t(n.p) % span].push_back(n);
                ++pending;
            });
        }
        pending -= bucket.size();
        bucket.clear();
    }
    return true;
}

// grid[cell] := 1 + the most points left on entering the cell from (x, y)
// with p points, under the rules; a cell already holding at least that keeps it.
void ValueFlood(StageScene& scene, CheckedVector<int32_t>& grid, int x, int y, int32_t p,
                unsigned rules) {
    // A start off the map (a damaged file's target cell) reaches nothing.
    if (p < 0 || !IsOnMap(x, y)) return;
    if (!(rules & kRouteTarget) && BucketFlood(scene, grid, x, y, p, rules)) return;
    g_heap.clear();
    g_heap.push_back({p, x, y});
    while (!g_heap.empty()) {
        std::pop_heap(g_heap.begin(), g_heap.end(), FewerPoints);
        const HeapNode node = g_heap.back();
        g_heap.pop_back();
        if (!SettleCell(scene, grid, node, rules)) continue;
        if ((rules & kRouteTarget) && node.x == g_flood.startX && node.y == g_flood.startY) {
            // Cells come off the heap with ever fewer points: nothing left
            // can reach the start with more.
            if (node.p > g_flood.best) g_flood.best = node.p;
            g_heap.clear();
            return;
        }
        SpreadFrom(grid, node, rules, [](const HeapNode& n) {
            g_heap.push_back(n);
            std::push_heap(g_heap.begin(), g_heap.end(), FewerPoints);
        });
    }
}

void StartFlood(UnitRecord* unit) {
    g_flood.mover = unit;
    g_flood.move = MovePoints(*unit);
}

// Nearest-cell search, one cell: a candidate or a cell to expand.
bool EnterNearest(StageScene& scene, int x, int y, int32_t p) {
    const int c = CellIndex(x, y);
    if (scene.m_VisitGrid.CheckedVectorAt(c) != 0) return false;
    scene.m_VisitGrid.CheckedVectorAt(c) = 1;
    if (p < 0) return false;
    const int32_t reach = scene.m_ReachGrid.CheckedVectorAt(c);
    if (reach > 0) {
        const int32_t d = std::abs(x - g_flood.targetX) + std::abs(y - g_flood.targetY);
        const int32_t cost = kFarDistance - reach;
        if (d < g_flood.bestDistance || (d == g_flood.bestDistance && cost < g_flood.bestCost)) {
            g_flood.bestDistance = d;
            g_flood.bestCost = cost;
            g_flood.candidateX = x;
            g_flood.candidateY = y;
        }
        return false;
    }
    return true;
}

}  // namespace

void StageScene::ComputeMoveRange(UnitRecord* unit, int x, int y) {
    if (!unit || !IsOnMap(x, y)) return;
    ClearGrid(m_MoveGrid);
    StartFlood(unit);
    if (UsesFlatMove(*unit))
        FloodMoveFlat(x, y, g_flood.move);
    else
        FloodMoveByTerrain(x, y, g_flood.move);
}

void StageScene::ComputeThreatArea(UnitRecord* unit, int x, int y) {
    if (!unit || !IsOnMap(x, y)) return;
    ClearGrid(m_ThreatGrid);
    StartFlood(unit);
    FloodThreat(x, y, g_flood.move);
}

void StageScene::ComputeNeighbourArea(UnitRecord* unit, int x, int y, int keepCentre) {
    if (!unit || !IsOnMap(x, y)) return;
    ClearGrid(m_AreaGrid);
    StartFlood(unit);
    FloodRadius(x, y, 1);
    if (keepCentre == 0) m_AreaGrid.CheckedVectorAt(CellIndex(x, y)) = 0;
}

void StageScene::ComputeDistanceField(UnitRecord* unit, int ux, int uy, int tx, int ty) {
    if (!unit || !IsOnMap(ux, uy)) return;
    ClearGrid(m_DistGrid);
    StartFlood(unit);
    if (UsesFlatMove(*unit))
        FloodDistanceFlat(tx, ty, kUnlimitedPoints);
    else if (SystemData.m_bRouteIgnoresReach != 0)
        FloodDistanceFree(tx, ty, kUnlimitedPoints);
    else
        FloodDistanceByTerrain(tx, ty, kUnlimitedPoints);
    for (int32_t& cell : m_DistGrid) cell = kFarDistance - cell;
}

int StageScene::PathScore(UnitRecord* unit, int ax, int ay, int bx, int by, int& outX, int& outY) {
    outX = -1;
    outY = -1;
    if (!unit || !IsOnMap(ax, ay)) return 0;
    StartFlood(unit);
    g_flood.startX = ax;
    g_flood.startY = ay;
    g_flood.best = -1;
    ClearGrid(m_DistGrid);

    // Direct route, searched from the target toward the unit.
    bool terrainRules = false;
    if (UsesFlatMove(*unit)) {
        PathFloodFlat(bx, by, kUnlimitedPoints);
    } else if (SystemData.m_bRouteIgnoresReach != 0) {
        PathFloodFree(bx, by, kUnlimitedPoints);
    } else {
        terrainRules = true;
        PathFloodByTerrain(bx, by, kUnlimitedPoints);
    }
    if (g_flood.best != -1) return kFarDistance - g_flood.best;
    if (!terrainRules) return -1;

    // No direct route: the cell the unit can reach that lies nearest to the
    // target, and the route from there.
    ClearGrid(m_ReachGrid);
    PathFloodReach(ax, ay, kUnlimitedPoints);
    ClearGrid(m_VisitGrid);
    g_flood.targetX = bx;
    g_flood.targetY = by;
    g_flood.bestDistance = kUnlimitedPoints;
    g_flood.bestCost = kUnlimitedPoints;
    g_flood.candidateX = -1;
    g_flood.candidateY = -1;
    PathFindNearest(bx, by, kUnlimitedPoints);
    if (g_flood.candidateX == -1) {
        DebugMesBoxF("%s", SjisLiteral("ここには来ないはず…").c_str());
        return -1;
    }
    outX = g_flood.candidateX;
    outY = g_flood.candidateY;
    g_flood.best = -1;
    ClearGrid(m_DistGrid);
    PathFloodByTerrain(outX, outY, kUnlimitedPoints);
    return g_flood.best != -1 ? 1100000 - g_flood.best : -1;
}

void StageScene::FloodMoveByTerrain(int x, int y, int p) {
    ValueFlood(*this, m_MoveGrid, x, y, p, kTerrainCost | kStopImpassable | kStopOpponents);
}

void StageScene::FloodMoveFlat(int x, int y, int p) {
    ValueFlood(*this, m_MoveGrid, x, y, p, kStopImpassable | kStopOpponents);
}

void StageScene::FloodRadius(int x, int y, int p) {
    ValueFlood(*this, m_AreaGrid, x, y, p, 0);
}

// Every cell within p steps of (x, y) through cells of the move range on
// which the mover can stand flags its neighbours. Counted breadth-first by
// steps: the same cells as walking every path of at most p steps.
void StageScene::FloodThreat(int x, int y, int p) {
    if (p < 0 || m_MoveGrid.CheckedVectorAt(CellIndex(x, y)) < 1) return;
    g_steps.assign(m_MoveGrid.size(), -1);
    g_queue.clear();
    g_queue.push_back({0, x, y});
    g_steps[CellIndex(x, y)] = 0;
    for (size_t head = 0; head < g_queue.size(); ++head) {
        const HeapNode cell = g_queue[head];
        UnitRecord* unit = m_UnitGrid.CheckedVectorAt(CellIndex(cell.x, cell.y));
        if (!unit || !IsActiveOnMap(unit) || unit == g_flood.mover) FlagNeighbours(cell.x, cell.y);
        if (cell.p >= p) continue;
        for (int k = 0; k < 4; ++k) {
            const int nx = cell.x + kNeighbourDx[k];
            const int ny = cell.y + kNeighbourDy[k];
            if (!IsOnMap(nx, ny)) continue;
            const int c = CellIndex(nx, ny);
            if (m_MoveGrid.CheckedVectorAt(c) < 1 || g_steps[c] != -1) continue;
            g_steps[c] = cell.p + 1;
            g_queue.push_back({cell.p + 1, nx, ny});
        }
    }
}

void StageScene::FlagNeighbours(int x, int y) {
    for (int k = 0; k < 4; ++k) {
        const int nx = x + kNeighbourDx[k];
        const int ny = y + kNeighbourDy[k];
        if (IsOnMap(nx, ny)) m_ThreatGrid.CheckedVectorAt(CellIndex(nx, ny)) = 1;
    }
}

void StageScene::FloodDistanceByTerrain(int x, int y, int p) {
    ValueFlood(*this, m_DistGrid, x, y, p, kTerrainCost | kStopImpassable | kMoveLimit);
}

void StageScene::FloodDistanceFree(int x, int y, int p) {
    ValueFlood(*this, m_DistGrid, x, y, p, kTerrainCost | kStopImpassable);
}

void StageScene::FloodDistanceFlat(int x, int y, int p) {
    ValueFlood(*this, m_DistGrid, x, y, p, kStopImpassable);
}

void StageScene::PathFloodByTerrain(int x, int y, int p) {
    ValueFlood(*this, m_DistGrid, x, y, p,
               kTerrainCost | kStopImpassable | kMoveLimit | kRouteTarget | kStartExempt);
}

void StageScene::PathFloodFree(int x, int y, int p) {
    ValueFlood(*this, m_DistGrid, x, y, p, kTerrainCost | kStopImpassable | kRouteTarget);
}

void StageScene::PathFloodFlat(int x, int y, int p) {
    ValueFlood(*this, m_DistGrid, x, y, p, kStopImpassable | kRouteTarget);
}

void StageScene::PathFloodReach(int x, int y, int p) {
    ValueFlood(*this, m_ReachGrid, x, y, p, kTerrainCost | kStopImpassable | kMoveLimit);
}

// Depth-first from the target in the neighbour order; a cell is visited once
// and cells the unit can reach end the walk as candidates.
void StageScene::PathFindNearest(int x, int y, int p) {
    g_stack.clear();
    if (!IsOnMap(x, y)) return;
    if (EnterNearest(*this, x, y, p)) g_stack.push_back({x, y, p, 0});
    while (!g_stack.empty()) {
        SearchFrame& top = g_stack.back();
        if (top.next == 4) {
            g_stack.pop_back();
            continue;
        }
        const int k = top.next++;
        const int nx = top.x + kNeighbourDx[k];
        const int ny = top.y + kNeighbourDy[k];
        if (!IsOnMap(nx, ny)) continue;
        const int32_t np = top.p - EntryCost(nx, ny);
        if (EnterNearest(*this, nx, ny, np)) g_stack.push_back({nx, ny, np, 0});
    }
}
