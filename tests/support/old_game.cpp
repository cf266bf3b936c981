#include "old_game.h"

#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "foundation/sjis_literal.h"
#include "stream_builder.h"

namespace old_game {

namespace {

using Stats = int32_t[9];

const std::string& S(const char* utf8) {
    return SjisLiteral(utf8);
}

// A counted list of int32 values.
void IntList(StreamBuilder& out, std::initializer_list<int32_t> values) {
    out.Int(static_cast<int32_t>(values.size())).Ints(values);
}

void IntList(StreamBuilder& out, const std::vector<int32_t>& values) {
    out.Int(static_cast<int32_t>(values.size()));
    for (int32_t value : values) out.Int(value);
}

// A record of single int32 blocks and texts.
void Plain(StreamBuilder& out, std::initializer_list<int32_t> blocks,
           std::initializer_list<std::string_view> texts = {}) {
    RecordBytes record;
    for (int32_t value : blocks) record.Int(value);
    for (std::string_view text : texts) record.Text(text);
    record.AppendTo(out);
}

// ---- System.dat

void NamedList(StreamBuilder& out, std::initializer_list<std::pair<const char*, int>> entries) {
    out.Int(static_cast<int32_t>(entries.size()));
    for (const auto& [name, value] : entries) Plain(out, {value}, {S(name)});
}

void MenuList(StreamBuilder& out, std::initializer_list<int32_t> flags) {
    out.Int(static_cast<int32_t>(flags.size()));
    for (int32_t on : flags) Plain(out, {on});
}

std::string SystemFile() {
    const int v = kSystemVersion;
    StreamBuilder out(v);
    RecordBytes system;
    if (v >= 325) system.Int(0);  // m_bRouteIgnoresReach
    system.Int(0).Int(0).Double(0.5).Int(1);  // bonus points min, max, per scout, cap
    system.Int(0).Int(1).Double(0.25).Int(1);  // aptitude points min, max, per scout, cap
    system.Int(1);                              // m_bScoutBonus
    system.Int(30).Double(5.0).Double(1.5);     // experience base, per level, bonus rate
    system.Int(100).Int(50).Int(0).Int(200).Int(40);  // hire, fallen return, revive
    system.Text(S("古き戦記"));
    system.AppendTo(out);
    NamedList(out, {{"なし", 0}, {"炎", 0}});
    NamedList(out, {{"剣技", 0}, {"神聖", 11}});
    NamedList(out, {{"剣", 0}, {"盾", 4}, {"薬", 6}});
    // The camp menu of this version has eleven commands and no shop; its ninth
    // (sortie) is off.
    MenuList(out, {1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1});
    MenuList(out, {1, 1, 1, 1, 1, 1});  // preparation: no "go back" yet
    MenuList(out, {0, 1, 1, 1});        // unit commands: four, the special row off
    MenuList(out, {1, 1, 1, 1});
    MenuList(out, {1, 1, 1, 1});
    return out.bytes;
}

// ---- Land.dat, Skill.dat, Item.dat, Class.dat

std::string LandFile() {
    const int v = kLandVersion;
    struct Land {
        const char* name;
        int cost, impassable, chip;
        Stats modifier;
        const char* text;
    };
    const Land lands[kLandCount] = {
        {"草原", 1, 0, 0, {}, "ひらけた草原。"},
        {"森", 2, 0, 1, {0, 0, 0, 3}, "まもり+3"},
        {"川", 1, 1, 2, {}, ""},
        {"道", 0, 0, 5, {}, ""},  // a move cost of 0 is read as 1
    };
    StreamBuilder out(v);
    out.Int(kLandCount);
    for (int id = 0; id < kLandCount; ++id) {
        const Land& land = lands[id];
        RecordBytes record;
        record.Int(id).Int(land.cost).Int(land.impassable).Int(land.chip);
        if (v >= 82) record.Int(0);  // m_bPercent
        record.Ints(land.modifier).Int(0).Int(0);
        record.Text(S(land.name)).Text(S(land.text)).Text("bmp\\back\\Back_Grass.bmp");
        record.AppendTo(out);
    }
    return out.bytes;
}

std::string SkillFile() {
    const int v = kSkillVersion;
    struct Skill {
        const char* name;
        int cost, category, effect, target, hitRate, power, critical, quick, animation;
        int learnCut;
        const char* sound;
    };
    const Skill skills[kSkillCount] = {
        {"なし", 0, 0, 0, 0, 100, 0, 0, 0, 0, 0, ""},
        {"ヒール", 4, 1, 2, 0, 100, 12, 0, 0, 7, 2, "wave\\回復.wav"},
        {"きりさき", 3, 0, 0, 1, 0, 4, 10, 1, 0, 1, "wave\\攻撃.wav"},
    };
    StreamBuilder out(v);
    out.Int(kSkillCount);
    for (int id = 0; id < kSkillCount; ++id) {
        const Skill& s = skills[id];
        RecordBytes record;
        record.Int(0).Int(id).Int(s.cost).Int(s.category).Int(s.effect).Int(s.target);
        record.Int(0).Int(s.hitRate).Int(s.power).Int(s.critical);  // attribute none
        record.Ints({0, 0, 0, 0, 0, 0, 0, 0, 0}).Int(0).Int(0).Int(s.quick);
        record.Int(s.animation).Int(0);                    // colour animation
        record.Int(20).Int(20).Int(2).Int(6).Int(s.learnCut);  // learning
        if (v >= 96) record.Double(s.learnCut);
        record.Text(S(s.name)).Text("").Text(S(s.sound)).Text("");
        record.AppendTo(out);
    }
    return out.bytes;
}

std::string ItemFile() {
    const int v = kItemVersion;
    struct Item {
        const char* name;
        int price, category, kind;
        Stats modifier;
        int hitRate, critical, animation;
    };
    const Item items[kItemCount] = {
        {"なし", 0, 0, 0, {}, 100, 0, 0},
        {"どうのつるぎ", 100, 0, 1, {0, 0, 4}, 95, 5, 0},
        {"かわのたて", 80, 1, 2, {0, 0, 0, 2}, 100, 0, 0},
        {"やくそう", 20, 2, 0, {20}, 100, 0, 7},
    };
    StreamBuilder out(v);
    out.Int(kItemCount);
    for (int id = 0; id < kItemCount; ++id) {
        const Item& item = items[id];
        RecordBytes record;
        record.Int(0).Int(id).Int(item.price);
        if (v >= 99) record.Int(99);  // m_nMaxStack
        record.Int(item.category).Int(item.kind).Int(0);
        if (v >= 82) record.Int(0);  // m_bPercent
        record.Ints(item.modifier).Int(item.hitRate).Int(item.critical).Int(0).Int(0);
        record.Int(item.animation).Int(0);
        record.Text(S(item.name)).Text("").Text("").Text("");
        record.AppendTo(out);
    }
    return out.bytes;
}

std::string ClassFile() {
    struct Class {
        const char* name;
        int chip, move, maxLevel;
        Stats start, end;
        std::vector<int32_t> aptitude, damage;
    };
    const Class classes[kClassCount] = {
        {"なし", 0, 0, 1, {1, 1, 1, 1, 1, 1, 1, 1, 1}, {}, {0, 0}, {100, 100}},
        {"剣士",
         0,
         5,
         20,
         {28, 6, 9, 6, 2, 3, 8, 6, 7},
         {180, 40, 90, 60, 20, 35, 80, 60, 70},
         {2, 0},
         {100, 100}},
        {"僧侶",
         4,
         4,
         20,
         {22, 18, 4, 4, 8, 9, 6, 5, 5},
         {140, 160, 40, 40, 80, 90, 60, 50, 50},
         {0, 3},
         {100, 100}},
        // Only one aptitude entry: the second skill category gets 0.
        {"スライム",
         8,
         3,
         20,
         {16, 0, 6, 3, 0, 2, 4, 3, 3},
         {120, 0, 60, 40, 0, 30, 40, 30, 30},
         {0},
         {100, 150}},
    };
    StreamBuilder out(kClassVersion);
    out.Int(kClassCount);
    for (int id = 0; id < kClassCount; ++id) {
        const Class& c = classes[id];
        RecordBytes record;
        record.Int(id).Int(c.chip).Int(c.move).Int(0).Int(100).Int(c.maxLevel);
        record.Ints(c.start).Ints(c.end).Text(S(c.name));
        record.AppendTo(out);
        IntList(out, c.aptitude);
        IntList(out, c.damage);
    }
    return out.bytes;
}

// ---- Units: Friend.dat, Enemy.dat and the party of a save

struct Unit {
    int id = 0, leader = 0, cls = 0, level = 0, maxLevel = 0;
    const char* name = "";
    const char* memo = "";
    Stats base{}, value{};
    int weapon = 0, armour = 0;
    int randomStats = 0, randomSkills = 0, inHireList = 0, staysInHireList = 0, noRelease = 0;
    std::vector<std::pair<int, int>> learn;  // skill, level
    std::vector<int32_t> skills;
    int growth = 0;  // hundredths per level in every growth list
};

// The unit record stream, its statistics, equipment and lists, in the form of
// data version v; `ally` adds the ally members.
void UnitBytes(StreamBuilder& out, int v, const Unit& u, bool ally) {
    RecordBytes record;
    record.Int(u.id);
    if (v >= 76) record.Int(0);  // m_bRandomName
    record.Int(ally ? 0 : 1).Int(u.leader).Int(u.cls).Int(u.level).Int(u.maxLevel).Int(0);
    for (int table = 0; table < 6; ++table) record.Ints({0, 0, 0, 0, 0, 0, 0, 0, 0});
    record.Int(u.randomStats).Int(u.randomSkills).Int(0).Int(0).Int(0);  // deployed, acted, down
    record.Int(0).Int(0).Int(0);                                         // cell, enemy group
    if (v >= 72) record.Int(0);                                          // m_pHeldEvent
    record.Int(0).Int(0);                                                // destination
    if (ally) {
        record.Int(0).Int(0).Int(u.inHireList).Int(u.staysInHireList);
        if (v >= 76) record.Int(u.noRelease);
    }
    record.Text(S(u.name)).Text(S(u.memo));
    record.AppendTo(out);
    for (int stat = 0; stat < 9; ++stat) Plain(out, {stat, u.base[stat], u.value[stat]});
    Plain(out, {u.weapon, u.weapon != 0 ? 1 : 0});
    Plain(out, {u.armour, u.armour != 0 ? 1 : 0});
    for (int stat = 0; stat < 9; ++stat)
        IntList(out, std::vector<int32_t>(static_cast<size_t>(u.maxLevel), u.growth));
    IntList(out, {});  // aptitude
    out.Int(static_cast<int32_t>(u.skills.size()));
    for (int32_t skill : u.skills) Plain(out, {skill});
    out.Int(static_cast<int32_t>(u.learn.size()));
    for (const auto& [skill, level] : u.learn) Plain(out, {skill, level});
}

Unit LeaderUnit() {
    Unit u;
    u.id = kLeader;
    u.cls = 1;
    u.level = 2;
    u.maxLevel = 20;
    u.name = "アルド";
    u.memo = "古い村の剣士。";
    u.weapon = kSword;
    u.armour = kShield;
    u.learn = {{2, 2}};
    u.growth = 300;
    return u;
}

Unit ClericUnit() {
    Unit u;
    u.id = kCleric;
    u.cls = 2;
    u.level = 1;
    u.maxLevel = 20;
    u.name = "ミナ";
    u.learn = {{1, 1}};
    u.growth = 300;
    return u;
}

std::string FriendFile() {
    Unit recruit;
    recruit.id = kRecruit;
    recruit.cls = 1;
    recruit.level = 1;
    recruit.maxLevel = 20;
    recruit.name = "ようへい";
    recruit.inHireList = 1;
    recruit.staysInHireList = 1;
    recruit.growth = 300;
    const Unit units[kFriendCount] = {Unit(), LeaderUnit(), ClericUnit(), recruit};
    StreamBuilder out(kFriendVersion);
    out.Int(kFriendCount);
    for (const Unit& unit : units) UnitBytes(out, kFriendVersion, unit, true);
    return out.bytes;
}

std::string EnemyFile() {
    Unit slime;
    slime.id = 1;
    slime.cls = 3;
    slime.level = 2;
    slime.maxLevel = 20;
    slime.name = "スライム";
    slime.growth = 300;
    const Unit units[kEnemyCount] = {Unit(), slime};
    StreamBuilder out(kEnemyVersion);
    out.Int(kEnemyCount);
    for (const Unit& unit : units) {
        UnitBytes(out, kEnemyVersion, unit, false);
        out.Int(1);
        Plain(out, {1, 0, 1, 0, -1});  // order: within reach, nearest ally, fight
        out.Int(1);
        Plain(out, {0, 1, 1, 10});  // rule: attack
        out.Int(0);                 // no condition
    }
    return out.bytes;
}

// ---- WorldMap.dat

void StageEntryBytes(StreamBuilder& out, int v, int icon, int stage, const char* file) {
    RecordBytes entry;
    if (v >= 96) entry.Int(0);  // m_nKind: a stage
    entry.Int(icon).Int(stage).Int(0).Int(1).Int(0).Int(0).Int(0).Int(0).Int(0);
    entry.Text(file);
    entry.AppendTo(out);
}

std::string WorldMapFile() {
    const int v = kWorldMapVersion;
    StreamBuilder out(v);
    Plain(out, {20, 15, 32, 5, kWorldStartX, kWorldStartY, 16, 1},
          {S("古い島"), "bmp\\WorldBack.bmp"});
    out.Int(10);
    for (int chip = 0; chip < 10; ++chip) {
        const int blocked = chip == 2 || chip == 3 ? 1 : 0;  // mountains, the sea
        Plain(out, {0, blocked, chip}, {"", S(blocked ? "通行不可" : "通行可")});
    }
    out.Int(32 * 15);
    for (int i = 0; i < 32 * 15; ++i) out.Int(0);  // grass
    out.Int(1);
    Plain(out, {kWorldStartX + 1, kWorldStartY}, {S("ふるい草原")});
    out.Int(1);
    StageEntryBytes(out, v, 2, kStageNumber, kStageFile);
    out.Int(1);
    Plain(out, {0, 0}, {S("デフォルト")});
    out.Int(1);
    StageEntryBytes(out, v, 0, 0, "");
    return out.bytes;
}

// ---- Events: StartEvent.dat and the stage's map events

struct Act {
    int code;  // the code as the file of its version stores it
    std::vector<int32_t> values;
    std::vector<const char*> texts;
};

void ActBytes(StreamBuilder& out, int v, const Act& act) {
    Plain(out, {act.code});
    IntList(out, act.values);
    out.Int(static_cast<int32_t>(act.texts.size()));
    for (const char* text : act.texts) Plain(out, {}, {S(text)});
    if (v >= 84) out.Int(0);  // goods of a shop
}

void EventBytes(StreamBuilder& out, int v, int x, int y, const char* name, int graphic,
                int timing, const std::vector<Act>& acts) {
    RecordBytes event;
    event.Int(x).Int(y);
    if (v >= 72) event.Int(0).Int(0);  // held, holder
    event.Int(0).Int(0).Text(S(name));
    event.AppendTo(out);
    out.Int(1);
    RecordBytes page;
    page.Int(graphic);
    for (int member = 0; member < 10; ++member) page.Int(0);  // turn .. presence who
    if (v >= 90) page.Int(0);                                  // m_nPresenceExists
    page.Int(0).Int(timing);                                   // position group, timing
    if (v >= 71) page.Text("");
    page.AppendTo(out);
    out.Int(static_cast<int32_t>(acts.size()));
    for (const Act& act : acts) ActBytes(out, v, act);
}

// Codes before version 84 lack the wait (2) and before 89 the graphic (8):
// the file's 5, 7, 9, 10, 12, 13 are today's 6, 9, 11, 12, 14, 15.
std::string StartEventFile() {
    const int v = kStartEventVersion;
    StreamBuilder out(v);
    EventBytes(out, v, 0, 0, "オープニング", 0, 0,
               {
                   {1, {}, {"むかしむかし……"}},
                   {13, {kLeader, 1}, {}},                     // party
                   {13, {kCleric, 1}, {}},                     // party
                   {9, {kOpeningMoney}, {}},                   // money
                   {10, {kHerb, kOpeningHerbs}, {}},           // items
                   {5, {kOpeningVariable, 0, kOpeningVariableValue}, {}},  // variable
                   {7, {2}, {"bgm\\WorldMap.mid"}},            // the world map's music
               });
    return out.bytes;
}

// ---- The stage file

void GroupBytes(StreamBuilder& out, const char* name, int x0, int y0, int x1, int y1) {
    Plain(out, {(x0 + x1) / 2, (y0 + y1) / 2}, {S(name)});
    out.Int((x1 - x0 + 1) * (y1 - y0 + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) out.Int(x).Int(y);
}

void ConditionBytes(StreamBuilder& out, int v, int kind, const char* text) {
    RecordBytes condition;
    condition.Int(kind).Int(0);
    if (v >= 79) condition.Int(0).Int(0).Int(0);  // group, cell
    condition.Int(0).Text(S(text));
    condition.AppendTo(out);
}

std::string StageFile() {
    const int v = kStageVersion;
    StreamBuilder out(v);
    RecordBytes stage;
    stage.Int(20).Int(15).Int(32).Int(5).Int(0).Int(kStageReward);
    if (v >= 83) stage.Int(50).Int(100).Int(50);
    stage.Text(S("ふるい草原")).Text("");
    stage.AppendTo(out);
    out.Int(32 * 15);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 32; ++x) out.Int(x >= 20 ? 0 : y == 6 ? 3 : (x + y) % 7 == 0 ? 1 : 0);

    auto placements = [&] {
        out.Int(2);
        for (auto [x, y] : {std::pair{15, 6}, std::pair{16, 9}}) {
            Plain(out, {1, x, y, 0});
            out.Int(1);
            Plain(out, {1, 0, 1, 0, -1});
        }
    };
    // The stage-start timing (today 21) was 18 before version 90.
    auto events = [&] {
        out.Int(1);
        EventBytes(out, v, 4, 6, "立て札", 3, v < 90 ? 18 : 21, {{1, {}, {"むかしの立て札。"}}});
        out.Int(1);
        EventBytes(out, v, 0, 0, "デフォルト", 0, 0, {});
    };
    auto groups = [&] {
        out.Int(2);
        GroupBytes(out, "出撃地点", 1, 9, 3, 11);
        GroupBytes(out, "東", 14, 6, 16, 9);
    };
    if (v >= 102) {
        groups();
        placements();
        events();
    } else {
        placements();
        events();
        groups();
    }
    out.Int(1);
    ConditionBytes(out, v, 0, "敵を全滅させる");
    out.Int(1);
    ConditionBytes(out, v, 1, "リーダーがたおれる");
    if (v >= 78) out.Int(0);
    return out.bytes;
}

}  // namespace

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
    };
}

std::string SaveFile(int v) {
    StreamBuilder out(v);
    RecordBytes progress;
    progress.Int(1000 + v).Int(2).Int(kWorldStartX).Int(kWorldStartY).Int(0);
    if (v >= 85) progress.Int(0).Int(1);                // stage entry, round
    if (v >= 324) progress.Int(3).Int(1).Int(1).Int(2);  // facing, back from stage, last cell
    if (v >= 100) progress.Int(0).Int(4).Int(1);        // overlay off, last slot, difficulty
    if (v >= 77) {
        progress.Text("bgm\\Stage.mid").Text("bgm\\Battle.mid").Text("bgm\\WorldMap.mid");
        progress.Text("bgm\\Title.mid");
    }
    progress.AppendTo(out);
    out.Int(kItemCount);
    Plain(out, {kHerb, kSaveHerbs});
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
    for (int slot = 2; slot < 64; ++slot) UnitBytes(out, v, Unit(), true);
    return out.bytes;
}

std::string SavePath(int slot) {
    char name[64];
    std::snprintf(name, sizeof name, "user_data\\SaveData%02d.dat", slot + 1);
    return name;
}

}  // namespace old_game
