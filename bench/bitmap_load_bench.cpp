// Loading a 640×480 bitmap as a scene start does: decoding the file (8 and 24
// bits) and copying the decoded picture into a surface (32, 16 and 8 bits).
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "platform/gfx/bitmap_decoder.h"
#include "platform/gfx/gdi_bitmap.h"
#include "platform/gfx/pixel_surface.h"

namespace {

// Times two steps separately: decoding generated bitmap bytes held in memory, and blitting a
// decoded picture to a surface. One builder makes the input for both benchmarks from a fixed seed,
// so runs handle the same bytes. File building, and for the blit also decoding and palette set-up,
// happens before the timed loop. Both report pixels as items, so their rates can be compared.
constexpr int kWidth = 640, kHeight = 480;

void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int k = 0; k < 4; ++k) b.push_back(uint8_t(v >> (8 * k)));
}

// A bottom-up bitmap file of noise with a full colour table when indexed.
std::vector<uint8_t> File(int bitCount) {
    // Rows are padded to whole 4-byte words: 24 bits give 15391 / 32 * 4 = 1920 bytes, 8 bits give
    // 640.
    const uint32_t stride = (kWidth * bitCount + 31) / 32 * 4;
    const uint32_t colours = bitCount <= 8 ? 1u << bitCount : 0;
    const uint32_t offBits = 54 + 4 * colours;
    std::vector<uint8_t> b = {'B', 'M'};
    Put32(b, offBits + stride * kHeight);
    Put32(b, 0);
    Put32(b, offBits);
    for (uint32_t v : {40u, uint32_t(kWidth), uint32_t(kHeight)}) Put32(b, v);
    b.push_back(1), b.push_back(0), b.push_back(uint8_t(bitCount)), b.push_back(0);
    for (uint32_t v : {0u, stride * kHeight, 2835u, 2835u, colours, 0u}) Put32(b, v);
    uint32_t seed = 1;
    // The shift leaves the top byte of each 4-byte colour entry zero, the byte the format
    // reserves.
    for (uint32_t i = 0; i < colours; ++i) Put32(b, (seed = seed * 1664525u + 1013904223u) >> 8);
    for (uint32_t i = 0; i < stride * kHeight; ++i)
        b.push_back(uint8_t((seed = seed * 1664525u + 1013904223u) >> 13));
    return b;
}

void BM_DecodeBitmap(benchmark::State& state) {
    const auto file = File(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(platform::DecodeBitmap(file));
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_DecodeBitmap)->Arg(8)->Arg(24)->Unit(benchmark::kMicrosecond);

void BM_BitBltBitmap(benchmark::State& state) {
    const auto bmp = platform::DecodeBitmap(File(state.range(1) ? 8 : 24));
    const auto format = state.range(0) == 32   ? platform::PixelFormat::kX8R8G8B8
                        : state.range(0) == 16 ? platform::PixelFormat::kR5G6B5
                                               : platform::PixelFormat::kP8;
    platform::PixelSurface surface(kWidth, kHeight, format);
    std::array<uint32_t, 256> palette;
    // Entries 254 and 255 carry past 24 bits (254 * 0x010305 = 0x100FEF6), but only into bit 24,
    // which the OR sets anyway.
    for (size_t i = 0; i < palette.size(); ++i) palette[i] = 0xFF000000u | uint32_t(i * 0x010305u);
    for (auto _ : state) {
        platform::BitBltBitmap(surface, 0, 0, *bmp,
                               format == platform::PixelFormat::kP8 ? &palette : nullptr);
        // Makes the written pixels count as observed, so the compiler must keep the writes.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
// (depth, indexed file)
BENCHMARK(BM_BitBltBitmap)
    ->Args({32, 0})
    ->Args({32, 1})
    ->Args({16, 0})
    ->Args({8, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
