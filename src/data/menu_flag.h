#pragma once

#include <cstdint>

#include "foundation/serial_record.h"

// Whether one command of a menu is offered.
class MenuFlag : public SerialRecord {
public:
    MenuFlag() = default;
    explicit MenuFlag(int32_t on) : m_bOn(on) {}

    void RegisterMembers(int nVersion) override;

    int32_t m_bOn = 1;
};
