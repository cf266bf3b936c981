/*
 * Collects fills and blits as records and later draws them in runs, so that neighbours with equal
 * state share one buffer pair and one device setup. Beginning a batch empties it; a flush moves
 * the records out, closes the batch and walks them from the front, cutting a run where the state
 * changes or the index limit is reached. StartRun prepares buffers, scene and target, the flush
 * sets the texture stage, and DrawRun draws. The records hold plain SD pointers, so those SDs must
 * stay alive until the flush.
 */
#include "media/draw/dd_batch.h"

#include <algorithm>
#include <memory>

#include "foundation/report_log.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_quad.h"
#include "media/draw/dd_scene.h"

FillBatch g_FillBatch;
SpriteBatch g_SpriteBatch;

namespace {

struct RunBuffers {
    std::shared_ptr<platform::VertexBuffer3D> vertices;
    std::shared_ptr<platform::IndexBuffer3D> indices;
};

enum class RunStart { kOk, kDropFirst, kDropRun };

// Vertex and index buffers for n quads, the vertices written by `write`, the
// scene opened and the target selected. A failure drops the run's first
// record (its buffers or target could not be had) or, when the vertices
// cannot be written, the whole run.
template <class Write>
RunStart StartRun(int n, SD* target, RunBuffers* b, Write write) {
    // Each quad has four vertices and four indices of its own; nothing is shared between quads.
    if (lpDevice->CreateVertexBuffer(n * 4, &b->vertices) != platform::kGfxOk) {
        ReportPrintfAndLog("CreateVertexBuffer Err");
        return RunStart::kDropFirst;
    }
    // A run without its index buffer is not drawn; its first record is dropped.
    if (lpDevice->CreateIndexBuffer(n * 4, &b->indices) != platform::kGfxOk)
        return RunStart::kDropFirst;
    platform::Vertex3D* v = b->vertices->Lock();
    if (!v) return RunStart::kDropRun;
    write(v);
    b->vertices->Unlock();
    uint16_t* idx = b->indices->Lock();
    if (!idx) return RunStart::kDropRun;
    // The indices simply count up, so quad k uses 4k to 4k + 3. The largest run of 16384 quads
    // ends at index 65535, the highest a uint16_t holds; one more quad would wrap to 0.
    for (int i = 0; i < n * 4; ++i) idx[i] = uint16_t(i);
    b->indices->Unlock();
    if (!DDBeginScene() || !DDSetRenderTarget(target)) return RunStart::kDropFirst;
    return RunStart::kOk;
}

void DrawRun(int n, const RunBuffers& b) {
    lpDevice->SetStreamSource(b.vertices);
    lpDevice->SetIndices(b.indices);
    // Each quad is a separate strip of two triangles. One long strip would join neighbouring quads
    // with extra triangles.
    for (int k = 0; k < n; ++k) lpDevice->DrawIndexedPrimitiveStrip(0, 4 * k, 2);
    lpDevice->SetIndices(nullptr);
}

void SelectIdleTarget() {
    if (lpDTCon && lpDTCon->lpIdleRenderTarget) DDSetRenderTarget(lpDTCon->lpIdleRenderTarget);
}

// Index buffers hold 16-bit indices: a run is at most 16384 quads.
constexpr size_t kMaxRun = 16384;

bool SameSpriteState(const SpriteRecord& a, const SpriteRecord& b) {
    // Rectangles and nKey may differ within a run because they do not affect the device state.
    // Every field that selects the texture, target, clear or stage has to be compared here, since
    // the flush reads those from the first record only.
    return a.lpSource == b.lpSource && a.lpTarget == b.lpTarget && a.dwColor == b.dwColor &&
           a.bTransparent == b.bTransparent && a.nColorOp == b.nColorOp &&
           a.nAlphaOp == b.nAlphaOp && a.nReserved == b.nReserved;
}

// At the end of a flush the drawn records' storage goes back to the batch
// (emptied), so that the next frame's batch does not grow it anew.
template <class Record>
struct KeepStorage {
    std::vector<Record>& drawn;
    std::vector<Record>& batch;
    ~KeepStorage() {
        drawn.clear();
        // The swap is done only while the batch is empty, so records that have arrived in it
        // meanwhile are not thrown away.
        if (batch.empty()) batch.swap(drawn);
    }
};

}  // namespace

void DDBeginFillBatch() {
    if (!lpDTCon) return;
    g_FillBatch.bOpen = true;
    g_FillBatch.Records.clear();
}

void DDFlushFillBatch() {
    std::vector<FillRecord> records;
    records.swap(g_FillBatch.Records);
    // Declared after records, so it is destroyed first and can still hand their storage back, on
    // the early return too.
    const KeepStorage<FillRecord> keep{records, g_FillBatch.Records};
    g_FillBatch.bOpen = false;
    if (!lpDTCon || !lpDevice) return;
    size_t i = 0;
    while (i < records.size()) {
        // Only neighbours with the same target are joined, which keeps the drawing order. Colours
        // may differ, as they are stored in the vertices.
        size_t end = i + 1;
        while (end < records.size() && end - i < kMaxRun &&
               records[end].lpTarget == records[i].lpTarget)
            ++end;
        const int n = int(end - i);
        RunBuffers b;
        const RunStart start = StartRun(n, records[i].lpTarget, &b, [&](platform::Vertex3D* v) {
            for (int k = 0; k < n; ++k) {
                const FillRecord& r = records[i + size_t(k)];
                DDMakeQuad(v + 4 * k, r.x, r.y, r.w, r.h, r.dwColor, 0, 0, float(r.w), float(r.h));
            }
        });
        // Only one record is given up, and the run is formed again from the next one. Since i
        // moves forward each time, repeated failures still end the loop.
        if (start == RunStart::kDropFirst) {
            ++i;
            continue;
        }
        if (start == RunStart::kOk) {
            platform::TextureStage stage;
            // The stage takes its colour from the vertices alone, so the texture bound below does
            // not affect the fill.
            stage.colorOp = platform::TextureOp::kSelectArg2;
            stage.colorArg2 = platform::TextureArg::kDiffuse;
            stage.alphaOp = platform::TextureOp::kDisable;
            lpDevice->SetTextureStage(stage);
            lpDevice->SetTexture(WorkSD.lpDT ? WorkSD.lpDT->lpTexture : nullptr);
            DrawRun(n, b);
            SelectIdleTarget();
        }
        i = end;
    }
}

void DDBeginSpriteBatch(int32_t sort) {
    if (!lpDTCon) return;
    g_SpriteBatch.bOpen = true;
    g_SpriteBatch.bSort = sort != 0;
    // Records of an earlier batch that was not flushed are discarded, and the submission numbers
    // start again at 0.
    g_SpriteBatch.Records.clear();
    g_SpriteBatch.nCounter = 0;
}

void DDFlushSpriteBatch() {
    std::vector<SpriteRecord> records;
    records.swap(g_SpriteBatch.Records);
    const KeepStorage<SpriteRecord> keep{records, g_SpriteBatch.Records};
    const bool sort = g_SpriteBatch.bSort;
    g_SpriteBatch.bOpen = false;
    g_SpriteBatch.nCounter = 0;
    if (!lpDTCon || !lpDevice) return;
    if (sort)
        std::stable_sort(
            records.begin(), records.end(),
            [](const SpriteRecord& a, const SpriteRecord& b) { return a.nKey < b.nKey; });
    size_t i = 0;
    while (i < records.size()) {
        const SpriteRecord& first = records[i];
        size_t end = i + 1;
        while (end < records.size() && end - i < kMaxRun && SameSpriteState(records[end], first))
            ++end;
        const int n = int(end - i);
        DT* st = first.lpSource->lpDT.get();
        // A source without its texture is not drawn (see the immediate blit).
        if (!st || !st->lpTexture) {
            // The whole run shares this source, so it is skipped as one.
            i = end;
            continue;
        }
        RunBuffers b;
        const RunStart start = StartRun(n, first.lpTarget, &b, [&](platform::Vertex3D* v) {
            for (int k = 0; k < n; ++k) {
                const SpriteRecord& r = records[i + size_t(k)];
                DDMakeBlitQuad(v + 4 * k, r.x, r.y, r.w, r.h, r.lpSource, r.sx, r.sy, r.sw, r.sh,
                               r.dwColor);
            }
        });
        if (start == RunStart::kDropFirst) {
            ++i;
            continue;
        }
        if (start == RunStart::kOk) {
            if (first.bTransparent == 0 && st->bColorKey) {
                // All rectangles of the run are cleared before its first quad is drawn, so no
                // clear can wipe out a quad of the same run.
                const uint32_t clear = DDTransparentClearColor(first.lpTarget);
                for (size_t k = i; k < end; ++k) {
                    const SpriteRecord& r = records[k];
                    // The edges are summed in 64 bits and capped: x = 2147483600 with w = 100
                    // would overflow an int32_t and becomes 2147483647.
                    const platform::Rect rect{
                        r.x, r.y, int32_t(std::min<int64_t>(int64_t(r.x) + r.w, INT32_MAX)),
                        int32_t(std::min<int64_t>(int64_t(r.y) + r.h, INT32_MAX))};
                    lpDevice->Clear(&rect, 1, clear);
                }
            }
            lpDevice->SetTextureStage(DDBlitStage(first.nColorOp, first.nAlphaOp));
            lpDevice->SetTexture(st->lpTexture);
            DrawRun(n, b);
            SelectIdleTarget();
        }
        i = end;
    }
}
