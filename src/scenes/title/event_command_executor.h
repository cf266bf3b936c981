#pragma once

#include <array>
#include <cstdint>

class EventAct;

// A data-side event command: runs the action on the game data and returns 1
// when it has finished (0: call again).
using EventCommandExecutorFn = int32_t (*)(EventAct& act);

constexpr int kEventCommandCount = 18;

// By command code: the executor of the commands that change only game data
// (6 variables, 9 music name, 11 money, 12 items, 14 hire list, 15 party);
// null for every other code. The event commands fill their entries.
extern std::array<EventCommandExecutorFn, kEventCommandCount> EventCommandExecutor;
