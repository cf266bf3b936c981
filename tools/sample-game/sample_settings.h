#pragma once

#include <filesystem>

namespace sample_game {

// Writes "System.ini": the eight settings with the sample game's values,
// ended by the "Exit" line the player's reader looks for.
bool WriteSampleSettings(const std::filesystem::path& folder);

}  // namespace sample_game
