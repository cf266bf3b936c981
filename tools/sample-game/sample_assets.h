#pragma once

#include <filesystem>

namespace sample_game {

// Writes every file of the sample game that is not a record: the bitmaps under "bmp", the
// system waves under "wave" and the music under "bgm" (directories are created). File names
// are UTF-8 on disk. Returns false when any file cannot be written.
bool WriteSampleAssets(const std::filesystem::path& folder);

}  // namespace sample_game
