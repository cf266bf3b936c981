#include "sample_assets.h"

#include <system_error>

#include "battle_art.h"
#include "bmp_writer.h"
#include "interface_art.h"
#include "music_assets.h"
#include "sample_palette.h"
#include "sound_assets.h"
#include "terrain_art.h"
#include "unit_art.h"

namespace sample_game {

// The bitmaps and the cells the game reads from them (8-bit with the game palette unless
// marked 24; "keyed" = drawn with the transparent colour, palette entry 0):
//
// | file                   | size      | layout                                                  |
// |------------------------|-----------|---------------------------------------------------------|
// | Palette.bmp            | 16 x 24   | (0,0) transparent colour; entry k at (k%16, 8+k/16)     |
// | Debug.bmp              | 128 x 256 | 8 x 16 glyph cells, byte b at (b%16*8, b/16*16), keyed  |
// | Window.bmp             | 640 x 480 | window panel: the top-left w x h block is shown         |
// | Title.bmp              | 640 x 480 | title picture                                           |
// | TitleWord.bmp          | 640 x 160 | title (0,0) 640x64; menu words (0,64) 160x96, 3 rows    |
// | Symbol.bmp             | 512 x 16  | 16 x 16 icon n at (n*16, 0), keyed                      |
// | Accessory.bmp          | 128 x 192 | (0,0) 32 cursor; (64,0) list cursor; (80,0) held cursor;|
// |                        |           | (64,16) leader badge; (0,32)/(32,32) cell frames;       |
// |                        |           | (0,64)/(32,64) range overlay frames; (0,96) target      |
// |                        |           | mark; (64,96)/(80,96) empty equipment; walker 32 x 32:  |
// |                        |           | down (0,128) up (64,128) left (0,160) right (64,160),   |
// |                        |           | second frame +32 in x; keyed                            |
// | Character.bmp          | 288 x 720 | 48 x 48, chip c pose p at ((p+3*(c/15))*48, c%15*48);   |
// |                        |           | pose 0 doubles as the face; mirrored per 48-px cell     |
// | WorldMapChip.bmp       | 160 x 64  | 32 x 32 chip c at (c%5*32, c/5*32), keyed               |
// | WorldEvent.bmp         | 64 x 256  | icon n at (0, n*32), cleared form at (32, n*32), keyed  |
// | WorldBack.bmp (24)     | 640 x 480 | world-map background picture                            |
// | MapChip.bmp            | 256 x 64  | 32 x 32 chip c at (c%8*32, c/8*32)                      |
// | MapChara.bmp           | 128 x 480 | chip c at (c/15*64, c%15*32) ally, +32 enemy, keyed;    |
// |                        |           | family shades only, so the +3 recolour greys it         |
// | Event.bmp              | 128 x 480 | graphic g frame f at (g/15*64 + f*32, g%15*32), keyed   |
// | Time.bmp               | 560 x 32  | bar (0,0) 500x32; 4 x 32 marks at x 512, 516 (current   |
// |                        |           | turn), 528/536 (player future/taken), 544/552 (enemy)   |
// | Effect.bmp             | 256 x 960 | 128 x 48 strip of animation a at (a/20*128, a%20*48),   |
// |                        |           | two 64 x 48 frames, colours 192..239, keyed             |
// | Number.bmp             | 160 x 128 | rows of 32 by kind: row 0 miss picture 48 x 32; rows    |
// |                        |           | 1..3 digits 0..9 in 16 x 32 cells, keyed                |
// | Word.bmp               | 320 x 256 | clear banner (0,0), game-over banner (0,128), 320 x 128 |
// | back\Back_Grass.bmp,   | 640 x 320 | battle backgrounds (24)                                 |
// | back\Back_Forest.bmp,  |           |                                                         |
// | back\デフォルト.bmp    |           |                                                         |
bool WriteSampleAssets(const std::filesystem::path& folder) {
    std::error_code error;
    for (const char* dir : {"bmp/back", "wave", "bgm"}) {
        std::filesystem::create_directories(folder / dir, error);
        if (error) return false;
    }
    const BmpPalette& palette = SamplePalette();
    const std::filesystem::path bmp = folder / "bmp";
    bool ok = true;
    auto write8 = [&](const char* name, const PixelCanvas& c) {
        ok = WriteBmp8(bmp / name, c.Width(), c.Height(), c.Pixels(), palette) && ok;
    };
    auto write24 = [&](const char* name, int w, int h, const std::vector<uint8_t>& rgb) {
        ok = WriteBmp24(bmp / name, w, h, rgb) && ok;
    };
    write8("Palette.bmp", DrawPaletteImage());
    write8("Debug.bmp", DrawDebugFont());
    write8("Window.bmp", DrawWindowSkin());
    write8("Title.bmp", DrawTitlePicture());
    write8("TitleWord.bmp", DrawTitleWords());
    write8("Symbol.bmp", DrawSymbolSheet());
    write8("Accessory.bmp", DrawAccessorySheet());
    write8("Character.bmp", DrawCharacterSheet());
    write8("WorldMapChip.bmp", DrawWorldMapChipSheet());
    write8("WorldEvent.bmp", DrawWorldEventSheet());
    write24("WorldBack.bmp", 640, 480, DrawWorldBackPicture());
    write8("MapChip.bmp", DrawMapChipSheet());
    write8("MapChara.bmp", DrawMapCharaSheet());
    write8("Event.bmp", DrawEventSheet());
    write8("Time.bmp", DrawTimeSheet());
    write8("Effect.bmp", DrawEffectSheet());
    write8("Number.bmp", DrawNumberSheet());
    write8("Word.bmp", DrawBanners());
    write24("back/Back_Grass.bmp", 640, 320, DrawBattleBackground(BattleBack::kGrass));
    write24("back/Back_Forest.bmp", 640, 320, DrawBattleBackground(BattleBack::kForest));
    write24("back/デフォルト.bmp", 640, 320, DrawBattleBackground(BattleBack::kDefault));
    ok = WriteSystemWaves(folder) && ok;
    ok = WriteMusic(folder) && ok;
    return ok;
}

}  // namespace sample_game
