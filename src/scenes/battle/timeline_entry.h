#pragma once

#include <cstdint>

#include "foundation/serial_record.h"

// One action of a unit on the timeline: the battle turn in which it acts and
// whether it was taken.
class TimelineEntry : public SerialRecord {
public:
    TimelineEntry() = default;
    TimelineEntry(int32_t turn, int32_t acted) : nTurn(turn), bActed(acted) {}

    int32_t nTurn = 0;
    int32_t bActed = 0;
};
