/*
 * Runs the intermission as a state machine: state 1 is the main menu, and command n is handled in
 * state n + 2. Choosing a command pushes a cursor level. The command's handler resets that level
 * while the sub-step is 0, and BackToMenu pops it again, which brings back the menu row. Sortie is
 * the exception, as it names the next scene and moves on to the fade-out. Changes to the leader
 * and the difficulty go straight into the party and progress data.
 */
#include "scenes/camp/camp_scene.h"

#include <memory>

#include "data/progress_record.h"
#include "data/system_record.h"
#include "foundation/fatal_error.h"
#include "foundation/sjis_literal.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_fade.h"
#include "media/draw/dd_fill.h"
#include "media/draw/dd_palette.h"
#include "media/draw/dd_window.h"
#include "media/draw/image_file_table.h"
#include "media/sound/ds_sound.h"
#include "media/text/font.h"
#include "media/ui/cursor_stack.h"
#include "scenes/camp/camp_controls.h"
#include "scenes/framework/scene_creators.h"
#include "scenes/framework/scene_manager.h"

using namespace camp;

const CampPoint CampLayout[9] = {{64, 192},  {208, 192}, {16, 460}, {16, 16}, {216, 240},
                                 {216, 240}, {216, 48},  {0, 0},    {152, 32}};

namespace {

constexpr int kSlotWindow = 2;
constexpr int kOutlinePalette = 189;

const char* const kCaptions[kCampCommandCount] = {
    "ステータス", "そうび",   "リーダー", "おみせ",     "やとう",   "ふっかつ",
    "ほうしゅつ", "もちもの", "セーブ",   "しゅつげき", "なんいど", "しゅうりょう"};

// The difficulty as it was when the difficulty command opened.
int32_t s_nKeptDifficulty = 0;

std::unique_ptr<SceneBase> CreateCampScene() {
    return std::make_unique<CampScene>();
}

}  // namespace

CampScene::CampScene() {
    // The order is fixed: the first handler serves state 1, and the rest must follow the numbering
    // of the command constants, as must kCaptions.
    SetStateHandlers<CampScene>({&CampScene::MainMenu, &CampScene::Status, &CampScene::Equipment,
                                 &CampScene::Leader, &CampScene::ShopVisit, &CampScene::Hire,
                                 &CampScene::Revive, &CampScene::Release, &CampScene::Items,
                                 &CampScene::Save, &CampScene::Sortie, &CampScene::Difficulty,
                                 &CampScene::QuitGame});
    m_nState = -1;
}

CampScene::~CampScene() {
    ReleasePictures();
}

void CampScene::Init() {
    RequestMusic();
    LoadPictures();
    BuildCommandList();
    for (FriendRecord& unit : PartyRoster) unit.ClearMapFlags();
    // Sortie leaves without popping the level that MainMenu pushed for it, so the stack is emptied
    // on entry.
    MenuCursor.Clear();
}

void CampScene::BuildCommandList() {
    m_nCommands = 0;
    // The limit keeps a longer switch list from writing past the end of m_Commands.
    const int flags = std::min(static_cast<int>(SystemData.m_CampMenu.size()), kCampCommandCount);
    for (int n = 0; n < flags; ++n)
        if (SystemData.m_CampMenu.CheckedVectorAt(n).m_bOn != 0) m_Commands[m_nCommands++] = n;
    // The menu needs at least one row, because MainMenu clamps the cursor to 0..m_nCommands - 1.
    if (m_nCommands == 0) m_Commands[m_nCommands++] = kCampStatus;
}

int CampScene::FadeIn() {
    Redraw();
    // The cursor stack plays no part during the fade; the cursor is drawn at the first row, where
    // the cleared stack is expected to start.
    DrawCursorImage(CursorLevel{0, 0, CampLayout[0].x, CampLayout[0].y}, 64, 0, 16);
    if (DDFadeIn(PaletteShown, 0, 255, 0, 0, 0, SceneMgr.m_nFadeSpeed, Palette, 0)) {
        m_nState = 1;
        m_nSubStep = 0;
    }
    return 0;
}

int CampScene::FadeOut() {
    Redraw();
    if (!DDFadeOut(PaletteShown, 0, 255, 0, 0, 0, SceneMgr.m_nFadeSpeed, Palette, 0)) return 0;
    DDClear(&BackBuffer, kClearPalette);
    SceneMgr.m_nPrevScene = kCampScene;
    // The next scene must have been set before the fade began, as Sortie does. The state goes back
    // to -1, the value the constructor gives it.
    SceneMgr.m_nScene = SceneMgr.m_nNextScene;
    m_nState = -1;
    return 0;
}

void CampScene::Redraw() {
    DDFillRect(&BackBuffer, 0, 0, 640, 480, kClearPalette);
    DrawMenu();
    DrawPartyGrid(&BackBuffer, CampLayout[1].x, CampLayout[1].y, 0);
    DrawMoneyLine(&BackBuffer, CampLayout[2].x, CampLayout[2].y);
}

void CampScene::DrawMenu() {
    const CampPoint menu = CampLayout[0];
    DDDrawWindow(&BackBuffer, menu.x, menu.y, 112, 16 * m_nCommands, &ImageBank[kSlotWindow], 1,
                 kOutlinePalette);
    for (int i = 0; i < m_nCommands; ++i)
        Fonts[0].DrawText(&BackBuffer, menu.x + 16, menu.y + 16 * i,
                          SjisLiteral(kCaptions[m_Commands[i]]));
}

int CampScene::MainMenu() {
    const CampPoint menu = CampLayout[0];
    MenuCursor.MoveGrid(Dir(), menu.x, menu.y, 0, 16, 1, m_nCommands);
    PlaySeOnKey(Dir(), 2, kSeCursor);
    if (Decided()) {
        const int row = std::clamp(MenuCursor.m_pCurrent->nRow, 0, m_nCommands - 1);
        // The row is a position among the enabled commands only. With switches 0, 3 and 9 on, row
        // 1 gives command 3, the shop, which runs in state 5.
        const int n = m_Commands[row];
        // Empty hire and fallen lists are turned away here, before the state changes, so the menu
        // does not open those screens with nothing to pick.
        if ((n == kCampHire && Progress.m_HireList.empty()) ||
            (n == kCampRevive && Progress.m_FallenList.empty())) {
            Se(kSeError);
            return 0;
        }
        Se(kSeDecide);
        m_nState = n + 2;
        m_nSubStep = 0;
        // The menu's own level stays underneath with its row intact; the command works on the new
        // one.
        MenuCursor.Push(0);
        return 0;
    }
    // Cancel acts as the sortie command even when the menu does not list it. No level is pushed,
    // since Sortie uses no cursor.
    if (Cancelled()) {
        Se(kSeCancel);
        m_nState = 2 + kCampSortie;
        m_nSubStep = 0;
        return 0;
    }
    Redraw();
    DrawListCursor();
    return 0;
}

// Overwrites the level that MainMenu pushed. Setting the sub-step to 1 stops the next frame from
// doing it again, which would pin the cursor to its starting place.
void CampScene::StartCommand() {
    *MenuCursor.m_pCurrent = CursorLevel{};
    m_nSubStep = 1;
}

// Undoes the Push made by MainMenu, so a handler that pushed further levels has to remove those
// itself first. Sub-step 0 makes the next command run its entry code.
void CampScene::BackToMenu(bool cancelSound) {
    if (cancelSound) Se(kSeCancel);
    MenuCursor.Pop(1);
    m_nState = 1;
    m_nSubStep = 0;
}

int CampScene::GridPick() {
    // These constants repeat the position in CampLayout[1], where the grid is drawn, so the two
    // have to be changed together.
    MenuCursor.MoveGrid(Dir(), kGridX, kGridY, 32, 32, 8, 8);
    PlaySeOnKey(Dir(), 3, kSeCursor);
    if (Decided()) return 1;
    if (Cancelled()) return 2;
    DrawGridPick();
    return 0;
}

void CampScene::DrawGridPick() {
    Redraw();
    if (FriendRecord* unit = MemberAtCursor(MenuCursor.m_pCurrent))
        unit->DrawStatusPanel(&BackBuffer, CampLayout[3].x, CampLayout[3].y, 1);
    // Level 0 is the main menu's, so the chosen command stays marked while the grid has the
    // cursor.
    DrawHeldCursor(&MenuCursor.m_Levels.CheckedVectorAt(0));
    DrawCursorImage(*MenuCursor.m_pCurrent, 0, 32, 32);
}

int CampScene::Leader() {
    if (m_nSubStep == 0) StartCommand();
    const int pick = GridPick();
    if (pick == 2) {
        BackToMenu(true);
    } else if (pick == 1) {
        Se(kSeDecide);
        FriendRecord* chosen = MemberAtCursor(MenuCursor.m_pCurrent);
        // An empty slot changes neither state nor sub-step, so the pick simply goes on in the next
        // frame.
        if (!chosen) {
            Se(kSeError);
            return 0;
        }
        // Clearing the whole roster first leaves the chosen unit as its only leader, also when it
        // held the post already.
        for (FriendRecord& unit : PartyRoster) unit.m_bLeader = 0;
        chosen->m_bLeader = 1;
        BackToMenu(false);
    }
    return 0;
}

int CampScene::ShopVisit() {
    if (m_nSubStep == 0) {
        StartCommand();
        m_nListTop = 0;
        // The goods are handed over on entry only; later frames just step the shop until it
        // returns 1.
        m_Shop.SetGoods(Progress.m_ShopGoods);
    }
    if (m_Shop.Step() == 1) BackToMenu(false);
    return 0;
}

int CampScene::Sortie() {
    m_nSubStep = 0;
    SceneMgr.m_nNextScene = kWorldMapScene;
    // 14 lies past the thirteen handlers, which end at state 13 with QuitGame.
    m_nState = 14;
    return 0;
}

int CampScene::Difficulty() {
    if (m_nSubStep == 0) {
        StartCommand();
        // The value is edited in place in the progress record, so cancelling needs this copy to
        // restore it.
        s_nKeptDifficulty = Progress.m_nDifficulty;
    }
    // A grid of one cell with no spacing keeps the cursor still, which leaves the direction keys
    // free to change the number.
    MenuCursor.MoveGrid(Dir(), 296, 240, 0, 0, 1, 1);
    PlaySeOnKey(Dir(), 3, kSeCursor);
    // A negative limit counts as 0, since std::clamp requires its lower bound not to exceed the
    // upper.
    const int maximum = std::max(0, SystemData.m_nMaxDifficulty);
    int32_t& d = Progress.m_nDifficulty;
    const uint16_t dir = Dir();
    // Only a key changes the value; a stored one outside the range is shown
    // as it is until then, and the key brings it inside.
    if (dir & (1 | 2 | 4 | 8)) {
        // Steps of one wrap at either end, while steps of ten stop at the end first and wrap on
        // the next press. With a maximum of 25, adding ten to 20 gives 25 and then 0; taking ten
        // from 7 gives 0 and then 25.
        if (dir & 4) {
            d = d >= maximum ? 0 : d + 1;
        } else if (dir & 8) {
            d = d <= 0 ? maximum : d - 1;
        } else if (dir & 1) {
            d = d <= 0 ? maximum : std::max(0, d - 10);
        } else {
            d = d >= maximum ? 0 : std::min(maximum, d + 10);
        }
        // Needed for a stored value above the range: 40 with a maximum of 25 steps down to 39 and
        // is then brought to 25.
        d = std::clamp(d, 0, maximum);
    }

    if (Decided()) {
        Se(kSeDecide);
        BackToMenu(false);
        return 0;
    }
    if (Cancelled()) {
        d = s_nKeptDifficulty;
        BackToMenu(true);
        return 0;
    }
    DDClear(&BackBuffer, kClearPalette);
    Fonts[0].DrawTextInWindowF(&BackBuffer, 10000, 10000, 0, 0,
                               SjisLiteral("なんいどのへんこう\n　　　　%d").c_str(), d);
    DrawListCursor();
    return 0;
}

int CampScene::QuitGame() {
    if (m_nSubStep == 0) {
        StartCommand();
        // The cursor starts on the second row, which returns to the menu, so pressing decide again
        // does not close the game.
        MenuCursor.m_pCurrent->nRow = 1;
    }
    MenuCursor.MoveGrid(Dir(), 240, 224, 0, 16, 1, 2);
    PlaySeOnKey(Dir(), 2, kSeCursor);
    if (Decided()) {
        Se(kSeDecide);
        if (MenuCursor.m_pCurrent->nRow == 0) {
            // The state is left alone here, so this handler stays the current one until the window
            // closes.
            PostMainWindowClose();
        } else {
            BackToMenu(false);
        }
        return 0;
    }
    if (Cancelled()) {
        BackToMenu(true);
        return 0;
    }
    DDClear(&BackBuffer, kClearPalette);
    Fonts[0].DrawTextInWindow(&BackBuffer, 10000, 10000, 0, 0,
                              SjisLiteral("ゲームしゅうりょう\nやっぱりやめる"), 16);
    DrawListCursor();
    return 0;
}

void RegisterCampScene() {
    RegisterSceneCreator(kCampScene, &CreateCampScene);
}
