// The data-side executors of the event commands: variables, music names,
// money, items, the hire list and the party.
#include <cstdint>
#include <cstdlib>

#include "data/database_tables.h"
#include "data/event_records.h"
#include "data/progress_record.h"
#include "data/variable_ops.h"
#include "media/ui/mes_box.h"
#include "scenes/framework/scene_manager.h"
#include "scenes/stage/stage_event_commands.h"
#include "scenes/stage/stage_scene.h"
#include "scenes/title/event_command_executor.h"

namespace {

// The same limits CmdEventVariable applies to an event's own variable.
constexpr int32_t kVariableMin = -999999;
constexpr int32_t kVariableMax = 999999;
constexpr int32_t kMoneyMax = 999999;
// A hire list grows by one record per copy: a count beyond any party is cut
// here so that a bad count cannot exhaust memory.
constexpr int64_t kMaxHireCopies = 999;

bool IsAllyRecord(int32_t id) {
    return id >= 0 && static_cast<size_t>(id) < FriendTable.size();
}

// A class of 0 marks an empty roster slot; the roster's size says nothing about the party's.
int CountOccupiedSlots() {
    int count = 0;
    for (const FriendRecord& member : PartyRoster)
        if (member.m_nClass != 0) ++count;
    return count;
}

}  // namespace

int32_t ActParam(const EventAct& act, int i) {
    // A missing parameter reads as 0, which as a count makes the hire and party commands do
    // nothing.
    if (i < 0 || static_cast<size_t>(i) >= act.m_nValParam.size()) return 0;
    return act.m_nValParam[static_cast<size_t>(i)];
}

// The view borrows the action's text and is valid only while that action stays alive and
// unchanged.
std::string_view ActText(const EventAct& act, int i) {
    if (i < 0 || static_cast<size_t>(i) >= act.m_StrParams.size()) return {};
    return act.m_StrParams[static_cast<size_t>(i)].m_strValue;
}

int32_t ExecVariableOp(EventAct& act) {
    const int32_t index = ActParam(act, 0);
    // An unknown index is ignored but still reports finished, so the page moves on.
    if (index < 0 || static_cast<size_t>(index) >= Progress.m_Variables.size()) return 1;
    // The operand (p2) is passed before the operator (p1), the reverse of their order in the
    // action.
    ApplyVariableOp(&Progress.m_Variables.CheckedVectorAt(index), ActParam(act, 2),
                    ActParam(act, 1), kVariableMin, kVariableMax);
    return 1;
}

int32_t ExecChangeBgm(EventAct& act) {
    Progress.SetBgmName(ActText(act, 0), ActParam(act, 0));
    return 1;
}

int32_t ExecMoneyOp(EventAct& act) {
    // Summed in 64 bits so that a large parameter cannot overflow before the clamp: 999000 plus
    // 5000 gives 1004000, stored as 999999.
    int64_t money = static_cast<int64_t>(Progress.m_nMoney) + ActParam(act, 0);
    if (money < 0) money = 0;
    if (money > kMoneyMax) money = kMoneyMax;
    Progress.m_nMoney = static_cast<int32_t>(money);
    return 1;
}

int32_t ExecItemOp(EventAct& act) {
    const int32_t item = ActParam(act, 0);
    // Item 0 is refused here as well as ids beyond the table.
    if (item < 1 || static_cast<size_t>(item) >= ItemTable.size()) return 1;
    Progress.AddItem(item, ActParam(act, 1));
    return 1;
}

int32_t ExecHireShopChange(EventAct& act) {
    const int32_t id = ActParam(act, 0);
    DebugMesBoxF("rEventAct.m_nValParam[0] = %d", id);
    if (!IsAllyRecord(id)) return 1;
    // Widened so that negating the lowest 32-bit value below stays defined.
    const int64_t count = ActParam(act, 1);
    if (count >= 1) {
        const FriendRecord& record = FriendTable.CheckedVectorAt(id);
        for (int64_t i = 0; i < count && i < kMaxHireCopies; ++i) Progress.AddHireCandidate(record);
        return 1;
    }
    // Each round removes the first matching entry and searches again from the start, because
    // erasing invalidates the iterator. A count of 0 runs no round.
    for (int64_t round = 0; round < -count; ++round) {
        CheckedVector<FriendRecord>& list = Progress.m_HireList;
        auto entry = list.begin();
        while (entry != list.end() && !(entry->m_nClass != 0 && entry->m_nId == id)) ++entry;
        if (entry == list.end()) break;  // later rounds find none either
        list.erase(entry);
    }
    return 1;
}

int32_t ExecPartyChange(EventAct& act) {
    const int32_t id = ActParam(act, 0);
    if (!IsAllyRecord(id)) return 1;
    const int64_t count = ActParam(act, 1);
    if (count >= 1) {
        const FriendRecord& record = FriendTable.CheckedVectorAt(id);
        for (int64_t i = 0; i < count; ++i) {
            // This also bounds the loop, whatever count the action holds.
            if (AddUnitToRoster(record) == 0) break;  // the party is full
            // One occupied slot after a successful join means the party was empty, so the newcomer
            // in slot 0 becomes leader.
            if (CountOccupiedSlots() == 1) PartyRoster.CheckedVectorAt(0).m_bLeader = 1;
        }
        return 1;
    }
    // Null when no stage is running, as in the opening event; the grid step is then skipped.
    auto* stage = dynamic_cast<StageScene*>(SceneMgr.m_pStage.get());
    for (int64_t round = 0; round < -count; ++round) {
        FriendRecord* leaving = nullptr;
        for (FriendRecord& member : PartyRoster) {
            if (member.m_nClass != 0 && member.m_bLeader == 0 && member.m_nId == id) {
                leaving = &member;
                break;
            }
        }
        if (!leaving) break;
        // Done before the reset, while the record still holds the unit's data.
        if (stage) stage->RemoveUnitFromGrid(leaving);
        // The slot is emptied, not erased, so the other members keep their places and pointers to
        // them stay valid.
        leaving->Reset();
        leaving->m_nClass = 0;
    }
    return 1;
}

EventExecutorFn EventExecutorOf(int code) {
    if (code < 0 || code >= kEventCommandCount) return nullptr;
    return EventCommandExecutor[static_cast<size_t>(code)];
}
