/*
 * Builds the three stages of the sample game, each from a drawn map, position groups, enemy
 * placements, goal texts and events. BuildSampleStage resets the record and picks the builder,
 * which sets the tiles first and gives up if the map is malformed. Groups and placements are
 * referred to by their position in the lists, so reordering a list means changing the numbers that
 * point into it. The condition texts state the goals, while the clear and game-over commands sit
 * in the events.
 */
#include "sample_stages.h"

#include <cstring>
#include <initializer_list>

#include "platform/text_codec.h"
#include "sample_art_numbers.h"
#include "sample_events.h"
#include "sample_ids.h"

namespace sample_game {

namespace {

// Every map has this size: each row string needs exactly 20 characters, and there are 15 rows.
constexpr int kWidth = 20;
constexpr int kHeight = 15;

// Map rows: '.' plain, 'f' forest, '~' water, '^' rock, '=' road, '#' bridge, 'W' wall,
// '_' floor, ':' sand.
int LandOf(char c) {
    switch (c) {
        case '.':
            return kPlain;
        case 'f':
            return kForest;
        case '~':
            return kWater;
        case '^':
            return kRock;
        case '=':
            return kRoad;
        case '#':
            return kBridge;
        case 'W':
            return kWall;
        case '_':
            return kFloor;
        case ':':
            return kSand;
        // Zero is a real terrain (kPlain), so an unknown character is reported as -1.
        default:
            return -1;
    }
}

// Checks while it copies, so on false the stage is already resized and may hold the rows above the
// bad one. Callers must then drop the stage.
bool SetTiles(StageRecord& stage, const char* const (&rows)[kHeight]) {
    stage.Resize(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        if (std::strlen(rows[y]) != kWidth) return false;
        for (int x = 0; x < kWidth; ++x) {
            const int land = LandOf(rows[y][x]);
            if (land < 0) return false;
            // Rows are a power of two apart, not kWidth apart: with a shift of 5, cell (3, 2)
            // would be at 3 + 64 = 67.
            stage.m_Tiles[x + (y << stage.m_nRowShift)] = land;
        }
    }
    return true;
}

// Both corners are included and must be given smallest first, or no cells are added. The centre
// rounds down: 15, 12 to 18, 13 gives eight cells around (16, 12).
PositionGroup Group(const char* name, int x0, int y0, int x1, int y1) {
    PositionGroup group;
    group.m_strName = platform::Utf8ToSjis(name);
    group.m_nX = (x0 + x1) / 2;
    group.m_nY = (y0 + y1) / 2;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) group.m_Cells.push_back({x, y});
    return group;
}

// The kind decides which extra value matters: the stages pass a placement index with kind 2, a
// group index with kind 3, and set the cell themselves for kind 4.
StageCondition Condition(int kind, const char* text, int placement = 0, int group = 0) {
    StageCondition condition;
    condition.m_nKind = kind;
    condition.m_strText = platform::Utf8ToSjis(text);
    condition.m_nPlacement = placement;
    condition.m_nGroup = group;
    return condition;
}

// The position in the list becomes the placement index, which conditions and later edits use;
// `group` is the enemy group, not a position group.
struct Placing {
    int enemy, x, y, group;
};

void Place(StageRecord& stage, const CheckedVector<EnemyRecord>& enemies,
           std::initializer_list<Placing> list) {
    for (const Placing& p : list) {
        EnemyPlacement placement;
        placement.m_nEnemy = p.enemy;
        placement.m_nX = p.x;
        placement.m_nY = p.y;
        placement.m_nEnemyGroup = p.group;
        // Orders start as those of the enemy's record, so `enemies` must be filled before any
        // stage is built. A builder may then adjust them for one placement.
        placement.m_Orders = enemies.at(p.enemy).m_Orders;
        stage.m_Placements.push_back(placement);
    }
}

// The stage's goal flag: clear when no enemy is left after any action; game over when the
// leader falls in battle. `clearPage` gets further conditions from the caller.
MapEvent GoalFlag(int x, int y, EventPage clearPage, const char* leaderLost) {
    // The two pages have different timings and conditions, so winning and losing share one event.
    // The message comes before the command that ends the game.
    EventPage lost = Page(kLeaderLost, kEventFlag, {Message(leaderLost), Act(kCmdGameOver)});
    return Event("勝敗", x, y, {clearPage, lost});
}

EventPage EnemiesGone(std::initializer_list<EventAct> acts) {
    EventPage page = Page(kAnyActionEnd, kEventFlag, acts);
    // Range 1 is the whole map, 2 the enemies, and the final 1 asks for their absence.
    WhenPresent(page, 1, 2, 1);
    return page;
}

// A once-only event: its page holds while the event's own variable is 0, and its last
// command sets it to 1, so its icon goes once it has run.
EventPage Once(int timing, int graphic, std::initializer_list<EventAct> acts) {
    EventPage page = Page(timing, graphic, acts);
    // Appended after the caller's commands, so these all come before the variable changes. An
    // event that should still show something afterwards needs a second page for value 1, as the
    // chest in BuildMeadow has.
    page.m_Acts.push_back(Act(kCmdEventVar, {0, 1}));
    WhenEventVar(page, 0);
    return page;
}

bool BuildMeadow(StageRecord& stage, const CheckedVector<EnemyRecord>& enemies) {
    static const char* const rows[kHeight] = {
        "^^^^....ffff....^^^^", "^^.....ffff.......^^", "^.......ff....ff...^",
        "........~~~....ff...", "...ff...~~~.........", "..fff....~~.........",
        "=========#==========", "..........~~...ff...", "...ff.....~~..fff...",
        "...........~~.......", ".....::.....~~......", "....::::....~~~.....",
        "............~~~.....", "^^..........~~~...^^", "^^^^........~~~.^^^^",
    };
    if (!SetTiles(stage, rows)) return false;
    stage.m_strName = platform::Utf8ToSjis("はじまりの草原");
    stage.m_nReward = 300;
    // The deployment area comes first in each stage because BuildSampleStage sets
    // m_nPlacementGroup to 0.
    stage.m_Groups = {Group("出撃地点", 1, 9, 3, 11), Group("東の街道", 16, 5, 18, 7)};
    Place(stage, enemies,
          {{kSlime, 15, 4, 0}, {kSlime, 16, 8, 0}, {kSlime, 14, 10, 0}, {kGoblin, 17, 6, 0}});
    stage.m_Victory = {Condition(0, "敵を全滅させる")};
    stage.m_Defeat = {Condition(1, "アレンがたおれる")};
    StageCondition treasure = Condition(4, "北東に宝箱がある");
    // The marked cell (17, 1) is also the chest event's cell; move both together.
    treasure.m_nX = 17;
    treasure.m_nY = 1;
    stage.m_Other = {treasure};

    // Has no commands: it only keeps the open chest on the map once the first page has set the
    // event's variable to 1.
    EventPage chestOpen = Page(kStageStart, kEventOpenChest, {});
    WhenEventVar(chestOpen, 1);
    EventPage chest = Once(kAllyActionEnd, kEventChest,
                           {Message("宝箱をあけた！\nまほうの水を手に入れた。"),
                            Act(kCmdItems, {kMagicWater, 1}), Act(kCmdGraphic, {kEventOpenChest})});
    // Range 2 with who 3 means the acting unit must stand on the chest's own cell, so other units'
    // actions elsewhere do not open it.
    WhenPresent(chest, 2, 3, 0);
    EventPage hint = Page(
        kAllyTurnStart, kEventSign,
        {Act(kCmdMoveCursor, {1, 1, 0, 0}),
         Message("ヒント：森の中ではまもりが上がる。\n川は橋でわたろう。"), Act(kCmdWait, {30})});
    // This page is not built with Once; the turn number is what limits it to turn 2.
    hint.m_nTurn = 2;
    stage.m_Events = {
        Event("旅の商人", 4, 6,
              {Once(kStageStart, kEventVillager,
                    {Message("商人「やあ、旅の方。\n出発の前に品物を見ていきませんか？」"),
                     Act(kCmdShop, {1}, {},
                         {kBronzeSword, kShortBow, kWoodStaff, kLeatherArmour, kHerb, kMagicWater}),
                     Message("商人「品物はキャンプのおみせにも置いておきますよ。」")})}),
        Event("宝箱", 17, 1, {chest, chestOpen}),
        Event("立て札", 2, 8, {hint}),
        GoalFlag(18, 6, EnemiesGone({Message("敵を全滅させた！"), Act(kCmdStageClear)}),
                 "アレン「くっ……ここまでか……」"),
    };
    return true;
}

bool BuildForest(StageRecord& stage, const CheckedVector<EnemyRecord>& enemies) {
    static const char* const rows[kHeight] = {
        "ffffffffffffffffffff", "ff....fff....ffff..f", "f..ff..f..ff..ff...f",
        "f.ffff...ffff....fff", "f..ff..=====..ff...f", "ff....==fff==.....ff",
        "ff..==ff~~~ff==..fff", "f..==ff~~~~~ff==...f", "f.==fff~~~~~fff==..f",
        "f=ff..ff~~~ff..ff=.f", "==..ff..fff..ff...==", "f...fff.....fff....f",
        "ff.....ff..ff.....ff", "fff..........f...fff", "ffffffffffffffffffff",
    };
    if (!SetTiles(stage, rows)) return false;
    stage.m_strName = platform::Utf8ToSjis("まよいの森");
    stage.m_nReward = 500;
    // Index 1 is where the reinforcements arrive and index 2 is the shaman's retreat; both numbers
    // are used below.
    stage.m_Groups = {Group("出撃地点", 1, 11, 3, 13), Group("増援", 15, 12, 18, 13),
                      Group("森の奥", 15, 1, 18, 2)};
    // The last two belong to enemy group 1, which the reinforcement event names in kCmdEnemyGroup,
    // and their cells lie inside position group 1. The shaman must stay fourth, since index 3 is
    // used for its orders and its hint.
    Place(stage, enemies,
          {{kGoblin, 16, 2, 0},
           {kGoblin, 17, 4, 0},
           {kWolf, 12, 11, 0},
           {kShaman, 17, 11, 0},
           {kWolf, 16, 12, 1},
           {kGoblin, 18, 13, 1}});
    // The shaman falls back into the depths of the forest when it has nothing to do.
    stage.m_Placements[3].m_Orders.back().m_nDestGroup = 2;
    stage.m_Victory = {Condition(0, "敵を全滅させる")};
    stage.m_Defeat = {Condition(1, "アレンがたおれる")};
    // The first hint points to position group 1, the second to placement 3, the shaman.
    stage.m_Other = {Condition(3, "3ターン目に増援があらわれる", 0, 1),
                     Condition(2, "まじない師は仲間を回復する", 3)};

    EventPage start = Once(kStageStart, kEventSign,
                           {Act(kCmdMoveCursor, {2, 2, 0, 0}),
                            Message("森の奥に魔物がひそんでいる。\n気をつけて進もう。"),
                            Act(kCmdMoveCursor, {1, 1, 0, 0})});
    // The last command sets kVarReinforced to 1, which the clear page waits for.
    EventPage reinforce = Page(kAllyTurnStart, kEventExclaim,
                               {Act(kCmdMoveCursor, {2, 1, 0, 0}), Message("増援があらわれた！"),
                                Act(kCmdEnemyGroup, {1, 1}), Act(kCmdWait, {30}),
                                Act(kCmdVariable, {kVarReinforced, 0, 1})});
    reinforce.m_nTurn = 3;
    // Not limited by Once or by a turn, so the spring can heal again whenever an acting unit ends
    // its action on its cell.
    EventPage spring =
        Page(kAllyActionEnd, kEventWell,
             {Message("いずみの水で傷がいえた。"), Act(kCmdStatus, {1, 2, 3, 1, 0, 50, 1})});
    WhenPresent(spring, 2, 3, 0);
    // The hire list is extended before kCmdStageClear, so the knight is on offer by the time the
    // stage ends.
    EventPage clear = EnemiesGone(
        {Message("森の魔物をたおした！"), Act(kCmdHireList, {kHireKnight, 1}),
         Message("流れの騎士ロランが\n仲間になりたそうにしている。"), Act(kCmdStageClear)});
    // Keeps the stage from ending early: if the first four enemies fall on turn 2, the map is
    // empty but the variable is not yet 1, so play goes on until the turn 3 reinforcements are
    // beaten.
    WhenVariable(clear, kVarReinforced, 1);
    stage.m_Events = {
        Event("案内", 2, 10, {start}),
        Event("増援", 15, 13, {reinforce}),
        Event("いやしの泉", 10, 5, {spring}),
        GoalFlag(1, 1, clear, "アレン「くっ……ここまでか……」"),
    };
    return true;
}

bool BuildFortress(StageRecord& stage, const CheckedVector<EnemyRecord>& enemies) {
    static const char* const rows[kHeight] = {
        "^^^^^^^^^^^^^^^^^^^^", "^.....WWWWWWWW.....^", "^.....W______W.....^",
        "^.....W______W.....^", "^..ff.W______W.ff..^", "^..ff.WWW__WWW.ff..^",
        "^.........=........^", "^....~~...=...~~...^", "^...~~~...=...~~~..^",
        "^....~....=....~...^", "^.........=........^", "^..ff.....=.....ff.^",
        "^..ff.....=.....ff.^", "^.........=........^", "^^^^^^^^^^^^^^^^^^^^",
    };
    if (!SetTiles(stage, rows)) return false;
    stage.m_strName = platform::Utf8ToSjis("くろがねの砦");
    // Only this stage names its own music; the other two keep what SetDefaults gives.
    stage.m_strBgm = kBgmBattle;
    stage.m_nReward = 1000;
    stage.m_Groups = {Group("出撃地点", 8, 12, 12, 13), Group("砦の中", 7, 2, 12, 4)};
    // The dark knight must stay first: the victory condition below points to placement 0.
    Place(stage, enemies,
          {{kDarkKnight, 10, 2, 0},
           {kSkeleton, 8, 4, 0},
           {kSkeleton, 12, 4, 0},
           {kSkeleton, 9, 5, 0},
           {kGoblin, 4, 7, 0},
           {kShaman, 15, 10, 0}});
    // Either goal is enough, and each has its own event: the dark knight's held event and the goal
    // flag both end in kCmdStageClear.
    stage.m_Victory = {Condition(2, "黒騎士ヴァルドをたおす", 0),
                       Condition(0, "または敵を全滅させる")};
    stage.m_Defeat = {Condition(1, "アレンがたおれる")};
    stage.m_Other = {Condition(3, "黒騎士は砦の中にいる", 0, 1)};

    EventPage bossFalls =
        Page(kHolderBattleWon, kEventCrystal,
             {Message("黒騎士「ばかな……この私が……」"),
              Message("砦を取りもどした！\n島に平和がもどった。"), Act(kCmdStageClear)});
    // The cell (10, 2) is the one where the dark knight is placed. With m_bHeld set,
    // kHolderBattleWon refers to the unit holding the event, so the event and the placement must
    // move together.
    MapEvent boss = Event("黒騎士", 10, 2, {bossFalls});
    boss.m_bHeld = 1;
    EventPage warCry = Page(kEnemyTurnStart, kEventExclaim,
                            {Act(kCmdMoveCursor, {0, 0, 0, 0}), Message("黒騎士「かかれ！」")});
    // Turn 2 with enemy-turn timing lets the player act before the war cry.
    warCry.m_nTurn = 2;
    stage.m_Events = {
        Event("開戦", 10, 10,
              {Once(kStageStart, kEventSign,
                    {Act(kCmdMoveCursor, {3, 1, 10, 2}),
                     Message("黒騎士「よくぞここまで来た。\nだが、ここで終わりだ！」"),
                     Act(kCmdMoveCursor, {1, 1, 0, 0})})}),
        boss,
        Event("号令", 10, 6, {warCry}),
        GoalFlag(1, 13, EnemiesGone({Message("敵を全滅させた！"), Act(kCmdStageClear)}),
                 "アレン「くっ……無念……」"),
    };
    return true;
}

}  // namespace

bool BuildSampleStage(int index, StageRecord& stage, const CheckedVector<EnemyRecord>& enemies) {
    // The same record serves one stage after another. Place appends, so placements left from the
    // previous stage would shift the indices the builders rely on.
    stage.SetDefaults();
    stage.m_Groups.clear();
    stage.m_nPlacementGroup = 0;
    switch (index) {
        case 0:
            return BuildMeadow(stage, enemies);
        case 1:
            return BuildForest(stage, enemies);
        case 2:
            return BuildFortress(stage, enemies);
        default:
            return false;
    }
}

}  // namespace sample_game
