#pragma once

#include <filesystem>

namespace sample_game {

// Builds the whole sample game folder: the assets, then the record files.
bool WriteSampleGame(const std::filesystem::path& folder);

}  // namespace sample_game
