// A typical stage frame on the 3-D device at 32 bits: 300 opaque 32×32 tiles,
// 60 colour-keyed 32×32 sprites, 10 filled rectangles and a 640×480 present,
// against SDL's own software blitter doing the same blits. Prints how many
// times faster than SDL's blitter the frame is (median against median).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "media/draw/dd_batch.h"
#include "media/draw/dd_blt.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_fill.h"
#include "media/draw/dd_flip.h"
#include "media/draw/dd_init.h"
#include "media/draw/dd_palette.h"
#include "media/draw/dd_surface.h"
#include "media/draw/image_file_table.h"
#include "media/draw/sd_lock.h"
#include "platform/window/frame_handoff.h"

namespace {

// Draws the same frame through the drawing layer and through plain SDL surfaces, then compares the
// two median times. Both sides share the texel pattern, the round sprite mask and the list of
// sprite positions, and both draw tiles first, then sprites, then rectangles, then present.
// Surfaces are painted before the timed loops. The reporter picks up the medians while the
// benchmarks run, and main divides them once all have finished.
constexpr int kSprites = 60, kFills = 10;

// Large x or y carry out of their colour byte, but the alpha byte stays 0xFF because all its bits
// are already set: x = 255 gives 765 = 0x2FD for red, whose 2 falls into alpha.
uint32_t TileTexel(int x, int y) {
    return 0xFF000000u | uint32_t(x * 3) << 16 | uint32_t(y * 5) << 8 | uint32_t(x ^ y);
}
// A round sprite: the corners are transparent.
bool SpriteOpaque(int x, int y) {
    // Works per 32-pixel cell, so one row of cells holds equal discs. In the first cell (2, 16)
    // gives 196 and is opaque; (1, 16) gives 225 and is not.
    const int dx = x % 32 - 16, dy = y % 32 - 16;
    return dx * dx + dy * dy < 15 * 15;
}

// For 32-bit surfaces only. The pitch indexes 32-bit pixels here, not bytes. Transparent texels
// become 0, which no opaque texel can equal, as those have full alpha.
void Paint(SD* sd, bool keyed) {
    SdLock lock(sd);
    uint32_t* px = lock.Pixels<uint32_t>();
    for (int y = 0; y < sd->nHeight; ++y)
        for (int x = 0; x < sd->nWidth; ++x)
            px[x + size_t(y) * size_t(lock.m_nPitch)] =
                keyed && !SpriteOpaque(x, y) ? 0u : TileTexel(x, y);
}

struct SpritePos {
    int x, y, sx;
};
std::vector<SpritePos> Sprites() {
    std::vector<SpritePos> out;
    // The moduli are 640 - 32 and 480 - 32, so each sprite lies wholly inside the frame and needs
    // no clipping. Sprite 7 lands at (71, 371) and takes the cell at x = 224.
    for (int i = 0; i < kSprites; ++i)
        out.push_back({(i * 97) % 608, (i * 53) % 448, (i % 8) * 32});
    return out;
}

void BM_StageFrameSoftware3D(benchmark::State& state) {
    SD tiles, sprites;
    if (!DDInit(1, 0, 640, 480, 32, 0, 1, 1, 60, 0, ImageBank, ImageFileTable, kImageFileCount,
                0) ||
        !DDCreateSurface(&tiles, 256, 256, 0, 0, 0, 0, 0) ||
        !DDCreateSurface(&sprites, 256, 32, 1, 0, 0, 0, 0)) {
        state.SkipWithError("set-up failed");
        return;
    }
    Paint(&tiles, false);
    Paint(&sprites, true);
    // The present copies the frame into the window's hand-over.
    platform::ResetFrameHandoff();
    const auto pos = Sprites();
    for (auto _ : state) {
        DDBeginSpriteBatch(0);
        // Twenty columns by fifteen rows cover the frame exactly. Tile 299 goes to (608, 448) from
        // the sheet's cell at (96, 160).
        for (int i = 0; i < 300; ++i)
            DDBlt(&BackBuffer, (i % 20) * 32, (i / 20) * 32, 32, 32, &tiles, (i % 8) * 32,
                  (i / 8 % 8) * 32, 0);
        for (const SpritePos& p : pos) DDBlt(&BackBuffer, p.x, p.y, 32, 32, &sprites, p.sx, 0, 1);
        DDFlushSpriteBatch();
        for (int i = 0; i < kFills; ++i)
            DDFillRectColor(&BackBuffer, 20 + i * 60, 400, 50, 60, 0xFF203040);
        DDFlip(0, 0, nullptr);
    }
    platform::ResetFrameHandoff();
    DDReleaseSurface(&tiles);
    DDReleaseSurface(&sprites);
    DDEnd();
}
// The library computes a median only for repeated runs, and the final ratio depends on it.
BENCHMARK(BM_StageFrameSoftware3D)->Unit(benchmark::kMicrosecond)->Repetitions(9);

void BM_StageFrameSdlBlitSurface(benchmark::State& state) {
    const Uint32 fmt = SDL_PIXELFORMAT_ARGB8888;
    SDL_Surface* back = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, fmt);
    SDL_Surface* front = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, fmt);
    SDL_Surface* tiles = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, fmt);
    SDL_Surface* sprites = SDL_CreateRGBSurfaceWithFormat(0, 256, 32, 32, fmt);
    for (SDL_Surface* s : {tiles, sprites}) {
        auto* px = static_cast<uint32_t*>(s->pixels);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                px[x + y * s->pitch / 4] =
                    s == sprites && !SpriteOpaque(x, y) ? 0xFF000000u : TileTexel(x, y);
        // SDL gives surfaces with an alpha channel blending by default; turning it off makes these
        // blits plain copies.
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    }
    SDL_SetSurfaceBlendMode(back, SDL_BLENDMODE_NONE);
    SDL_SetColorKey(sprites, SDL_TRUE, 0xFF000000u);
    const auto pos = Sprites();
    for (auto _ : state) {
        for (int i = 0; i < 300; ++i) {
            SDL_Rect src{(i % 8) * 32, (i / 8 % 8) * 32, 32, 32};
            // A new rectangle for each blit, because SDL writes the clipped result back into it.
            SDL_Rect dst{(i % 20) * 32, (i / 20) * 32, 32, 32};
            SDL_BlitSurface(tiles, &src, back, &dst);
        }
        for (const SpritePos& p : pos) {
            SDL_Rect src{p.sx, 0, 32, 32}, dst{p.x, p.y, 32, 32};
            SDL_BlitSurface(sprites, &src, back, &dst);
        }
        for (int i = 0; i < kFills; ++i) {
            SDL_Rect r{20 + i * 60, 400, 50, 60};
            SDL_FillRect(back, &r, 0xFF203040);
        }
        SDL_BlitSurface(back, nullptr, front, nullptr);  // the present
        benchmark::DoNotOptimize(front->pixels);
    }
    for (SDL_Surface* s : {back, front, tiles, sprites}) SDL_FreeSurface(s);
}
BENCHMARK(BM_StageFrameSdlBlitSurface)->Unit(benchmark::kMicrosecond)->Repetitions(9);

// The console report, keeping each benchmark's median time.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Aggregates arrive as runs of their own. The key is the bare function name, without the
        // repetition suffix, so main can look it up directly.
        for (const Run& r : runs)
            if (r.aggregate_name == "median")
                medians[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto ours = reporter.medians.find("BM_StageFrameSoftware3D");
    const auto sdl = reporter.medians.find("BM_StageFrameSdlBlitSurface");
    // A filter on the command line may leave either median out; then no ratio is printed. With 900
    // µs for SDL and 300 µs here it would be 3.00x.
    if (ours != reporter.medians.end() && sdl != reporter.medians.end() && ours->second > 0)
        std::printf("stage frame: %.2fx the speed of SDL's blitter\n", sdl->second / ours->second);
    return 0;
}
