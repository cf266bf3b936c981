/*
 * Colours the action effects and draws their frames. A 128 × 48 strip is copied to the scratch
 * slot, tinted with one of the palette's colour sets and drawn from there while its colours
 * rotate. PaletteShown holds the colours in use, and Palette the plain ones they are restored
 * from. At 8 bits a colour change needs just new palette entries; at other depths the scratch
 * pixels themselves are recoloured. ApplyEffectColours has to run before DrawEffectFrame, since it
 * fills the strip.
 */
#include <algorithm>

#include "data/truncate_to_int.h"
#include "media/draw/dd_blt.h"
#include "media/draw/dd_color_effect.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_fill.h"
#include "media/draw/dd_palette.h"
#include "media/draw/image_file_table.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/framework/scene_manager.h"

namespace {

constexpr int kSlotEffects = 17;
constexpr int kSlotScratch = 18;
// Six ranges of eight palette entries hold the effect colours; the entries
// from 240 up belong to the effects too and are sent with them at 8 bits.
constexpr int kFirstEffectColour = 192;
constexpr int kEffectRanges = 6;
constexpr int kRangeLength = 8;
constexpr int kEffectColours = kEffectRanges * kRangeLength;
constexpr int kStripW = 128;
constexpr int kStripH = 48;

// The display palette's entries first..first + count − 1 from PaletteShown
// (8-bit DirectDraw only).
void SendPalette(int first, int count) {
    if (nBpp != 8 || !lpDDPalette) return;
    // Just the requested entries are filled, at their own indexes, so first + count must not
    // exceed 256 and the call below starts at entries + first.
    platform::PaletteEntry2D entries[256];
    for (int i = first; i < first + count; ++i)
        entries[i] = {PaletteShown[i].peRed, PaletteShown[i].peGreen, PaletteShown[i].peBlue,
                      PaletteShown[i].peFlags};
    lpDDPalette->SetEntries(first, count, entries + first);
}

SD* Scratch() {
    return &ImageBank[kSlotScratch];
}

}  // namespace

int BattleScene::EffectSheetWidth() const {
    return ImageBank[kSlotEffects].nWidth;
}

void BattleScene::ApplyEffectColours(int colour) {
    std::copy(Palette, Palette + 256, PaletteShown);
    // Kinds 2..7 paint every range with one of the colour sets; any other
    // kind keeps the plain colours rather than read past the palette.
    if (colour >= 2 && colour <= 7) {
        // Kind 4, for example, takes entries 208 to 215 and repeats them over all six ranges, 192
        // to 239.
        const PaletteEntry* set = Palette + kFirstEffectColour + kRangeLength * (colour - 2);
        for (int range = 0; range < kEffectRanges; ++range)
            std::copy(set, set + kRangeLength,
                      PaletteShown + kFirstEffectColour + kRangeLength * range);
    }
    SD* sheet = &ImageBank[m_nEffectSheet >= 0 && m_nEffectSheet < kImageFileCount ? m_nEffectSheet
                                                                                   : kSlotEffects];
    if (lpDTCon) DDFillRect(Scratch(), 0, 0, kStripW, kStripH, 0);
    DDBlt(Scratch(), 0, 0, kStripW, kStripH, sheet, m_nEffectSrcX, m_nEffectSrcY, 0);
    if (nBpp == 8)
        SendPalette(kFirstEffectColour, 256 - kFirstEffectColour);
    else
        DDChangeColor(Scratch(), 0, 0, kStripW, kStripH, PaletteShown + kFirstEffectColour,
                      Palette + kFirstEffectColour, kEffectColours);
}

void BattleScene::ResetEffectColours() {
    std::copy(Palette, Palette + 256, PaletteShown);
}

// Sends whatever PaletteShown holds, so ResetEffectColours must have run before it for the plain
// colours to come back.
void BattleScene::RestoreEffectPalette() {
    SendPalette(kFirstEffectColour, kEffectColours);
}

void BattleScene::CycleEffectColours(int32_t& cycle, int32_t& shift, int period, int x, int w,
                                     int h) {
    // The counters belong to the caller, which lets effects and popups cycle at their own pace.
    // With period 3 and a frame scale of 1, two calls return early and the third moves the
    // colours.
    cycle += 1;
    if (cycle < TruncateToInt(period * SceneMgr.m_dFrameScale)) return;
    cycle = 0;
    shift += 1;
    if (shift >= 8 * SceneMgr.m_dFrameScale) shift = 0;
    // Recolouring needs the colours the pixels have now, so they are saved before the rotation
    // overwrites PaletteShown.
    PaletteEntry before[kEffectColours];
    std::copy(PaletteShown + kFirstEffectColour, PaletteShown + kFirstEffectColour + kEffectColours,
              before);
    for (int range = 0; range < kEffectRanges; ++range) {
        const int first = kFirstEffectColour + kRangeLength * range;
        RotatePalette(PaletteShown, first, first + kRangeLength - 1, shift, 0, PaletteShown);
    }
    if (nBpp == 8)
        SendPalette(kFirstEffectColour, kEffectColours);
    else
        DDChangeColor(Scratch(), x, 0, w, h, PaletteShown + kFirstEffectColour, before,
                      kEffectColours);
}

void BattleScene::DrawEffectFrame(int pattern) {
    // The strip holds two cells of 64 pixels, so pattern 0 starts at 0 and pattern 1 at 64; a
    // larger one would lie outside it.
    const int cellX = pattern * (kStripW / 2);
    if (m_bColourCycle) CycleEffectColours(m_nCycleCount, m_nShiftCount, 3, cellX, 64, kStripH);
    DDBltStretch(&BackBuffer, m_nEffectX, m_nEffectY, m_nEffectW, m_nEffectH, Scratch(), cellX, 0,
                 kStripW / 2, kStripH, 1);
}
