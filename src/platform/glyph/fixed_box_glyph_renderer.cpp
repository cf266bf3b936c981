/*
 * Produces solid boxes from the character code and height alone, so at height 16 a single-byte
 * letter is 8 by 16 and a two-byte character 16 by 16.
 */
#include "platform/glyph/fixed_box_glyph_renderer.h"

namespace platform {

void FixedBoxGlyphRenderer::RenderGlyph(uint32_t code, int height, GlyphMode mode,
                                        GlyphImage& out) {
    bool wide = code > 0xFF;
    out = GlyphImage{};
    if (!wide && IsSjisLeadByte(uint8_t(code))) return;
    out.advance = wide ? height : height / 2;
    // Blanks keep the advance set above but leave the image empty.
    bool blank = wide ? code == 0x8140 : code <= 0x20 || code == 0x7F;
    if (blank) return;
    out.width = out.advance;
    out.height = height;
    out.coverage.assign(size_t(out.width) * size_t(out.height), 255);
}

}  // namespace platform
