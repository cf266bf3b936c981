// Changes one int32 value of one game file through the player's own record
// classes: the file is loaded by its record class and saved back, and on the
// way out the save hook replaces the chosen element of the chosen int run.
//
//   play_mutator <game> positions        every (file, run, element) that can change
//   play_mutator <game> sizes            the table sizes the mutation values use
//   play_mutator <game> apply FILE RUN ELEMENT VALUE
//   play_mutator <game> check-saves      every user_data save present loads
//   play_mutator <game> later-saves      from save 1 (at the camp before the
//       first stage), save 2 with the first stage cleared and the walker next
//       to the second stage's point, save 3 with two stages cleared next to
//       the third's
//
// Exit status 0 on success, 1 on a failure (printed), 2 on a usage error.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "data/database_tables.h"
#include "data/enemy_record.h"
#include "data/event_records.h"
#include "data/friend_record.h"
#include "data/progress_record.h"
#include "data/record_lists.h"
#include "data/save_slots.h"
#include "data/stage_record.h"
#include "data/system_record.h"
#include "data/world_map_record.h"
#include "foundation/data_file.h"
#include "foundation/serial_record.h"
#include "platform/game_path.h"

namespace {

CheckedVector<EnemyRecord> g_Enemies;
ProgressRecord g_Progress;
CheckedVector<FriendRecord> g_Party;

// One game file and its record class's read and write.
struct GameFile {
    const char* name;
    const char* path;
    bool (*read)(DataFile&);
    void (*write)(DataFile&);
};

const GameFile kFiles[] = {
    {"System", "data\\database\\System.dat", [](DataFile& f) { return SystemData.Load(f); },
     [](DataFile& f) { SystemData.Save(f); }},
    {"Land", "data\\database\\Land.dat", ReadLandTable,
     [](DataFile& f) { WriteTable(f, LandTable); }},
    {"Skill", "data\\database\\Skill.dat", ReadSkillTable,
     [](DataFile& f) { WriteTable(f, SkillTable); }},
    {"Item", "data\\database\\Item.dat", ReadItemTable,
     [](DataFile& f) { WriteTable(f, ItemTable); }},
    {"Class", "data\\database\\Class.dat", ReadClassTable,
     [](DataFile& f) { WriteTable(f, ClassTable); }},
    {"Friend", "data\\database\\Friend.dat", ReadFriendTable,
     [](DataFile& f) { WriteTable(f, FriendTable); }},
    {"Enemy", "data\\database\\Enemy.dat",
     [](DataFile& f) {
         return ReadRecordList(g_Enemies, f, EnemyRecord(), EnemyRecord::kMinStreamBytes);
     },
     [](DataFile& f) { WriteTable(f, g_Enemies); }},
    {"WorldMap", "data\\database\\WorldMap.dat", [](DataFile& f) { return WorldMapData.Load(f); },
     [](DataFile& f) { WorldMapData.Save(f); }},
    {"StartEvent", "data\\database\\StartEvent.dat",
     [](DataFile& f) { return StartEvent.Load(f); }, [](DataFile& f) { StartEvent.Save(f); }},
    {"Stage1", "data\\stage\\Stage1.stg_000", [](DataFile& f) { return CurrentStage.Load(f); },
     [](DataFile& f) { CurrentStage.Save(f); }},
    {"Stage2", "data\\stage\\Stage2.stg_000", [](DataFile& f) { return CurrentStage.Load(f); },
     [](DataFile& f) { CurrentStage.Save(f); }},
    {"Stage3", "data\\stage\\Stage3.stg_000", [](DataFile& f) { return CurrentStage.Load(f); },
     [](DataFile& f) { CurrentStage.Save(f); }},
    {"Save", "user_data\\SaveData01.dat",
     [](DataFile& f) { return ReadSaveFile(f, g_Progress, g_Party); },
     [](DataFile& f) {
         g_Progress.Save(f);
         f.WriteInt32(static_cast<int32_t>(g_Party.size()));
         for (FriendRecord& unit : g_Party) unit.Save(f);
     }},
};

// The database and world map as the game holds them when a save is written
// (a save's lists are fitted to the item table and the map).
bool LoadGameState() {
    return LoadSystemData() && LoadDatabaseTables() &&
           WorldMapData.LoadFromFile("data\\database\\WorldMap.dat", true);
}

bool ReadFile(const GameFile& file) {
    std::unique_ptr<DataFile> in = OpenDataRead(file.path);
    if (!in) return false;
    const bool ok = file.read(*in);
    CloseDataFile(in);
    return ok;
}

// The hook's target and, while counting, the runs seen.
struct HookState {
    int run = 0;
    int targetRun = -1;
    int targetElement = 0;
    int32_t value = 0;
    bool hit = false;
    bool listing = false;
    const char* fileName = "";
};
HookState g_Hook;

void Hook(int32_t* values, int32_t count) {
    const int run = g_Hook.run++;
    if (g_Hook.listing) {
        for (int32_t i = 0; i < count; ++i)
            std::printf("%s %d %d %d\n", g_Hook.fileName, run, i, values[i]);
        return;
    }
    if (run == g_Hook.targetRun && g_Hook.targetElement < count) {
        values[g_Hook.targetElement] = g_Hook.value;
        g_Hook.hit = true;
    }
}

// Saves the loaded file through the hook, to the game file or (dryRun) to memory.
bool WriteFile(const GameFile& file, bool dryRun) {
    g_Hook.run = 0;
    g_SaveIntsHook = Hook;
    std::unique_ptr<DataFile> out = dryRun ? OpenDataWriteMemory() : OpenDataWrite(file.path);
    if (!out) return false;
    file.write(*out);
    g_SaveIntsHook = nullptr;
    return dryRun || CloseDataFile(out);
}

const GameFile* FindFile(std::string_view name) {
    for (const GameFile& file : kFiles)
        if (name == file.name) return &file;
    return nullptr;
}

int ListPositions() {
    g_Hook.listing = true;
    for (const GameFile& file : kFiles) {
        if (!platform::GamePathExists(file.path)) continue;
        if (!ReadFile(file)) {
            std::fprintf(stderr, "cannot read %s\n", file.path);
            return 1;
        }
        g_Hook.fileName = file.name;
        WriteFile(file, true);
    }
    return 0;
}

int PrintSizes() {
    if (!ReadFile(*FindFile("Enemy")) || !ReadFile(*FindFile("Stage1"))) return 1;
    std::printf("Land %zu\nSkill %zu\nItem %zu\nClass %zu\nFriend %zu\nEnemy %zu\n",
                LandTable.size(), SkillTable.size(), ItemTable.size(), ClassTable.size(),
                FriendTable.size(), g_Enemies.size());
    std::printf("Groups %zu\nEvents %zu\nWidth %d\nHeight %d\n", CurrentStage.m_Groups.size(),
                CurrentStage.m_Events.size(), CurrentStage.m_nWidth, CurrentStage.m_nHeight);
    return 0;
}

int Apply(const char* name, int run, int element, int32_t value) {
    const GameFile* file = FindFile(name);
    if (!file) return 2;
    if (!ReadFile(*file)) {
        std::fprintf(stderr, "cannot read %s\n", file->path);
        return 1;
    }
    g_Hook.targetRun = run;
    g_Hook.targetElement = element;
    g_Hook.value = value;
    if (!WriteFile(*file, false) || !g_Hook.hit) {
        std::fprintf(stderr, "%s: no run %d element %d\n", file->path, run, element);
        return 1;
    }
    return 0;
}

int CheckSaves() {
    for (int slot = 0; slot < 99; ++slot) {
        std::string path;
        SaveSlotPath(path, slot);
        if (!platform::GamePathExists(path)) continue;
        std::unique_ptr<DataFile> in = OpenDataRead(path);
        ProgressRecord progress;
        CheckedVector<FriendRecord> party;
        const bool ok = in && ReadSaveFile(*in, progress, party);
        if (in) CloseDataFile(in);
        if (!ok) {
            std::printf("%s does not load\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

// A later point of the play: the stages cleared before it and the world-map
// cell the walker stands on, one step (toward `facing`) from the next point.
struct LaterSave {
    int slot;
    std::initializer_list<int> cleared;  // stage numbers
    int x, y, facing;
};

int WriteLaterSaves() {
    SaveSlots.assign(99, SaveSlotSummary());
    if (!LoadGame(0)) {
        std::fprintf(stderr, "save 1 does not load\n");
        return 1;
    }
    const ProgressRecord start = Progress;
    // The second stage's point lies east of (9, 8), the third's north of (16, 4).
    for (const LaterSave& later : {LaterSave{1, {1}, 9, 8, 2}, LaterSave{2, {1, 2}, 16, 4, 3}}) {
        Progress = start;
        for (int stage : later.cleared) {
            if (stage >= static_cast<int>(Progress.m_ClearedFlags.size())) return 1;
            Progress.m_ClearedFlags[static_cast<size_t>(stage)] = 1;
        }
        Progress.m_nWorldX = Progress.m_nPrevWorldX = later.x;
        Progress.m_nWorldY = Progress.m_nPrevWorldY = later.y;
        Progress.m_nFacing = later.facing;
        if (!SaveGame(later.slot)) {
            std::fprintf(stderr, "save %d cannot be written\n", later.slot + 1);
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    platform::SetGameFolder(std::filesystem::absolute(argv[1]));
    if (!LoadGameState()) {
        std::fprintf(stderr, "the game in %s does not load\n", argv[1]);
        return 1;
    }
    const std::string_view command = argv[2];
    if (command == "positions") return ListPositions();
    if (command == "sizes") return PrintSizes();
    if (command == "check-saves") return CheckSaves();
    if (command == "later-saves") return WriteLaterSaves();
    if (command == "apply" && argc == 7)
        return Apply(argv[3], std::atoi(argv[4]), std::atoi(argv[5]),
                     static_cast<int32_t>(std::strtol(argv[6], nullptr, 10)));
    return 2;
}
