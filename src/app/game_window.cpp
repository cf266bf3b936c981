#include "app/game_window.h"

#include "app/frame_globals.h"
#include "app/game_thread.h"
#include "app/test_play.h"
#include "data/ini_config.h"
#include "data/window_record.h"
#include "foundation/data_file_paths.h"
#include "foundation/worker_thread.h"
#include "media/draw/dd_palette.h"
#include "media/draw/dd_restore.h"
#include "media/draw/image_file_table.h"
#include "media/sound/bgm_manager.h"
#include "platform/message_box.h"
#include "platform/window/display_window.h"
#include "platform/window_mailbox.h"
#include "scenes/framework/scene_creators.h"
#include "scenes/framework/scene_manager.h"

GameWindow MainWindow;

namespace {

// Image-bank slot of the recoloured map-character sheet.
constexpr int kShiftedCharaSlot = 14;

}  // namespace

intptr_t MainWndProc(const platform::Message& msg) {
    return MainWindow.HandleMessage(msg);
}

intptr_t GameWindow::HandleMessage(const platform::Message& msg) {
    switch (msg.message) {
        case platform::WM_DESTROY:
            OnDestroy();
            return 0;
        case platform::WM_CLOSE:
            OnClose();
            return 0;
        case platform::WM_ACTIVATEAPP:
            bAppActive = static_cast<int32_t>(msg.wParam);
            return 0;
        case platform::WM_KEYDOWN:
            OnKeyDown(static_cast<uint32_t>(msg.wParam));
            return 0;
        case WM_PLAYBGM:
            OnPlayBgm(static_cast<int>(msg.wParam & kPlayBgmChannelMask),
                      static_cast<int>(msg.lParam), (msg.wParam & kPlayBgmAskedByEvent) != 0);
            return 0;
        case WM_RESTOREDEVICE:
            OnRestoreDevice();
            return 0;
        case platform::WM_SHOWMESSAGEBOX:
            return platform::ServeMessageBoxRequest(msg).value_or(0);
        default:
            return 0;
    }
}

void GameWindow::SaveWindowPosition() {
    platform::DisplayWindow* window = g_pDisplayWindow;
    if (!window || window->IsMinimized()) return;
    // The position is the outer frame's but the size is the client area's, matching
    // SetOuterPosition and SetClientSize in PlaceWindow.
    const platform::Point corner = window->OuterPosition();
    const platform::Rect client = window->ClientRectOnScreen();
    WindowData.Set(corner.x, corner.y, client.Width(), client.Height(),
                   window->IsMaximized() ? 1 : 0);
    WindowData.SaveToFile(DataFilePaths[kWindowFile]);
}

void GameWindow::OnClose() {
    // The window is already gone: nothing more to shut down.
    if (m_hWnd == 0) return;
    if (IniConfig[kIniWindowMode] != 0 && bInitDone) SaveWindowPosition();
    // From here on a music request is answered without playing anything, so
    // the music stopped now stays stopped.
    m_bShuttingDown = true;
    Bgm.Stop();
    // Both waits keep serving what the workers send, so a worker in the middle
    // of a music or restore request is answered and can end. The event
    // thread's quit holds for good: the game thread may still start a page
    // before it sees its own quit, and that page ends at once.
    thEvent.ExitForGood();
    thGame.Exit();
    m_bShuttingDown = false;
    // Destroying the window: it disappears and WM_DESTROY follows.
    if (g_pDisplayWindow) g_pDisplayWindow->Show(platform::ShowMode::kHidden);
    HandleMessage({platform::WM_DESTROY, 0, 0});
}

void GameWindow::OnDestroy() {
    // A second WM_CLOSE still in the queue, such as the one the game thread posts when it ends,
    // finds 0 here and does nothing.
    m_hWnd = 0;
    hMainWnd = 0;
    if (bTestPlay) NotifyTestPlayEnded(1);
    platform::PostWindowMessage({platform::WM_QUIT, 0, 0});
}

void GameWindow::OnKeyDown(uint32_t vk) {
    if (vk == VK_ESCAPE) {
        platform::PostWindowMessage({platform::WM_CLOSE, 0, 0});
        return;
    }
    if (!bTestPlay || vk < VK_F1 || vk > VK_F9) return;
    // F1 to F8 get through, in a test play outside the title scene.
    if (SceneMgr.m_nScene == kTitleScene || vk > VK_F8) return;
    // The game data changes only while both workers wait at a frame boundary.
    SuspendWorkers();
    RunTestPlayKey(vk);
    ResumeWorkers();
}

void GameWindow::OnPlayBgm(int channel, int slot, bool askedByEvent) {
    if (!Bgm.IsInitialised() || m_bShuttingDown) return;
    switch (SceneMgr.m_nScene) {
        case kTitleScene:
        case kBattleScene:
            Bgm.Play(channel, slot, 0, 1);
            break;
        case kCampScene:
        case kWorldMapScene:
            Bgm.Play(channel, slot, 0, 0);
            break;
        case kStageScene:
            // An event's music starts from its beginning; the request says
            // whether an event asked, as the thread may have ended since.
            if (askedByEvent || SceneMgr.m_nPrevScene == kWorldMapScene)
                Bgm.Play(channel, slot, 1, 1);
            else if (SceneMgr.m_nPrevScene == kBattleScene)
                Bgm.Resume(channel, slot, 1, 1);
            break;
        default:
            break;
    }
}

void GameWindow::OnRestoreDevice() {
    // The recoloured sheet is built again only once the surfaces are back, the same order as in
    // InitGame, where the slot is loaded first.
    if (DDRestoreSurface()) BuildShiftedCharaSheet(&ImageBank[kShiftedCharaSlot]);
}
