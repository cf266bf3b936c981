// Event commands on the map: the cursor, enemy groups, map chips, the event's
// icon and the HP or SP of a set of units.
#include "data/database_tables.h"
#include "data/stage_record.h"
#include "foundation/number_helpers.h"
#include "scenes/stage/stage_event_commands.h"
#include "scenes/stage/stage_scene.h"
#include "scenes/stage/stage_support.h"

namespace {

// The upper bounds are exclusive: a width of 20 accepts x from 0 to 19.
bool OnMap(int x, int y) {
    return x >= 0 && x < CurrentStage.m_nWidth && y >= 0 && y < CurrentStage.m_nHeight;
}

// The land of a cell on the map becomes `to` when it is `from` (or from is -1).
void ReplaceLand(int x, int y, int32_t from, int32_t to) {
    if (!OnMap(x, y)) return;
    int32_t& land = CurrentStage.m_Tiles.CheckedVectorAt(CellIndex(x, y));
    if (from == -1 || land == from) land = to;
}

}  // namespace

// Resolves one of four position sources and finishes in a single call. A source that is absent,
// inactive or unknown leaves the cursor where it was.
int32_t StageScene::CmdMoveCursor() {
    const EventAct& act = *m_pAct;
    int x = 0, y = 0;
    switch (ActParam(act, 0)) {
        case 0:
            if (!m_pEvent) return 1;
            x = m_pEvent->m_nX;
            y = m_pEvent->m_nY;
            break;
        case 1:
            if (!IsActiveOnMap(m_pLeader)) return 1;
            x = m_pLeader->m_nX;
            y = m_pLeader->m_nY;
            break;
        case 2: {
            const PositionGroup* group = CurrentStage.GroupAt(ActParam(act, 1));
            if (!group) return 1;
            // The group's own position is used, not one of its member cells.
            x = group->m_nX;
            y = group->m_nY;
            break;
        }
        case 3:
            x = ActParam(act, 2);
            y = ActParam(act, 3);
            break;
        default:
            return 1;
    }
    // Positions taken from parameters can lie anywhere, so all sources share this one check.
    if (OnMap(x, y)) SetCursor(CurrentCursor(), x, y);
    return 1;
}

// Stores the group's flag, then brings its enemies onto the map or takes them off to match.
int32_t StageScene::CmdEnemyGroup() {
    const int32_t group = ActParam(*m_pAct, 0);
    const int32_t flag = ActParam(*m_pAct, 1);
    if (group < 0 || static_cast<size_t>(group) >= m_EnemyGroupFlags.size()) return 1;
    int32_t& stored = m_EnemyGroupFlags.CheckedVectorAt(group);
    const int32_t old = stored;
    stored = flag;
    // An unchanged flag stops here; otherwise enemies already standing on the map would be placed
    // again.
    if (stored == old) return 1;
    for (EnemyRecord* enemy : m_Enemies) {
        // Downed enemies stay as they are. Group 0 marks enemies without a group, which no flag
        // moves.
        if (enemy->m_bDown != 0 || enemy->m_nEnemyGroup == 0 || enemy->m_nEnemyGroup != group)
            continue;
        if (!OnMap(enemy->m_nX, enemy->m_nY)) continue;
        if (flag != 0) {
            // A unit that finds no free cell stays off the map.
            enemy->m_bDeployed = PlaceUnitNear(enemy, enemy->m_nX, enemy->m_nY) ? 1 : 0;
        } else {
            enemy->m_bDeployed = 0;
            RemoveUnitFromGrid(enemy);
        }
    }
    return 1;
}

int32_t StageScene::CmdMapChip() {
    const EventAct& act = *m_pAct;
    const int32_t from = ActParam(act, 1);
    const int32_t to = ActParam(act, 2);
    // Checked once before any cell is touched, so an invalid land id cannot leave the map half
    // changed.
    if (to < 0 || static_cast<size_t>(to) >= LandTable.size()) return 1;
    switch (ActParam(act, 0)) {
        case 1:
            // With from 3 and to 7 every 3 becomes 7; with from -1 the whole map becomes 7.
            for (int y = 0; y < CurrentStage.m_nHeight; ++y)
                for (int x = 0; x < CurrentStage.m_nWidth; ++x) ReplaceLand(x, y, from, to);
            break;
        case 2:
            if (m_pEvent) ReplaceLand(m_pEvent->m_nX, m_pEvent->m_nY, from, to);
            break;
        case 3:
            if (const PositionGroup* group = CurrentStage.GroupAt(ActParam(act, 3)))
                for (const CellPos& cell : group->m_Cells) ReplaceLand(cell.x, cell.y, from, to);
            break;
        default:
            break;
    }
    return 1;
}

// Writes to the page itself, so the icon stays changed after the action ends.
int32_t StageScene::CmdEventGraphic() {
    if (m_pPage) m_pPage->m_nGraphic = ActParam(*m_pAct, 0);
    return 1;
}

int32_t StageScene::CmdStatus() {
    const EventAct& act = *m_pAct;
    CheckedVector<UnitRecord*> targets;
    if (ActParam(act, 0) != 0)
        targets = m_PresenceMatches;
    else
        CollectPresenceUnits(&targets, m_pActingUnit, m_pEvent, ActParam(act, 1), ActParam(act, 2),
                             ActParam(act, 3));
    const int32_t stat = ActParam(act, 4);
    // The value is used directly as an index into m_Stats, and only HP (0) and SP (1) are allowed.
    if (stat != 0 && stat != 1) return 1;
    for (UnitRecord* unit : targets) {
        if (!unit) continue;
        StatEntry& entry = unit->m_Stats[static_cast<size_t>(stat)];
        // A percentage is taken from the base value, not the current one.
        const int32_t amount =
            ActParam(act, 6) != 0 ? PercentOf(entry.m_nBase, ActParam(act, 5)) : ActParam(act, 5);
        // HP stops at 1, so this command cannot bring a unit down, while SP may reach 0. For 10 HP
        // of 40, -50 percent is -20 and leaves 1.
        AddClamped(&entry.m_nValue, amount, stat == 0 ? 1 : 0, entry.m_nBase);
    }
    return 1;
}
