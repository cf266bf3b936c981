// The camp's pictures, cursor images and music start.
#include "data/progress_record.h"
#include "foundation/fatal_error.h"
#include "media/draw/dd_blt.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_surface.h"
#include "media/draw/image_file_table.h"
#include "media/text/font.h"
#include "media/ui/cursor_stack.h"
#include "scenes/camp/camp_scene.h"
#include "scenes/title/scene_music.h"

namespace {

// Window skin, symbols, accessories, characters, map chips and map characters.
constexpr int32_t kCampSlots[] = {2, 5, 6, 7, 12, 13};
constexpr int kSlotAccessory = 6;
constexpr int kMusicSlotWorldMap = 1;

}  // namespace

void CampScene::RequestMusic() {
    PlaySceneMusic(0, kMusicSlotWorldMap, Progress.m_BgmNames[2]);
}

void CampScene::LoadPictures() {
    // The 6 must equal the number of entries in kCampSlots. A failed load throws nothing here: it
    // asks for the close and the caller carries on.
    if (!DDLoadSurfaceTable(ImageBank, kCampSlots, 6)) PostFailureClose();
}

void CampScene::ReleasePictures() {
    // Walks the same slot list that LoadPictures fills, so a slot added there is released here
    // too.
    for (int32_t slot : kCampSlots) DDReleaseSurface(&ImageBank[slot]);
}

// Needs the accessory picture in its slot, so LoadPictures must have run before. sx and sy pick
// the cell inside that picture.
void CampScene::DrawCursorImage(const CursorLevel& level, int sx, int sy, int size) {
    DDBlt(&BackBuffer, level.nX, level.nY, size, size, &ImageBank[kSlotAccessory], sx, sy, 1);
}

void CampScene::DrawListCursor() {
    DrawCursorImage(*MenuCursor.m_pCurrent, 64, 0, 16);
}

void CampScene::DrawHeldCursor(const CursorLevel* level) {
    // A null level means no cursor is held, and nothing is drawn.
    if (level) DrawCursorImage(*level, 80, 0, 16);
}

void CampScene::DrawPrice(int price) {
    Fonts[0].DrawTextInWindowF(&BackBuffer, 264, 181, 0, 0, "%d S", price);
}
