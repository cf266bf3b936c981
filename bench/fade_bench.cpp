// One DirectDraw fade frame (DDFade_UnPal) over the 640×480 back buffer at 32
// and 16 bits, at the middle weight of a fade to black; and one Direct3D fade
// frame (the black overlay), averaged over a whole fade.
#include <benchmark/benchmark.h>

#include "media/draw/dd_context.h"
#include "media/draw/dd_fade.h"
#include "media/draw/dd_init.h"
#include "media/draw/dd_palette.h"
#include "media/draw/dd_surface.h"
#include "media/draw/image_file_table.h"
#include "media/draw/sd_lock.h"

namespace {

void Paint(SD* sd) {
    SdLock lock(sd);
    const size_t pitch = size_t(lock.m_nPitch);
    for (int y = 0; y < sd->nHeight; ++y)
        for (int x = 0; x < sd->nWidth; ++x) {
            const uint32_t v = uint32_t(x * 2654435761u) ^ uint32_t(y * 40503u);
            if (lock.m_nBpp == 32)
                lock.Pixels<uint32_t>()[x + y * pitch] = v;
            else
                lock.Pixels<uint16_t>()[x + y * pitch] = uint16_t(v);
        }
}

// The drawing layer windowed at 640×480 on one back-end, at the depth the
// benchmark's argument gives.
bool SetUp(int32_t d3d, benchmark::State& state) {
    if (DDInit(d3d, 0, 640, 480, int32_t(state.range(0)), 0, 1, 1, 60, 0, ImageBank, ImageFileTable,
               kImageFileCount, 0))
        return true;
    state.SkipWithError("set-up failed");
    return false;
}

void BM_FadeUnPal(benchmark::State& state) {
    if (!SetUp(0, state)) return;
    Paint(&FadeSD);
    Paint(&BackBuffer);
    for (auto _ : state) {
        DDFade_UnPal(&BackBuffer, 164, 0, 0, 0, &FadeSD);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
    DDEnd();
}
BENCHMARK(BM_FadeUnPal)->Arg(32)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_FadeOverlay(benchmark::State& state) {
    if (!SetUp(1, state)) return;
    Paint(&BackBuffer);
    for (auto _ : state) {
        DDFadeOut(PaletteShown, 0, 255, 0, 0, 0, 10.0, Palette, 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
    DDEnd();
}
BENCHMARK(BM_FadeOverlay)->Arg(32)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
