#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// How a glyph's edge pixels come out: all-or-nothing for colour-keyed and
// 2-D targets (so no pixel blends with the key colour), graded coverage for
// alpha-blended 3-D targets.
enum class GlyphMode : uint8_t { kMonochrome, kCoverage };

// One rendered character, placed relative to the top-left corner of its
// character cell (the point text output is aligned to).
struct GlyphImage {
    int left = 0, top = 0;  // offset of the image from the cell corner
    int width = 0, height = 0;
    int advance = 0;                // pen advance in pixels
    std::vector<uint8_t> coverage;  // width × height, 0..255; monochrome: 0 or 255

    uint8_t At(int x, int y) const { return coverage[size_t(y) * size_t(width) + size_t(x)]; }
};

struct TextExtent {
    int width = 0, height = 0;
};

// True for the first byte of a two-byte Shift-JIS character.
bool IsSjisLeadByte(uint8_t c);

// Renders Shift-JIS characters at a font height with the Windows meaning of a
// positive height: the character cell (ascent + descent) is `height` pixels.
// Rendered glyphs are kept, so each character is rendered once per height and
// mode; the images returned stay valid for the renderer's life.
class GlyphRenderer {
public:
    virtual ~GlyphRenderer() = default;

    // One character: one byte, or a lead byte and its trail byte. Anything
    // longer is cut to its first character; an unknown one gives an empty image.
    const GlyphImage& Render(std::string_view sjisChar, int height, GlyphMode mode);
    // Width and height of a line as text output measures it: the sum of the
    // characters' advances, and the cell height.
    TextExtent Measure(std::string_view sjisText, int height);

protected:
    // `code` is the byte, or lead << 8 | trail; height is at least 1.
    virtual void RenderGlyph(uint32_t code, int height, GlyphMode mode, GlyphImage& out) = 0;

private:
    std::mutex mutex_;
    std::unordered_map<uint64_t, GlyphImage> cache_;
};

// The renderer the drawing layer uses: the installed Japanese font when
// fontconfig finds one FreeType can open, else the fixed-box stand-in.
GlyphRenderer& CurrentGlyphRenderer();
// Replaces it (tests install the fixed-box renderer); null restores the default.
void SetGlyphRenderer(std::unique_ptr<GlyphRenderer> renderer);

}  // namespace platform
