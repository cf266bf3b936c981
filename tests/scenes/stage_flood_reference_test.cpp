// The floods against a literal depth-first, recursive model of their rules
// on many small random maps: the grids, route scores, substitute cells,
// approach destinations and nearest free cells (ties included) must come out
// the same.
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "stage_logic_fixture.h"

namespace {

// Starting points of the route floods. A flooded cell stores its points plus one, so the start
// holds 1000000 and 1000000 minus a cell's value is the cost of getting there.
constexpr int kBudget = 999999;
// The order of the four directions is part of the rules: with equal values the cell found first
// wins, so another order would give other winners.
constexpr int kDx[4] = {0, 0, -1, 1};
constexpr int kDy[4] = {-1, 1, 0, 0};

bool InMap(int x, int y) {
    return x >= 0 && x < CurrentStage.m_nWidth && y >= 0 && y < CurrentStage.m_nHeight;
}
int Cost(int x, int y) {
    return LandTable[static_cast<size_t>(TileAt(x, y))].m_nMoveCost;
}
bool Wall(int x, int y) {
    return LandTable[static_cast<size_t>(TileAt(x, y))].m_bImpassable != 0;
}

// The recursive floods, written from the rules as they read.
struct Model {
    StageScene& scene;
    UnitRecord* mover;
    int move;
    // A flat mover pays 1 for each step and is not held back by costly land; walls still stop it.
    bool flat;
    int ax = -1, ay = -1;  // the route's start
    // Points left when a route flood arrives at the route's start, or -1 while it has not arrived.
    int best = -1;
    int tx = 0, ty = 0;  // nearest-cell search and approach target
    int bestDistance = 0, bestCost = 0, cx = -1, cy = -1;
    int approachBest = 0, balance = 0;
    // PathScore sizes the other two from grid, so grid must have the map's size before the first
    // call.
    std::vector<int32_t> grid, reach, visit;

    struct Rules {
        // The switches: terrain charges the land's cost instead of 1 per step, opponents makes
        // active units of the other side block, limit refuses cells dearer than the mover's move,
        // route stops at the start cell and drops hopeless branches, and exempt frees that start
        // cell from the limit.
        bool terrain, opponents, limit, route, exempt;
    };

    // Floods g from (x, y) with p points. A cell stores p + 1, so 0 means unreached, and it is
    // entered again only with more points than before. With 3 points and flat steps the first cell
    // gets 4, its neighbours 3, and the flood ends after the cells that get 1.
    void Value(std::vector<int32_t>& g, int x, int y, int p, Rules r) {
        const size_t c = static_cast<size_t>(CellIndex(x, y));
        if (p < 0 || g[c] > p || Wall(x, y)) return;
        // Points only shrink along a path, so a branch that is no better than the best arrival
        // cannot improve it.
        if (r.route && p <= best) return;
        if (r.opponents) {
            UnitRecord* u = scene.m_UnitGrid[c];
            if (u && scene.IsActiveOnMap(u) && u->m_bEnemy != mover->m_bEnemy) return;
        }
        g[c] = p + 1;
        if (r.route && x == ax && y == ay) {
            best = p;
            return;
        }
        for (int k = 0; k < 4; ++k) {
            const int nx = x + kDx[k], ny = y + kDy[k];
            if (!InMap(nx, ny)) continue;
            const bool exempt = r.exempt && nx == ax && ny == ay;
            if (r.limit && !exempt && Cost(nx, ny) > move) continue;
            Value(g, nx, ny, p - (r.terrain ? Cost(nx, ny) : 1), r);
        }
    }

    // Looks for the reachable cell closest to the target, walking outward from it through walls
    // too. A cell with reach is a candidate and is not walked past. Straight distance decides,
    // then route cost, then the first one found, because both comparisons are strict.
    void Nearest(int x, int y, int p) {
        const size_t c = static_cast<size_t>(CellIndex(x, y));
        if (visit[c] != 0) return;
        visit[c] = 1;
        if (p < 0) return;
        if (reach[c] > 0) {
            const int d = std::abs(x - tx) + std::abs(y - ty);
            // Turns the stored value back into a cost: a cell reached at cost 4 keeps 999995
            // points, stores 999996 and gives 4.
            const int cost = 1000000 - reach[c];
            if (d < bestDistance || (d == bestDistance && cost < bestCost)) {
                bestDistance = d;
                bestCost = cost;
                cx = x;
                cy = y;
            }
            return;
        }
        for (int k = 0; k < 4; ++k) {
            const int nx = x + kDx[k], ny = y + kDy[k];
            if (InMap(nx, ny)) Nearest(nx, ny, p - Cost(nx, ny));
        }
    }

    // Floods from the destination back to the start, so the start cell's cost is paid and the
    // destination's is not. A direct route of cost 4 leaves 999995 points and scores 5. If there
    // is none, the nearest reachable cell stands in for the destination, is returned in outX and
    // outY, and the same cost scores 100005. No route at all gives -1.
    int PathScore(int fromX, int fromY, int toX, int toY, int& outX, int& outY) {
        outX = outY = -1;
        ax = fromX;
        ay = fromY;
        best = -1;
        grid.assign(grid.size(), 0);
        const bool ignores = SystemData.m_bRouteIgnoresReach != 0;
        Value(grid, toX, toY, kBudget, {!flat, false, !flat && !ignores, true, true});
        if (best != -1) return 1000000 - best;
        // No move limit was applied in these cases, so no substitute cell is looked for.
        if (flat || ignores) return -1;
        reach.assign(grid.size(), 0);
        Value(reach, ax, ay, kBudget, {true, false, true, false, false});
        visit.assign(grid.size(), 0);
        tx = toX;
        ty = toY;
        bestDistance = bestCost = kBudget;
        cx = cy = -1;
        Nearest(toX, toY, kBudget);
        if (cx == -1) return -1;
        outX = cx;
        outY = cy;
        best = -1;
        grid.assign(grid.size(), 0);
        Value(grid, cx, cy, kBudget, {true, false, true, true, true});
        return best != -1 ? 1100000 - best : -1;
    }

    // Walks the scene's move grid from the mover's cell and writes the best destination into the
    // mover. The scene's move range and distance field must be computed before. A cell whose value
    // is above points + 1 can be reached more cheaply another way, so this path gives up there.
    void Approach(int x, int y, int points) {
        const size_t c = static_cast<size_t>(CellIndex(x, y));
        const int mg = scene.m_MoveGrid[c];
        if (mg <= 0 || mg > points + 1) return;
        UnitRecord* u = scene.m_UnitGrid[c];
        const bool occupied = u && scene.IsActiveOnMap(u) && u != mover;
        if (!occupied) {
            const int dx = std::abs(tx - x), dy = std::abs(ty - y);
            // Cells beside the target count as distance 1 whatever the land costs. Elsewhere, a
            // cell the distance field did not reach holds 1000000, which is above the starting
            // best of 999999, so it is never chosen.
            const int g = dx + dy <= 1 ? 1 : scene.m_DistGrid[c];
            // Between equal distances the cell lying more diagonally to the target wins: offsets 2
            // and 2 give 0, offsets 4 and 0 give 4.
            const int b = std::abs(dx - dy);
            if (g < approachBest || (g == approachBest && b < balance)) {
                mover->m_nDestX = x;
                mover->m_nDestY = y;
                approachBest = g;
                balance = b;
            }
        }
        for (int k = 0; k < 4; ++k) {
            const int nx = x + kDx[k], ny = y + kDy[k];
            // An occupied cell can be passed through, but not to step straight onto the target.
            if (!InMap(nx, ny) || (occupied && nx == tx && ny == ty)) continue;
            if (!flat && Cost(nx, ny) > move) continue;
            Approach(nx, ny, points - (flat ? 1 : Cost(nx, ny)));
        }
    }
};

using StageFloodModel = MapLogicFixture;

TEST_F(StageFloodModel, FloodsMatchTheDepthFirstRulesOnRandomMaps) {
    // The fixed seed gives the same maps on every run, so a failing round can be repeated.
    std::mt19937 rng(20240607);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const char terrain[] = "....h#~";
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        // The framework sets up once per test, so every round builds its own state here and drops
        // its scene at the end.
        SetUp();
        const int width = 3 + pick(5), height = 3 + pick(4);
        std::vector<std::string> rows(static_cast<size_t>(height), std::string());
        for (std::string& row : rows)
            for (int x = 0; x < width; ++x) row += terrain[pick(7)];
        Map(rows);
        SystemData.m_bRouteIgnoresReach = pick(3) == 0;
        const int cls = pick(4) == 0 ? kFlier : kWalker;
        ClassTable[static_cast<size_t>(cls)].m_nMove = 1 + pick(6);
        // Takes any land, walls included. The loop ends because the smallest map has 9 cells and
        // at most 5 units are placed.
        auto freeCell = [&](int& x, int& y) {
            do {
                x = pick(width);
                y = pick(height);
            } while (scene->m_UnitGrid.CheckedVectorAt(CellIndex(x, y)));
        };
        int x = 0, y = 0;
        freeCell(x, y);
        EnemyRecord& mover = Enemy(x, y, cls);
        for (int n = pick(5); n > 0; --n) {
            int ux = 0, uy = 0;
            freeCell(ux, uy);
            if (pick(2))
                Ally(ux, uy);
            else
                Enemy(ux, uy, kWalker, pick(3) == 0 ? 4 : 0);
        }
        Model model{*scene, &mover, ClassTable[static_cast<size_t>(cls)].m_nMove, cls == kFlier};
        model.grid.assign(scene->m_MoveGrid.size(), 0);

        // Move range.
        std::vector<int32_t> moves(scene->m_MoveGrid.size(), 0);
        model.Value(moves, x, y, model.move, {!model.flat, true, false, false, false});
        scene->ComputeMoveRange(&mover, x, y);
        ASSERT_EQ(std::vector<int32_t>(scene->m_MoveGrid.begin(), scene->m_MoveGrid.end()), moves);

        // Route to a random cell.
        const int bx = pick(width), by = pick(height);
        int ox = 0, oy = 0, mx = 0, my = 0;
        const int expected = model.PathScore(x, y, bx, by, mx, my);
        ASSERT_EQ(scene->PathScore(&mover, x, y, bx, by, ox, oy), expected);
        ASSERT_EQ(ox, mx);
        ASSERT_EQ(oy, my);

        // Distance field toward it, then the approach over both grids.
        std::vector<int32_t> dist(scene->m_DistGrid.size(), 0);
        const bool ignores = SystemData.m_bRouteIgnoresReach != 0;
        model.Value(dist, bx, by, kBudget,
                    {!model.flat, false, !model.flat && !ignores, false, false});
        for (int32_t& cell : dist) cell = 1000000 - cell;
        scene->ComputeDistanceField(&mover, x, y, bx, by);
        ASSERT_EQ(std::vector<int32_t>(scene->m_DistGrid.begin(), scene->m_DistGrid.end()), dist);

        // No cell has the coordinate -7, so finding no destination is compared as well. The reset
        // before the scene's turn keeps the model's answer from passing for the scene's.
        mover.m_nDestX = mover.m_nDestY = -7;
        model.tx = bx;
        model.ty = by;
        model.approachBest = model.balance = kBudget;
        // The model reads the scene's two grids here, which the checks above have already matched
        // against its own.
        model.Approach(x, y, model.move);
        const CellPos modelDest{mover.m_nDestX, mover.m_nDestY};
        mover.m_nDestX = mover.m_nDestY = -7;
        scene->ComputeApproach(&mover, x, y, bx, by);
        ASSERT_EQ((CellPos{mover.m_nDestX, mover.m_nDestY}), modelDest);
        scene.reset();
    }
}

// The nearest-free-cell flood as its rules read: depth first, one point per
// step whatever the terrain; the first cell to reach the highest value among
// those without an active unit wins.
struct NearestFreeModel {
    StageScene& scene;
    std::vector<int32_t> grid;
    int best = -1, bx = -1, by = -1;

    // Walls and units do not stop the flood; they matter at most for who may win. A cell's value
    // can rise on a later visit, and the strict comparison keeps the first cell that got the
    // highest value.
    void Flood(int x, int y, int p) {
        int32_t& value = grid[static_cast<size_t>(CellIndex(x, y))];
        if (value > p) return;
        value = p + 1;
        if (!scene.IsActiveOnMap(scene.m_UnitGrid[static_cast<size_t>(CellIndex(x, y))]) &&
            value > best) {
            best = value;
            bx = x;
            by = y;
        }
        for (int k = 0; k < 4; ++k)
            if (InMap(x + kDx[k], y + kDy[k])) Flood(x + kDx[k], y + kDy[k], p - 1);
    }
};

TEST_F(StageFloodModel, NearestFreeCellMatchesTheDepthFirstRulesOnRandomMaps) {
    std::mt19937 rng(777);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        SetUp();
        const int width = 1 + pick(7), height = 1 + pick(6);
        // The map is nothing but one kind of land that the flood has to ignore.
        Map(std::vector<std::string>(static_cast<size_t>(height), std::string(width, '#')));
        // Units on a random share of the cells: active allies and enemies,
        // enemies of an inactive group, allies that are down.
        const int crowd = pick(4);
        // A cell gets a unit with a chance of (crowd + 1) in 4, so crowd 3 fills the map and can
        // leave no free cell at all.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (pick(4) > crowd) continue;
                const int kind = pick(6);
                if (kind == 0)
                    Enemy(x, y, kWalker, 4);
                else if (kind == 1)
                    Ally(x, y).m_bDown = 1;
                else if (kind < 4)
                    Ally(x, y);
                else
                    Enemy(x, y);
            }
        int sx = pick(width), sy = pick(height);
        // The starting cell always has a unit on it, though perhaps an inactive one, which still
        // leaves the cell free to take.
        if (!scene->m_UnitGrid[static_cast<size_t>(CellIndex(sx, sy))]) Ally(sx, sy);
        FriendRecord& mover = allies.emplace_back();
        mover.m_bDeployed = 1;

        NearestFreeModel model{*scene, std::vector<int32_t>(scene->m_FreeGrid.size(), 0)};
        model.Flood(sx, sy, kBudget);
        const bool placed = scene->PlaceUnitNear(&mover, sx, sy);
        // Placing must fail exactly when the model found no cell; the grids are compared in both
        // cases.
        ASSERT_EQ(placed, model.bx != -1);
        if (placed) {
            ASSERT_EQ((CellPos{mover.m_nX, mover.m_nY}), (CellPos{model.bx, model.by}));
        }
        ASSERT_EQ(std::vector<int32_t>(scene->m_FreeGrid.begin(), scene->m_FreeGrid.end()),
                  model.grid);
        scene.reset();
    }
}

}  // namespace
