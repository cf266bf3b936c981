#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SD;

// The drawing operations that can be recorded.
enum class DrawOp {
    kBlt,           // DDBlt
    kBltStretch,    // DDBltStretch
    kFillRect,      // DDFillRect
    kDrawWindow,    // DDDrawWindow
    kText,          // Font::DrawText (and DrawTextF after formatting)
    kFontWindow,    // Font::DrawWindow
    kTextInWindow,  // Font::DrawTextInWindow (and DrawTextInWindowF after formatting)
    kIcon,          // Font::DrawIcon
};

// The arguments of one drawing call. `source` is the source surface of a
// blit, the skin of a window, or the Font of a text call; `value` is the
// transparency flag, palette number, outline palette number or margin.
struct DrawCall {
    DrawOp op = DrawOp::kBlt;
    const SD* target = nullptr;
    const void* source = nullptr;
    int32_t x = 0, y = 0, w = 0, h = 0;
    int32_t sx = 0, sy = 0, sw = 0, sh = 0;
    int64_t value = 0;
    std::string text;
};

// Test hook, off by default: while a list is set, the operations above append
// their arguments to it and draw nothing (so callers' layouts can be checked
// without a drawing back-end). nullptr turns recording off.
void SetDrawRecorder(std::vector<DrawCall>* calls);
bool DrawRecording();
// Appends the call to the list set (when one is).
void RecordDraw(DrawCall call);
