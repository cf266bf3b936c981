#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "media/draw/sd.h"

// One row of the image-file table.
struct ImageFileEntry {
    std::string szPath;  // "E": make the surface empty instead of loading
    int32_t nColorKey = 0;
    int32_t nMemoryType = 0;    // DirectDraw: 0 video, 1 system memory
    int32_t nDTMemoryType = 0;  // DTMEMORYTYPE_...
    int32_t nAlias = 0;
    int32_t nPalIndexMap = 0;
    int32_t nIgnoreError = 0;
    int32_t nMirrorWidth = 0, nMirrorHeight = 0;
    int32_t nWidth = 0, nHeight = 0;  // "E" rows only

    // The path is cut to 259 bytes on a character boundary.
    void Set(std::string_view path, int32_t colorKey, int32_t memoryType, int32_t dtMemoryType,
             int32_t alias, int32_t palIndexMap, int32_t ignoreError, int32_t mirrorWidth,
             int32_t mirrorHeight, int32_t width, int32_t height);
};

constexpr int32_t kImageFileCount = 23;
extern ImageFileEntry ImageFileTable[kImageFileCount];
extern SD ImageBank[kImageFileCount];

// Builds the table's rows as the game ships them (done before main; tests call it again).
void InitImageFileTable();
// Slot 8 draws from slot 7's texture (Direct3D).
void SetImageBankAlias();
