#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "media/draw/sd.h"
#include "media/text/fast_font.h"
#include "media/text/font_desc.h"
#include "platform/glyph/glyph_renderer.h"

class GlyphPainter;

// One drawable font: text in a fixed grid of cells (or proportional when the
// pitch is 0), composed on its own work surface or drawn straight onto a
// render target, optionally through two glyph caches, with icons for the
// letters a to z and window panels from a skin.
class Font {
public:
    void Create(std::string_view face, int32_t width, int32_t height, int32_t pitch,
                int32_t lineHeight, int32_t palNum, SD* skin, int32_t skinBorder,
                int32_t skinOutlinePalNum, SD* icon, int32_t useCache);
    // Frees the glyph source, both caches and the work surface; safe twice.
    void Release();
    // Redraws the cache sheets after a lost device or lost surfaces.
    void Rerender();

    void DrawText(SD* target, int32_t x, int32_t y, std::string_view text);
    void DrawTextF(SD* target, int32_t x, int32_t y, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    void DrawWindow(SD* target, int32_t x, int32_t y, int32_t w, int32_t h);
    void DrawTextInWindow(SD* target, int32_t x, int32_t y, int32_t w, int32_t h,
                          std::string_view text, int32_t margin);
    void DrawTextInWindowF(SD* target, int32_t x, int32_t y, int32_t w, int32_t h,
                           const char* format, ...) __attribute__((format(printf, 7, 8)));
    void DrawIcon(SD* target, int32_t x, int32_t y, std::string_view text);

    // Size of a text block: fixed pitch from the character counts, proportional
    // from the glyphs' advances (an empty line adds 20 instead of a line height).
    void MeasureText(std::string_view text, int32_t* w, int32_t* h) const;

    int32_t m_nSerial = 0;
    // The glyph source; stands for both the 2-D text font and the 3-D font object.
    platform::GlyphRenderer* m_lpFont = nullptr;
    std::string m_szFace;
    int32_t m_nWidth = 0, m_nHeight = 0, m_nPitch = 0, m_nLineHeight = 0, m_nPalNum = 0;
    uint32_t m_dwColor = 0;
    int32_t m_bCentering = 0;
    SD Work;
    SD* m_lpSkin = nullptr;
    int32_t m_nSkinBorder = 0, m_nSkinOutlinePalNum = 0;
    SD* m_lpIcon = nullptr;
    int32_t m_bIcon = 0;
    int32_t m_bUseCache = 0;
    std::unique_ptr<FastFont> m_lpFastFont_Half;
    std::unique_ptr<FastFont> m_lpFastFont_FullAdd;

private:
    bool IconsOn() const;
    void DeleteCaches();
    void FillHalfSheet();
    void FillFullSheet();
    void RenderIntoCell(FastFont& cache, int32_t cell, std::string_view twoByteChar);
    // One character drawn without a cache, in the cell whose corner is (cx, cy).
    void DrawDirect(GlyphPainter& painter, int32_t cx, int32_t cy, std::string_view ch);
    void DrawGlyphs(SD* target, int32_t x, int32_t y, SD* compose, int32_t ox, int32_t oy,
                    std::string_view text, bool* composed);
};

extern Font Fonts[kFontCount];
// Every font created, in creation order; the drawing layer's restore walks it.
extern std::vector<Font*> FontList;

// The 256 characters every new full-width cache starts with.
extern const char* const kPrefilledFullWidthUtf8;

int32_t CreateFonts(Font* fonts, const FontDesc* descs, int32_t count);
// Bytes before the first line feed or the end.
int32_t LineLength(std::string_view text);
