/*
 * Splits Shift-JIS text into characters, renders each through the virtual RenderGlyph and keeps
 * the images in a cache. Measure goes through the same cache, so measuring a line also renders its
 * monochrome glyphs. The process-wide renderer is created on first use and has its own mutex.
 */
#include "platform/glyph/glyph_renderer.h"

#include "platform/glyph/fixed_box_glyph_renderer.h"
#include "platform/glyph/freetype_glyph_renderer.h"

namespace platform {

bool IsSjisLeadByte(uint8_t c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

namespace {

// Byte count of the character at the start of `text` (0 for an empty text).
size_t CharLength(std::string_view text) {
    if (text.empty()) return 0;
    // A lead byte at the very end of the text has no trail byte and counts as one character, so
    // callers stepping by this length always advance.
    return text.size() >= 2 && IsSjisLeadByte(uint8_t(text[0])) ? 2 : 1;
}

uint32_t CharCode(std::string_view text, size_t length) {
    if (length == 2) return uint32_t(uint8_t(text[0])) << 8 | uint8_t(text[1]);
    return uint8_t(text[0]);
}

}  // namespace

const GlyphImage& GlyphRenderer::Render(std::string_view sjisChar, int height, GlyphMode mode) {
    static const GlyphImage kEmpty;
    size_t length = CharLength(sjisChar);
    if (length == 0 || height < 1 || height > 0x7FFF) return kEmpty;
    uint32_t code = CharCode(sjisChar, length);
    // Code, height and mode occupy separate bits, so keys cannot collide: 0x82A0 at height 16 with
    // coverage gives 0x82A000000021.
    uint64_t key = uint64_t(code) << 32 | uint64_t(height) << 1 | uint64_t(mode);
    // Held through the rendering as well, so RenderGlyph runs one call at a time per renderer.
    std::lock_guard lock(mutex_);
    auto found = cache_.find(key);
    if (found != cache_.end()) return found->second;
    GlyphImage& image = cache_[key];  // node references survive later inserts
    RenderGlyph(code, height, mode, image);
    // At relies on width times height bytes, so an image that breaks this is replaced by an empty
    // one. Empty results stay cached too and are not retried.
    if (image.coverage.size() != size_t(image.width) * size_t(image.height)) image = GlyphImage{};
    return image;
}

TextExtent GlyphRenderer::Measure(std::string_view sjisText, int height) {
    TextExtent extent{0, height > 0 ? height : 0};
    while (!sjisText.empty()) {
        size_t length = CharLength(sjisText);
        extent.width += Render(sjisText.substr(0, length), height, GlyphMode::kMonochrome).advance;
        sjisText.remove_prefix(length);
    }
    return extent;
}

namespace {

std::mutex g_rendererMutex;
std::unique_ptr<GlyphRenderer> g_renderer;

}  // namespace

GlyphRenderer& CurrentGlyphRenderer() {
    std::lock_guard lock(g_rendererMutex);
    if (!g_renderer) {
        g_renderer = FreeTypeGlyphRenderer::Create();
        if (!g_renderer) g_renderer = std::make_unique<FixedBoxGlyphRenderer>();
    }
    return *g_renderer;
}

void SetGlyphRenderer(std::unique_ptr<GlyphRenderer> renderer) {
    // The previous renderer is destroyed here, which ends the life of references to it and to its
    // images.
    std::lock_guard lock(g_rendererMutex);
    g_renderer = std::move(renderer);
}

}  // namespace platform
