#pragma once

#include "platform/glyph/glyph_renderer.h"

namespace platform {

// A stand-in that needs no installed font, so layout can be checked exactly:
// every visible single-byte character is a solid box height / 2 wide, every
// two-byte character a solid box height wide, both the full cell height and
// starting at the cell corner; the advance is the box width. Spaces (the
// single-byte and the full-width one) and control codes draw nothing, and a
// lone lead byte is not a character at all.
class FixedBoxGlyphRenderer : public GlyphRenderer {
protected:
    void RenderGlyph(uint32_t code, int height, GlyphMode mode, GlyphImage& out) override;
};

}  // namespace platform
