#pragma once

#include <memory>
#include <string>

#include "platform/glyph/glyph_renderer.h"

namespace platform {

// File and face index of the font fontconfig chooses for Japanese text (the
// system's default face for the Shift-JIS character set); empty path when none
// covers the language.
struct FontFileRef {
    std::string path;
    int index = 0;
};
FontFileRef FindJapaneseFontFile();
// The installed font of this family (exactly that family, not a substitute);
// empty path when there is none.
FontFileRef FindFontFileOfFamily(const char* family);

// Glyphs from a TrueType or OpenType face through FreeType. The face is sized
// so that its Windows ascent and descent (OS/2 usWinAscent + usWinDescent, or
// the horizontal header where that is missing) add up to the requested height,
// and glyphs are placed on a baseline that far below the cell top.
class FreeTypeGlyphRenderer : public GlyphRenderer {
public:
    // Null when no Japanese face is found or FreeType cannot open it.
    static std::unique_ptr<FreeTypeGlyphRenderer> Create();
    static std::unique_ptr<FreeTypeGlyphRenderer> Open(const FontFileRef& font);
    ~FreeTypeGlyphRenderer() override;

    const std::string& FamilyName() const { return family_; }

protected:
    void RenderGlyph(uint32_t code, int height, GlyphMode mode, GlyphImage& out) override;

private:
    struct Library;
    FreeTypeGlyphRenderer() = default;
    bool SetHeight(int height);

    std::unique_ptr<Library> ft_;
    std::string family_;
    int unitsPerEm_ = 0;
    int winAscent_ = 0, winDescent_ = 0;
    int sizedHeight_ = 0;  // height the face is currently sized for
    int ascent_ = 0;       // baseline below the cell top at that height
};

}  // namespace platform
