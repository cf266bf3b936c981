#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/sjis_literal.h"
#include "stream_builder.h"

// The pieces from which the old game's files are written (old_game.h).
namespace old_game::bytes {

using Stats = int32_t[9];

inline const std::string& S(const char* utf8) {
    return SjisLiteral(utf8);
}

// A counted list of int32 values.
inline void IntList(StreamBuilder& out, std::initializer_list<int32_t> values) {
    out.Int(static_cast<int32_t>(values.size())).Ints(values);
}

inline void IntList(StreamBuilder& out, const std::vector<int32_t>& values) {
    out.Int(static_cast<int32_t>(values.size()));
    for (int32_t value : values) out.Int(value);
}

// A record of single int32 blocks and texts.
inline void Plain(StreamBuilder& out, std::initializer_list<int32_t> blocks,
                  std::initializer_list<std::string_view> texts = {}) {
    RecordBytes record;
    for (int32_t value : blocks) record.Int(value);
    for (std::string_view text : texts) record.Text(text);
    record.AppendTo(out);
}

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
void UnitBytes(StreamBuilder& out, int v, const Unit& u, bool ally);
// The two allies of the party, as the database holds them.
Unit LeaderUnit();
Unit ClericUnit();

// The files, each in its data version (old_game.h).
std::string SystemFile();
std::string LandFile();
std::string SkillFile();
std::string ItemFile();
std::string ClassFile();
std::string FriendFile();
std::string EnemyFile();
std::string WorldMapFile();
std::string StartEventFile();
std::string StageFile();

}  // namespace old_game::bytes
