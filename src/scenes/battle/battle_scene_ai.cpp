/*
 * Picks the action of a unit that plays by rules and leaves it in the scene's action type, skill
 * and item fields. A rule has to fit the current pass, have its conditions hold and, if it names a
 * skill, be able to use it. The highest priority among the survivors wins, and a weighted random
 * draw settles ties. A quick pass comes before the ordinary one, and a plain attack stands in when
 * neither yields a rule.
 */
#include <cstdint>

#include "data/ai_rule.h"
#include "data/database_tables.h"
#include "foundation/random.h"
#include "scenes/battle/battle_scene.h"

namespace {

constexpr int kRuleAttack = 0;
constexpr int kRuleSkill = 1;
constexpr int kRuleQuick = 2;

// Quantities are compared as doubles without rounding, so 1 of 3 in percent (33.33) is not equal
// to an operand of 33. An unknown comparison code is false.
bool Compare(double quantity, int compare, double operand) {
    switch (compare) {
        case 0:
            return quantity == operand;
        case 1:
            return quantity != operand;
        case 2:
            return quantity >= operand;
        case 3:
            return quantity <= operand;
        case 4:
            return quantity > operand;
        case 5:
            return quantity < operand;
        default:
            return false;
    }
}

// current × 100 / base; a base of 0 measures as 0 percent.
double PercentOfBase(int current, int base) {
    return base == 0 ? 0.0 : current * 100.0 / base;
}

}  // namespace

void BattleScene::BattleAiChooseAction(BattleUnit& unit, BattleUnit& other) {
    // Setting the flag makes the next call for this unit go straight to the ordinary pass, so a
    // quick action is not chosen again while the flag stays set.
    if (unit.m_bQuickUsed == 0 && ChooseBattleAiRule(unit, other, true)) {
        unit.m_bQuickUsed = 1;
        return;
    }
    if (ChooseBattleAiRule(unit, other, false)) return;
    m_nActionType = kActionAttack;
    m_nSkillId = 0;
    m_nItemId = 0;
}

bool BattleScene::ChooseBattleAiRule(BattleUnit& unit, BattleUnit& other, bool quickPass) {
    CheckedVector<const AiRule*> candidates;
    // Starting at 0 means that candidates with nothing but negative priorities are all erased
    // below, and the method returns false.
    int best = 0;
    for (const AiRule& rule : unit.m_AiRules) {
        if (quickPass ? rule.m_nKind != kRuleQuick
                      : rule.m_nKind != kRuleAttack && rule.m_nKind != kRuleSkill)
            continue;
        if (!AiConditionsHold(unit, rule.m_Conditions, other)) continue;
        if (rule.m_nKind == kRuleSkill || rule.m_nKind == kRuleQuick) {
            // A rule naming a skill the table does not hold never holds.
            if (rule.m_nSkill < 0 || static_cast<size_t>(rule.m_nSkill) >= SkillTable.size())
                continue;
            if (!CanUseSkill(unit, SkillSlot(rule.m_nSkill), rule.m_nKind == kRuleQuick)) continue;
        }
        candidates.push_back(&rule);
        if (rule.m_nPriority > best) best = rule.m_nPriority;
    }
    std::erase_if(candidates, [best](const AiRule* rule) { return rule->m_nPriority != best; });

    // W counts every weight, negative ones included; the draw falls back to an
    // attack when nothing is left to draw.
    int64_t total = 0;
    for (const AiRule* rule : candidates) total += rule->m_nWeight;
    if (candidates.empty() || total <= 0) return false;

    // The W slots go to the candidates in order, as many consecutive ones as
    // each weight (none below 1); slots past W are not handed out.
    int64_t slot = Rand() % total;
    const AiRule* chosen = nullptr;
    for (const AiRule* rule : candidates) {
        if (rule->m_nWeight < 1) continue;
        if (slot < rule->m_nWeight) {
            chosen = rule;
            break;
        }
        slot -= rule->m_nWeight;
    }
    // The rule's kind is stored as it stands, so the kRule numbers must agree with the action
    // types the scene tests for.
    m_nActionType = chosen->m_nKind;
    m_nSkillId = chosen->m_nSkill;
    m_nItemId = 0;
    return true;
}

bool BattleScene::AiConditionsHold(BattleUnit&, const CheckedVector<AiCondition>& conditions,
                                   BattleUnit&) {
    for (const AiCondition& condition : conditions) {
        // Side 0 is m_UnitB and side 1 is m_UnitA, whichever unit is choosing. With another side,
        // a condition on a unit is skipped and does not block the rule.
        BattleUnit* unit = condition.m_nSide == 0   ? &m_UnitB
                           : condition.m_nSide == 1 ? &m_UnitA
                                                    : nullptr;
        const int kind = condition.m_nKind;
        double quantity = 0;
        if (kind >= 0 && kind <= 12) {
            if (!unit) continue;
            if (kind < kStatCount) {
                quantity = condition.m_bPercent ? PercentOfBase(unit->Value(kind), unit->Base(kind))
                                                : unit->Value(kind);
            } else if (kind == 9) {
                quantity = unit->m_nClass;
            } else if (kind == 10) {
                quantity = unit->m_pUnit ? unit->m_pUnit->m_nLevel : 0;
            } else if (kind == 11) {
                quantity = unit->m_nActions;
            } else {
                int waiting = 0;
                for (const TimelineEntry& entry : unit->m_Timeline)
                    if (!entry.bActed) ++waiting;
                quantity = waiting;
            }
        } else if (kind == 13) {
            quantity =
                condition.m_bPercent ? PercentOfBase(m_nCurrentTurn, m_nTurnLimit) : m_nCurrentTurn;
        } else if (kind == 14) {
            // Rules number the terrains from 1, while m_nTerrain is an index from 0.
            quantity = m_nTerrain + 1;
        } else {
            // A kind without a quantity never holds.
            return false;
        }
        if (!Compare(quantity, condition.m_nCompare, condition.m_nValue)) return false;
    }
    return true;
}
