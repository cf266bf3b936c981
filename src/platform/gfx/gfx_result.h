#pragma once

#include <cstdint>

namespace platform {

// Results of the graphics devices. Success is 0; failures are negative so a
// caller that also returns small positive codes of its own can tell them apart.
enum GfxResult : int32_t {
    kGfxOk = 0,
    kGfxFailed = -1,            // creation or call failed for another reason
    kGfxOutOfVideoMemory = -2,  // the video-memory budget is used up
    kGfxOutOfMemory = -3,       // system memory allocation refused
    kGfxInvalidCall = -4,       // bad arguments, or a call not allowed in this state
    kGfxDeviceLost = -5,        // the device is lost and cannot be reset yet
    kGfxDeviceNotReset = -6,    // the device is lost and can be reset now
    kGfxSurfaceLost = -7,       // a 2-D surface lost its memory; Restore it
    kGfxInvalidData = -8,       // an image file could not be read
    kGfxNotFound = -9,          // an image file does not exist
};

inline bool GfxSucceeded(int32_t r) {
    return r >= 0;
}

}  // namespace platform
