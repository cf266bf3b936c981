#pragma once

#include <vector>

#include "temp_folder.h"

// The eleven system sounds as short wave files in the game folder's "wave"
// folder, loaded into the sound effect table on the offline audio output.
// Released (and the output closed) on destruction.
class SystemSounds {
public:
    explicit SystemSounds(const TempFolder& gameFolder);
    ~SystemSounds();
    SystemSounds(const SystemSounds&) = delete;
    SystemSounds& operator=(const SystemSounds&) = delete;

    // True when the table and the output were set up.
    bool Ready() const { return ready_; }
    // The sound effects started since the last call, in effect order; stops them.
    static std::vector<int> Played();

private:
    bool ready_ = false;
};
