#include "platform/gfx/gdi_bitmap.h"

#include <cstdlib>
#include <vector>

namespace platform {
namespace {

// The nearest palette entry by squared RGB distance; the first one wins a tie.
uint8_t NearestIndex(const std::array<uint32_t, 256>& palette, uint32_t c) {
    int best = 0;
    int64_t bestDistance = INT64_MAX;
    const int r = int(c >> 16 & 255), g = int(c >> 8 & 255), b = int(c & 255);
    for (int i = 0; i < 256; ++i) {
        const uint32_t p = palette[size_t(i)];
        const int dr = r - int(p >> 16 & 255), dg = g - int(p >> 8 & 255), db = b - int(p & 255);
        const int64_t d = int64_t(dr) * dr + int64_t(dg) * dg + int64_t(db) * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            if (d == 0) break;
        }
    }
    return uint8_t(best);
}

// NearestIndex remembered per colour: a picture repeats few colours, and the
// search reads the whole palette. Colours are kept in a direct-mapped table;
// a colour meeting another's slot searches again.
class NearestCache {
public:
    explicit NearestCache(const std::array<uint32_t, 256>& palette)
        : palette_(palette), keys_(kSlots, kEmpty), values_(kSlots) {}
    uint8_t operator()(uint32_t c) {
        c &= 0x00FFFFFFu;
        const size_t slot = (c * 2654435761u) >> (32 - kBits);
        if (keys_[slot] != c) {
            keys_[slot] = c;
            values_[slot] = NearestIndex(palette_, c);
        }
        return values_[slot];
    }

private:
    static constexpr int kBits = 12;
    static constexpr size_t kSlots = size_t(1) << kBits;
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;  // no 24-bit colour
    const std::array<uint32_t, 256>& palette_;
    std::vector<uint32_t> keys_;
    std::vector<uint8_t> values_;
};

// One axis of the copy: destination offset k of the part inside both the
// target and the bitmap lands on first + k × step and reads source src[k].
// Destination step i of |extent| lands on start ± i and reads source
// src + i × srcExtent ÷ |extent|; both run monotonically, so the steps that
// hit the target and the bitmap form one run.
struct AxisRun {
    int first = 0;
    int step = 1;
    std::vector<int> src;
    bool contiguous = true;  // src[k] = src[0] + k
};

AxisRun MapAxis(int start, int extent, int src, int srcExtent, int dstSize, int srcSize) {
    AxisRun run;
    const int n = std::abs(extent);
    run.step = extent < 0 ? -1 : 1;
    bool started = false;
    for (int i = 0; i < n; ++i) {
        const int d = start + i * run.step;
        const int s = src + int(int64_t(i) * srcExtent / n);
        if (d < 0 || d >= dstSize || s < 0 || s >= srcSize) {
            if (started) break;
            continue;
        }
        if (!started) run.first = d, started = true;
        if (!run.src.empty() && s != run.src.back() + 1) run.contiguous = false;
        run.src.push_back(s);
    }
    return run;
}

// Every row of the run through `convert` (source pixel index → target value).
template <class T, class Convert>
void CopyRuns(PixelSurface& dst, const AxisRun& mx, const AxisRun& my, int bmpWidth,
              Convert convert) {
    const size_t n = mx.src.size();
    for (size_t i = 0; i < my.src.size(); ++i) {
        T* d = dst.RowAs<T>(my.first + int(i) * my.step) + mx.first;
        const size_t row = size_t(my.src[i]) * size_t(bmpWidth);
        if (mx.contiguous && mx.step == 1) {
            const size_t from = row + size_t(mx.src[0]);
            for (size_t k = 0; k < n; ++k) d[k] = convert(from + k);
        } else {
            for (size_t k = 0; k < n; ++k)
                d[ptrdiff_t(k) * mx.step] = convert(row + size_t(mx.src[k]));
        }
    }
}

}  // namespace

void StretchBitmap(PixelSurface& dst, int dx, int dy, int dw, int dh, const DecodedBitmap& bmp,
                   int sx, int sy, int sw, int sh, const std::array<uint32_t, 256>* palette) {
    if (dst.Empty() || dw == 0 || dh == 0 || sw <= 0 || sh <= 0 || bmp.width <= 0 ||
        bmp.height <= 0 || bmp.pixels.size() != size_t(bmp.width) * size_t(bmp.height))
        return;
    if (std::abs(int64_t(dw)) > 4 * int64_t(kMaxBitmapSide) ||
        std::abs(int64_t(dh)) > 4 * int64_t(kMaxBitmapSide))
        return;
    const AxisRun mx = MapAxis(dx, dw, sx, sw, dst.Width(), bmp.width);
    const AxisRun my = MapAxis(dy, dh, sy, sh, dst.Height(), bmp.height);
    if (mx.src.empty() || my.src.empty()) return;
    const uint32_t* px = bmp.pixels.data();
    switch (dst.Format()) {
        case PixelFormat::kP8:
            if (!palette && bmp.IsIndexed() && bmp.indices.size() == bmp.pixels.size()) {
                const uint8_t* idx = bmp.indices.data();
                CopyRuns<uint8_t>(dst, mx, my, bmp.width, [idx](size_t i) { return idx[i]; });
            } else if (palette) {
                NearestCache nearest(*palette);
                CopyRuns<uint8_t>(dst, mx, my, bmp.width,
                                  [&nearest, px](size_t i) { return nearest(px[i]); });
            } else {
                CopyRuns<uint8_t>(dst, mx, my, bmp.width, [](size_t) { return uint8_t(0); });
            }
            break;
        case PixelFormat::kR5G6B5:
            CopyRuns<uint16_t>(dst, mx, my, bmp.width, [px](size_t i) { return ArgbTo565(px[i]); });
            break;
        case PixelFormat::kA1R5G5B5:
            CopyRuns<uint16_t>(dst, mx, my, bmp.width,
                               [px](size_t i) { return ArgbTo1555(px[i] | 0xFF000000u); });
            break;
        case PixelFormat::kX8R8G8B8:
        case PixelFormat::kA8R8G8B8:
            CopyRuns<uint32_t>(dst, mx, my, bmp.width,
                               [px](size_t i) { return px[i] & 0x00FFFFFFu; });
            break;
        default:
            break;
    }
}

}  // namespace platform
