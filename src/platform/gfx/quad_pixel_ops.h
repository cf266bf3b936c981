#pragma once

// Pixel operations shared by the quad rasteriser and its row-copy path: the
// per-format loads and stores, the stage combine, alpha blending and texel
// addressing. Both paths use these same definitions so that they agree
// pixel for pixel.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/gfx/device_3d.h"
#include "platform/gfx/quad_rasteriser.h"

namespace platform::quad {

// --- Pixel access per format, resolved at compile time -------------------

struct Argb8888 {
    using T = uint32_t;
    static constexpr bool kAlpha = true;
    static uint32_t Load(T p) { return p; }
    static T Store(uint32_t c) { return c; }
};
struct Xrgb8888 {
    using T = uint32_t;
    static constexpr bool kAlpha = false;
    static uint32_t Load(T p) { return p | 0xFF000000u; }
    static T Store(uint32_t c) { return c | 0xFF000000u; }
};
struct Rgb565 {
    using T = uint16_t;
    static constexpr bool kAlpha = false;
    static uint32_t Load(T p) { return From565(p); }
    static T Store(uint32_t c) { return ArgbTo565(c); }
};
struct Argb1555 {
    using T = uint16_t;
    static constexpr bool kAlpha = true;
    static uint32_t Load(T p) { return From1555(p); }
    static T Store(uint32_t c) { return ArgbTo1555(c); }
};

inline uint32_t Mul8(uint32_t a, uint32_t b) {
    return (a * b + 127) / 255;
}

inline uint32_t Modulate(uint32_t a, uint32_t b) {
    return Mul8(a >> 24, b >> 24) << 24 | Mul8((a >> 16) & 255, (b >> 16) & 255) << 16 |
           Mul8((a >> 8) & 255, (b >> 8) & 255) << 8 | Mul8(a & 255, b & 255);
}

// Source alpha / inverse source alpha on every channel.
inline uint32_t Blend(uint32_t src, uint32_t dst) {
    const uint32_t a = src >> 24, ia = 255 - a;
    auto ch = [&](int shift) {
        return ((((src >> shift) & 255) * a + ((dst >> shift) & 255) * ia + 127) / 255) << shift;
    };
    return ch(24) | ch(16) | ch(8) | ch(0);
}

// One pixel written with the blend state: alpha 0 leaves it, 255 replaces it.
template <class Tgt>
inline void Put(typename Tgt::T& d, uint32_t c, bool blend) {
    if (blend) {
        const uint32_t a = c >> 24;
        if (a == 0) return;
        if (a != 255) c = Blend(c, Tgt::Load(d));
    }
    d = Tgt::Store(c);
}

// True when stage 0 hands the texel on unchanged (the plain blit state).
inline bool Passthrough(const QuadJob& job, uint32_t diffuse) {
    const TextureStage& s = job.stage;
    const bool colorTex =
        (s.colorOp == TextureOp::kSelectArg1 && s.colorArg1 == TextureArg::kTexture) ||
        (s.colorOp == TextureOp::kModulate && diffuse == 0xFFFFFFFFu &&
         s.colorArg1 == TextureArg::kTexture && s.colorArg2 == TextureArg::kDiffuse);
    const bool alphaTex =
        s.alphaOp == TextureOp::kSelectArg1 && s.alphaArg1 == TextureArg::kTexture;
    return colorTex && alphaTex;
}

inline bool ArgReadsTexture(TextureOp op, TextureArg a1, TextureArg a2) {
    switch (op) {
        case TextureOp::kSelectArg1:
            return a1 == TextureArg::kTexture;
        case TextureOp::kSelectArg2:
            return a2 == TextureArg::kTexture;
        case TextureOp::kModulate:
            return a1 == TextureArg::kTexture || a2 == TextureArg::kTexture;
        default:
            return false;
    }
}

inline bool ReadsTexture(const QuadJob& job) {
    if (!job.texture || job.texture->Empty()) return false;
    const TextureStage& s = job.stage;
    return ArgReadsTexture(s.colorOp, s.colorArg1, s.colorArg2) ||
           ArgReadsTexture(s.alphaOp, s.alphaArg1, s.alphaArg2);
}

// Wrapped texel index of texel coordinate t.
inline int Wrap(double t, int size) {
    double f = std::floor(t);
    // Far outside the texture only the remainder counts (and the cast stays defined).
    if (std::fabs(f) >= 0x1p62) f = std::fmod(f, double(size));
    long long i = (long long)f;
    if (i >= 0 && i < size) return int(i);
    long long m = i % size;
    return int(m < 0 ? m + size : m);
}

// Texel coordinate of the first covered pixel p0: coordinate c0 at position
// x0, step d per pixel, size texels.
inline double FirstTexel(int p0, float c0, float x0, double d, int size) {
    return (c0 + (p0 - double(x0)) * d) * size;
}

// The first texel index when the covered pixels [p0, p1) read a plain run of
// consecutive texels without wrapping: an unscaled span sampled near texel
// centres, whose drift from a unit step stays below 0.2 of a texel.
inline std::optional<int> UnitRun(int p0, int p1, float c0, float x0, double d, int size) {
    const double t0 = FirstTexel(p0, c0, x0, d, size), step = d * size;
    const double frac = t0 - std::floor(t0);
    if (std::fabs(step - 1.0) * (p1 - p0) < 0.2 && frac > 0.25 && frac < 0.75) {
        const int first = Wrap(t0, size);
        if (int64_t(first) + (p1 - p0) <= size) return first;
    }
    return std::nullopt;
}

// A pixel coordinate held to [lo, hi] before it becomes an integer, so a
// corner however far outside the target is clipped like any other.
inline int CutTo(double v, int lo, int hi) {
    return int(std::clamp(v, double(lo), double(hi)));
}

// The pixels an axis-aligned quad covers, cut to the target, and its texel
// steps per pixel. Pixel centres are at integers; left and top edges are
// inclusive.
struct RectCover {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    double du = 0, dv = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

inline RectCover CoverOf(const Vertex3D q[4], const PixelSurface& dst) {
    const double xa = std::min(q[0].x, q[2].x), xb = std::max(q[0].x, q[2].x);
    const double ya = std::min(q[0].y, q[1].y), yb = std::max(q[0].y, q[1].y);
    RectCover c;
    c.x0 = CutTo(std::ceil(xa), 0, dst.Width());
    c.x1 = CutTo(std::ceil(xb), 0, dst.Width());
    c.y0 = CutTo(std::ceil(ya), 0, dst.Height());
    c.y1 = CutTo(std::ceil(yb), 0, dst.Height());
    c.du = (double(q[2].u) - q[0].u) / (double(q[2].x) - q[0].x);
    c.dv = (double(q[1].v) - q[0].v) / (double(q[1].y) - q[0].y);
    return c;
}

}  // namespace platform::quad
