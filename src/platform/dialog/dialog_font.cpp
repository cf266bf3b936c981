/*
 * Picks the face dialogs are drawn with and converts dialog units to pixels. The first request
 * searches for the face under the mutex and keeps the outcome, even a failure; without a face the
 * current glyph renderer serves. A DialogFont only borrows its renderer, so replacing the face
 * ends the life of the one earlier copies point to.
 */
#include "platform/dialog/dialog_font.h"

#include <mutex>

#include "platform/glyph/freetype_glyph_renderer.h"

namespace platform {

namespace {

std::mutex g_mutex;
std::unique_ptr<GlyphRenderer> g_renderer;
bool g_looked = false;

// a × b / c rounded half away from zero, as MulDiv.
int MulDiv(int a, int b, int c) {
    const long long product = (long long)a * b;
    const long long half = c / 2;
    return int(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

DialogFont CurrentDialogFont() {
    std::lock_guard lock(g_mutex);
    if (!g_looked) {
        g_looked = true;
        FontFileRef face = FindFontFileOfFamily("IPAPGothic");
        if (!face.path.empty()) g_renderer = FreeTypeGlyphRenderer::Open(face);
    }
    DialogFont font;
    font.renderer = g_renderer ? g_renderer.get() : &CurrentGlyphRenderer();
    return font;
}

void SetDialogGlyphRenderer(std::unique_ptr<GlyphRenderer> renderer) {
    std::lock_guard lock(g_mutex);
    g_renderer = std::move(renderer);
    // Null clears the flag, so the next CurrentDialogFont searches again.
    g_looked = g_renderer != nullptr;
}

DialogBaseUnits BaseUnitsOf(const DialogFont& font) {
    const int total = font.Width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // A total of 317 gives 12, then 13 / 2 = 6.
    return {(total / 26 + 1) / 2, font.height};
}

Rect DialogUnitsToPixels(int x, int y, int width, int height, DialogBaseUnits units) {
    const int left = MulDiv(x, units.x, 4);
    const int top = MulDiv(y, units.y, 8);
    return {left, top, left + MulDiv(width, units.x, 4), top + MulDiv(height, units.y, 8)};
}

}  // namespace platform
