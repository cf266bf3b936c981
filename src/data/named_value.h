#pragma once

#include <cstdint>
#include <string>

#include "foundation/serial_record.h"

// A name with a number: an attribute, or a skill or item category whose value
// is its icon in "bmp\Symbol.bmp".
class NamedValue : public SerialRecord {
public:
    void RegisterMembers(int nVersion) override;

    int32_t m_nValue = 0;
    std::string m_strName;
};
