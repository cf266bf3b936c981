#pragma once

#include <cstdint>

#include "foundation/serial_record.h"

// "user_data\Boot.dat": the drawing back-end chosen in the start-up dialog and
// whether that dialog is shown again.
class BootRecord : public SerialRecord {
public:
    BootRecord();

    void RegisterMembers(int nVersion) override;

    int32_t m_nDirect3D = 1;  // 1 when Direct3D was chosen, else 0
    int32_t m_bNoDialog = 0;  // not 0: the dialog is not shown again
};

extern BootRecord BootData;
