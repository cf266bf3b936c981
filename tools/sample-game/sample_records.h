#pragma once

#include <filesystem>

namespace sample_game {

// Writes the record files of the sample game through the records' own Save: the database
// under "data\database", the stage files under "data\stage" and "data\RandomName.txt".
// The database globals, WorldMapData, StartEvent and CurrentStage are left holding what
// was written; the game folder is restored. False when any file cannot be written.
bool WriteSampleRecords(const std::filesystem::path& folder);

}  // namespace sample_game
