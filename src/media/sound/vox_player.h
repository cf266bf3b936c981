#pragma once

#include <memory>
#include <string_view>

#include "foundation/checked_vector.h"
#include "platform/audio/ogg_stream.h"

// The Ogg players of the music manager: one stream object per channel, of
// which at most one plays.
class VoxPlayer {
public:
    static constexpr int kEndless = platform::OggStream::kEndless;

    // 1; the Ogg decoder is part of the program, so there is nothing to load.
    int Init();
    // n stopped, empty players; 0 (after the memory error box) when they cannot be made.
    int CreatePlayers(int n);
    // Stops the playing channel and opens the file (a game path) on `channel`.
    bool Play(int channel, std::string_view path, int loops);
    // Continues (mode 1) or restarts (mode 0) what the channel's player holds.
    void Resume(int channel, int mode, int loops);
    void Stop();
    void Release();

    int PlayingChannel() const { return m_nPlaying; }
    platform::OggStream* Player(int channel);

private:
    CheckedVector<std::unique_ptr<platform::OggStream>> m_Players;
    int m_nPlaying = -1;
};
