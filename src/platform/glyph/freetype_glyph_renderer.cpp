/*
 * Finds font files through fontconfig and turns Shift-JIS characters into 8-bit coverage images
 * with FreeType, placed in a cell of the requested height. Open loads one face and records its
 * ascent and descent in font units; Create does the same with the font the Japanese search finds.
 * RenderGlyph decodes the code to Unicode, has SetHeight size the face, then converts FreeType's
 * bitmap. The face's current size and its glyph slot are shared by successive calls, so a glyph is
 * copied out before the next load overwrites it.
 */
#include "platform/glyph/freetype_glyph_renderer.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstdlib>

#include "platform/text_codec.h"

namespace platform {

struct FreeTypeGlyphRenderer::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face goes first, because FT_Done_FreeType also destroys the faces still open in its
    // library. Either handle is null when Open gave up early.
    ~Library() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

FontFileRef FindJapaneseFontFile() {
    FontFileRef ref;
    // A configuration of our own, freed again, so no fontconfig state outlives the search.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return ref;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=ja"));
    FcPattern* match = nullptr;
    if (pattern) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        match = FcFontMatch(config, pattern, &result);
        FcPatternDestroy(pattern);
    }
    // No match leaves the path empty, which Create takes as having no font.
    if (!match) {
        FcConfigDestroy(config);
        return ref;
    }
    FcLangSet* langs = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    // fontconfig always answers with some font; only one that covers Japanese will do.
    bool japanese = FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
                    FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
    // The string belongs to the match pattern, so the path is copied into ref before the pattern
    // is destroyed.
    if (japanese && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        ref.path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) ref.index = index;
    }
    FcPatternDestroy(match);
    FcConfigDestroy(config);
    return ref;
}

// Succeeds only if the matched font carries the requested family name, ignoring case; a substitute
// leaves the path empty.
FontFileRef FindFontFileOfFamily(const char* family) {
    FontFileRef ref;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return ref;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (match) {
        FcChar8* name = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        // fontconfig answers with a substitute when the family is missing; any
        // of the match's family names may be the one asked for.
        bool same = false;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
            if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) same = true;
        }
        if (same && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            ref.path = reinterpret_cast<const char*>(file);
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) ref.index = index;
        }
        FcPatternDestroy(match);
    }
    FcConfigDestroy(config);
    return ref;
}

std::unique_ptr<FreeTypeGlyphRenderer> FreeTypeGlyphRenderer::Create() {
    FontFileRef font = FindJapaneseFontFile();
    if (font.path.empty()) return nullptr;
    return Open(font);
}

// Returns null on failure; the half-built renderer then frees through Library whatever was already
// opened.
std::unique_ptr<FreeTypeGlyphRenderer> FreeTypeGlyphRenderer::Open(const FontFileRef& font) {
    std::unique_ptr<FreeTypeGlyphRenderer> renderer(new FreeTypeGlyphRenderer());
    renderer->ft_ = std::make_unique<Library>();
    Library& ft = *renderer->ft_;
    if (FT_Init_FreeType(&ft.library) != 0) return nullptr;
    if (FT_New_Face(ft.library, font.path.c_str(), font.index, &ft.face) != 0) return nullptr;
    FT_Face face = ft.face;
    // SetHeight asks for arbitrary pixel sizes and scales by the em, so bitmap-only faces and a
    // zero em are refused.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return nullptr;
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    renderer->unitsPerEm_ = face->units_per_EM;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // Version 0xFFFF is how FreeType marks a missing OS/2 table. The fallback descender is
    // normally negative, below the baseline, while winDescent_ counts downward as a positive
    // number.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        renderer->winAscent_ = os2->usWinAscent;
        renderer->winDescent_ = os2->usWinDescent;
    } else {
        renderer->winAscent_ = face->ascender;
        renderer->winDescent_ = std::abs(face->descender);
    }
    // SetHeight divides by this sum.
    if (renderer->winAscent_ + renderer->winDescent_ <= 0) return nullptr;
    if (face->family_name) renderer->family_ = face->family_name;
    return renderer;
}

// Defined here because deleting the Library needs its complete type.
FreeTypeGlyphRenderer::~FreeTypeGlyphRenderer() = default;

// Sizes the face so that ascent plus descent, not the em, fills `height`. With an em of 1000,
// ascent 900 and descent 300, height 24 gives 24 × 1000 ÷ 1200 = 20 pixels per em and an ascent of
// 18. sizedHeight_ changes only on success, so a failed height is tried again.
bool FreeTypeGlyphRenderer::SetHeight(int height) {
    if (height == sizedHeight_) return true;
    double cell = double(winAscent_ + winDescent_);
    auto ppem = FT_UInt(std::lround(height * double(unitsPerEm_) / cell));
    if (ppem < 1) ppem = 1;
    if (FT_Set_Pixel_Sizes(ft_->face, 0, ppem) != 0) return false;
    sizedHeight_ = height;
    ascent_ = int(std::lround(height * double(winAscent_) / cell));
    return true;
}

namespace {

// The Unicode scalar of one Shift-JIS character; 0 when it does not decode.
uint32_t DecodeSjis(uint32_t code) {
    // Codes above 0xFF hold the lead byte in the high half: 0x82A0 becomes 82 A0, whose UTF-8 form
    // E3 81 82 yields 0x3042.
    std::string bytes;
    if (code > 0xFF) bytes.push_back(char(code >> 8));
    bytes.push_back(char(code & 0xFF));
    std::string utf8 = SjisToUtf8(bytes);
    auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    size_t n = utf8.size();
    uint32_t cp = 0;
    // The length must fit the lead byte exactly, so empty output or more than one character leaves
    // cp at 0.
    if (n == 1 && p[0] < 0x80)
        cp = p[0];
    else if (n == 2 && (p[0] & 0xE0) == 0xC0)
        cp = (p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu);
    else if (n == 3 && (p[0] & 0xF0) == 0xE0)
        cp = (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
    else if (n == 4 && (p[0] & 0xF8) == 0xF0)
        cp = (p[0] & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
    // U+FFFD is the replacement character, so it counts as undecodable.
    return cp == 0xFFFD ? 0 : cp;
}

}  // namespace

void FreeTypeGlyphRenderer::RenderGlyph(uint32_t code, int height, GlyphMode mode,
                                        GlyphImage& out) {
    // Cleared first, so that each early return leaves an image without pixels.
    out = GlyphImage{};
    uint32_t cp = DecodeSjis(code);
    if (!SetHeight(height)) return;
    FT_Face face = ft_->face;
    // Control codes land here too. At height 24 a two-byte code advances 24 and a single byte 12.
    if (cp == 0 || cp < 0x20) {
        // Not a character: takes a half-width cell like an unknown byte.
        out.advance = code > 0xFF ? height : height / 2;
        return;
    }
    FT_Int32 flags =
        FT_LOAD_RENDER | (mode == GlyphMode::kMonochrome ? FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME
                                                         : FT_LOAD_TARGET_NORMAL);
    FT_UInt index = FT_Get_Char_Index(face, cp);
    if (FT_Load_Glyph(face, index, flags) != 0) return;
    FT_GlyphSlot slot = face->glyph;
    // The advance is in 1/64 pixel and is rounded to the nearest: 800 (12.5 pixels) gives 13. It
    // is set before the bitmap checks so that a space still moves the pen.
    out.advance = int((slot->advance.x + 32) >> 6);
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.width == 0 || bitmap.rows == 0 || !bitmap.buffer) return;
    bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    if (!mono && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return;
    out.left = slot->bitmap_left;
    // bitmap_top counts up from the baseline, out.top down from the cell's top: ascent 18 and
    // bitmap_top 15 give 3.
    out.top = ascent_ - slot->bitmap_top;
    out.width = int(bitmap.width);
    out.height = int(bitmap.rows);
    out.coverage.assign(size_t(out.width) * size_t(out.height), 0);
    int pitch = std::abs(bitmap.pitch);
    // Grey values run from 0 to num_grays − 1 and are stretched to 0–255.
    int grays = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
    for (int y = 0; y < out.height; ++y) {
        // With a negative pitch the rows are read in reverse: of 10 rows, y = 0 takes row 9. The
        // output is top row first, without padding.
        const unsigned char* row =
            bitmap.buffer + size_t(bitmap.pitch >= 0 ? y : out.height - 1 - y) * size_t(pitch);
        for (int x = 0; x < out.width; ++x) {
            // Monochrome rows pack eight pixels to a byte, leftmost in the high bit: x = 10 tests
            // 0x20 of byte 1.
            int value = mono ? (row[x >> 3] & (0x80 >> (x & 7)) ? 255 : 0) : row[x] * 255 / grays;
            // Monochrome targets take no partial pixels, whatever the face gives.
            if (mode == GlyphMode::kMonochrome) value = value >= 128 ? 255 : 0;
            out.coverage[size_t(y) * size_t(out.width) + size_t(x)] = uint8_t(value);
        }
    }
}

}  // namespace platform
