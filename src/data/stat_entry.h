#pragma once

#include <cstdint>

#include "foundation/serial_record.h"

// One statistic of a unit: its index, the value without equipment (for HP and
// SP the maximum) and the value with equipment (for HP and SP the current one).
class StatEntry : public SerialRecord {
public:
    void RegisterMembers(int nVersion) override;

    int32_t m_nStat = 0;
    int32_t m_nBase = 0;
    int32_t m_nValue = 0;
};
