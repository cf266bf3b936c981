/*
 * Runs the title screen from loading its pictures to handing over to the next scene. Init starts
 * the music, fills the image slots and the menu, FadeIn goes on to state 1 once the palette is
 * fully shown, and FadeOut passes control to SceneMgr.m_nNextScene, which must be set by then. The
 * slots are shared through ImageBank and released by the destructor.
 */
#include "scenes/title/title_scene.h"

#include <memory>

#include "data/system_record.h"
#include "foundation/fatal_error.h"
#include "media/draw/dd_blt.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_fade.h"
#include "media/draw/dd_fill.h"
#include "media/draw/dd_palette.h"
#include "media/draw/dd_surface.h"
#include "media/draw/image_file_table.h"
#include "media/ui/cursor_stack.h"
#include "scenes/framework/scene_creators.h"
#include "scenes/framework/scene_manager.h"
#include "scenes/title/scene_music.h"

namespace {

// Image-bank slots: title picture, title and menu words, cursor images, window skin.
constexpr int32_t kTitleSlots[] = {3, 4, 6, 2};
constexpr int kSlotTitle = 3;
constexpr int kSlotWords = 4;

std::unique_ptr<SceneBase> CreateTitleScene() {
    return std::make_unique<TitleScene>();
}

}  // namespace

TitleScene::TitleScene() {
    SetStateHandlers<TitleScene>({&TitleScene::TitleMenu, &TitleScene::LoadList});
    m_nState = -1;
}

TitleScene::~TitleScene() {
    for (int32_t slot : kTitleSlots) DDReleaseSurface(&ImageBank[slot]);
}

void TitleScene::Init() {
    PlaySceneMusic(0, 0, SystemData.m_strDefaultBgm[3]);
    // A failed load only posts the close request; Init goes on, so the menu is still set up. The 4
    // must match the length of kTitleSlots.
    if (!DDLoadSurfaceTable(ImageBank, kTitleSlots, 4)) PostFailureClose();
    m_nMenuCount = 3;
    m_MenuCodes[0] = kMenuNewGame;
    m_MenuCodes[1] = kMenuContinue;
    m_MenuCodes[2] = kMenuQuit;
    m_nSubStep = 0;
    MenuCursor.Clear();
}

int TitleScene::FadeIn() {
    DrawBackground();
    if (DDFadeIn(PaletteShown, 0, 255, 0, 0, 0, SceneMgr.m_nFadeSpeed, Palette, 0)) {
        m_nState = 1;
        m_nSubStep = 0;
    }
    return 0;
}

int TitleScene::FadeOut() {
    DrawBackground();
    if (!DDFadeOut(PaletteShown, 0, 255, 0, 0, 0, SceneMgr.m_nFadeSpeed, Palette, 0)) return 0;
    DDClear(&BackBuffer, 16);
    MenuCursor.Clear();
    SceneMgr.m_nPrevScene = kTitleScene;
    // The switch comes after the fade has finished and the cursor stack is cleared, so the next
    // scene does not inherit title levels.
    SceneMgr.m_nScene = SceneMgr.m_nNextScene;
    return 0;
}

void TitleScene::DrawBackground() {
    DDBlt(&BackBuffer, 0, 0, 640, 480, &ImageBank[kSlotTitle], 0, 0, 0);
    DDBlt(&BackBuffer, 0, 16, 640, 64, &ImageBank[kSlotWords], 0, 0, 1);
    DrawMenuWords();
}

void TitleScene::DrawMenuWords() {
    // The menu words lie below the 64-pixel title strip in the same image, hence the source y of
    // 64.
    DDBlt(&BackBuffer, 240, 360, 160, 96, &ImageBank[kSlotWords], 0, 64, 1);
}

void RegisterTitleScene() {
    RegisterSceneCreator(kTitleScene, &CreateTitleScene);
}
