#include "sample_game.h"

#include "sample_assets.h"
#include "sample_records.h"

namespace sample_game {

bool WriteSampleGame(const std::filesystem::path& folder) {
    return WriteSampleAssets(folder) && WriteSampleRecords(folder);
}

}  // namespace sample_game
