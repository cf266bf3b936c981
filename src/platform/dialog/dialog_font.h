#pragma once

#include <memory>

#include "platform/gfx/pixel_surface.h"
#include "platform/glyph/glyph_renderer.h"

namespace platform {

// The font dialog windows are drawn with: a Japanese proportional Gothic
// (IPAPGothic) standing in for the 9-point "ＭＳ Ｐゴシック" of the Windows
// dialogs, whose character cell is 12 pixels high at 96 dots per inch. The
// game's own font serves when that face is missing.
struct DialogFont {
    GlyphRenderer* renderer = nullptr;
    int height = 12;

    int Width(std::string_view sjis) const { return renderer->Measure(sjis, height).width; }
};

DialogFont CurrentDialogFont();
// Replaces the face (tests install the fixed-box renderer); null restores the default.
void SetDialogGlyphRenderer(std::unique_ptr<GlyphRenderer> renderer);

// The dialog base units of a font as Windows takes them: the average width of
// the 52 Latin letters, rounded, and the cell height.
struct DialogBaseUnits {
    int x = 0, y = 0;
};
DialogBaseUnits BaseUnitsOf(const DialogFont& font);

// A rectangle given in dialog units (left, top, width, height) in pixels:
// x × base width / 4 and y × base height / 8, each rounded as Windows' MulDiv.
Rect DialogUnitsToPixels(int x, int y, int width, int height, DialogBaseUnits units);

}  // namespace platform
