#pragma once

#include <string_view>

#include "platform/dialog/dialog_font.h"
#include "platform/dialog/dialog_state.h"
#include "platform/gfx/pixel_surface.h"

namespace platform {

// Colours of the classic Windows look, as 0xFFRRGGBB.
constexpr uint32_t kDialogFace = 0xFFD4D0C8;
constexpr uint32_t kDialogHighlight = 0xFFFFFFFF;
constexpr uint32_t kDialogShadow = 0xFF808080;
constexpr uint32_t kDialogDarkShadow = 0xFF404040;
constexpr uint32_t kDialogText = 0xFF000000;
constexpr uint32_t kCaptionLeft = 0xFF0A246A;
constexpr uint32_t kCaptionRight = 0xFFA6CAF0;

// Draws the whole dialog window (frame, caption, controls, the focus mark) in
// X8R8G8B8; `out` is resized to the window's size.
void PaintDialog(const DialogState& dialog, const DialogFont& font, PixelSurface& out);

// Text of one line with its cell's top-left corner at (x, y), blended by the
// glyphs' coverage, cut to `clip`; bold draws it twice a pixel apart.
void DrawDialogText(PixelSurface& out, int x, int y, std::string_view sjis, uint32_t colour,
                    const DialogFont& font, const Rect& clip, bool bold = false);

// A message box's 32 × 32 icon with its top-left corner at (x, y).
void PaintBoxIcon(PixelSurface& out, int x, int y, BoxIcon icon, const DialogFont& font);

}  // namespace platform
