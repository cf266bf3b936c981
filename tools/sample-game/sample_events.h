#pragma once

#include <cstdint>
#include <initializer_list>

#include "data/event_records.h"

namespace sample_game {

// Event command codes.
enum EventCode {
    kCmdNone,
    kCmdMessage,
    kCmdWait,
    kCmdMoveCursor,
    kCmdEnemyGroup,
    kCmdEventVar,
    kCmdVariable,
    kCmdMapChip,
    kCmdGraphic,
    kCmdBgm,
    kCmdStatus,
    kCmdMoney,
    kCmdItems,
    kCmdShop,
    kCmdHireList,
    kCmdParty,
    kCmdStageClear,
    kCmdGameOver,
};

// Trigger timings used by the sample stages.
enum EventTimingValue {
    kAllyTurnStart = 0,
    kAllyActionEnd = 2,
    kEnemyTurnStart = 4,
    kAnyActionEnd = 9,
    kLeaderLost = 14,
    kHolderBattleWon = 19,
    kStageStart = 21,
};

// One command; the texts are UTF-8 and stored as Shift-JIS. `goods` are the item ids of
// the shop command.
EventAct Act(int code, std::initializer_list<int32_t> ints = {},
             std::initializer_list<const char*> texts = {},
             std::initializer_list<int32_t> goods = {});
EventAct Message(const char* text);

EventPage Page(int timing, int graphic, std::initializer_list<EventAct> acts);
// Conditions on the event's own variable (equal to `value`) and on a game variable.
EventPage& WhenEventVar(EventPage& page, int value);
EventPage& WhenVariable(EventPage& page, int index, int value);
// Presence: range (1 map, 2 event cell, 3 group), who (0 any, 1 allies, 2 enemies,
// 3 acting unit, 4 leader, 5 holder), absent = 1 for "if none is there".
EventPage& WhenPresent(EventPage& page, int range, int who, int absent, int group = 0);

MapEvent Event(const char* name, int x, int y, std::initializer_list<EventPage> pages);

}  // namespace sample_game
