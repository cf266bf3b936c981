// Enemy orders on the map: the order choice with its target searches, the
// approach flood that picks the cell an enemy moves to, the carrying out of
// the choice, moving units on the grid and the acting ally's command menu.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "data/database_tables.h"
#include "data/enemy_ai_order.h"
#include "data/event_records.h"
#include "data/stage_record.h"
#include "data/system_record.h"
#include "data/truncate_to_int.h"
#include "scenes/battle/battle_formulas.h"
#include "scenes/battle/battle_sound.h"
#include "scenes/stage/stage_flood_rules.h"
#include "scenes/stage/stage_scene.h"
#include "scenes/stage/stage_support.h"

namespace {

// Indexes into m_Stats, read through Value(). The weapon target pairs attack with defence, the
// magic target pairs magic with resistance.
constexpr int kStatAttack = 2;
constexpr int kStatDefence = 3;
constexpr int kStatMagic = 4;
constexpr int kStatResistance = 5;

// Order targets and behaviours.
constexpr int32_t kTargetNearestFoe = 0;
constexpr int32_t kTargetWeaponDamage = 1;
constexpr int32_t kTargetMagicDamage = 2;
constexpr int32_t kTargetLowestHp = 3;
constexpr int32_t kTargetLeader = 4;
constexpr int32_t kTargetNearestFriend = 5;
constexpr int32_t kTargetMostDamaged = 6;
constexpr int32_t kTargetItself = 7;
constexpr int32_t kTargetDestination = 8;
constexpr int32_t kBehaviourApproach = 0;
constexpr int32_t kBehaviourFight = 1;
constexpr int32_t kBehaviourHeal = 2;

// The approach flood's state (one flood at a time, game thread only).
struct ApproachState {
    // The unit whose m_nDestX and m_nDestY the walk writes. Its own cell counts as free.
    UnitRecord* unit = nullptr;
    // The full allowance, not the points left. A terrain cell that costs more than this is skipped
    // outright.
    int32_t move = 0;
    bool flat = false;
    int targetX = 0;
    int targetY = 0;
    // Distance of the best free cell so far; lower wins, so it starts at kUnlimitedPoints.
    int32_t best = 0;
    // Tie-break for equal distances: how far the horizontal and vertical offsets differ. Lower
    // wins.
    int32_t balance = 0;
};
ApproachState g_approach;

// One cell of the walk's explicit stack, which takes the place of recursion. The points are those
// left on entering the cell, and occupied bars a step from here straight onto the target.
struct ApproachFrame {
    int x;
    int y;
    int32_t points;
    int next;  // the next neighbour to enter
    bool occupied;
};
std::vector<ApproachFrame> g_approachStack;
// Per cell, the points it was last expanded with. A cell reached again with
// the same points would walk the same cells again and change nothing.
std::vector<int32_t> g_expandedWith;

int32_t Value(const UnitRecord* unit, int stat) {
    return unit->m_Stats[stat].m_nValue;
}

// The unit's skill slot holding the skill, slot 0 when none does; null for
// a unit without slots.
SkillSlot* SlotHolding(EnemyRecord* unit, int32_t skill) {
    // The lookup falls back to slot 0, which does not exist in an empty list.
    if (unit->m_Skills.empty()) return nullptr;
    return &unit->m_Skills.CheckedVectorAt(unit->FindSkillSlot(skill));
}

}  // namespace

// Tries the orders in list order and stops at the first that succeeds. A null result does not mean
// failure: approach and destination orders succeed without a target, so callers have to read
// m_nAiBehaviour as well. An order that fails late may already have changed the unit's
// destination.
UnitRecord* StageScene::ChooseAiAction(EnemyRecord* unit) {
    if (!unit) {
        m_nAiBehaviour = 0;
        return nullptr;
    }
    for (EnemyAiOrder& order : unit->m_Orders) {
        // An unusable healing skill drops the order before the costly target search.
        if (order.m_nBehaviour == kBehaviourHeal) {
            SkillSlot* slot = SlotHolding(unit, order.m_nSkill);
            if (!slot || !CanUseSkillOutsideBattle(unit, *slot)) continue;
        }
        UnitRecord* target = nullptr;
        bool found = false;
        // Targets are dispatched by numeric range: 0 to 4 search the player side, 5 to 7 the own
        // side, 8 the position group. Renumbering the constants would send orders to the wrong
        // search.
        if (order.m_nTarget >= kTargetNearestFoe && order.m_nTarget <= kTargetLeader)
            found = AiTargetPlayerSide(unit, order, target);
        else if (order.m_nTarget >= kTargetNearestFriend && order.m_nTarget <= kTargetItself)
            found = AiTargetOwnSide(unit, order, target);
        else if (order.m_nTarget == kTargetDestination)
            found = AiMoveToDestination(unit, order, target);
        if (found) {
            m_nAiBehaviour = order.m_nBehaviour;
            return target;
        }
    }
    // No order held. The destination is put back on the unit's own cell because a rejected order
    // may have moved it through ComputeApproach.
    m_nAiBehaviour = 0;
    unit->m_nDestX = unit->m_nX;
    unit->m_nDestY = unit->m_nY;
    return nullptr;
}

// Scores the active allies, aims the approach at the best one and then checks the behaviour. The
// destination is set even when a fight order is refused afterwards; out is filled only for an
// accepted fight.
bool StageScene::AiTargetPlayerSide(EnemyRecord* unit, EnemyAiOrder& order, UnitRecord*& out) {
    out = nullptr;
    const int32_t target = order.m_nTarget;
    // Without a usable skill rule the order fails here, which gives the next order its turn.
    if (target == kTargetMagicDamage && !unit->HasUsableSkillRule()) return false;
    const int ux = unit->m_nX, uy = unit->m_nY;
    UnitRecord* best = nullptr;
    int64_t bestScore = -100000;
    int routeX = -1, routeY = -1;
    for (FriendRecord* ally : m_Allies) {
        if (!ally || !IsActiveOnMap(ally)) continue;
        // Range 1 limits the search to the threat grid and range 2 to the area grid; other values
        // search the whole map.
        if (order.m_nRange == 1 && !IsOnFlaggedCell(ally, m_ThreatGrid)) continue;
        if (order.m_nRange == 2 && !IsOnFlaggedCell(ally, m_AreaGrid)) continue;
        const int32_t hp = Value(ally, kStatHp);
        int64_t score = 0;
        int cx = -1, cy = -1;
        switch (target) {
            case kTargetNearestFoe: {
                const int cost = PathScore(unit, ux, uy, ally->m_nX, ally->m_nY, cx, cy);
                // -1 means no usable path. The continue leaves the switch and moves on to the next
                // ally.
                if (cost == -1) continue;
                // The cost is inverted so that the cheapest path gets the highest score.
                score = int64_t{kUnlimitedPoints} - cost;
                break;
            }
            case kTargetWeaponDamage:
            case kTargetMagicDamage: {
                const bool weapon = target == kTargetWeaponDamage;
                const int d = weapon ? DamageFormula(Value(unit, kStatAttack),
                                                     Value(ally, kStatDefence), 0, 0)
                                     : DamageFormula(Value(unit, kStatMagic),
                                                     Value(ally, kStatResistance), 0, 0);
                // Damage over all the attacker's actions minus the HP left. With damage 10 and two
                // actions, an ally at 15 HP scores 5 and one at 25 HP scores -5, so the one nearer
                // to falling is chosen.
                score = TruncateToInt(d * SystemData.m_dAttackerActions - hp);
                break;
            }
            case kTargetLowestHp:
                // Negated so that low HP wins: 8 HP scores -8 and beats 20 HP at -20.
                score = -int64_t{hp};
                break;
            default:
                // The leader becomes the best without a score.
                if (ally->m_bLeader != 0) best = ally;
                continue;
        }
        // Strictly greater, so on a tie the ally earlier in the list stays chosen.
        if (score > bestScore) {
            best = ally;
            bestScore = score;
            routeX = cx;
            routeY = cy;
        }
    }
    if (!best) return false;

    int dx = best->m_nX, dy = best->m_nY;
    if (SystemData.m_bRouteIgnoresReach == 0) {
        // Only the nearest search ran PathScore in the loop and kept the winner's route cell. The
        // other targets get theirs now, once, for the chosen ally.
        if (target != kTargetNearestFoe)
            PathScore(unit, ux, uy, best->m_nX, best->m_nY, routeX, routeY);
        // Both at -1 means no route cell was reported; the approach then aims at the ally's own
        // cell.
        if (routeX != -1 || routeY != -1) {
            dx = routeX;
            dy = routeY;
        }
    }
    // The field comes before the approach, which ranks its candidate cells by the distance grid.
    ComputeDistanceField(unit, ux, uy, dx, dy);
    ComputeApproach(unit, ux, uy, dx, dy);

    if (order.m_nBehaviour == kBehaviourApproach) return true;
    if (order.m_nBehaviour != kBehaviourFight) return false;
    // Even an order without a range limit may fight only a target standing on the threat grid. A
    // refusal lets the next order try.
    if (!IsOnFlaggedCell(best, order.m_nRange == 2 ? m_AreaGrid : m_ThreatGrid)) return false;
    out = best;
    return true;
}

// The same scheme over the enemy list. The unit itself can be chosen as most damaged or as itself,
// but not as the nearest friend.
bool StageScene::AiTargetOwnSide(EnemyRecord* unit, EnemyAiOrder& order, UnitRecord*& out) {
    out = nullptr;
    const int32_t target = order.m_nTarget;
    const int ux = unit->m_nX, uy = unit->m_nY;
    UnitRecord* best = nullptr;
    int64_t bestScore = -10000;
    int routeX = -1, routeY = -1;
    for (EnemyRecord* other : m_Enemies) {
        if (!other || !IsActiveOnMap(other)) continue;
        if (order.m_nRange == 1 && !IsOnFlaggedCell(other, m_ThreatGrid)) continue;
        if (order.m_nRange == 2 && !IsOnFlaggedCell(other, m_AreaGrid)) continue;
        if (target == kTargetNearestFriend) {
            // Left in, the unit would compete as its own nearest friend.
            if (other == unit) continue;
            int cx = -1, cy = -1;
            const int cost = PathScore(unit, ux, uy, other->m_nX, other->m_nY, cx, cy);
            if (cost == -1) continue;
            const int64_t score = int64_t{kUnlimitedPoints} - cost;
            if (score > bestScore) {
                best = other;
                bestScore = score;
                routeX = cx;
                routeY = cy;
            }
        } else if (target == kTargetMostDamaged) {
            // Base minus current HP: 12 of 30 gives 18. Units at full HP are left out, so the
            // order fails when nobody is hurt.
            const int64_t lost = int64_t{other->m_Stats[kStatHp].m_nBase} - Value(other, kStatHp);
            if (lost > 0 && lost > bestScore) {
                best = other;
                bestScore = lost;
            }
        } else if (target == kTargetItself && other == unit) {
            // The range tests above apply to the unit's own cell too.
            best = other;
        }
    }
    if (!best) return false;

    int dx = best->m_nX, dy = best->m_nY;
    if (SystemData.m_bRouteIgnoresReach == 0) {
        if (target != kTargetNearestFriend)
            PathScore(unit, ux, uy, best->m_nX, best->m_nY, routeX, routeY);
        if (routeX != -1 || routeY != -1) {
            dx = routeX;
            dy = routeY;
        }
    }
    ComputeDistanceField(unit, ux, uy, dx, dy);
    ComputeApproach(unit, ux, uy, dx, dy);

    if (order.m_nBehaviour == kBehaviourApproach) return true;
    if (order.m_nBehaviour != kBehaviourHeal) return false;
    if (!IsOnFlaggedCell(best, order.m_nRange == 2 ? m_AreaGrid : m_ThreatGrid)) return false;
    out = best;
    SkillSlot* slot = SlotHolding(unit, order.m_nSkill);
    if (slot && IsValidHealTarget(best, unit, *slot)) {
        // Kept for ApplyAiAction, which casts from this slot later.
        m_nAiSkillSlot = unit->FindSkillSlot(order.m_nSkill);
        return true;
    }
    out = nullptr;
    return false;
}

// Picks the cell of the order's position group with the cheapest path. It yields no target, and
// only the approach behaviour lets it succeed.
bool StageScene::AiMoveToDestination(EnemyRecord* unit, EnemyAiOrder& order, UnitRecord*& out) {
    out = nullptr;
    const PositionGroup* group = order.m_pDestGroup;
    if (!group) return false;
    const int ux = unit->m_nX, uy = unit->m_nY;
    const CellPos* best = nullptr;
    int64_t bestScore = -10000;
    int routeX = -1, routeY = -1;
    for (const CellPos& cell : group->m_Cells) {
        const int c = CellIndex(cell.x, cell.y);
        // Range 1 tests the move grid here, where the unit searches test the threat grid: the goal
        // is a cell to stand on.
        if (order.m_nRange == 1 && m_MoveGrid.CheckedVectorAt(c) == 0) continue;
        if (order.m_nRange == 2 && m_AreaGrid.CheckedVectorAt(c) == 0) continue;
        int cx = -1, cy = -1;
        const int cost = PathScore(unit, ux, uy, cell.x, cell.y, cx, cy);
        if (cost == -1) continue;
        const int64_t score = int64_t{kUnlimitedPoints} - cost;
        if (score > bestScore) {
            best = &cell;
            bestScore = score;
            routeX = cx;
            routeY = cy;
        }
    }
    if (!best) return false;

    int dx = best->x, dy = best->y;
    if (SystemData.m_bRouteIgnoresReach == 0 && (routeX != -1 || routeY != -1)) {
        dx = routeX;
        dy = routeY;
    }
    ComputeDistanceField(unit, ux, uy, dx, dy);
    ComputeApproach(unit, ux, uy, dx, dy);
    return order.m_nBehaviour == kBehaviourApproach;
}

bool StageScene::IsOnFlaggedCell(const UnitRecord* unit, CheckedVector<int32_t>& grid) {
    return unit && grid.CheckedVectorAt(CellIndex(unit->m_nX, unit->m_nY)) != 0;
}

// Moves nobody: it only stores a destination in the unit for a later move. When no free cell
// qualifies, the earlier destination stays.
void StageScene::ComputeApproach(UnitRecord* unit, int x, int y, int tx, int ty) {
    if (!unit || !IsOnMap(x, y)) return;
    g_approach.unit = unit;
    g_approach.move = MovePoints(*unit);
    g_approach.flat = UsesFlatMove(*unit);
    g_approach.targetX = tx;
    g_approach.targetY = ty;
    g_approach.best = kUnlimitedPoints;
    g_approach.balance = kUnlimitedPoints;
    if (g_approach.flat)
        FloodApproachFlat(x, y, g_approach.move);
    else
        FloodApproachByTerrain(x, y, g_approach.move);
}

namespace {

// One cell of the approach walk: false when it is not entered. A free cell is
// a destination candidate: the nearest to the target by the distance grid
// (any cell touching the target counting as nearest), then the most even
// split of the horizontal and vertical distance, then the first found.
bool EnterApproach(StageScene& scene, int x, int y, int32_t points, bool& occupied) {
    const int c = CellIndex(x, y);
    const int32_t move = scene.m_MoveGrid.CheckedVectorAt(c);
    // The grid value may exceed the points by at most one. A cell marked 4 is entered with 3
    // points but refused with 2, which discards poorer routes; zero or less lies outside the
    // range. The 64-bit sum cannot overflow.
    if (move <= 0 || move > int64_t{points} + 1) return false;
    int32_t& expanded = g_expandedWith.at(static_cast<size_t>(c));
    if (expanded == points) return false;
    expanded = points;

    UnitRecord* standing = scene.m_UnitGrid.CheckedVectorAt(c);
    // Inactive units do not block, and neither does the moving unit, so staying put remains a
    // candidate.
    occupied = standing && scene.IsActiveOnMap(standing) && standing != g_approach.unit;
    // An occupied cell can be crossed but never becomes the destination.
    if (occupied) return true;
    const int ax = std::abs(g_approach.targetX - x);
    const int ay = std::abs(g_approach.targetY - y);
    // With the target at (5,5), cell (5,4) has offsets 0 and 1 and counts as 1. Cell (4,4) sums to
    // 2 and takes its value from the distance grid.
    const int32_t g = ax + ay <= 1 ? 1 : scene.m_DistGrid.CheckedVectorAt(c);
    // Offsets 3 and 1 give 2, offsets 2 and 2 give 0, so the diagonal position wins at equal
    // distance.
    const int32_t balance = std::abs(ax - ay);
    if (g < g_approach.best || (g == g_approach.best && balance < g_approach.balance)) {
        g_approach.unit->m_nDestX = x;
        g_approach.unit->m_nDestY = y;
        g_approach.best = g;
        g_approach.balance = balance;
    }
    return true;
}

// Depth-first in the neighbour order over the cells of the move range that
// are reached with the most points the range allows.
void ApproachWalk(StageScene& scene, int x, int y, int32_t points) {
    // INT32_MIN marks a cell not yet expanded. Sizing by the move grid lets one cell index serve
    // both.
    g_expandedWith.assign(scene.m_MoveGrid.size(), INT32_MIN);
    g_approachStack.clear();
    bool occupied = false;
    if (EnterApproach(scene, x, y, points, occupied))
        g_approachStack.push_back({x, y, points, 0, occupied});
    while (!g_approachStack.empty()) {
        ApproachFrame& top = g_approachStack.back();
        if (top.next == 4) {
            g_approachStack.pop_back();
            continue;
        }
        // Advanced before any push: a push may reallocate the stack and leave top dangling, so
        // nothing uses top after it.
        const int k = top.next++;
        const int nx = top.x + kNeighbourDx[k];
        const int ny = top.y + kNeighbourDy[k];
        if (!IsOnMap(nx, ny)) continue;
        // The target cell can be entered from a free cell but not from an occupied one.
        if (top.occupied && nx == g_approach.targetX && ny == g_approach.targetY) continue;
        int32_t cost = 1;
        if (!g_approach.flat) {
            cost = EntryCost(nx, ny);
            // Compares with the full allowance; whether the points left suffice is decided in
            // EnterApproach.
            if (cost > g_approach.move) continue;
        }
        const int32_t np = top.points - cost;
        if (EnterApproach(scene, nx, ny, np, occupied))
            g_approachStack.push_back({nx, ny, np, 0, occupied});
    }
}

}  // namespace

// Sets the movement mode itself but relies on ComputeApproach for the unit, the target and the
// starting best values.
void StageScene::FloodApproachByTerrain(int x, int y, int points) {
    g_approach.flat = false;
    ApproachWalk(*this, x, y, points);
}

void StageScene::FloodApproachFlat(int x, int y, int points) {
    g_approach.flat = true;
    ApproachWalk(*this, x, y, points);
}

// True means a battle has been set up and is still to be fought. Healing is carried out on the
// spot and returns false, as does a plain approach. The fight branch reads m_pTarget and
// m_pActingEnemy, not the parameters.
bool StageScene::ApplyAiAction(UnitRecord* unit, UnitRecord* target) {
    if (m_nAiBehaviour == kBehaviourFight) {
        if (!m_pTarget) return false;
        m_pBattleAlly = m_pTarget;
        m_pBattleEnemy = m_pActingEnemy;
        // The battle takes the land under the target, not under the attacking enemy.
        m_nBattleLand = TileAt(m_pTarget->m_nX, m_pTarget->m_nY);
        return true;
    }
    if (m_nAiBehaviour == kBehaviourHeal) {
        PlaySystemSound(kSoundHeal);
        if (unit && m_nAiSkillSlot >= 0 &&
            static_cast<size_t>(m_nAiSkillSlot) < unit->m_Skills.size())
            UseSkillOnUnit(target, unit, unit->m_Skills.CheckedVectorAt(m_nAiSkillSlot));
    }
    return false;
}

// Refuses, changing nothing, when the unit is null, the given grid holds less than 1 at the cell
// or another unit stands there. Moving onto its own cell succeeds.
bool StageScene::MoveUnit(UnitRecord* unit, int x, int y, CheckedVector<int32_t>* grid) {
    if (!unit) return false;
    const int c = CellIndex(x, y);
    if (grid && grid->CheckedVectorAt(c) < 1) return false;
    UnitRecord* occupant = m_UnitGrid.CheckedVectorAt(c);
    if (occupant && occupant != unit) return false;
    // The old cell is cleared only when it still holds this unit: another unit
    // may have been placed there while this one's group was off.
    UnitRecord*& old = m_UnitGrid.CheckedVectorAt(CellIndex(unit->m_nX, unit->m_nY));
    if (old == unit) old = nullptr;
    // Comes last because it overwrites the coordinates by which the old cell was found.
    PutUnitOnCell(unit, x, y);
    return true;
}

// Overwrites whatever the cell held and does not clear the old cell; MoveUnit does both checks
// first.
void StageScene::PutUnitOnCell(UnitRecord* unit, int x, int y) {
    unit->m_nX = x;
    unit->m_nY = y;
    unit->MoveHeldEvent();
    m_UnitGrid.CheckedVectorAt(CellIndex(x, y)) = unit;
}

void StageScene::BuildUnitCommands(UnitRecord* unit) {
    m_UnitCommands.clear();
    // Keeps the index within the first five command entries.
    const int count = std::clamp(m_nCommandCount, 0, 5);
    for (int i = 0; i < count; ++i) m_UnitCommands.push_back(m_CommandEntries[i]);
    if (!unit) return;
    // Erases by value, not by position: every entry equal to 0 goes, wherever it stands in the
    // menu.
    if (!SpecialCommandName(unit, UnitCommandCaptions[0])) std::erase(m_UnitCommands, 0);
    // Fight only next to an active enemy; cells off the map read the edge.
    bool enemyNext = false;
    for (int k = 0; k < 4; ++k) {
        UnitRecord* other = m_UnitGrid.CheckedVectorAt(
            CellIndex(unit->m_nX + kNeighbourDx[k], unit->m_nY + kNeighbourDy[k]));
        if (other && IsActiveOnMap(other) && other->m_bEnemy == 1) enemyNext = true;
    }
    if (!enemyNext) std::erase(m_UnitCommands, 1);
}
