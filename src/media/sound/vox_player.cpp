/*
 * Plays Ogg files through one stream per channel and keeps at most one channel going. m_nPlaying
 * records the channel last started, or -1, and Play and Resume both stop that channel before
 * starting another. CreatePlayers has to run before either, because a channel without a stream is
 * refused.
 */
#include "media/sound/vox_player.h"

#include <new>

#include "media/ui/mes_box.h"
#include "platform/game_path.h"

int VoxPlayer::Init() {
    return 1;
}

int VoxPlayer::CreatePlayers(int n) {
    Release();
    try {
        for (int i = 0; i < n; ++i) m_Players.push_back(std::make_unique<platform::OggStream>());
    } catch (const std::bad_alloc&) {
        // Drops the players already made, so a failure leaves none instead of a partial set.
        m_Players.clear();
        MemoryErrorMesBox();
        return 0;
    }
    return 1;
}

bool VoxPlayer::Play(int channel, std::string_view path, int loops) {
    Stop();
    // Without a player for the channel (none made, or none left) nothing plays.
    platform::OggStream* player = Player(channel);
    if (player == nullptr) return false;
    player->Close();
    if (path.empty()) return false;
    auto hostPath = platform::ResolveExisting(path);
    if (!hostPath || !player->Open(*hostPath)) return false;
    player->SetLoopCount(loops);
    player->Play();
    m_nPlaying = channel;
    return true;
}

void VoxPlayer::Resume(int channel, int mode, int loops) {
    // A channel already recorded as playing is left alone, so neither `mode` nor `loops` has an
    // effect on it.
    if (m_nPlaying == channel) return;
    Stop();
    platform::OggStream* player = Player(channel);
    if (player == nullptr) return;
    player->SetLoopCount(loops);
    if (mode == 0) player->Rewind();
    player->Play();
    m_nPlaying = channel;
}

void VoxPlayer::Stop() {
    if (m_nPlaying >= 0) {
        if (platform::OggStream* player = Player(m_nPlaying)) player->Stop();
    }
    m_nPlaying = -1;
}

void VoxPlayer::Release() {
    m_Players.clear();
    m_nPlaying = -1;
}

platform::OggStream* VoxPlayer::Player(int channel) {
    if (channel < 0 || static_cast<size_t>(channel) >= m_Players.size()) return nullptr;
    return m_Players[static_cast<size_t>(channel)].get();
}
