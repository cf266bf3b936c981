/*
 * Writes the old game's database files as raw byte strings, one function a file. The land, skill,
 * item and class files go the same way: a table of short rows, a count, then a record per row
 * whose members must keep the layout's order. Tests on the version add a member only from the
 * version that has it. Units are shared: UnitBytes writes them for the friend and enemy files and
 * for saves, and LeaderUnit and ClericUnit supply the two party members to FriendFile and
 * SaveFile.
 */
#include "old_game.h"
#include "old_game_bytes.h"

// The database files of the old game: System, Land, Skill, Item, Class,
// Friend and Enemy.
namespace old_game::bytes {

namespace {

// Each pair is given name first but written value first; an entry's position serves as its number.
void NamedList(StreamBuilder& out, std::initializer_list<std::pair<const char*, int>> entries) {
    out.Int(static_cast<int32_t>(entries.size()));
    for (const auto& [name, value] : entries) Plain(out, {value}, {S(name)});
}

// Only the flags are written, so a command is known by its position alone.
void MenuList(StreamBuilder& out, std::initializer_list<int32_t> flags) {
    out.Int(static_cast<int32_t>(flags.size()));
    for (int32_t on : flags) Plain(out, {on});
}

}  // namespace

std::string SystemFile() {
    // The same number goes to the stream builder and to the gate below, so raising kSystemVersion
    // changes both together. At 70 the gate at 325 stays shut and the record opens with the bonus
    // points.
    const int v = kSystemVersion;
    StreamBuilder out(v);
    RecordBytes system;
    if (v >= 325) system.Int(0);                      // m_bRouteIgnoresReach
    system.Int(0).Int(0).Double(0.5).Int(1);          // bonus points min, max, per scout, cap
    system.Int(0).Int(1).Double(0.25).Int(1);         // aptitude points min, max, per scout, cap
    system.Int(1);                                    // m_bScoutBonus
    system.Int(30).Double(5.0).Double(1.5);           // experience base, per level, bonus rate
    system.Int(100).Int(50).Int(0).Int(200).Int(40);  // hire, fallen return, revive
    system.Text(S("古き戦記"));
    system.AppendTo(out);
    NamedList(out, {{"なし", 0}, {"炎", 0}});
    // Position is the category number: skills use 0 for sword arts and 1 for holy ones, and each
    // class's aptitude list follows the same order.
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
    // The row is the land's id, which the stage cells refer to. Stats left out of a modifier are
    // zero, so the forest changes only the fourth.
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
        // Version 81 skips this, so the nine modifiers follow the chip directly.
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
    // Row 0 means none, which lets a unit's skill list be padded with 0, as the saves do with {2,
    // 0, 0}.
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
        record.Int(s.animation).Int(0);                        // colour animation
        record.Int(20).Int(20).Int(2).Int(6).Int(s.learnCut);  // learning
        // At version 95 the learn cut exists only as the int above; from 96 the same number
        // follows once more as a double.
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
    // The rows must match ItemId, since units and saves name items by it. The sword's 4 sits at
    // stat 2 and the shield's 2 at stat 3.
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
    // clang-format off
    const Class classes[kClassCount] = {
        {"なし", 0, 0, 1, {1, 1, 1, 1, 1, 1, 1, 1, 1}, {}, {0, 0}, {100, 100}},
        {"剣士", 0, 5, 20, {28, 6, 9, 6, 2, 3, 8, 6, 7}, {180, 40, 90, 60, 20, 35, 80, 60, 70},
         {2, 0}, {100, 100}},
        {"僧侶", 4, 4, 20, {22, 18, 4, 4, 8, 9, 6, 5, 5}, {140, 160, 40, 40, 80, 90, 60, 50, 50},
         {0, 3}, {100, 100}},
        // Only one aptitude entry: the second skill category gets 0.
        {"スライム", 8, 3, 20, {16, 0, 6, 3, 0, 2, 4, 3, 3}, {120, 0, 60, 40, 0, 30, 40, 30, 30},
         {0}, {100, 150}},
    };
    // clang-format on
    StreamBuilder out(kClassVersion);
    out.Int(kClassCount);
    for (int id = 0; id < kClassCount; ++id) {
        const Class& c = classes[id];
        RecordBytes record;
        record.Int(id).Int(c.chip).Int(c.move).Int(0).Int(100).Int(c.maxLevel);
        record.Ints(c.start).Ints(c.end).Text(S(c.name));
        record.AppendTo(out);
        // The two lists go to the stream after the record, each with its own count, so their
        // length may differ by class.
        IntList(out, c.aptitude);
        IntList(out, c.damage);
    }
    return out.bytes;
}

// ---- Units: Friend.dat, Enemy.dat and the party of a save

void UnitBytes(StreamBuilder& out, int v, const Unit& u, bool ally) {
    // The record holds the single values; stats, equipment, growth, skills and learning follow it
    // as separate pieces. Version 71 passes neither the gate at 72 nor those at 76, while a save
    // of version 75 passes the first only.
    RecordBytes record;
    record.Int(u.id);
    if (v >= 76) record.Int(0);  // m_bRandomName
    record.Int(ally ? 0 : 1).Int(u.leader).Int(u.cls).Int(u.level).Int(u.maxLevel).Int(0);
    for (int table = 0; table < 6; ++table) record.Ints({0, 0, 0, 0, 0, 0, 0, 0, 0});
    record.Int(u.randomStats).Int(u.randomSkills).Int(0).Int(0).Int(0);  // deployed, acted, down
    record.Int(0).Int(0).Int(0);                                         // cell, enemy group
    if (v >= 72) record.Int(0);                                          // m_pHeldEvent
    record.Int(0).Int(0);                                                // destination
    // An enemy's numbers end with the destination; an ally adds four ints, and a fifth from
    // version 76.
    if (ally) {
        record.Int(0).Int(0).Int(u.inHireList).Int(u.staysInHireList);
        if (v >= 76) record.Int(u.noRelease);
    }
    record.Text(S(u.name)).Text(S(u.memo));
    record.AppendTo(out);
    for (int stat = 0; stat < 9; ++stat) Plain(out, {stat, u.base[stat], u.value[stat]});
    // The second int is 1 only when something is equipped: the leader's sword gives 1, 1 and the
    // cleric's empty hand 0, 0.
    Plain(out, {u.weapon, u.weapon != 0 ? 1 : 0});
    Plain(out, {u.armour, u.armour != 0 ? 1 : 0});
    // Nine lists, each with one growth value per level up to maxLevel: 20 entries of 300 for the
    // leader, a bare zero count for an empty unit.
    for (int stat = 0; stat < 9; ++stat)
        IntList(out, std::vector<int32_t>(static_cast<size_t>(u.maxLevel), u.growth));
    IntList(out, {});  // aptitude
    out.Int(static_cast<int32_t>(u.skills.size()));
    for (int32_t skill : u.skills) Plain(out, {skill});
    out.Int(static_cast<int32_t>(u.learn.size()));
    for (const auto& [skill, level] : u.learn) Plain(out, {skill, level});
}

// Stats stay zero here, and the friend file writes them so; SaveFile sets its own. The leader
// learns skill 2 at level 2, which is also the starting level.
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
    // The array order must follow FriendId, whose values the units carry as their id; the empty
    // unit fills id 0.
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

}  // namespace old_game::bytes
