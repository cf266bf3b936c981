/*
 * Gathers the old game's data files under their game paths and writes save files in a chosen data
 * version. SaveFile puts down a progress record, the item counts, several counted lists and 64
 * unit records in one fixed order; the version decides which members join in. The units start from
 * the database's leader and cleric, changed to look like a party in play.
 */
#include "old_game.h"

#include <cstdio>

#include "old_game_bytes.h"

namespace old_game {

using namespace bytes;

std::vector<GameFile> DataFiles() {
    return {
        {"data\\database\\System.dat", SystemFile()},
        {"data\\database\\Land.dat", LandFile()},
        {"data\\database\\Skill.dat", SkillFile()},
        {"data\\database\\Item.dat", ItemFile()},
        {"data\\database\\Class.dat", ClassFile()},
        {"data\\database\\Friend.dat", FriendFile()},
        {"data\\database\\Enemy.dat", EnemyFile()},
        {"data\\database\\WorldMap.dat", WorldMapFile()},
        {"data\\database\\StartEvent.dat", StartEventFile()},
        {std::string(kStageFile) + "_000", StageFile()},
        // The window's place, read at start-up in window mode: the same five
        // members at every version.
        {"user_data\\Window.dat",
         [] {
             StreamBuilder out(kWindowVersion);
             Plain(out, {kWindowX, kWindowY, 640, 480, 0});
             return out.bytes;
         }()},
    };
}

std::string SaveFile(int v) {
    StreamBuilder out(v);
    RecordBytes progress;
    progress.Int(1000 + v).Int(2).Int(kWorldStartX).Int(kWorldStartY).Int(0);
    // Members stand in layout order, not in order of age, so the gate at 324 comes before the one
    // at 100. Version 99 passes only the gates at 85 and 77 in this record.
    if (v >= 85) progress.Int(0).Int(1);                 // stage entry, round
    if (v >= 324) progress.Int(3).Int(1).Int(1).Int(2);  // facing, back from stage, last cell
    if (v >= 100) progress.Int(0).Int(4).Int(1);         // overlay off, last slot, difficulty
    if (v >= 77) {
        progress.Text("bgm\\Stage.mid").Text("bgm\\Battle.mid").Text("bgm\\WorldMap.mid");
        progress.Text("bgm\\Title.mid");
    }
    progress.AppendTo(out);
    out.Int(kItemCount);
    Plain(out, {kHerb, kSaveHerbs});
    // Three zero records after the herbs make up the kItemCount written above.
    for (int i = 1; i < kItemCount; ++i) Plain(out, {0, 0});
    if (v >= 103) {
        out.Int(1);
        Plain(out, {kHerb, 99});
    }
    out.Int(0);  // hire list
    out.Int(0);  // fallen list
    IntList(out, std::vector<int32_t>(64, 0));
    IntList(out, std::vector<int32_t>(1000, 0));  // cleared flags, flag 0 too
    std::vector<int32_t> variables(256, 0);
    variables[kSaveVariable] = v;
    IntList(out, variables);

    Unit leader = LeaderUnit();
    leader.leader = 1;
    leader.level = 3;
    leader.noRelease = 1;
    const Stats base = {40, 10, 12, 8, 3, 4, 10, 8, 9};
    for (int stat = 0; stat < 9; ++stat) leader.base[stat] = leader.value[stat] = base[stat];
    // Base stays as it was, so stat 2 has base 12 and value 16; the additions equal the modifiers
    // ItemFile gives the sword and the shield.
    leader.value[2] += 4;  // the sword
    leader.value[3] += 2;  // the shield
    leader.skills = {2, 0, 0};
    leader.learn = {};
    Unit cleric = ClericUnit();
    for (int stat = 0; stat < 9; ++stat) cleric.base[stat] = cleric.value[stat] = 20;
    cleric.skills = {1, 0, 0};
    cleric.learn = {};
    out.Int(64);
    UnitBytes(out, v, leader, true);
    UnitBytes(out, v, cleric, true);
    // Empty units fill the rest of the 64 slots that the count promises.
    for (int slot = 2; slot < 64; ++slot) UnitBytes(out, v, Unit(), true);
    return out.bytes;
}

std::string SavePath(int slot) {
    char name[64];
    std::snprintf(name, sizeof name, "user_data\\SaveData%02d.dat", slot + 1);
    return name;
}

}  // namespace old_game
