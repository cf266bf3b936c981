// The battle scene's sprite: a colour-keyed 48×48 cell drawn at 96×96 on the
// 2-D device at 32 bits, and the same without the key.
#include <benchmark/benchmark.h>

#include <optional>

#include "platform/gfx/blitter_2d.h"
#include "platform/gfx/pixel_surface.h"

namespace {

void BM_StretchSprite(benchmark::State& state) {
    const bool keyed = state.range(0) != 0;
    platform::PixelSurface sheet(144, 48, platform::PixelFormat::kX8R8G8B8);
    platform::PixelSurface target(640, 480, platform::PixelFormat::kX8R8G8B8);
    // A round figure on the key colour 0.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 144; ++x) {
            const int dx = x % 48 - 24, dy = y - 24;
            sheet.SetPixel(x, y, dx * dx + dy * dy < 20 * 20 ? 0x204060u + uint32_t(x ^ y) : 0u);
        }
    const platform::Rect full{300, 200, 396, 296}, from{48, 0, 96, 48};
    const std::optional<uint32_t> key = keyed ? std::optional<uint32_t>(0u) : std::nullopt;
    for (auto _ : state) {
        platform::BlitStretch(target, full, full, sheet, from, key);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 96 * 96);
}
BENCHMARK(BM_StretchSprite)->Arg(1)->Arg(0);

}  // namespace
