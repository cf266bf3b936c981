#pragma once

#include <cstdint>
#include <string_view>

class EventAct;

// The window of the message command.
struct EventRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
};
extern const EventRect MessageWindowRect;

// Integer parameter i of the action (0 when it has none: loading shapes every
// action to its code, but actions built in memory need not be).
int32_t ActParam(const EventAct& act, int i);
// Text parameter i of the action (empty when it has none).
std::string_view ActText(const EventAct& act, int i);

// The data-side work of the commands that change only game data. Each returns
// 1 (finished); they also run outside any stage, for the opening event.
// Game variable p0 changed by operator p1 with operand p2.
int32_t ExecVariableOp(EventAct& act);
// Music name p0 := text 0.
int32_t ExecChangeBgm(EventAct& act);
// Money + p0, kept within 0..999999.
int32_t ExecMoneyOp(EventAct& act);
// p1 of item p0 into (or, negative, out of) the party inventory.
int32_t ExecItemOp(EventAct& act);
// p1 copies of ally record p0 join the hire list, or -p1 of its entries leave.
int32_t ExecHireShopChange(EventAct& act);
// p1 copies of ally record p0 join the party, or up to -p1 non-leader members
// of that id leave it (and the stage grid, while a stage runs).
int32_t ExecPartyChange(EventAct& act);

// The executor by command code (6, 9, 11, 12, 14, 15); null for the others.
using EventExecutorFn = int32_t (*)(EventAct& act);
EventExecutorFn EventExecutorOf(int code);
