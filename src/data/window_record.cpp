/*
 * Registers the window's place, size and state as record members, and corrects the stored corner
 * after loading in case the screen has changed.
 */
#include "data/window_record.h"

#include <algorithm>

#include "platform/system_info.h"

WindowRecord WindowData;

WindowRecord::WindowRecord() {
    WindowRecord::RegisterMembers(kDataVersion);
    Clear();
}

void WindowRecord::RegisterMembers(int nVersion) {
    ClearMembers();
    RegisterInts(&m_nX, 1);
    RegisterInts(&m_nY, 1);
    RegisterInts(&m_nWidth, 1);
    RegisterInts(&m_nHeight, 1);
    RegisterInts(&m_bMaximized, 1);
}

bool WindowRecord::Load(DataFile& file) {
    const bool ok = SerialRecord::Load(file);
    const platform::ScreenSize screen = platform::FullScreenClientSize();
    // The corner is corrected even when loading failed. The inner max keeps the upper bound from
    // falling below 0, which std::clamp requires.
    m_nX = std::clamp(m_nX, 0, std::max(screen.width, 0));
    m_nY = std::clamp(m_nY, 0, std::max(screen.height, 0));
    return ok;
}

void WindowRecord::Set(int32_t x, int32_t y, int32_t width, int32_t height, int32_t maximized) {
    m_nX = x;
    m_nY = y;
    m_nWidth = width;
    m_nHeight = height;
    m_bMaximized = maximized;
}
