/*
 * Registers the number before the name, the same for every version.
 */
#include "data/named_value.h"

void NamedValue::RegisterMembers(int nVersion) {
    ClearMembers();
    RegisterInts(&m_nValue, 1);
    RegisterStrings(&m_strName, 1);
}
