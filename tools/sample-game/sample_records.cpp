/*
 * Builds the sample game's records in the database globals and saves them under the given folder.
 * Order matters: the system record comes before the tables, the tables before the enemies, and the
 * enemies before the stages, which copy their orders. A failed save is remembered while later
 * files are still written, whereas a missing directory or a stage that cannot be built stops the
 * run.
 */
#include "sample_records.h"

#include <cstdio>
#include <memory>
#include <string>

#include "data/database_tables.h"
#include "data/enemy_record.h"
#include "data/event_records.h"
#include "data/stage_record.h"
#include "data/system_record.h"
#include "data/world_map_record.h"
#include "foundation/data_file.h"
#include "foundation/data_file_paths.h"
#include "foundation/text_helpers.h"
#include "platform/game_path.h"
#include "platform/text_codec.h"
#include "sample_database.h"
#include "sample_ids.h"
#include "sample_stages.h"
#include "sample_world.h"

namespace sample_game {

namespace {

// Success needs both the open and the close to work; the result of CloseDataFile is the only one
// checked after writing.
template <class T>
bool SaveTable(DataFileId id, CheckedVector<T>& table) {
    std::unique_ptr<DataFile> file = OpenDataWrite(DataFilePaths[id]);
    if (!file) return false;
    WriteTable(*file, table);
    return CloseDataFile(file);
}

// Names for allies with a random name, one a line as the kit's text files have them.
bool WriteRandomNames() {
    static const char* const names[] = {"ミア",     "カイル", "セレス", "ノア",   "エルク",
                                        "フィーネ", "ロイド", "シオン", "ユーリ", "マリエル"};
    std::string text;
    for (const char* name : names) text += platform::Utf8ToSjis(name) + "\r\n";
    // Binary mode keeps each "\r\n" as written; text mode on Windows would turn it into "\r\r\n".
    std::FILE* file = platform::OpenGameFile("data\\RandomName.txt", "wb");
    if (!file) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

bool WriteAll() {
    if (!platform::CreateGameDirectory("data\\database") ||
        !platform::CreateGameDirectory("data\\stage"))
        return false;

    // Start-up order: the system record first (the other records fit its lists), then the
    // tables in their load order (allies check classes, items and skills).
    ResetDatabase();
    BuildSampleSystem(SystemData);
    // From here each save stands to the left of `&& ok`, so it runs even after an earlier failure
    // and the failure still reaches the result.
    bool ok = SystemData.SaveToFile(DataFilePaths[kSystemFile]);
    BuildSampleTables();
    ok = SaveTable(kLandFile, LandTable) && ok;
    ok = SaveTable(kSkillFile, SkillTable) && ok;
    ok = SaveTable(kItemFile, ItemTable) && ok;
    ok = SaveTable(kClassFile, ClassTable) && ok;
    ok = SaveTable(kFriendFile, FriendTable) && ok;

    BuildSampleWorldMap(WorldMapData);
    ok = WorldMapData.SaveToFile(DataFilePaths[kWorldMapFile]) && ok;
    BuildSampleStartEvent(StartEvent);
    ok = StartEvent.SaveToFile(DataFilePaths[kStartEventFile]) && ok;

    CheckedVector<EnemyRecord> enemies = BuildSampleEnemies();
    ok = SaveTable(kEnemyFile, enemies) && ok;

    for (int i = 0; i < kStageCount; ++i) {
        // CurrentStage is reused for each stage, so it must be saved before the next round
        // rebuilds it.
        if (!BuildSampleStage(i, CurrentStage, enemies)) return false;
        std::string name;
        ReplaceExtension(name, kStageFiles[i], DataFileExts);
        ok = CurrentStage.SaveToFile(name + "_000") && ok;
    }
    ok = WriteRandomNames() && ok;
    return ok;
}

}  // namespace

bool WriteSampleRecords(const std::filesystem::path& folder) {
    const std::filesystem::path previous = platform::GameFolder();
    // The record paths are relative to this global game folder, so it is switched for the run and
    // put back whether or not writing succeeded.
    platform::SetGameFolder(folder);
    const bool ok = WriteAll();
    platform::SetGameFolder(previous);
    return ok;
}

}  // namespace sample_game
