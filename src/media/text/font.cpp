/*
 * Sets up fonts, fills their glyph cache sheets and redraws those sheets after a lost device.
 * Create stores the metrics, makes the work surface, enters the font in FontList and registers a
 * recovery callback; with caching on, it then builds a single-byte sheet and a full-width one. The
 * callback walks FontList and calls Rerender, which uses the same fill methods as Create. A
 * non-null lpDTCon selects the Direct3D path, otherwise the DirectDraw one applies. Release frees
 * the surfaces and takes the font off the list.
 */
#include "media/text/font.h"

#include <algorithm>

#include "foundation/error_log.h"
#include "foundation/fatal_error.h"
#include "foundation/sjis_literal.h"
#include "media/draw/dd_fill.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_palette.h"
#include "media/draw/dd_restore.h"
#include "media/draw/dd_surface.h"
#include "media/draw/image_file_table.h"
#include "media/text/glyph_painter.h"

Font Fonts[kFontCount];
// Plain pointers, not owners: a font must be released before it is destroyed, or the recovery
// callback would follow a dead pointer.
std::vector<Font*> FontList;

// Every character must take two bytes in Shift-JIS, since Create cuts the converted text into
// pairs; a single-byte one would shift all pairs after it.
const char* const kPrefilledFullWidthUtf8 =
    "０１２３４５６７８９ー～、。．！？「」（）・…※→↑↓←＋－＝○●×ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱ"
    "Ｒ"
    "ＳＴＵＶＷＸＹＺａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚあいうえおかきくけこさしす"
    "せそ"
    "たちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをんがぎぐげござじずぜぞだぢづでどば"
    "びぶ"
    "べぼぱぴぷぺぽぁぃぅぇぉっゃゅょアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマ"
    "ミム"
    "メモヤユヨラリルレロワヲンガギグゲゴザジズゼゾダヂヅデトバビブベボヴパピプペポァィゥェォッャュ"
    "ョ□"
    "■☆★％＆＜＞：";

namespace {

// A Direct3D part decides alone when present; the DirectDraw holder is looked at only without one.
bool HasSurface(const SD* sd) {
    if (!sd) return false;
    if (sd->lpDT) return sd->lpDT->lpSurface != nullptr;
    return sd->lpDDSH && sd->lpDDSH->lpSurface;
}

// The text colour of a palette number as the active back-end keeps it.
uint32_t FontColor(int32_t palNum) {
    // A number outside 0 to 255 falls back to entry 0 instead of reading past the palette.
    const PaletteEntry& e = Palette[palNum >= 0 && palNum <= 255 ? palNum : 0];
    uint32_t r = e.peRed, g = e.peGreen, b = e.peBlue;
    if (lpDTCon) return 0xFF000000u | r << 16 | g << 8 | b;
    if (nBpp == 16) {
        // The palette holds the display's channel precision at 16 bits.
        if (SurfaceLayout.nRMax > 0) r = r * 255 / uint32_t(SurfaceLayout.nRMax);
        if (SurfaceLayout.nGMax > 0) g = g * 255 / uint32_t(SurfaceLayout.nGMax);
        if (SurfaceLayout.nBMax > 0) b = b * 255 / uint32_t(SurfaceLayout.nBMax);
    }
    // Red sits in the low byte here, so pure red is 0x000000FF, against 0xFFFF0000 for Direct3D
    // above.
    return r | g << 8 | b << 16;
}

}  // namespace

void Font::Create(std::string_view face, int32_t width, int32_t height, int32_t pitch,
                  int32_t lineHeight, int32_t palNum, SD* skin, int32_t skinBorder,
                  int32_t skinOutlinePalNum, SD* icon, int32_t useCache) {
    if (lpDTCon)
        m_nSerial = lpDTCon->nFontSerial++;
    else if (lpDDCon)
        m_nSerial = lpDDCon->nFontSerial++;
    m_szFace = std::string(face.substr(0, 255));
    m_nWidth = width;
    m_nHeight = height;
    m_nPitch = pitch;
    m_nLineHeight = lineHeight;
    m_nPalNum = palNum;
    m_lpSkin = skin;
    m_nSkinBorder = skinBorder;
    m_nSkinOutlinePalNum = skinOutlinePalNum;
    m_lpIcon = icon;
    m_bIcon = icon ? 1 : 0;
    m_bUseCache = useCache;
    m_dwColor = FontColor(palNum);
    m_lpFont = &platform::CurrentGlyphRenderer();
    // A second Create keeps the existing work surface. Failure to make one ends Create only under
    // DirectDraw, before the font enters FontList.
    if (!HasSurface(&Work)) {
        bool made = DDCreateSurface(&Work, 640, 480, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0);
        if (!made && !lpDTCon) {
            ErrorLog("DDCreateSurface Font::Work");
            PostFailureClose();
            return;
        }
    }
    if (std::find(FontList.begin(), FontList.end(), this) == FontList.end()) {
        FontList.push_back(this);
    }
    // The glyph source holds no device resources, so a reset needs nothing
    // released; every restore re-renders the cache sheets.
    DDSetFontRecovery({}, [] {
        for (Font* font : FontList) font->Rerender();
    });
    // Tested before the pitch, because a proportional font has pitch 0 and is valid without
    // caches; further down, a zero pitch or line height would be a divisor.
    if (useCache == 0) {
        DeleteCaches();
        return;
    }
    if (pitch == 0 || lineHeight == 0) {
        ErrorLog(SjisLiteral("※フォントクラスで文字間が未設定！"));
        return;
    }
    DeleteCaches();
    m_lpFastFont_Half = std::make_unique<FastFont>();
    if (!m_lpFastFont_Half->Create(pitch, lineHeight, 16, 16)) {
        m_lpFastFont_Half.reset();
        ErrorLog("m_lpFastFont_Half Err");
        PostFailureClose();
        return;
    }
    // The sheet is bounded by the back-end's size limits. A 24 by 24 cell gives 32 by 32 cells
    // under Direct3D, but 640 / 24 = 26 columns and 480 / 24 = 20 rows under DirectDraw.
    int32_t columns = lpDTCon ? std::min(32, 1024 / pitch) : std::min(32, 640 / pitch);
    int32_t rows = lpDTCon ? std::min(32, 1024 / lineHeight) : std::min(30, 480 / lineHeight);
    m_lpFastFont_FullAdd = std::make_unique<FastFont>();
    if (!m_lpFastFont_FullAdd->Create(pitch, lineHeight, columns, rows)) {
        DeleteCaches();
        ErrorLog("m_lpFastFont_FullAdd Err");
        PostFailureClose();
        return;
    }
    FillHalfSheet();
    const std::string& prefilled = SjisLiteral(kPrefilledFullWidthUtf8);
    // Add only assigns cells; FillFullSheet draws them all afterwards. A sheet too small for the
    // whole set keeps the characters that fitted.
    for (size_t i = 0; i + 1 < prefilled.size(); i += 2) {
        if (!m_lpFastFont_FullAdd->Add(std::string_view(prefilled).substr(i, 2))) break;
    }
    FillFullSheet();
}

// The sheet is released explicitly because FastFont's destructor leaves that to its owner.
void Font::DeleteCaches() {
    for (auto* cache : {&m_lpFastFont_Half, &m_lpFastFont_FullAdd}) {
        if (*cache) (*cache)->Release();
        cache->reset();
    }
}

// Skin and icon are borrowed surfaces and stay untouched.
void Font::Release() {
    m_lpFont = nullptr;
    DeleteCaches();
    DDReleaseSurface(&Work);
    std::erase(FontList, this);
}

bool Font::IconsOn() const {
    return m_bIcon && HasSurface(m_lpIcon);
}

// The 256 single-byte codes, each drawn by itself into its own cell (codes 0
// to 15 stay empty). One cell at a time, so lead bytes never pair up with
// the next code and shift the rest of the sheet.
void Font::FillHalfSheet() {
    FastFont& cache = *m_lpFastFont_Half;
    DDFillRect(&cache.m_Sheet, 0, 0, cache.m_Sheet.nWidth, cache.m_Sheet.nHeight, 0);
    GlyphPainter painter(&cache.m_Sheet, m_lpFont, m_nHeight, m_nPalNum, m_dwColor);
    for (int code = 16; code < 256; ++code) {
        if (code == ' ') continue;
        char byte = char(code);
        // Code 65 lands in column 1, row 4: with pitch 12 and line height 24, at (12, 96).
        DrawDirect(painter, (code % 16) * m_nPitch, (code / 16) * m_nLineHeight,
                   std::string_view(&byte, 1));
    }
}

// Every cached full-width character, in list order, into its cell.
void Font::FillFullSheet() {
    FastFont& cache = *m_lpFastFont_FullAdd;
    DDFillRect(&cache.m_Sheet, 0, 0, cache.m_Sheet.nWidth, cache.m_Sheet.nHeight, 0);
    GlyphPainter painter(&cache.m_Sheet, m_lpFont, m_nHeight, m_nPalNum, m_dwColor);
    for (const FastFontGlyph& glyph : cache.m_Glyphs) {
        DrawDirect(painter, glyph.nX, glyph.nY, std::string_view(glyph.szChar, 2));
    }
}

// Clears nothing itself, unlike the two sheet fills, so the cell should still be blank.
void Font::RenderIntoCell(FastFont& cache, int32_t cell, std::string_view twoByteChar) {
    GlyphPainter painter(&cache.m_Sheet, m_lpFont, m_nHeight, m_nPalNum, m_dwColor);
    DrawDirect(painter, cache.CellX(cell), cache.CellY(cell), twoByteChar);
}

void Font::Rerender() {
    if (lpDTCon) {
        // Only sheets flagged as lost are redrawn, and the flag is dropped after the fill so that
        // the next call skips them.
        if (m_lpFastFont_Half && m_lpFastFont_Half->m_Sheet.bContentsLost) {
            FillHalfSheet();
            m_lpFastFont_Half->m_Sheet.bContentsLost = 0;
        }
        if (m_lpFastFont_FullAdd && m_lpFastFont_FullAdd->m_Sheet.bContentsLost) {
            FillFullSheet();
            m_lpFastFont_FullAdd->m_Sheet.bContentsLost = 0;
        }
        return;
    }
    // True means the sheet has a DirectDraw surface, not that it was lost, so both sheets are
    // redrawn on every DirectDraw recovery. Restoring brings back the memory but not the pixels.
    auto restore = [](SD& sd) {
        if (!HasSurface(&sd) || !sd.lpDDSH) return false;
        auto& surface = *sd.lpDDSH->lpSurface;
        if (surface.IsLost() != platform::kGfxOk) surface.Restore();
        return true;
    };
    restore(Work);
    if (m_lpFastFont_Half && restore(m_lpFastFont_Half->m_Sheet)) FillHalfSheet();
    if (m_lpFastFont_FullAdd && restore(m_lpFastFont_FullAdd->m_Sheet)) FillFullSheet();
}

int32_t CreateFonts(Font* fonts, const FontDesc* descs, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const FontDesc& d = descs[i];
        // A slot outside the image bank, such as -1, yields null, which means no skin or no icon.
        auto slot = [](int32_t n) {
            return n >= 0 && n < kImageFileCount ? &ImageBank[n] : nullptr;
        };
        fonts[i].Create(d.szFace, d.nWidth, d.nHeight, d.nPitch, d.nLineHeight, d.nPalNum,
                        slot(d.nSkinSlot), d.nSkinBorder, d.nSkinOutlinePalNum, slot(d.nIconSlot),
                        d.nUseCache);
    }
    return 1;
}

int32_t LineLength(std::string_view text) {
    // The explicit length 2 keeps the NUL in the search set; a plain C string would end before it.
    // "ab\ncd" gives 2, and empty text gives 0.
    size_t end = text.find_first_of(std::string_view("\n\0", 2));
    return int32_t(end == std::string_view::npos ? text.size() : end);
}
