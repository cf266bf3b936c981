/*
 * Registers the single on flag, the same for every version.
 */
#include "data/menu_flag.h"

void MenuFlag::RegisterMembers(int nVersion) {
    ClearMembers();
    RegisterInts(&m_bOn, 1);
}
