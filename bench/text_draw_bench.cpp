// One frame of text: twenty lines of forty full-width characters drawn onto
// the back buffer with font 0, under the 3-D back-end (glyphs drawn straight
// onto the render target) and under the 2-D back-end (glyph-cache blits).
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/sjis_literal.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_init.h"
#include "media/draw/dd_palette.h"
#include "media/draw/dd_scene.h"
#include "media/draw/image_file_table.h"
#include "media/text/font.h"

namespace {

// Kana, letters and kanji as a menu or message shows them.
std::string FrameLine(int line) {
    static const char* const kWords[] = {"しょうひん", "こうげき", "まもり", "ＨＰ",
                                         "勇者の剣",   "炎の魔法", "回復薬", "アイテム"};
    std::string text;
    int chars = 0;
    for (int i = line; chars < 40; ++i) {
        const std::string& word = SjisLiteral(kWords[i % 8]);
        for (size_t b = 0; b + 1 < word.size() && chars < 40; b += 2, ++chars) {
            text += word.substr(b, 2);
        }
    }
    return text;
}

void DrawTextFrame(benchmark::State& state, bool d3d) {
    InitImageFileTable();
    if (!DDInit(d3d, 1, 640, 480, 32, 0, 1, 1, 60, 0, ImageBank, ImageFileTable, kImageFileCount,
                0)) {
        state.SkipWithError("drawing layer set-up failed");
        return;
    }
    Palette[190] = {255, 255, 255, 255};
    if (d3d) DDSetTransmit(255, 0, 255);
    FontDesc desc = FontDescs[0];
    desc.nUseCache = d3d ? 0 : 1;
    CreateFonts(Fonts, &desc, 1);
    std::string lines[20];
    for (int i = 0; i < 20; ++i) lines[i] = FrameLine(i);
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) Fonts[0].DrawText(&BackBuffer, 0, i * 24, lines[i]);
        if (d3d) DDEndScene();
    }
    Fonts[0].Release();
    DDEnd();
}

void BM_TextFrameDirect3D(benchmark::State& state) {
    DrawTextFrame(state, true);
}
void BM_TextFrameDirectDraw(benchmark::State& state) {
    DrawTextFrame(state, false);
}

BENCHMARK(BM_TextFrameDirect3D)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_TextFrameDirectDraw)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace
