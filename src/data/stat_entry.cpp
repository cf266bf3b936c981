/*
 * Registers a statistic's index, base and current value, in that order.
 */
#include "data/stat_entry.h"

void StatEntry::RegisterMembers(int nVersion) {
    ClearMembers();
    RegisterInts(&m_nStat, 1);
    RegisterInts(&m_nBase, 1);
    RegisterInts(&m_nValue, 1);
}
