#pragma once

#include <cstdint>

#include "foundation/serial_record.h"

// "user_data\Window.dat": the game window's place and size between runs.
class WindowRecord : public SerialRecord {
public:
    WindowRecord();

    void RegisterMembers(int nVersion) override;
    // Loads, then keeps the corner on the screen: x within 0 … the full-screen
    // client width, y within 0 … its height. Size and flag stay as stored.
    bool Load(DataFile& file) override;

    void Set(int32_t x, int32_t y, int32_t width, int32_t height, int32_t maximized);

    int32_t m_nX = 0;  // outer top-left corner on the screen
    int32_t m_nY = 0;
    int32_t m_nWidth = 0;  // client area
    int32_t m_nHeight = 0;
    int32_t m_bMaximized = 0;
};

extern WindowRecord WindowData;
