// How the stage's floods cost with the map: placing a unit on an occupied
// cell (the nearest-free-cell search) on 100 × 100 and 1000 × 1000 maps, and
// the movement range, threat area, distance field and approach of an enemy
// on a 1000 × 1000 map of plains, hills and walls with gaps.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "data/class_record.h"
#include "data/database_tables.h"
#include "data/enemy_record.h"
#include "data/friend_record.h"
#include "data/land_record.h"
#include "data/stage_record.h"
#include "data/system_record.h"
#include "scenes/stage/stage_scene.h"

namespace {

enum Land { kPlain, kHill, kWall };
constexpr int kWalker = 1;

struct Stage {
    std::unique_ptr<StageScene> scene;
    FriendRecord blocker, target;
    EnemyRecord mover;
};

// A size × size map; walls every 16 rows with a gap every 16 cells, hills
// scattered; the grids sized to it.
void MakeStage(Stage& s, int size) {
    ResetDatabase();
    LandTable.resize(3);
    LandTable[kHill].m_nMoveCost = 2;
    LandTable[kWall].m_bImpassable = 1;
    ClassTable.resize(2);
    ClassTable[kWalker].m_nMove = 8;
    AssignTableIds();
    CurrentStage.Resize(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            CurrentStage.m_Tiles.CheckedVectorAt(CellIndex(x, y)) =
                (y % 16 == 15 && x % 16 != 0) ? kWall
                : (x * 7 + y * 3) % 11 == 0   ? kHill
                                              : kPlain;
    s.scene = std::make_unique<StageScene>();
    StageScene& scene = *s.scene;
    const size_t cells = CurrentStage.m_Tiles.size();
    scene.m_UnitGrid.assign(cells, nullptr);
    for (CheckedVector<int32_t>* grid :
         {&scene.m_MoveGrid, &scene.m_ThreatGrid, &scene.m_AreaGrid, &scene.m_DistGrid,
          &scene.m_VisitGrid, &scene.m_ReachGrid, &scene.m_FreeGrid})
        grid->assign(cells, 0);
    for (UnitRecord* u : {static_cast<UnitRecord*>(&s.blocker), static_cast<UnitRecord*>(&s.target),
                          static_cast<UnitRecord*>(&s.mover)}) {
        u->m_nClass = kWalker;
        u->m_bDeployed = 1;
    }
    s.mover.m_bEnemy = 1;
}

// Placement onto the centre of a map whose cells are all held but the last
// row (the nearest free cell far away), or whose 9 × 9 block around the
// centre is held (near).
void BM_PlaceUnitNear(benchmark::State& state) {
    const int size = int(state.range(0));
    const bool far = state.range(1) != 0;
    Stage s;
    MakeStage(s, size);
    StageScene& scene = *s.scene;
    const int c = size / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool held = far ? y < size - 1 : std::abs(x - c) <= 4 && std::abs(y - c) <= 4;
            if (held) scene.m_UnitGrid.CheckedVectorAt(CellIndex(x, y)) = &s.blocker;
        }
    FriendRecord placed;
    placed.m_bDeployed = 1;
    for (auto _ : state) {
        if (!scene.PlaceUnitNear(&placed, c, c)) state.SkipWithError("no free cell");
        scene.m_UnitGrid.CheckedVectorAt(CellIndex(placed.m_nX, placed.m_nY)) = nullptr;
    }
    state.SetLabel(far ? "free cells only on the last row" : "free cells past a 9x9 block");
}
BENCHMARK(BM_PlaceUnitNear)
    ->ArgsProduct({{100, 1000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2);

// An enemy at the centre of a 1000 × 1000 map with an ally 400 cells away.
struct EnemyTurn : Stage {
    static constexpr int kSize = 1000, kX = 500, kY = 500, kTx = 900, kTy = 800;
    EnemyTurn() {
        MakeStage(*this, kSize);
        scene->m_UnitGrid.CheckedVectorAt(CellIndex(kX, kY)) = &mover;
        scene->m_UnitGrid.CheckedVectorAt(CellIndex(kTx, kTy)) = &target;
        mover.m_nX = kX, mover.m_nY = kY;
        target.m_nX = kTx, target.m_nY = kTy;
    }
};

void BM_MoveRange(benchmark::State& state) {
    EnemyTurn t;
    for (auto _ : state) t.scene->ComputeMoveRange(&t.mover, t.kX, t.kY);
}
BENCHMARK(BM_MoveRange)->Unit(benchmark::kMillisecond);

void BM_ThreatArea(benchmark::State& state) {
    EnemyTurn t;
    for (auto _ : state) {
        t.scene->ComputeMoveRange(&t.mover, t.kX, t.kY);
        t.scene->ComputeThreatArea(&t.mover, t.kX, t.kY);
    }
}
BENCHMARK(BM_ThreatArea)->Unit(benchmark::kMillisecond);

// The distance field toward the target covers the whole map.
void BM_DistanceField(benchmark::State& state) {
    EnemyTurn t;
    for (auto _ : state) t.scene->ComputeDistanceField(&t.mover, t.kX, t.kY, t.kTx, t.kTy);
}
BENCHMARK(BM_DistanceField)->Unit(benchmark::kMillisecond);

// The approach: move range and the walk over it by the distance field.
void BM_Approach(benchmark::State& state) {
    EnemyTurn t;
    t.scene->ComputeDistanceField(&t.mover, t.kX, t.kY, t.kTx, t.kTy);
    for (auto _ : state) {
        t.scene->ComputeMoveRange(&t.mover, t.kX, t.kY);
        t.scene->ComputeApproach(&t.mover, t.kX, t.kY, t.kTx, t.kTy);
    }
}
BENCHMARK(BM_Approach)->Unit(benchmark::kMillisecond);

// The route score of the enemy orders: a direct route across the map.
void BM_PathScore(benchmark::State& state) {
    EnemyTurn t;
    int ox = 0, oy = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(t.scene->PathScore(&t.mover, t.kX, t.kY, t.kTx, t.kTy, ox, oy));
}
BENCHMARK(BM_PathScore)->Unit(benchmark::kMillisecond);

}  // namespace
