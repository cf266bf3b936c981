#pragma once

#include <cstdint>
#include <string>

#include "foundation/serial_record.h"

// One "System.ini" key with its default value.
class IniSetting : public SerialRecord {
public:
    void RegisterMembers(int nVersion) override;

    int32_t m_nExtra = 0;
    int32_t m_nValue = 0;
    std::string m_strKey;
    std::string m_strExtra;
};
