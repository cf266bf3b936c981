#pragma once

#include <cstdint>
#include <vector>

struct SD;

// One collected fill: target and rectangle already cut to it, ARGB colour.
struct FillRecord {
    SD* lpTarget = nullptr;
    int32_t x = 0, y = 0, w = 0, h = 0;
    uint32_t dwColor = 0;
};

struct FillBatch {
    bool bOpen = false;
    std::vector<FillRecord> Records;
};

// One collected blit: rectangles already clipped and mirrored, with the blit
// state in force when it was submitted.
struct SpriteRecord {
    int32_t nKey = 0;  // submission number
    SD* lpTarget = nullptr;
    SD* lpSource = nullptr;
    int32_t x = 0, y = 0, w = 0, h = 0, sx = 0, sy = 0, sw = 0, sh = 0;
    int32_t bTransparent = 0;
    uint32_t dwColor = 0;
    int32_t nColorOp = 0;
    int32_t nAlphaOp = 0;
    int32_t nReserved = 0;
};

struct SpriteBatch {
    bool bOpen = false;
    bool bSort = false;
    int32_t nCounter = 0;
    std::vector<SpriteRecord> Records;
};

extern FillBatch g_FillBatch;
extern SpriteBatch g_SpriteBatch;

// Callers open and flush the batches themselves; nothing flushes implicitly.
// A flush draws runs of equal state in submission order and closes the batch.
void DDBeginFillBatch();
void DDFlushFillBatch();
void DDBeginSpriteBatch(int32_t sort);
void DDFlushSpriteBatch();
