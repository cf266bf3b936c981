#pragma once

#include <cstdint>

#include "platform/gfx/pixel_format.h"

namespace platform {

// A finished frame as the drawing thread hands it over: rows of `pitch`
// bytes, top row first. An 8-bit frame carries its 256 colours (0xFFRRGGBB).
struct FrameView {
    const uint8_t* bits = nullptr;
    int width = 0, height = 0, pitch = 0;
    PixelFormat format = PixelFormat::kUnknown;
    const uint32_t* palette = nullptr;  // 256 entries, 8-bit frames only
};

// Where presented frames go: the window implements it and shows each frame on
// its own thread. Calls come from the game or the event thread.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    // Copies the frame; the view is only valid during the call.
    virtual void SubmitFrame(const FrameView& frame) = 0;
    // A lost full-screen display minimises the window until it is restored.
    virtual void SetMinimised(bool minimised) { (void)minimised; }
};

// The sink that receives frames (null: frames are dropped). Thread-safe.
void SetFrameSink(FrameSink* sink);
// Forwards to the current sink; does nothing without one. Thread-safe.
void SubmitFrame(const FrameView& frame);
void SetFrameSinkMinimised(bool minimised);

}  // namespace platform
