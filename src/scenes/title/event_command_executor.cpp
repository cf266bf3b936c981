/*
 * Builds the lookup table, indexed by event command code, through which a new game runs the
 * actions of its opening event.
 */
#include "scenes/title/event_command_executor.h"

#include "scenes/stage/stage_event_commands.h"

namespace {

constexpr std::array<EventCommandExecutorFn, kEventCommandCount> DataSideExecutors() {
    // The empty braces make each entry null, so a code not assigned below can be told apart and
    // skipped.
    std::array<EventCommandExecutorFn, kEventCommandCount> table{};
    table[6] = &ExecVariableOp;
    table[9] = &ExecChangeBgm;
    table[11] = &ExecMoneyOp;
    table[12] = &ExecItemOp;
    table[14] = &ExecHireShopChange;
    table[15] = &ExecPartyChange;
    return table;
}

}  // namespace

std::array<EventCommandExecutorFn, kEventCommandCount> EventCommandExecutor = DataSideExecutors();
