/*
 * Loads enemy records and turns a stage's placements into battle units. LoadStageEnemies opens the
 * file and ReadStageEnemies reads the whole enemy table, copies one record per valid placement,
 * gives the copy its position and orders, and calls SetupAsUnit to fix level, skills and
 * statistics. This needs SystemData, SkillTable, CurrentStage and Progress to be set beforehand.
 * The units live in one list and a second list points into it, so the two must be replaced
 * together.
 */
#include "data/enemy_record.h"

#include <memory>

#include "data/database_tables.h"
#include "data/load_failure.h"
#include "data/progress_record.h"
#include "data/record_lists.h"
#include "data/skill_record.h"
#include "data/stage_record.h"
#include "data/system_record.h"
#include "foundation/data_file.h"
#include "foundation/data_file_paths.h"

namespace {

bool ValidSkill(int32_t id) {
    return id >= 0 && static_cast<size_t>(id) < SkillTable.size();
}

// Keeps the low 32 bits, so a result out of range wraps instead of being clamped: 4294967297
// becomes 1.
int32_t Wrap32(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

}  // namespace

EnemyRecord::EnemyRecord() {
    EnemyRecord::Reset();
}

void EnemyRecord::Reset() {
    Clear();
    ResetUnitParts();
    FixReferences();
    m_bRandomStats = 0;
    m_bRandomSkills = 0;
    m_bEnemy = 1;
    m_Orders.clear();
    // A fresh enemy starts with one default rule, not with an empty list.
    m_AiRules.assign(1, AiRule());
}

bool EnemyRecord::Load(DataFile& file) {
    if (!SerialRecord::Load(file)) return false;
    DropStoredEventReference();
    if (!LoadUnitParts(file)) return false;
    if (!ReadRecordList(m_Orders, file)) return false;
    if (!ReadRecordList(m_AiRules, file)) return false;
    // References are repaired only once the unit parts and both lists are in.
    FixReferences();
    return true;
}

void EnemyRecord::Save(DataFile& file) {
    FixReferences();
    SerialRecord::Save(file);
    SaveUnitParts(file);
    SaveVector(file, m_Orders);
    SaveVector(file, m_AiRules);
}

void EnemyRecord::SetupAsUnit() {
    // The base version is named on purpose: this class's Relevel calls SetupAsUnit, so a plain
    // call would recurse without end.
    UnitRecord::Relevel();
    ApplyStatPercents(SystemData.m_nEnemyStatRate);
    // Starts from one blank slot per skill in the table, so the unit ends up with only the skills
    // its rules teach.
    m_Skills.assign(SkillTable.size(), SkillSlot());
    for (const AiRule& rule : m_AiRules) {
        // A rule naming a skill the table does not have teaches nothing.
        if ((rule.m_nKind == 1 || rule.m_nKind == 2) && ValidSkill(rule.m_nSkill)) {
            AddSkill(rule.m_nSkill);
        }
    }

    const int64_t difficulty = Progress.m_nDifficulty;
    for (int k = 0; k < kStatCount; ++k) {
        int32_t& base = m_Stats[k].m_nBase;
        const int64_t step = SystemData.m_nDifficultyStat[k];
        int64_t change;
        if (SystemData.m_bDifficultyPercent) {
            // Percent of the 32-bit product, rounded half away from zero.
            const int32_t product = Wrap32(step * base * difficulty);
            double percent =
                step * difficulty < 0 ? -((-static_cast<double>(product)) * 0.01) : product * 0.01;
            percent += percent >= 0 ? 0.5 : -0.5;
            change = static_cast<int64_t>(percent);
        } else {
            change = difficulty * step;
        }
        base = Wrap32(base + change);
    }
    // The bases have just changed, so the totals are recomputed before HP and SP are restored.
    RecomputeTotals();
    RestoreHpSp();
}

bool EnemyRecord::HasUsableSkillRule() const {
    const int32_t sp = m_Stats[kStatSp].m_nValue;
    for (const AiRule& rule : m_AiRules) {
        // Rules of kind 2 also teach their skill in SetupAsUnit but do not count here.
        if (rule.m_nKind != 1 || !ValidSkill(rule.m_nSkill)) continue;
        const SkillRecord& skill = SkillTable.CheckedVectorAt(rule.m_nSkill);
        // A cost equal to the remaining SP is still affordable.
        if (skill.m_nEffect == kSkillMagicAttack && skill.m_nCost <= sp) return true;
    }
    return false;
}

bool ReadStageEnemies(DataFile& file, CheckedVector<EnemyRecord>& owned,
                      CheckedVector<EnemyRecord*>& units,
                      CheckedVector<EnemyPlacement>& placements) {
    CheckedVector<EnemyRecord> table;
    if (!ReadRecordList(table, file, EnemyRecord(), EnemyRecord::kMinStreamBytes)) return false;
    if (table.empty()) return false;
    for (EnemyRecord& record : table) record.StripCR();
    table[0].m_nClass = 0;

    owned.clear();
    units.clear();
    for (const EnemyPlacement& placement : placements) {
        const int32_t id = placement.m_nEnemy;
        // Placements of enemy 0 or of an id outside the table are skipped; a negative id becomes a
        // huge unsigned number and fails the same test.
        if (id == 0 || static_cast<uint32_t>(id) >= table.size()) continue;
        owned.push_back(table[static_cast<size_t>(id)]);
        EnemyRecord& unit = owned.back();
        unit.m_nId = id;
        unit.m_nX = placement.m_nX;
        unit.m_nY = placement.m_nY;
        unit.m_nEnemyGroup = placement.m_nEnemyGroup;
        // The placement's orders replace those stored with the enemy record.
        unit.m_Orders = placement.m_Orders;
        // A destination the stage does not have is none.
        for (EnemyAiOrder& order : unit.m_Orders) {
            order.m_pDestGroup =
                order.m_nDestGroup == -1 ? nullptr : CurrentStage.GroupAt(order.m_nDestGroup);
        }
        unit.SetupAsUnit();
    }
    // Pointers are taken only after the last push_back, since growing the list may move its units.
    for (EnemyRecord& unit : owned) units.push_back(&unit);
    return true;
}

bool LoadStageEnemies(CheckedVector<EnemyRecord>& owned, CheckedVector<EnemyRecord*>& units,
                      CheckedVector<EnemyPlacement>& placements) {
    const char* path = DataFilePaths[kEnemyFile];
    std::unique_ptr<DataFile> file = OpenDataRead(path);
    // Read into fresh lists, so that a failure leaves the caller's untouched.
    CheckedVector<EnemyRecord> newOwned;
    CheckedVector<EnemyRecord*> newUnits;
    const bool ok = file != nullptr && ReadStageEnemies(*file, newOwned, newUnits, placements);
    if (file != nullptr) CloseDataFile(file);
    if (!ok) {
        ReportLoadFailure(path);
        return false;
    }
    // Relies on the move handing over the storage, so the pointers in newUnits still reach the
    // same units; copying the list would leave them pointing into newOwned.
    owned = std::move(newOwned);
    units = std::move(newUnits);
    return true;
}
