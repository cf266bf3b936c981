#pragma once

#include <array>
#include <cstdint>

#include "data/event_command_defs.h"

class EventAct;

// A data-side event command: runs the action on the game data and returns 1
// when it has finished (0: call again).
using EventCommandExecutorFn = int32_t (*)(EventAct& act);

// By command code: the executor of the commands that change only game data
// (6 variables, 9 music name, 11 money, 12 items, 14 hire list, 15 party);
// null for every other code. The stage's event commands provide them.
extern std::array<EventCommandExecutorFn, kEventCommandCount> EventCommandExecutor;
