/*
 * Registers the record's two integers and two strings, whatever the version.
 */
#include "data/ini_setting.h"

void IniSetting::RegisterMembers(int nVersion) {
    ClearMembers();
    RegisterInts(&m_nExtra, 1);
    RegisterInts(&m_nValue, 1);
    RegisterStrings(&m_strKey, 1);
    RegisterStrings(&m_strExtra, 1);
}
