/*
 * Builds a stage scene for logic tests on a map drawn as text. SetUp fills the global land, class,
 * skill and item tables and creates the scene, and TearDown resets them so that nothing carries
 * over to the next test. A test then calls Map, which sizes the stage and every grid, and after it
 * Ally or Enemy, which write the unit into the grid cell that Map made. The scene holds plain
 * pointers to these units, so their records must stay at one address while it lives.
 */
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "data/database_tables.h"
#include "data/enemy_record.h"
#include "data/friend_record.h"
#include "data/progress_record.h"
#include "data/stage_record.h"
#include "data/system_record.h"
#include "scenes/stage/stage_scene.h"

// Terrains of the test maps, by map character.
enum TestLand { kPlain = 0, kHill = 1, kWall = 2, kRiver = 3 };
// Classes: 1 walks (4 points, terrain costs), 2 flies (4 points, every cell 1).
constexpr int kWalker = 1;
constexpr int kFlier = 2;

// A stage scene on a small map drawn as text ('.' plain, 'h' hill of cost 3,
// '#' impassable wall, '~' river of cost 9), with units placed by the test.
class MapLogicFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDatabase();
        ResetProgress();
        SystemData.m_dAttackRate = 1.0;
        SystemData.m_dDefenceRate = 1.0;
        SystemData.m_dAttackerActions = 1.0;
        SystemData.m_bRouteIgnoresReach = 0;
        LandTable.resize(4);
        LandTable[kHill].m_nMoveCost = 3;
        LandTable[kWall].m_bImpassable = 1;
        LandTable[kRiver].m_nMoveCost = 9;
        ClassTable.resize(3);
        ClassTable[kWalker].m_nMove = 4;
        ClassTable[kFlier].m_nMove = 4;
        ClassTable[kFlier].m_bFlatMove = 1;
        SkillTable.resize(4);
        ItemTable.resize(4);
        AssignTableIds();
        scene = std::make_unique<StageScene>();
        // Enemy hands out references and stores pointers to these records, so the container must
        // not grow past the reserved room: a 33rd enemy could move all the earlier ones.
        scene->m_OwnedEnemies.reserve(32);
    }

    void TearDown() override {
        // Members are destroyed in reverse order of declaration, which would end allies before the
        // scene that points to them. The reset here makes the scene go first.
        scene.reset();
        ResetDatabase();
        ResetProgress();
    }

    // The map from its rows; every grid sized to it and cleared.
    void Map(const std::vector<std::string>& rows) {
        // The first row sets the width, so there must be at least one row and none may be shorter
        // than the first.
        CurrentStage.Resize(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
        for (int y = 0; y < CurrentStage.m_nHeight; ++y) {
            for (int x = 0; x < CurrentStage.m_nWidth; ++x) {
                const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
                CurrentStage.m_Tiles.CheckedVectorAt(CellIndex(x, y)) = c == 'h'   ? kHill
                                                                        : c == '#' ? kWall
                                                                        : c == '~' ? kRiver
                                                                                   : kPlain;
            }
        }
        const size_t cells = CurrentStage.m_Tiles.size();
        // This also forgets units already placed, another reason to call Map before Ally and
        // Enemy.
        scene->m_UnitGrid.assign(cells, nullptr);
        for (CheckedVector<int32_t>* grid :
             {&scene->m_MoveGrid, &scene->m_ThreatGrid, &scene->m_AreaGrid, &scene->m_DistGrid,
              &scene->m_VisitGrid, &scene->m_ReachGrid, &scene->m_FreeGrid})
            grid->assign(cells, 0);
    }

    // Slot 0 holds HP and slot 1 SP, with the maximum in m_nBase. A call that names HP alone also
    // sets SP to 0 of 0.
    void Stats(UnitRecord& unit, int hp, int maxHp, int sp = 0, int maxSp = 0) {
        unit.m_Stats[0].m_nBase = maxHp;
        unit.m_Stats[0].m_nValue = hp;
        unit.m_Stats[1].m_nBase = maxSp;
        unit.m_Stats[1].m_nValue = sp;
    }

    FriendRecord& Ally(int x, int y, int cls = kWalker) {
        FriendRecord& unit = allies.emplace_back();
        unit.m_nClass = cls;
        unit.m_bEnemy = 0;
        unit.m_bDeployed = 1;
        unit.m_nX = x;
        unit.m_nY = y;
        Stats(unit, 20, 20);
        scene->m_Allies.push_back(&unit);
        scene->m_UnitGrid.CheckedVectorAt(CellIndex(x, y)) = &unit;
        return unit;
    }

    // Group 0 is the active one; a test passes another group to get an enemy that does not block
    // movement.
    EnemyRecord& Enemy(int x, int y, int cls = kWalker, int group = 0) {
        EnemyRecord& unit = scene->m_OwnedEnemies.emplace_back();
        unit.m_nClass = cls;
        unit.m_bDeployed = 1;
        unit.m_nEnemyGroup = group;
        unit.m_nX = x;
        unit.m_nY = y;
        unit.m_Skills.assign(SkillTable.size(), SkillSlot());
        Stats(unit, 20, 20);
        scene->m_Enemies.push_back(&unit);
        scene->m_UnitGrid.CheckedVectorAt(CellIndex(x, y)) = &unit;
        return unit;
    }

    // The grid over the map, one text row per map row, values separated by spaces.
    static std::vector<std::string> GridRows(const CheckedVector<int32_t>& grid) {
        std::vector<std::string> rows;
        for (int y = 0; y < CurrentStage.m_nHeight; ++y) {
            std::string row;
            for (int x = 0; x < CurrentStage.m_nWidth; ++x) {
                if (x > 0) row += ' ';
                row += std::to_string(grid.CheckedVectorAt(CellIndex(x, y)));
            }
            rows.push_back(row);
        }
        return rows;
    }

    static int At(const CheckedVector<int32_t>& grid, int x, int y) {
        return grid.CheckedVectorAt(CellIndex(x, y));
    }

    std::unique_ptr<StageScene> scene;
    // A deque keeps references to its elements valid when more are added at the end, so no reserve
    // is needed here.
    std::deque<FriendRecord> allies;
};
