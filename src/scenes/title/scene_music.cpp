/*
 * Stores the file in the music slot before sending the play message, which names the slot but not
 * the file.
 */
#include "scenes/title/scene_music.h"

#include "media/sound/bgm_manager.h"
#include "platform/window_mailbox.h"

void PlaySceneMusic(int channel, int slot, std::string_view file) {
    Bgm.SetFile(slot, file);
    platform::SendWindowMessage(
        {WM_PLAYBGM, static_cast<uintptr_t>(channel), static_cast<intptr_t>(slot)});
}
