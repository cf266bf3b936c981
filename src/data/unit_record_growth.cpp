// Building a unit for its class and level, level-ups and learning skills.
#include "data/unit_record.h"

#include "data/database_tables.h"
#include "data/party_link.h"
#include "data/system_record.h"
#include "data/truncate_to_int.h"
#include "foundation/number_helpers.h"
#include "foundation/random.h"

#include <algorithm>
#include <limits>

namespace {

// Random bonus hundredths and aptitude points are placed one draw at a time;
// amounts from data beyond this (far past every statistic's range) are cut so
// that building a unit always ends.
constexpr int64_t kMaxRandomPlacements = 10'000'000;

int32_t ClampStat(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, kStatMax));
}

// Stops at the largest value, because signed overflow would be undefined.
void AddOne(int32_t& value) {
    if (value < std::numeric_limits<int32_t>::max()) ++value;
}

}  // namespace

// Puts the unit at level 1 and prepares the start values, end values and growth that SetLevel and
// ApplyLevelUps work from, so it has to run before them. With rebuilding set, the random bonus,
// aptitudes and skills are left as they are.
void UnitRecord::BuildFromClass(int randomStats, int scoutPoints, int rebuilding) {
    if (!SystemData.m_bScoutBonus) scoutPoints = 0;
    m_nLevel = 1;
    const ClassRecord& unitClass = ClassTable.CheckedVectorAt(m_nClass);
    for (int k = 0; k < kStatCount; ++k) {
        // A nonzero start of the unit's own replaces both class values for that statistic. An end
        // of 0 marks a statistic that does not grow: its end becomes its start, so the span below
        // is 0.
        if (m_nOwnStart[k] != 0) {
            m_nStart[k] = m_nOwnStart[k];
            m_bGrows[k] = m_nOwnEnd[k] != 0;
            m_nEnd[k] = m_bGrows[k] ? m_nOwnEnd[k] : m_nOwnStart[k];
        } else {
            m_nStart[k] = unitClass.m_nStartStat[k];
            m_bGrows[k] = unitClass.m_nEndStat[k] != 0;
            m_nEnd[k] = m_bGrows[k] ? unitClass.m_nEndStat[k] : unitClass.m_nStartStat[k];
        }
        m_Stats[k].m_nBase = m_nStart[k];
    }
    m_nMaxLevel = std::clamp(unitClass.m_nMaxLevel, 1, kStatMax);
    // Element n holds the gain from level n to n + 1, in hundredths of a point; element 0 is not
    // used. The clamp above guarantees at least one element.
    for (CheckedVector<int32_t>& growth : m_Growth) growth.resize(static_cast<size_t>(m_nMaxLevel));
    InitGrowthRemainders(rebuilding);

    for (int k = 0; k < kStatCount; ++k) {
        int32_t perLevel = 0;
        if (m_nMaxLevel > 1) {
            double span = static_cast<double>(int64_t{m_nEnd[k]} - m_nStart[k]);
            // Start 10, end 45 and a maximum level of 31 give 3500 / 30 = 116.67, rounded to 117
            // hundredths per level. The test for a maximum above 1 keeps the divisor from being 0.
            perLevel = TruncateToInt(span * 100 / (m_nMaxLevel - 1) + 0.5);
        }
        for (int level = 1; level < m_nMaxLevel; ++level)
            m_Growth[k].CheckedVectorAt(level) = perLevel;
    }

    if (!rebuilding) {
        if (randomStats) {
            int32_t drawn =
                RandomInRange(SystemData.m_nBonusPointsMin, SystemData.m_nBonusPointsMax);
            int32_t bonus = TruncateToInt(drawn + scoutPoints * SystemData.m_dBonusPerScout);
            if (SystemData.m_bBonusCap && bonus > SystemData.m_nBonusPointsMax) {
                bonus = SystemData.m_nBonusPointsMax;
            }
            int64_t counters[kStatCount] = {};
            // The bonus is dealt out in 27 equal shares, each to a random statistic. With a bonus
            // of 30 and a weight of 1, a share is 111 hundredths. A share that falls on a
            // statistic that does not grow is lost.
            for (int i = 0; i < 27; ++i) {
                int s = Rand() % kStatCount;
                if (m_bGrows[s]) {
                    counters[s] += TruncateToInt(bonus * 100.0 * SystemData.m_dBonusWeight[s] *
                                                 0.037037037037037035);
                }
            }
            if (m_nMaxLevel > 1) {
                for (int k = 0; k < kStatCount; ++k) {
                    int64_t count = std::min(counters[k], kMaxRandomPlacements);
                    for (int64_t n = 0; n < count; ++n) {
                        // Each hundredth lands on a random level-up, so the total gain is set here
                        // but its timing differs from unit to unit.
                        AddOne(m_Growth[k].CheckedVectorAt(1 + Rand() % (m_nMaxLevel - 1)));
                    }
                }
            }
        }

        m_Aptitude = unitClass.m_Aptitude;
        if (m_bRandomSkills) {
            if (!m_bEnemy) {
                int32_t drawn = RandomInRange(SystemData.m_nAptitudeMin, SystemData.m_nAptitudeMax);
                int32_t points =
                    TruncateToInt(drawn + scoutPoints * SystemData.m_dAptitudePerScout);
                if (SystemData.m_bAptitudeCap && points > SystemData.m_nAptitudeMax) {
                    points = SystemData.m_nAptitudeMax;
                }
                // Without skill categories there is nowhere to put a point.
                const int categories = static_cast<int>(SystemData.m_SkillCategories.size());
                if (categories > 0) {
                    int64_t count = std::min<int64_t>(points, kMaxRandomPlacements);
                    for (int64_t n = 0; n < count; ++n) {
                        AddOne(m_Aptitude.CheckedVectorAt(Rand() % categories));
                    }
                }
            }
            // Id 0 is left out because it marks an empty skill slot.
            for (size_t id = 1; id < SkillTable.size(); ++id) {
                const SkillRecord& skill = SkillTable[id];
                int32_t aptitude =
                    m_Aptitude.empty() ? 0 : m_Aptitude.CheckedVectorAt(skill.m_nIcon);
                // Without aptitude a skill is passed over even if its base chance is above 0.
                if (aptitude == 0) continue;
                // Aptitude 3 with 10 per point and a base of 5 gives a 35 percent chance.
                int64_t chance = int64_t{aptitude} * skill.m_nLearnPerPoint + skill.m_nLearnBase;
                if (!PercentChance(ClampToInt(chance))) continue;
                int32_t drawn = RandomInRange(skill.m_nLearnMinLevel, skill.m_nLearnMaxLevel);
                // Higher aptitude brings the skill earlier: a draw of 12, aptitude 3 and a cut of
                // 1.5 give 7.5, hence level 7. The floor of 2 keeps these skills from being
                // learned by the level 1 call below.
                int32_t level = TruncateToInt(drawn - aptitude * skill.m_dLearnCut);
                m_LearnSkills.push_back(
                    LearnableSkill(static_cast<int32_t>(id), std::max(level, 2)));
            }
        }
        // One slot per table entry leaves room for every skill in the table once.
        m_Skills.assign(SkillTable.size(), SkillSlot());
        LearnSkillsUpTo(1);
    }
    RecomputeTotals();
}

void UnitRecord::InitGrowthRemainders(int rebuilding) {
    const bool fixed = m_bEnemy || rebuilding || !m_bRandomStats;
    // A remainder of 50 makes the division by 100 in ApplyLevelUps round to the nearest point; the
    // random start of 0 to 90 shifts when the points arrive.
    for (int32_t& rest : m_nGrowthRest) rest = fixed ? 50 : Rand() % 91;
}

// Replays the climb from level 1 instead of adjusting the present values. It grants exactly the
// experience for the missing levels, four times kExpPerLevel for level 5, and lets ApplyLevelUps
// spend it.
void UnitRecord::SetLevel(int level, int rebuilding) {
    level = std::min(level, static_cast<int>(m_nMaxLevel));
    InitGrowthRemainders(rebuilding);
    for (int k = 0; k < kStatCount; ++k) m_Stats[k].m_nBase = m_nStart[k];
    m_nLevel = 1;
    m_nExp = ClampToInt(int64_t{level} * kExpPerLevel - kExpPerLevel);
    ApplyLevelUps(rebuilding);
}

// Spends stored experience one level at a time and keeps the rest for later, except at the maximum
// level, where it is dropped.
void UnitRecord::ApplyLevelUps(int rebuilding) {
    if (m_nLevel >= m_nMaxLevel) {
        m_nLevel = m_nMaxLevel;
        m_nExp = 0;
        return;
    }
    if (m_nExp < kExpPerLevel) {
        RecomputeTotals();
        return;
    }
    while (m_nLevel < m_nMaxLevel && m_nExp >= kExpPerLevel) {
        for (int k = 0; k < kStatCount; ++k) {
            // Fractions carry over between levels: growth 117 from a remainder of 50 gives sums of
            // 167, 184 and 201, so the base rises by 1, 1 and 2.
            int64_t sum = int64_t{m_nGrowthRest[k]} + m_Growth[k].CheckedVectorAt(m_nLevel);
            int32_t& base = m_Stats[k].m_nBase;
            if (sum >= 0) {
                base = ClampStat(int64_t{base} + sum / 100);
                m_nGrowthRest[k] = static_cast<int32_t>(sum % 100);
            } else {
                // Truncation toward zero: an exact negative multiple of 100
                // costs one point more and leaves a remainder of 100.
                base = ClampStat(int64_t{base} + sum / 100 - 1);
                // For a remainder of 50 and growth of -175 the sum is -125: the base loses 2 and
                // 75 is carried on, which together make -125 again.
                m_nGrowthRest[k] = static_cast<int32_t>(sum % 100 + 100);
            }
        }
        ++m_nLevel;
        m_nExp -= kExpPerLevel;
        if (!rebuilding) LearnSkillsUpTo(m_nLevel);
    }
    if (m_nLevel < m_nMaxLevel) {
        RecomputeTotals();
        return;
    }
    m_nExp = 0;
    m_nLevel = m_nMaxLevel;
    // Rounded growth can drift away from the intended end over many levels, so units without
    // random statistics are set to it exactly. Others keep what their draws produced.
    if (!m_bRandomStats || rebuilding) {
        for (int k = 0; k < kStatCount; ++k) m_Stats[k].m_nBase = ClampStat(m_nEnd[k]);
    }
    RecomputeTotals();
}

// Returns 1 only when the skill was stored; id 0, a skill already known and a full list all give
// 0.
int UnitRecord::AddSkill(int skillId) {
    if (skillId == 0) return 0;
    for (const SkillSlot& slot : m_Skills) {
        if (slot.m_nSkill == skillId) return 0;
    }
    for (SkillSlot& slot : m_Skills) {
        if (slot.m_nSkill == 0) {
            slot.m_nSkill = skillId;
            return 1;
        }
    }
    return 0;
}

void UnitRecord::LearnSkillsUpTo(int level) {
    for (size_t i = 0; i < m_LearnSkills.size();) {
        // This reference points into the list, so the skill must be added before the erase. The
        // index moves on only for kept entries, because erasing shifts the next one into place.
        const LearnableSkill& entry = m_LearnSkills[i];
        if (entry.m_nSkill != 0 && entry.m_nLevel > level) {
            ++i;
            continue;
        }
        if (entry.m_nSkill != 0) AddSkill(entry.m_nSkill);
        m_LearnSkills.erase(m_LearnSkills.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Changes the bases themselves, so a second call compounds with the first. Statistics with a start
// value of the unit's own are exempt.
void UnitRecord::ApplyStatPercents(const int32_t percents[kStatCount]) {
    for (int k = 0; k < kStatCount; ++k) {
        if (m_nOwnStart[k] == 0)
            m_Stats[k].m_nBase = ClampStat(PercentOf(m_Stats[k].m_nBase, percents[k]));
    }
    RecomputeTotals();
}

void UnitRecord::Relevel() {
    // Saved first because BuildFromClass resets the level to 1. The new build makes fresh draws,
    // so the unit can come back with other statistics and skills at the same level.
    const int keptLevel = m_nLevel;
    if (m_bRandomName) PickRandomName();
    BuildFromClass(m_bRandomStats, m_bEnemy ? 0 : PartyScoutPoints(), 0);
    m_nLevel = keptLevel;
    SetLevel(keptLevel, 0);
}

int UnitRecord::CountSkills() const {
    return static_cast<int>(
        std::count_if(m_Skills.begin(), m_Skills.end(),
                      [](const SkillSlot& slot) { return slot.m_nSkill != 0; }));
}

// A result of 0 stands for slot 0 as well as for no match.
int UnitRecord::FindSkillSlot(int skillId) const {
    for (size_t i = 0; i < m_Skills.size(); ++i) {
        if (m_Skills[i].m_nSkill == skillId) return static_cast<int>(i);
    }
    return 0;
}

int UnitRecord::FindSkillSlotOfKind(int effectKind) {
    for (size_t i = 0; i < m_Skills.size(); ++i) {
        if (SkillTable.CheckedVectorAt(m_Skills[i].m_nSkill).m_nEffect == effectKind) {
            return static_cast<int>(i);
        }
    }
    return 0;
}
