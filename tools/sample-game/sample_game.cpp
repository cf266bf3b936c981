/*
 * Writes assets, then records, then settings; the first step that fails stops the rest.
 */
#include "sample_game.h"

#include "sample_assets.h"
#include "sample_records.h"
#include "sample_settings.h"

namespace sample_game {

bool WriteSampleGame(const std::filesystem::path& folder) {
    return WriteSampleAssets(folder) && WriteSampleRecords(folder) && WriteSampleSettings(folder);
}

}  // namespace sample_game
