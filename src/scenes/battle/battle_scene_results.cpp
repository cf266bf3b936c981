/*
 * Settles a finished battle: it writes the result lines, lets the units still standing recover,
 * and gives m_UnitA's record its experience and level-ups. ComputeResults adds experience each
 * time it runs, so it must be called once per battle; its callers move to the results state right
 * after it. The raised values stay in the battle units until Results writes them back.
 */
#include <algorithm>
#include <array>

#include "data/database_tables.h"
#include "data/progress_record.h"
#include "data/truncate_to_int.h"
#include "data/unit_record.h"
#include "foundation/number_helpers.h"
#include "foundation/sjis_literal.h"
#include "foundation/text_helpers.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/battle_stage_link.h"

namespace {

// A modifier in points: in percent of the maximum when the flag is set.
int RecoveryPoints(int maximum, int modifier, int percent) {
    return percent ? PercentOf(maximum, modifier) : modifier;
}

}  // namespace

// Adds the HP and SP modifiers of the equipment and the terrain to the unit's current values. A
// slot holding item 0 is looked up like the others, so that table row must exist.
void BattleScene::BattleEndRecovery(BattleUnit& unit) {
    const LandRecord& land = LandTable.CheckedVectorAt(m_nTerrain);
    for (int stat = kStatHp; stat <= kStatSp; ++stat) {
        const int maximum = unit.Base(stat);
        int64_t sum = 0;
        for (const ItemSlot& slot : unit.m_Equip) {
            const ItemRecord& item = ItemTable.CheckedVectorAt(slot.m_nItem);
            sum += RecoveryPoints(maximum, item.m_nModifier[stat], item.m_bPercent);
        }
        sum += RecoveryPoints(maximum, land.m_nModifier[stat], land.m_bPercent);
        // A harmful sum cannot fell a unit here: 5 HP with a sum of -20 ends at 1, while SP may
        // drop to 0. The upper bound is raised to the lower one because std::clamp needs them in
        // order.
        const int lowest = stat == kStatHp ? 1 : 0;
        unit.ValueRef(stat) = static_cast<int>(
            std::clamp<int64_t>(unit.Value(stat) + sum, lowest, std::max(lowest, maximum)));
    }
}

void BattleScene::ComputeResults(CheckedVector<std::string>& lines) {
    if (m_UnitA.m_nDown)
        AppendFormatLine(lines, SjisLiteral("%sはしんだ…").c_str(), m_UnitA.m_strName.c_str());
    else if (m_UnitB.m_nDown)
        AppendFormatLine(lines, SjisLiteral("%sをたおした！").c_str(), m_UnitB.m_strName.c_str());
    for (BattleUnit* unit : {&m_UnitA, &m_UnitB})
        if (!unit->m_nDown) BattleEndRecovery(*unit);
    // A fallen m_UnitA, or one without a unit record, earns nothing; the lines and recovery above
    // still count.
    if (m_UnitA.m_nDown || !m_UnitA.m_pUnit) return;

    UnitRecord& record = *m_UnitA.m_pUnit;
    const int opponentLevel = m_UnitB.m_pUnit ? m_UnitB.m_pUnit->m_nLevel : 0;
    const int gain = record.CalcExpGain(opponentLevel, m_UnitB.m_nDown ? 1 : 0);
    const int percent = m_Stage.bClearedBefore ? m_Stage.nReplayExpPercent : m_Stage.nExpPercent;
    int exp = std::max(0, PercentOf(gain, percent));
    // At the maximum level the gain is 0, and the line below still reports it.
    if (record.m_nLevel >= record.m_nMaxLevel) exp = 0;
    record.m_nExp = ClampToInt(int64_t{record.m_nExp} + exp);
    AppendFormatLine(lines, SjisLiteral("EXを%dかくとく！").c_str(), exp);

    // Stats, level and skill count are saved first because ApplyLevelUps changes the record in
    // place and the text shows the differences.
    const std::array<StatEntry, kStatCount> before = record.m_Stats;
    const int levelBefore = record.m_nLevel;
    const int skillsBefore = record.CountSkills();
    record.ApplyLevelUps(0);
    const int rise = record.m_nLevel - levelBefore;
    if (rise <= 0) return;

    int increase[kStatCount];
    for (int stat = 0; stat < kStatCount; ++stat)
        increase[stat] = record.m_Stats[static_cast<size_t>(stat)].m_nBase -
                         before[static_cast<size_t>(stat)].m_nBase;
    std::string line;
    FormatString(line, SjisLiteral("%sのLVが%dあがった！\n").c_str(), record.m_strName.c_str(),
                 rise);
    // The text so far is copied because line is the output of the next call and cannot also be its
    // argument.
    const std::string withName = line;
    FormatString(line,
                 SjisLiteral("%sHP   + %d  SP   + %d\nこうげき + %d  まもり  + %d\n"
                             "まりょく + %d  ていこう + %d\nわざ   + %d  はんのう + %d\n"
                             "はやさ  + %d\n")
                     .c_str(),
                 withName.c_str(), increase[0], increase[1], increase[2], increase[3], increase[4],
                 increase[5], increase[6], increase[7], increase[8]);
    if (record.CountSkills() > skillsBefore) {
        const std::string withStats = line;
        FormatString(line, SjisLiteral("%sあらたにスキルをおぼえた！").c_str(), withStats.c_str());
    }
    lines.push_back(line);

    // One point for each level gained, with the total held between 1 and 1000.
    Progress.m_nScoutPoints =
        static_cast<int>(std::clamp<int64_t>(int64_t{Progress.m_nScoutPoints} + rise, 1, 1000));
    const int maxHp = record.m_Stats[kStatHp].m_nBase;
    const int maxSp = record.m_Stats[kStatSp].m_nBase;
    // Current HP rises by as much as the maximum did: 40 of 50 becomes 48 of 58.
    m_UnitA.ValueRef(kStatHp) = static_cast<int>(std::clamp<int64_t>(
        int64_t{m_UnitA.Value(kStatHp)} + maxHp - before[kStatHp].m_nBase, 1, std::max(1, maxHp)));
    m_UnitA.ValueRef(kStatSp) = static_cast<int>(std::clamp<int64_t>(
        int64_t{m_UnitA.Value(kStatSp)} + maxSp - before[kStatSp].m_nBase, 0, std::max(0, maxSp)));
    // The panel shown with the results draws the new maxima beside the raised values.
    m_UnitA.m_Stats[kStatHp].m_nBase = maxHp;
    m_UnitA.m_Stats[kStatSp].m_nBase = maxSp;
}
