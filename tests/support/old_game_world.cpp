/*
 * Writes the world map, the opening event and the single stage as raw byte strings. The map and
 * the stage are built from counted lists, each count written just before its entries, so the two
 * must change together. Events nest: EventBytes writes one event with one page and passes each Act
 * to ActBytes, and both StartEventFile and StageFile rely on it. The version is handed down to the
 * helpers with gated members, so that each writes only what that version has.
 */
#include "old_game.h"
#include "old_game_bytes.h"

// The world map, the opening event and the stage file of the old game.
namespace old_game::bytes {

// ---- WorldMap.dat

void StageEntryBytes(StreamBuilder& out, int v, int icon, int stage, const char* file) {
    RecordBytes entry;
    // Version 95 leaves the kind out, so the entry is nine ints and the file name.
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
    // 480 cells, 32 to a row for 15 rows; StageFile uses the same row length but varies the land
    // only in the first 20 columns.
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

// Each text becomes a record of its own with no ints, after a count; from version 84 an empty
// goods list closes the act.
void ActBytes(StreamBuilder& out, int v, const Act& act) {
    Plain(out, {act.code});
    IntList(out, act.values);
    out.Int(static_cast<int32_t>(act.texts.size()));
    for (const char* text : act.texts) Plain(out, {}, {S(text)});
    if (v >= 84) out.Int(0);  // goods of a shop
}

void EventBytes(StreamBuilder& out, int v, int x, int y, const char* name, int graphic, int timing,
                const std::vector<Act>& acts) {
    RecordBytes event;
    event.Int(x).Int(y);
    if (v >= 72) event.Int(0).Int(0);  // held, holder
    event.Int(0).Int(0).Text(S(name));
    event.AppendTo(out);
    out.Int(1);
    RecordBytes page;
    page.Int(graphic);
    for (int member = 0; member < 10; ++member) page.Int(0);  // turn .. presence who
    if (v >= 90) page.Int(0);                                 // m_nPresenceExists
    page.Int(0).Int(timing);                                  // position group, timing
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
    // Version 70 shuts every gate in EventBytes and ActBytes, so the page carries no text and the
    // event no held pair.
    EventBytes(out, v, 0, 0, "オープニング", 0, 0,
               {
                   {1, {}, {"むかしむかし……"}},
                   {13, {kLeader, 1}, {}},                                 // party
                   {13, {kCleric, 1}, {}},                                 // party
                   {9, {kOpeningMoney}, {}},                               // money
                   {10, {kHerb, kOpeningHerbs}, {}},                       // items
                   {5, {kOpeningVariable, 0, kOpeningVariableValue}, {}},  // variable
                   {7, {2}, {"bgm\\WorldMap.mid"}},                        // the world map's music
               });
    return out.bytes;
}

// ---- The stage file

void GroupBytes(StreamBuilder& out, const char* name, int x0, int y0, int x1, int y1) {
    // Corners are inclusive and the centre rounds down: the group from (14, 6) to (16, 9) centres
    // on (15, 7) and lists 3 × 4 = 12 cells, row by row.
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
    // The road on row 6 wins over the forest pattern: (1, 6) is road though 7 divides 1 + 6, (4,
    // 3) is forest, and columns from 20 on stay 0.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 32; ++x) out.Int(x >= 20 ? 0 : y == 6 ? 3 : (x + y) % 7 == 0 ? 1 : 0);

    auto placements = [&] {
        out.Int(2);
        // Two slimes, both inside the eastern group below; each has one order with the same five
        // values as in EnemyFile.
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
    // Only the order of the three lists differs by version, so the lambdas hold the content once.
    // At 77 the groups come last.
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

}  // namespace old_game::bytes
