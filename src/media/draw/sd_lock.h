#pragma once

#include <cstdint>

struct SD;

// Stand-in for the surface description a DirectDraw lock fills.
struct DDSURFACEDESC2 {
    uint32_t dwSize = 0;
    int32_t dwWidth = 0, dwHeight = 0;
    int32_t lPitch = 0;  // bytes
    void* lpSurface = nullptr;
};

bool DDLock(SD* sd, DDSURFACEDESC2* desc, void** bits, int32_t depth);

// Scoped pixel access to any SD: pixel (x, y) is element x + y × m_nPitch.
class SdLock {
public:
    explicit SdLock(SD* sd);
    ~SdLock() { Unlock(); }
    SdLock(const SdLock&) = delete;
    SdLock& operator=(const SdLock&) = delete;

    void Unlock();
    template <class T>
    T* Pixels() const {
        return static_cast<T*>(m_lpBits);
    }

    SD* m_lpSD = nullptr;  // null when not locked
    void* m_lpBits = nullptr;
    int32_t m_nPitch = 0;  // in pixels
    int32_t m_nBpp = 0;
    int32_t m_nBytes = 0;

private:
    bool m_bSystemCopy = false;
};
