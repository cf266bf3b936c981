#include "platform/gfx/quad_rasteriser.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

namespace platform {
namespace {

// --- Pixel access per format, resolved at compile time -------------------

struct Argb8888 {
    using T = uint32_t;
    static uint32_t Load(T p) { return p; }
    static T Store(uint32_t c) { return c; }
};
struct Xrgb8888 {
    using T = uint32_t;
    static uint32_t Load(T p) { return p | 0xFF000000u; }
    static T Store(uint32_t c) { return c | 0xFF000000u; }
};
struct Rgb565 {
    using T = uint16_t;
    static uint32_t Load(T p) { return From565(p); }
    static T Store(uint32_t c) { return ArgbTo565(c); }
};
struct Argb1555 {
    using T = uint16_t;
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

inline uint32_t Arg(TextureArg arg, uint32_t texel, uint32_t diffuse, uint32_t factor) {
    switch (arg) {
        case TextureArg::kTexture:
            return texel;
        case TextureArg::kTFactor:
            return factor;
        default:
            return diffuse;
    }
}

inline uint32_t Op(TextureOp op, uint32_t a1, uint32_t a2, uint32_t diffuse) {
    switch (op) {
        case TextureOp::kSelectArg1:
            return a1;
        case TextureOp::kSelectArg2:
            return a2;
        case TextureOp::kModulate:
            return Modulate(a1, a2);
        default:
            return diffuse;  // disabled: the stage passes its input on
    }
}

// Stage 0 result for one texel.
inline uint32_t Combine(const QuadJob& job, uint32_t texel, uint32_t diffuse) {
    const TextureStage& s = job.stage;
    const uint32_t f = job.textureFactor;
    const uint32_t color = Op(s.colorOp, Arg(s.colorArg1, texel, diffuse, f),
                              Arg(s.colorArg2, texel, diffuse, f), diffuse);
    const uint32_t alpha = Op(s.alphaOp, Arg(s.alphaArg1, texel, diffuse, f),
                              Arg(s.alphaArg2, texel, diffuse, f), diffuse);
    return (alpha & 0xFF000000u) | (color & 0x00FFFFFFu);
}

// Source alpha / inverse source alpha on every channel.
inline uint32_t Blend(uint32_t src, uint32_t dst) {
    const uint32_t a = src >> 24, ia = 255 - a;
    auto ch = [&](int shift) {
        return ((((src >> shift) & 255) * a + ((dst >> shift) & 255) * ia + 127) / 255) << shift;
    };
    return ch(24) | ch(16) | ch(8) | ch(0);
}

template <class Tgt>
inline void Put(typename Tgt::T& d, uint32_t c, bool blend) {
    if (blend) {
        const uint32_t a = c >> 24;
        if (a == 0) return;
        if (a != 255) c = Blend(c, Tgt::Load(d));
    }
    d = Tgt::Store(c);
}

bool Passthrough(const QuadJob& job, uint32_t diffuse) {
    const TextureStage& s = job.stage;
    const bool colorTex =
        (s.colorOp == TextureOp::kSelectArg1 && s.colorArg1 == TextureArg::kTexture) ||
        (s.colorOp == TextureOp::kModulate && diffuse == 0xFFFFFFFFu &&
         s.colorArg1 == TextureArg::kTexture && s.colorArg2 == TextureArg::kDiffuse);
    const bool alphaTex =
        s.alphaOp == TextureOp::kSelectArg1 && s.alphaArg1 == TextureArg::kTexture;
    return colorTex && alphaTex;
}

// --- Axis-aligned quads ------------------------------------------------------

struct RectSetup {
    int x0, x1, y0, y1;         // covered pixels, cut to the target
    std::vector<int> col, row;  // texel column per covered column, row per row
    uint32_t diffuse;
};

int Wrap(double t, int size) {
    double f = std::floor(t);
    // Far outside the texture only the remainder counts (and the cast stays defined).
    if (std::fabs(f) >= 0x1p62) f = std::fmod(f, double(size));
    long long i = (long long)f;
    if (i >= 0 && i < size) return int(i);
    long long m = i % size;
    return int(m < 0 ? m + size : m);
}

// True when the covered columns read consecutive texels without wrapping.
bool Contiguous(const RectSetup& s) {
    const int n = s.x1 - s.x0, c0 = s.col[0];
    for (int i = 1; i < n; ++i)
        if (s.col[size_t(i)] != c0 + i) return false;
    return true;
}

// Unscaled rows of A8R8G8B8 texels onto a 32-bit target, texels unchanged:
// whole opaque rows are copied, transparent rows skipped, others blended.
template <class Tgt>
void CopyRows32(const RectSetup& s, const QuadJob& job) {
    PixelSurface& dst = *job.target;
    const int n = s.x1 - s.x0;
    const size_t bytes = size_t(n) * 4;
    for (int y = s.y0; y < s.y1; ++y) {
        uint32_t* d = dst.RowAs<uint32_t>(y) + s.x0;
        const uint32_t* t = job.texture->RowAs<uint32_t>(s.row[size_t(y - s.y0)]) + s.col[0];
        if (!job.alphaBlend) {
            if constexpr (std::is_same_v<Tgt, Xrgb8888>) {
                for (int i = 0; i < n; ++i) d[i] = t[i] | 0xFF000000u;
            } else {
                std::memcpy(d, t, bytes);
            }
            continue;
        }
        // Texels of alpha 0 or 255 only (opaque tiles, keyed sprites) take a
        // branch-free select; any other alpha blends per pixel.
        uint32_t all = 0xFF000000u;
        for (int i = 0; i < n; ++i) all &= t[i];
        if ((all >> 24) == 255) {
            std::memcpy(d, t, bytes);
            continue;
        }
        uint32_t any = 0, partial = 0;
        for (int i = 0; i < n; ++i) {
            const uint32_t a = t[i] >> 24;
            any |= a;
            partial |= uint32_t(a != 0 && a != 255);
        }
        if (any == 0) {
            continue;
        } else if (!partial) {
            for (int i = 0; i < n; ++i) d[i] = (t[i] >> 24) ? t[i] : d[i];
        } else {
            for (int i = 0; i < n; ++i) {
                const uint32_t c = t[i], a = c >> 24;
                if (a == 255)
                    d[i] = c;
                else if (a != 0)
                    d[i] = Tgt::Store(Blend(c, Tgt::Load(d[i])));
            }
        }
    }
}

// Unscaled rows of A1R5G5B5 texels onto an A1R5G5B5 target.
void CopyRows1555(const RectSetup& s, const QuadJob& job) {
    PixelSurface& dst = *job.target;
    const int n = s.x1 - s.x0;
    for (int y = s.y0; y < s.y1; ++y) {
        uint16_t* d = dst.RowAs<uint16_t>(y) + s.x0;
        const uint16_t* t = job.texture->RowAs<uint16_t>(s.row[size_t(y - s.y0)]) + s.col[0];
        if (!job.alphaBlend) {
            std::memcpy(d, t, size_t(n) * 2);
            continue;
        }
        for (int i = 0; i < n; ++i)
            if (t[i] & 0x8000) d[i] = t[i];
    }
}

template <class Tgt, class Tex, bool Pass>
void RectLoop(const RectSetup& s, const QuadJob& job) {
    if constexpr (Pass && std::is_same_v<Tex, Argb8888> &&
                  (std::is_same_v<Tgt, Argb8888> || std::is_same_v<Tgt, Xrgb8888>)) {
        if (Contiguous(s)) return CopyRows32<Tgt>(s, job);
    }
    if constexpr (Pass && std::is_same_v<Tex, Argb1555> && std::is_same_v<Tgt, Argb1555>) {
        if (Contiguous(s)) return CopyRows1555(s, job);
    }
    PixelSurface& dst = *job.target;
    const bool blend = job.alphaBlend;
    for (int y = s.y0; y < s.y1; ++y) {
        typename Tgt::T* d = dst.RowAs<typename Tgt::T>(y);
        const typename Tex::T* t = job.texture->RowAs<typename Tex::T>(s.row[size_t(y - s.y0)]);
        const int* col = s.col.data();
        typename Tgt::T* out = d + s.x0;
        for (int j = 0, n = s.x1 - s.x0; j < n; ++j) {
            uint32_t c = Tex::Load(t[col[j]]);
            if constexpr (!Pass) c = Combine(job, c, s.diffuse);
            Put<Tgt>(out[j], c, blend);
        }
    }
}

// No texel is read (no texture, or a stage that ignores it): the quad has one
// colour, so rows are filled; only partial alpha needs per-pixel blending.
template <class Tgt>
void FillConstant(const RectSetup& s, const QuadJob& job) {
    PixelSurface& dst = *job.target;
    const uint32_t c = Combine(job, 0xFF000000u, s.diffuse);
    const uint32_t a = c >> 24;
    if (job.alphaBlend && a == 0) return;
    const bool solid = !job.alphaBlend || a == 255;
    const typename Tgt::T value = Tgt::Store(c);
    for (int y = s.y0; y < s.y1; ++y) {
        typename Tgt::T* d = dst.RowAs<typename Tgt::T>(y);
        if (solid) {
            std::fill(d + s.x0, d + s.x1, value);
        } else {
            for (int x = s.x0; x < s.x1; ++x) d[x] = Tgt::Store(Blend(c, Tgt::Load(d[x])));
        }
    }
}

bool ArgReadsTexture(TextureOp op, TextureArg a1, TextureArg a2) {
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

bool ReadsTexture(const QuadJob& job) {
    if (!job.texture || job.texture->Empty()) return false;
    const TextureStage& s = job.stage;
    return ArgReadsTexture(s.colorOp, s.colorArg1, s.colorArg2) ||
           ArgReadsTexture(s.alphaOp, s.alphaArg1, s.alphaArg2);
}

template <class Tgt, class Tex>
void RectDispatchPass(const RectSetup& s, const QuadJob& job) {
    if (Passthrough(job, s.diffuse))
        RectLoop<Tgt, Tex, true>(s, job);
    else
        RectLoop<Tgt, Tex, false>(s, job);
}

template <class Tgt>
void RectDispatchTexture(const RectSetup& s, const QuadJob& job) {
    if (!ReadsTexture(job)) {
        FillConstant<Tgt>(s, job);
        return;
    }
    switch (job.texture->Format()) {
        case PixelFormat::kA8R8G8B8:
            RectDispatchPass<Tgt, Argb8888>(s, job);
            break;
        case PixelFormat::kX8R8G8B8:
            RectDispatchPass<Tgt, Xrgb8888>(s, job);
            break;
        case PixelFormat::kR5G6B5:
            RectDispatchPass<Tgt, Rgb565>(s, job);
            break;
        case PixelFormat::kA1R5G5B5:
            RectDispatchPass<Tgt, Argb1555>(s, job);
            break;
        default:
            break;
    }
}

// Texel index per covered pixel p in [p0, p1): coordinate c0 at position x0,
// step d per pixel, size texels. An unscaled span sampled near texel centres
// that does not wrap is a plain run of indices.
void Lookup(std::vector<int>& out, int p0, int p1, float c0, float x0, double d, int size) {
    out.resize(size_t(p1 - p0));
    const double t0 = (c0 + (p0 - double(x0)) * d) * size, step = d * size;
    const double frac = t0 - std::floor(t0);
    // The drift from a unit step over the span stays below 0.2 of a texel.
    if (std::fabs(step - 1.0) * (p1 - p0) < 0.2 && frac > 0.25 && frac < 0.75) {
        const int first = Wrap(t0, size);
        if (int64_t(first) + (p1 - p0) <= size) {
            for (int i = 0; i < p1 - p0; ++i) out[size_t(i)] = first + i;
            return;
        }
    }
    for (int p = p0; p < p1; ++p)
        out[size_t(p - p0)] = Wrap((c0 + (p - double(x0)) * d) * size, size);
}

// A pixel coordinate held to [lo, hi] before it becomes an integer.
int CutTo(double v, int lo, int hi) {
    return int(std::clamp(v, double(lo), double(hi)));
}

bool IsAxisAligned(const Vertex3D q[4]) {
    return q[0].x == q[1].x && q[2].x == q[3].x && q[0].y == q[2].y && q[1].y == q[3].y &&
           q[0].u == q[1].u && q[2].u == q[3].u && q[0].v == q[2].v && q[1].v == q[3].v &&
           q[0].diffuse == q[1].diffuse && q[0].diffuse == q[2].diffuse &&
           q[0].diffuse == q[3].diffuse && q[0].x != q[2].x && q[0].y != q[1].y;
}

void DrawRect(const Vertex3D q[4], const QuadJob& job) {
    PixelSurface& dst = *job.target;
    const double xa = std::min(q[0].x, q[2].x), xb = std::max(q[0].x, q[2].x);
    const double ya = std::min(q[0].y, q[1].y), yb = std::max(q[0].y, q[1].y);
    // Pixel centres are at integers; left and top edges are inclusive.
    RectSetup s;
    s.x0 = CutTo(std::ceil(xa), 0, dst.Width());
    s.x1 = CutTo(std::ceil(xb), 0, dst.Width());
    s.y0 = CutTo(std::ceil(ya), 0, dst.Height());
    s.y1 = CutTo(std::ceil(yb), 0, dst.Height());
    if (s.x0 >= s.x1 || s.y0 >= s.y1) return;
    s.diffuse = q[0].diffuse;
    if (ReadsTexture(job)) {
        const int tw = job.texture->Width(), th = job.texture->Height();
        const double du = (double(q[2].u) - q[0].u) / (double(q[2].x) - q[0].x);
        const double dv = (double(q[1].v) - q[0].v) / (double(q[1].y) - q[0].y);
        Lookup(s.col, s.x0, s.x1, q[0].u, q[0].x, du, tw);
        Lookup(s.row, s.y0, s.y1, q[0].v, q[0].y, dv, th);
    }
    switch (dst.Format()) {
        case PixelFormat::kA8R8G8B8:
            RectDispatchTexture<Argb8888>(s, job);
            break;
        case PixelFormat::kX8R8G8B8:
            RectDispatchTexture<Xrgb8888>(s, job);
            break;
        case PixelFormat::kR5G6B5:
            RectDispatchTexture<Rgb565>(s, job);
            break;
        case PixelFormat::kA1R5G5B5:
            RectDispatchTexture<Argb1555>(s, job);
            break;
        default:
            break;
    }
}

// --- General triangles -------------------------------------------------------

uint32_t SampleTexel(const PixelSurface& t, double u, double v) {
    const int x = Wrap(u * t.Width(), t.Width()), y = Wrap(v * t.Height(), t.Height());
    return UnpackArgb(t.Format(), t.PixelAt(x, y));
}

void PutPixel(PixelSurface& dst, int x, int y, uint32_t c, bool blend) {
    if (blend) {
        const uint32_t a = c >> 24;
        if (a == 0) return;
        if (a != 255) c = Blend(c, UnpackArgb(dst.Format(), dst.PixelAt(x, y)));
    }
    dst.SetPixel(x, y, PackArgb(dst.Format(), c));
}

void DrawTriangle(const Vertex3D& a, const Vertex3D& b0, const Vertex3D& c0, const QuadJob& job) {
    const Vertex3D* b = &b0;
    const Vertex3D* c = &c0;
    auto edge = [](const Vertex3D& p, const Vertex3D& q, double x, double y) {
        return (double(q.x) - p.x) * (y - p.y) - (double(q.y) - p.y) * (x - p.x);
    };
    double area = edge(a, *b, c->x, c->y);
    if (area == 0) return;
    if (area < 0) {
        std::swap(b, c);
        area = -area;
    }
    // Top-left rule: a pixel on an edge belongs to the triangle only for a
    // top or left edge, so two triangles sharing an edge never both draw it.
    auto topLeft = [](const Vertex3D& p, const Vertex3D& q) {
        const double dx = double(q.x) - p.x, dy = double(q.y) - p.y;
        return (dy == 0 && dx < 0) || dy > 0;
    };
    const bool tl0 = topLeft(*b, *c), tl1 = topLeft(*c, a), tl2 = topLeft(a, *b);
    PixelSurface& dst = *job.target;
    // The covered box is cut to the target before it becomes integers, so a
    // corner however far outside is clipped like any other.
    const int x0 = CutTo(std::ceil(double(std::min({a.x, b->x, c->x}))), 0, dst.Width());
    const int x1 = CutTo(std::floor(double(std::max({a.x, b->x, c->x}))), -1, dst.Width() - 1);
    const int y0 = CutTo(std::ceil(double(std::min({a.y, b->y, c->y}))), 0, dst.Height());
    const int y1 = CutTo(std::floor(double(std::max({a.y, b->y, c->y}))), -1, dst.Height() - 1);
    const bool textured = job.texture && !job.texture->Empty();
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double w0 = edge(*b, *c, x, y), w1 = edge(*c, a, x, y), w2 = edge(a, *b, x, y);
            auto in = [](double w, bool tl) { return w > 0 || (w == 0 && tl); };
            if (!in(w0, tl0) || !in(w1, tl1) || !in(w2, tl2)) continue;
            const double l0 = w0 / area, l1 = w1 / area, l2 = w2 / area;
            const double u = l0 * a.u + l1 * b->u + l2 * c->u;
            const double v = l0 * a.v + l1 * b->v + l2 * c->v;
            uint32_t diffuse = 0;
            for (int sh = 0; sh < 32; sh += 8) {
                const double ch = l0 * ((a.diffuse >> sh) & 255) + l1 * ((b->diffuse >> sh) & 255) +
                                  l2 * ((c->diffuse >> sh) & 255);
                diffuse |= uint32_t(std::clamp(ch + 0.5, 0.0, 255.0)) << sh;
            }
            const uint32_t texel = textured ? SampleTexel(*job.texture, u, v) : 0xFF000000u;
            PutPixel(dst, x, y, Combine(job, texel, diffuse), job.alphaBlend);
        }
    }
}

}  // namespace

void RasteriseQuad(const Vertex3D quad[4], const QuadJob& job) {
    if (!job.target || job.target->Empty()) return;
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(quad[i].x) || !std::isfinite(quad[i].y) || !std::isfinite(quad[i].u) ||
            !std::isfinite(quad[i].v))
            return;
    if (IsAxisAligned(quad)) {
        DrawRect(quad, job);
        return;
    }
    DrawTriangle(quad[0], quad[1], quad[2], job);
    DrawTriangle(quad[1], quad[2], quad[3], job);
}

}  // namespace platform
