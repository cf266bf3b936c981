/*
 * Decides who acts next and forecasts the coming actions. AdvanceTurn picks a unit whose gauge has
 * reached 1000, or moves on one turn, adds both gains and picks again. BuildTimeline plays the
 * same rules ahead on copies of the gauges, so a change to the turn rules must be made in both.
 * Timeline entries marked bActed are history; the others are forecast and are replaced at each
 * rebuild.
 */
#include <algorithm>

#include "data/land_record.h"
#include "data/system_record.h"
#include "data/truncate_to_int.h"
#include "foundation/number_helpers.h"
#include "foundation/sjis_literal.h"
#include "media/ui/mes_box.h"
#include "scenes/battle/battle_scene.h"

namespace {

// The gauge after one turn's gain; a negative sum gives 0.
int AddGauge(int gauge, int gain) {
    const int64_t sum = int64_t{gauge} + gain;
    return sum < 0 ? 0 : ClampToInt(sum);
}

// Takes an action for the unit: pays 1000, marks its entry of this turn.
void TakeAction(BattleUnit& unit, int currentTurn) {
    // What exceeds 1000 is kept: 1300 becomes 300. The cost is paid even when no open entry for
    // this turn is found.
    unit.m_nGauge -= 1000;
    for (TimelineEntry& entry : unit.m_Timeline) {
        if (!entry.bActed && entry.nTurn == currentTurn) {
            entry.bActed = 1;
            unit.m_bHasActed = 1;
            break;
        }
    }
}

}  // namespace

// Returns 1 when side A acts, 2 when the enemy side acts and 0 when nobody does. The attacker goes
// first. Once it has acted, m_bAttackerActedLast holds the defender back: the next call clears the
// flag and returns 0, so the turn moves on before the defender acts.
int BattleScene::PickActorByGauge() {
    BattleUnit* actor = nullptr;
    if (m_pAttacker->m_nGauge >= 1000) {
        TakeAction(*m_pAttacker, m_nCurrentTurn);
        m_bAttackerActedLast = 1;
        actor = m_pAttacker;
    } else if (m_pDefender->m_nGauge >= 1000 && m_bAttackerActedLast == 0) {
        TakeAction(*m_pDefender, m_nCurrentTurn);
        actor = m_pDefender;
    } else {
        m_bAttackerActedLast = 0;
        return 0;
    }
    if (actor->m_bEnemy == 0) {
        m_bSideAActs = 1;
        return 1;
    }
    m_bSideAActs = 0;
    return 2;
}

// Returns 3 at the turn limit, otherwise the result of PickActorByGauge. A 0 means that nobody was
// ready on the new turn either, and the caller has to call again.
int BattleScene::AdvanceTurn() {
    if (m_nCurrentTurn >= m_nTurnLimit) return 3;
    const int picked = PickActorByGauge();
    if (picked != 0) return picked;
    const int a = m_pAttacker->GaugeStep(m_pDefender->Value(8));
    const int b = m_pDefender->GaugeStep(m_pAttacker->Value(8));
    m_nCurrentTurn += 1;
    m_pAttacker->m_bTimeFollowUp = 0;
    m_pDefender->m_bTimeFollowUp = 0;
    if (m_nCurrentTurn >= m_nTurnLimit) return 3;
    m_pAttacker->m_nGauge = AddGauge(m_pAttacker->m_nGauge, a);
    // With m_bDefenderWaits set, the defender gains nothing until the attacker has acted once.
    if (!(SystemData.m_bDefenderWaits && m_pAttacker->m_bHasActed == 0))
        m_pDefender->m_nGauge = AddGauge(m_pDefender->m_nGauge, b);
    return PickActorByGauge();
}

// Forecasts the attacker first, because the defender's entries depend on it. With a gauge of 400
// and a step of 300, the current turn adds nothing, the next gives 700 and the one after 1000,
// which becomes an entry. The units' real gauges stay unchanged.
void BattleScene::BuildTimeline(int dropCurrent) {
    BattleUnit& attacker = *m_pAttacker;
    BattleUnit& defender = *m_pDefender;
    const int a = attacker.GaugeStep(defender.Value(8));
    const int b = defender.GaugeStep(attacker.Value(8));
    PruneTimeline(attacker, dropCurrent);
    PruneTimeline(defender, dropCurrent);

    int gauge = attacker.m_nGauge;
    for (int turn = m_nCurrentTurn; turn < m_nTurnLimit; ++turn) {
        if (turn != m_nCurrentTurn) gauge = AddGauge(gauge, a);
        if (gauge >= 1000) {
            const int actions = gauge / 1000;
            gauge -= actions * 1000;
            for (int i = 0; i < actions; ++i) attacker.m_Timeline.emplace_back(turn, 0);
        }
    }

    gauge = defender.m_nGauge;
    for (int turn = m_nCurrentTurn; turn < m_nTurnLimit; ++turn) {
        if (turn != m_nCurrentTurn) {
            const bool waits =
                SystemData.m_bDefenderWaits && attacker.m_bHasActed == 0 &&
                (attacker.m_Timeline.empty() || turn <= attacker.m_Timeline.front().nTurn);
            if (!waits) gauge = AddGauge(gauge, b);
        }
        if (gauge < 1000) continue;
        // A large gauge can pay for several actions in one turn: 2300 gives two and leaves 300.
        const int actions = gauge / 1000;
        gauge -= actions * 1000;
        for (int i = 0; i < actions; ++i) {
            // The defender takes the first turn the attacker leaves free.
            int slot = turn;
            for (const TimelineEntry& entry : attacker.m_Timeline)
                if (entry.nTurn == slot) ++slot;
            if (slot < m_nTurnLimit) defender.m_Timeline.emplace_back(slot, 0);
        }
    }
}

void BattleScene::PruneTimeline(BattleUnit& unit, int dropCurrent) {
    CheckedVector<TimelineEntry>& timeline = unit.m_Timeline;
    // Removes one acted entry of the current turn, the latest, before the open ones are cleared.
    if (dropCurrent) {
        for (size_t i = timeline.size(); i-- > 0;) {
            if (timeline[i].bActed && timeline[i].nTurn == m_nCurrentTurn) {
                timeline.erase(timeline.begin() + static_cast<ptrdiff_t>(i));
                break;
            }
        }
    }
    std::erase_if(timeline, [](const TimelineEntry& entry) { return !entry.bActed; });
}

// n counts entries of the actor's timeline, not turns. With entries on turns 2, 5 and 9 and turn 9
// just acted, n = -1 goes back to turn 5. Going past the start gives turn 0, past the end the turn
// limit.
void BattleScene::ShiftTimeline(int n, BattleUnit& actor) {
    const CheckedVector<TimelineEntry>& timeline = actor.m_Timeline;
    int found = -1;
    for (size_t i = timeline.size(); i-- > 0;) {
        if (timeline[i].bActed && timeline[i].nTurn == m_nCurrentTurn) {
            found = static_cast<int>(i);
            break;
        }
    }
    if (found < 0) {
        DebugMesBoxF("%s", SjisLiteral("時間操作失敗！").c_str());
        return;
    }
    const int64_t a = int64_t{found} + n;
    if (a <= -1)
        m_nCurrentTurn = 0;
    else if (a < static_cast<int64_t>(timeline.size()))
        m_nCurrentTurn = timeline[static_cast<size_t>(a)].nTurn;
    else
        m_nCurrentTurn = m_nTurnLimit;
    const int current = m_nCurrentTurn;
    for (BattleUnit* unit : {m_pAttacker, m_pDefender})
        std::erase_if(unit->m_Timeline, [current](const TimelineEntry& entry) {
            return entry.bActed && entry.nTurn >= current;
        });
}

int BattleScene::TurnLimitOn(const LandRecord& land) {
    // The cap is applied here and once more after scaling, since a land with effect 1 can raise
    // the number again.
    const int turns = std::min(SystemData.m_nBattleTurns, kMaxBattleTurns);
    if (land.m_nEffect != 1) return turns;
    // The product is taken in 64 bits; the cut comes after the scaling.
    return std::min(PercentOf(turns, land.m_nEffectValue), kMaxBattleTurns);
}

// Ends the damage cut that ExecuteDamageCut built up for this unit. The messages belong to the
// scene, so they are cleared for both units. Each call also counts as one more action.
void BattleScene::ResetActionFlags(BattleUnit& unit) {
    unit.m_bQuickUsed = 0;
    unit.m_nDamageCut = 0;
    m_Messages.clear();
    m_nMessage = 0;
    unit.m_nActions += 1;
}
