#include "sample_game.h"

#include "sample_assets.h"

namespace sample_game {

bool WriteSampleGame(const std::filesystem::path& folder) {
    if (!WriteSampleAssets(folder)) return false;
    // The record files (database tables, world map, opening event, stages) follow here.
    return true;
}

}  // namespace sample_game
