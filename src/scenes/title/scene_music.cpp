/*
 * Gives the slot its file before sending WM_PLAYBGM, because the message carries only the channel,
 * the event flag and the slot number.
 */
#include "scenes/title/scene_music.h"

#include "media/sound/bgm_manager.h"
#include "platform/window_mailbox.h"

void PlaySceneMusic(int channel, int slot, std::string_view file, bool askedByEvent) {
    Bgm.SetFile(slot, file);
    const uintptr_t wParam = (static_cast<uintptr_t>(channel) & kPlayBgmChannelMask) |
                             (askedByEvent ? kPlayBgmAskedByEvent : 0);
    platform::SendWindowMessage({WM_PLAYBGM, wParam, static_cast<intptr_t>(slot)});
}
