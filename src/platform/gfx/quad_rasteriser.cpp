/*
 * Draws one textured or plain quad into a surface in software. RasteriseQuad rejects unusable
 * input, then sends axis-aligned quads to DrawRect and splits other shapes into two triangles.
 * DrawRect first offers the quad to the row copier; failing that, it works out the covered pixels
 * and their texel indices once, then picks a loop compiled for the target and texture formats.
 * Triangles test and interpolate each pixel and look up formats at run time. Both routes share the
 * same stage combine and blend formula.
 */
#include "platform/gfx/quad_rasteriser.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gfx/quad_constant_blend.h"
#include "platform/gfx/quad_pixel_ops.h"
#include "platform/gfx/quad_row_copy.h"

namespace platform {
namespace {

using namespace quad;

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

// Works on all four channels at once; Combine then keeps only the ones it needs.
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
    // Colour and alpha come from separate operations, so each result is masked. With texel
    // 0xFF804020 and diffuse 0x80FFFFFF, modulated colour gives 0x80804020, but alpha selected
    // from the texture gives 0xFF, so the result is 0xFF804020.
    return (alpha & 0xFF000000u) | (color & 0x00FFFFFFu);
}

// --- Axis-aligned quads ------------------------------------------------------

struct RectSetup {
    // The ends x1 and y1 are exclusive.
    int x0, x1, y0, y1;         // covered pixels, cut to the target
    // Both are filled only when the stage reads the texture, and are indexed from the first
    // covered pixel, not from the target's edge.
    std::vector<int> col, row;  // texel column per covered column, row per row
    uint32_t diffuse;
};

// Formats and Pass are template parameters, so the inner loop makes no format or stage decision
// per pixel. Pass may be true only if Passthrough holds for this job, since it skips Combine
// altogether.
template <class Tgt, class Tex, bool Pass>
void RectLoop(const RectSetup& s, const QuadJob& job) {
    PixelSurface& dst = *job.target;
    const bool blend = job.alphaBlend;
    for (int y = s.y0; y < s.y1; ++y) {
        typename Tgt::T* d = dst.RowAs<typename Tgt::T>(y);
        // The whole target row reads one texture row, so scaling in height just repeats or skips
        // entries of s.row.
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
    // Opaque black stands for the texel when a stage argument names a texture that is not there.
    const uint32_t c = Combine(job, 0xFF000000u, s.diffuse);
    const uint32_t a = c >> 24;
    if (job.alphaBlend && a == 0) return;
    // Without blending the alpha value plays no part and the colour simply overwrites. With it,
    // alpha 255 gives the same result as overwriting, so both cases share the fill below.
    const bool solid = !job.alphaBlend || a == 255;
    const typename Tgt::T value = Tgt::Store(c);
    if (!solid) {
        BlendConstantRows<Tgt>(dst, s.x0, s.x1, s.y0, s.y1, c);
        return;
    }
    for (int y = s.y0; y < s.y1; ++y) {
        typename Tgt::T* d = dst.RowAs<typename Tgt::T>(y);
        std::fill(d + s.x0, d + s.x1, value);
    }
}

template <class Tgt, class Tex>
void RectDispatchPass(const RectSetup& s, const QuadJob& job) {
    // The diffuse colour is the same over the whole quad, so this test is made once here instead
    // of at each pixel.
    if (Passthrough(job, s.diffuse))
        RectLoop<Tgt, Tex, true>(s, job);
    else
        RectLoop<Tgt, Tex, false>(s, job);
}

template <class Tgt>
void RectDispatchTexture(const RectSetup& s, const QuadJob& job) {
    // This must be the same test that DrawRect uses before filling the lookup tables: past this
    // point RectLoop indexes them and dereferences the texture.
    if (!ReadsTexture(job)) {
        FillConstant<Tgt>(s, job);
        return;
    }
    // Together with the switch in DrawRect this compiles one loop for each pair of formats. A new
    // format needs its load and store struct and a case in both switches, and likewise in the row
    // copier.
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
// step d per pixel, size texels.
void Lookup(std::vector<int>& out, int p0, int p1, float c0, float x0, double d, int size) {
    out.resize(size_t(p1 - p0));
    // A unit run is counted up from its first texel, so rounding cannot repeat or skip one.
    // CopyQuadRows relies on the same function, which keeps the two paths in agreement.
    if (const auto first = UnitRun(p0, p1, c0, x0, d, size)) {
        for (int i = 0; i < p1 - p0; ++i) out[size_t(i)] = *first + i;
        return;
    }
    // Scaled or wrapping spans compute each index afresh, so errors do not add up. Four texels
    // over pixels 0 to 7, from x = -0.5 to 7.5, give coordinates 0.25, 0.75, 1.25 and so on, hence
    // indices 0, 0, 1, 1, 2, 2, 3, 3.
    for (int p = p0; p < p1; ++p)
        out[size_t(p - p0)] = Wrap((c0 + (p - double(x0)) * d) * size, size);
}

// Exact comparison is meant: the rectangle path uses one u per column, one v per row and a single
// diffuse colour. The last two tests refuse zero width or height, which CoverOf would divide by.
// Mirrored quads pass, as their corners still line up.
bool IsAxisAligned(const Vertex3D q[4]) {
    return q[0].x == q[1].x && q[2].x == q[3].x && q[0].y == q[2].y && q[1].y == q[3].y &&
           q[0].u == q[1].u && q[2].u == q[3].u && q[0].v == q[2].v && q[1].v == q[3].v &&
           q[0].diffuse == q[1].diffuse && q[0].diffuse == q[2].diffuse &&
           q[0].diffuse == q[3].diffuse && q[0].x != q[2].x && q[0].y != q[1].y;
}

void DrawRect(const Vertex3D q[4], const QuadJob& job) {
    // A false return means that nothing has been drawn yet, so the general path can start from
    // scratch.
    if (job.rowCopy && CopyQuadRows(q, job)) return;
    PixelSurface& dst = *job.target;
    const RectCover cover = CoverOf(q, dst);
    if (cover.Empty()) return;
    RectSetup s;
    s.x0 = cover.x0, s.x1 = cover.x1, s.y0 = cover.y0, s.y1 = cover.y1;
    s.diffuse = q[0].diffuse;
    if (ReadsTexture(job)) {
        // The start is the quad's own corner, not the clipped edge, so clipping does not shift the
        // texture. For a mirrored quad the step's sign changes with it.
        Lookup(s.col, s.x0, s.x1, q[0].u, q[0].x, cover.du, job.texture->Width());
        Lookup(s.row, s.y0, s.y1, q[0].v, q[0].y, cover.dv, job.texture->Height());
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
    // Wrap needs a size above zero, so the texture must not be empty; DrawTriangle checks that
    // before calling.
    const int x = Wrap(u * t.Width(), t.Width()), y = Wrap(v * t.Height(), t.Height());
    return UnpackArgb(t.Format(), t.PixelAt(x, y));
}

// Same rules as Put, but with the formats resolved at run time.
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
    // The edge function gives twice the signed area, so its sign tells the winding. Zero means the
    // corners lie on one line, and the weights below could not be divided by it.
    double area = edge(a, *b, c->x, c->y);
    if (area == 0) return;
    // Swapping two corners reverses the winding, so inside points have positive weights for either
    // order. Corners (0,0), (0,4), (4,0) give -16, and 16 after the swap. The pointers carry u, v
    // and diffuse along.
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
    // This bound is inclusive, so its lower limit is -1: a triangle left of the target gets x0 = 0
    // and x1 = -1, and the loop does not run.
    const int x1 = CutTo(std::floor(double(std::max({a.x, b->x, c->x}))), -1, dst.Width() - 1);
    const int y0 = CutTo(std::ceil(double(std::min({a.y, b->y, c->y}))), 0, dst.Height());
    const int y1 = CutTo(std::floor(double(std::max({a.y, b->y, c->y}))), -1, dst.Height() - 1);
    const bool textured = job.texture && !job.texture->Empty();
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double w0 = edge(*b, *c, x, y), w1 = edge(*c, a, x, y), w2 = edge(a, *b, x, y);
            auto in = [](double w, bool tl) { return w > 0 || (w == 0 && tl); };
            if (!in(w0, tl0) || !in(w1, tl1) || !in(w2, tl2)) continue;
            // Each edge value belongs to the corner opposite that edge; divided by the area, the
            // three weights sum to 1.
            const double l0 = w0 / area, l1 = w1 / area, l2 = w2 / area;
            const double u = l0 * a.u + l1 * b->u + l2 * c->u;
            const double v = l0 * a.v + l1 * b->v + l2 * c->v;
            uint32_t diffuse = 0;
            for (int sh = 0; sh < 32; sh += 8) {
                const double ch = l0 * ((a.diffuse >> sh) & 255) + l1 * ((b->diffuse >> sh) & 255) +
                                  l2 * ((c->diffuse >> sh) & 255);
                // Adding 0.5 rounds to nearest, so 127.6 becomes 128. The clamp keeps rounding
                // errors from spilling into the next channel.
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
    // NaN or infinity would defeat the comparisons and make the later conversions to int
    // undefined, so such a quad is dropped whole.
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(quad[i].x) || !std::isfinite(quad[i].y) || !std::isfinite(quad[i].u) ||
            !std::isfinite(quad[i].v))
            return;
    if (IsAxisAligned(quad)) {
        DrawRect(quad, job);
        return;
    }
    // The strip's two triangles share the edge between corners 1 and 2. They wind in opposite
    // directions, which DrawTriangle evens out.
    DrawTriangle(quad[0], quad[1], quad[2], job);
    DrawTriangle(quad[1], quad[2], quad[3], job);
}

}  // namespace platform
