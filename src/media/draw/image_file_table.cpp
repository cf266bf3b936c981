/*
 * Fills a fixed table of image files with their load settings, and links one image slot to
 * another. The table is filled during static initialisation, and filling it again rewrites every
 * row. Rows and ImageBank slots share one index range, but the link between slots is made by a
 * separate call that does not read the table.
 */
#include "media/draw/image_file_table.h"

#include "media/draw/sd.h"

ImageFileEntry ImageFileTable[kImageFileCount];
SD ImageBank[kImageFileCount];

void ImageFileEntry::Set(std::string_view path, int32_t colorKey, int32_t memoryType,
                         int32_t dtMemoryType, int32_t alias, int32_t palIndexMap,
                         int32_t ignoreError, int32_t mirrorWidth, int32_t mirrorHeight,
                         int32_t width, int32_t height) {
    // Cut on a Shift-JIS character boundary (a lead byte takes its trail byte).
    size_t keep = 0;
    while (keep < path.size()) {
        const unsigned char c = static_cast<unsigned char>(path[keep]);
        const size_t len = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
        // With 258 bytes kept, a two-byte character would reach 260, so it is dropped whole and
        // the path ends at 258. A lead byte at the very end with no trail byte is dropped as well.
        if (keep + len > 259 || keep + len > path.size()) break;
        keep += len;
    }
    szPath.assign(path.substr(0, keep));
    nColorKey = colorKey;
    nMemoryType = memoryType;
    nDTMemoryType = dtMemoryType;
    nAlias = alias;
    nPalIndexMap = palIndexMap;
    nIgnoreError = ignoreError;
    nMirrorWidth = mirrorWidth;
    nMirrorHeight = mirrorHeight;
    nWidth = width;
    nHeight = height;
}

void InitImageFileTable() {
    ImageFileEntry* t = ImageFileTable;
    t[0].Set("bmp\\Palette.bmp", 0, 1, 0, 0, 0, 0, 0, 0, 0, 0);
    t[1].Set("bmp\\Debug.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    t[2].Set("bmp\\Window.bmp", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    t[3].Set("bmp\\Title.bmp", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    t[4].Set("bmp\\TitleWord.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    t[5].Set("bmp\\Symbol.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    t[6].Set("bmp\\Accessory.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    t[7].Set("bmp\\Character.bmp", 1, 1, 0, 0, 0, 0, 0, 0, 0, 0);
    // Names the same file as row 7 with nAlias set; SetImageBankAlias hard-codes the same pair of
    // slots, so moving either row means changing it there too.
    t[8].Set("bmp\\Character.bmp", 1, 1, 0, 1, 0, 0, 48, 0, 0, 0);
    t[9].Set("bmp\\WorldMapChip.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    t[10].Set("bmp\\WorldEvent.bmp", 1, 1, 0, 0, 0, 0, 0, 0, 0, 0);
    t[11].Set("bmp\\WorldBack.bmp", 0, 1, 0, 0, 0, 1, 0, 0, 0, 0);
    t[12].Set("bmp\\MapChip.bmp", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    t[13].Set("bmp\\MapChara.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    t[14].Set("bmp\\MapChara.bmp", 1, 1, 0, 0, 1, 0, 0, 0, 0, 0);
    t[15].Set("bmp\\Event.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    t[16].Set("bmp\\Time.bmp", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    t[17].Set("bmp\\Effect.bmp", 1, 1, 0, 0, 0, 0, 0, 0, 0, 0);
    t[18].Set("E", 1, 1, 1, 0, 0, 0, 0, 0, 128, 96);
    t[19].Set("bmp\\Number.bmp", 1, 1, 0, 0, 0, 0, 0, 0, 0, 0);
    t[20].Set("bmp\\Word.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    t[21].Set("bmp\\back\\Back_Grass.bmp", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    t[22].Set("E", 0, 0, 0, 0, 0, 0, 0, 0, 640, 480);
}

namespace {
// Must stay below ImageFileTable: initialisation within one source file follows the order of
// definition, so the path strings exist before the rows are written.
const bool kTableBuilt = (InitImageFileTable(), true);
}  // namespace

void SetImageBankAlias() {
    ImageBank[8].lpAlias = &ImageBank[7];
}
