/*
 * Drives the choice an enemy makes from its order list and checks the result on small character
 * maps. A test places units, gives the enemy its orders and lets Choose compute the ranges and run
 * ChooseAiAction. That call hands back a unit to fight or to use a skill on, or null when the
 * enemy just moves or stays. The destination, behaviour and skill slot are left in the enemy
 * record and the scene, so they are checked apart from the return value. Some tests carry on into
 * ApplyAiAction or MoveUnit, and the last one covers the player's command list.
 */
#include <string>
#include <utility>
#include <vector>

#include "data/ai_rule.h"
#include "data/enemy_ai_order.h"
#include "data/event_records.h"
#include "stage_logic_fixture.h"
#include "support/system_sounds.h"
#include "support/temp_folder.h"

namespace {

// Tests that loop over cases call SetUp at the top of each pass and scene.reset() at its end.
// Googletest has already run SetUp once before the body, so the repeat gives later cases a fresh
// stage instead of units left from the previous pass.
class StageEnemyOrders : public MapLogicFixture {
protected:
    // Codes as the tests use them: range 0 looks over the whole map, 1 at what can be reached
    // after moving, 2 at the neighbouring cells. Behaviour 0 moves, 1 fights, 2 uses a skill. The
    // skill is an index into SkillTable, not a slot of the unit: HealOrders asks for skill 1 and
    // finds it in slot 2.
    static EnemyAiOrder Order(int range, int target, int behaviour, int skill = 0) {
        EnemyAiOrder order;
        order.m_nRange = range;
        order.m_nTarget = target;
        order.m_nBehaviour = behaviour;
        order.m_nSkill = skill;
        return order;
    }

    // What the enemy step computes before the choice.
    void Ranges(EnemyRecord& enemy) {
        scene->ComputeMoveRange(&enemy, enemy.m_nX, enemy.m_nY);
        scene->ComputeThreatArea(&enemy, enemy.m_nX, enemy.m_nY);
        scene->ComputeNeighbourArea(&enemy, enemy.m_nX, enemy.m_nY, 1);
    }

    // Ranges are taken from the cell the enemy stands on at this moment, so place the units and
    // fill m_Orders before calling.
    UnitRecord* Choose(EnemyRecord& enemy) {
        Ranges(enemy);
        return scene->ChooseAiAction(&enemy);
    }

    static CellPos Dest(const UnitRecord& unit) { return {unit.m_nDestX, unit.m_nDestY}; }

    // A heal of 10 HP for 5 SP aimed at the user's own side.
    void HealSkill() {
        SkillRecord& heal = SkillTable[1];
        heal.m_nEffect = kSkillHeal;
        heal.m_nCost = 5;
        heal.m_nPower = 10;
        heal.m_nTarget = 0;
        // A full hit rate keeps chance out of the tests that compare exact HP after the heal.
        heal.m_nHitRate = 100;
    }
};

// Twelve columns by five rows of plain ground. Cells are written as column, row, both from 0, so
// {10, 2} is near the right edge.
const std::vector<std::string> kOpenMap = {
    "............", "............", "............", "............", "............",
};

TEST_F(StageEnemyOrders, FailedFightFallsThroughToApproach) {
    Map(kOpenMap);
    EnemyRecord& enemy = Enemy(0, 2);
    Ally(10, 2);
    // Orders are tried in list order. The ally is ten cells away, so the fight within reach fails
    // and the second order decides: four steps along the row, from column 0 to column 4.
    enemy.m_Orders = {Order(1, 0, 1), Order(0, 0, 0)};
    EXPECT_EQ(Choose(enemy), nullptr);
    EXPECT_EQ(scene->m_nAiBehaviour, 0);
    EXPECT_EQ(Dest(enemy), (CellPos{4, 2}));
    EXPECT_TRUE(scene->MoveUnit(&enemy, 4, 2, &scene->m_MoveGrid));
    // Without a target there is nothing to apply, and false tells that no battle starts.
    EXPECT_FALSE(scene->ApplyAiAction(&enemy, nullptr));
}

TEST_F(StageEnemyOrders, NoOrderOrNoSuccessStaysPut) {
    for (bool withOrder : {false, true}) {
        SCOPED_TRACE(withOrder);
        SetUp();
        Map(kOpenMap);
        EnemyRecord& enemy = Enemy(3, 1);
        // Both coordinates start at a wrong value, so the check below proves that Choose writes
        // the unit's own cell even when no order succeeds.
        enemy.m_nDestX = enemy.m_nDestY = 9;
        // Magic damage without an affordable magic rule fails at once.
        if (withOrder) enemy.m_Orders = {Order(0, 2, 0)};
        // The ally is just two cells away, so the order cannot be failing for lack of someone in
        // reach.
        Ally(5, 1);
        EXPECT_EQ(Choose(enemy), nullptr);
        EXPECT_EQ(scene->m_nAiBehaviour, 0);
        EXPECT_EQ(Dest(enemy), (CellPos{3, 1}));
        scene.reset();
    }
}

TEST_F(StageEnemyOrders, ApproachStopsNextToTheTargetOrNearestFreeCell) {
    struct Case {
        const char* what;
        bool surrounded;
        CellPos expected;
    } cases[] = {
        // Every cell touching the target counts as nearest; the first found
        // on the up-first walk wins the tie.
        {"open", false, {3, 1}},
        // Friends stand on all four; the most even split breaks the tie.
        {"surrounded", true, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Map(kOpenMap);
        EnemyRecord& enemy = Enemy(0, 2);
        FriendRecord& ally = Ally(3, 2);
        // With the four touching cells taken, the nearest free ones are two steps from the target.
        // {1, 2} is two columns off and {2, 1} is one column and one row off, so the more even {2,
        // 1} wins, although the enemy would get to {1, 2} sooner.
        if (c.surrounded) {
            Enemy(2, 2);
            Enemy(3, 1);
            Enemy(3, 3);
            Enemy(4, 2);
        }
        enemy.m_Orders = {Order(0, 0, 0)};
        EXPECT_EQ(Choose(enemy), nullptr);
        EXPECT_EQ(Dest(enemy), c.expected);
        // Choosing must leave the unit grid as it was, with the target still on its cell.
        EXPECT_EQ(scene->m_UnitGrid.CheckedVectorAt(CellIndex(3, 2)), &ally);
        scene.reset();
    }
}

TEST_F(StageEnemyOrders, FightSetsTheBattle) {
    Map({"..h."});
    EnemyRecord& enemy = Enemy(0, 0);
    FriendRecord& ally = Ally(2, 0);
    enemy.m_Orders = {Order(1, 0, 1)};
    scene->m_pTarget = Choose(enemy);
    scene->m_pActingEnemy = &enemy;
    ASSERT_EQ(scene->m_pTarget, &ally);
    // True means a battle was set up, unlike the heal orders, which take effect at once and return
    // false. The land comes from the ally's cell, the one hill on this map.
    EXPECT_TRUE(scene->ApplyAiAction(&enemy, &ally));
    EXPECT_EQ(scene->m_pBattleAlly, &ally);
    EXPECT_EQ(scene->m_pBattleEnemy, &enemy);
    EXPECT_EQ(scene->m_nBattleLand, kHill);
}

TEST_F(StageEnemyOrders, EqualScoresKeepTheEarlierAlly) {
    for (bool swap : {false, true}) {
        SCOPED_TRACE(swap);
        SetUp();
        Map(kOpenMap);
        EnemyRecord& enemy = Enemy(1, 1);
        // Attack 10 against defence 5 is the same for both allies, and both stand next to the
        // enemy, so their scores are equal.
        enemy.m_Stats[2].m_nValue = 10;
        FriendRecord& a = Ally(2, 1);
        FriendRecord& b = Ally(1, 2);
        for (FriendRecord* ally : {&a, &b}) ally->m_Stats[3].m_nValue = 5;
        // Swapping the list entries while the units keep their cells shows that the place in
        // m_Allies breaks the tie, not the position on the map.
        if (swap) std::swap(scene->m_Allies[0], scene->m_Allies[1]);
        enemy.m_Orders = {Order(0, 1, 1)};
        EXPECT_EQ(Choose(enemy), swap ? &b : &a);
        scene.reset();
    }
}

TEST_F(StageEnemyOrders, TargetScoresPickTheirAlly) {
    struct Case {
        int target;
        CellPos dest;  // the approach toward the ally chosen
    } cases[] = {
        {0, {7, 3}},   // nearest: the one above
        {1, {3, 7}},   // most damage less the HP left: the one without defence
        {3, {11, 7}},  // lowest HP
        {4, {11, 7}},  // the leader
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        SetUp();
        Map(std::vector<std::string>(9, std::string(15, '.')));
        // The allies are 6 cells up, 7 left and 7 right. The enemy walks four steps, so its
        // destination tells which one was picked: {7, 3}, {3, 7} or {11, 7}.
        EnemyRecord& enemy = Enemy(7, 7);
        enemy.m_Stats[2].m_nValue = 30;
        FriendRecord& up = Ally(7, 1);
        FriendRecord& left = Ally(0, 7);
        FriendRecord& right = Ally(14, 7);
        // Attack 30 is cancelled by defence 30, so the upper and right allies take no damage. The
        // left one scores 30 less its HP and wins, even though the right one has the fewest HP
        // left.
        up.m_Stats[3].m_nValue = 30;
        left.m_Stats[3].m_nValue = 0;
        right.m_Stats[3].m_nValue = 30;
        // The right ally has both the lowest HP, 3 of 20, and the leader flag, so targets 3 and 4
        // share a destination.
        Stats(right, 3, 20);
        right.m_bLeader = 1;
        enemy.m_Orders = {Order(0, c.target, 0)};
        EXPECT_EQ(Choose(enemy), nullptr);
        EXPECT_EQ(Dest(enemy), c.dest);
        scene.reset();
    }
}

TEST_F(StageEnemyOrders, MagicDamageScoresWithAUsableMagicRule) {
    struct Case {
        const char* what;
        int sp;
        CellPos dest;
    } cases[] = {
        // Magic 30 against resistance 0 leaves 30 - 20 HP; the others score -20.
        {"affordable magic rule", 5, {3, 7}},
        // Without one the order fails and the nearest ally is approached.
        {"magic rule too dear", 2, {7, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        SkillTable[2].m_nEffect = kSkillMagicAttack;
        // The cost of 3 lies between the two SP values tried: 5 pays for it, 2 does not.
        SkillTable[2].m_nCost = 3;
        Map(std::vector<std::string>(9, std::string(15, '.')));
        EnemyRecord& enemy = Enemy(7, 7);
        Stats(enemy, 20, 20, c.sp, 5);
        enemy.m_Stats[4].m_nValue = 30;  // magic; its attack stays 0
        AiRule rule;
        rule.m_nKind = 1;
        rule.m_nSkill = 2;
        enemy.m_AiRules = {rule};
        FriendRecord& up = Ally(7, 1);
        FriendRecord& left = Ally(0, 7);
        FriendRecord& right = Ally(14, 7);
        up.m_Stats[5].m_nValue = 30;
        left.m_Stats[5].m_nValue = 0;
        right.m_Stats[5].m_nValue = 30;
        // The second order makes a failure of the first visible: the enemy then goes up to the
        // nearest ally instead of left to the one without resistance.
        enemy.m_Orders = {Order(0, 2, 0), Order(0, 0, 0)};
        EXPECT_EQ(Choose(enemy), nullptr);
        EXPECT_EQ(Dest(enemy), c.dest);
        scene.reset();
    }
}

TEST_F(StageEnemyOrders, OwnSideTargets) {
    struct Case {
        const char* what;
        int target;
        bool friends;
        CellPos dest;
    } cases[] = {
        {"nearest friend", 5, true, {7, 3}},
        // Alone, the unit is no candidate of its own: the next order runs.
        {"nearest friend, none but itself", 5, false, {11, 7}},
        {"itself", 7, true, {7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Map(std::vector<std::string>(9, std::string(15, '.')));
        EnemyRecord& enemy = Enemy(7, 7);
        // The friends are 6 cells up and 7 left, so the upper one is nearest. When they are
        // absent, a unit that counted itself would stay on {7, 7}; going to {11, 7} shows that the
        // second order ran toward the ally.
        if (c.friends) {
            Enemy(7, 1);
            Enemy(0, 7);
        }
        Ally(14, 7);
        enemy.m_Orders = {Order(0, c.target, 0), Order(0, 0, 0)};
        EXPECT_EQ(Choose(enemy), nullptr);
        EXPECT_EQ(scene->m_nAiBehaviour, 0);
        EXPECT_EQ(Dest(enemy), c.dest);
        scene.reset();
    }
}

TEST_F(StageEnemyOrders, AnAreaRangeOrderLooksOnlyNextToTheUnit) {
    struct Case {
        int range;
        int chosen;  // index of the ally fought
    } cases[] = {
        {1, 0},  // within reach after moving: the weaker one two cells away
        {2, 1},  // only the cells next to the unit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        SetUp();
        Map(kOpenMap);
        EnemyRecord& enemy = Enemy(5, 2);
        FriendRecord& away = Ally(5, 0);
        FriendRecord& next = Ally(6, 2);
        // The ally two cells away drops to 5 HP, so the lowest-HP target prefers it whenever the
        // range takes it in. Range 2 leaves it out, and the healthier neighbour is fought.
        Stats(away, 5, 20);
        enemy.m_Orders = {Order(c.range, 3, 1)};
        EXPECT_EQ(Choose(enemy), c.chosen == 0 ? &away : &next);
        EXPECT_EQ(scene->m_nAiBehaviour, 1);
        scene.reset();
    }
}

TEST_F(StageEnemyOrders, BeyondARiverTheRouteOrTheTargetItselfLeads) {
    // The river costs more than the walker's move. By the terrain rules the
    // enemy heads for the cell on its side nearest the ally; with routes that
    // ignore the reach it heads for the ally itself across the river.
    const std::vector<std::string> river = {
        ".....~....", ".....~....", ".....~....", ".....~....", ".....~....",
    };
    struct Case {
        int ignoresReach;
        CellPos dest;
    } cases[] = {
        {0, {2, 2}},
        {1, {4, 0}},
    };
    // Both destinations are four steps from the start. On its own side the cell nearest the ally
    // is {4, 4}, and four steps of an even walk there end on {2, 2}. Heading for {9, 4} itself,
    // the same four steps go straight along the top row to {4, 0}.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ignoresReach);
        SetUp();
        SystemData.m_bRouteIgnoresReach = c.ignoresReach;
        Map(river);
        EnemyRecord& enemy = Enemy(0, 0);
        Ally(9, 4);
        enemy.m_Orders = {Order(0, 0, 0)};
        EXPECT_EQ(Choose(enemy), nullptr);
        EXPECT_EQ(Dest(enemy), c.dest);
        scene.reset();
    }
}

TEST_F(StageEnemyOrders, HealingItselfPlaysTheHealSound) {
    // The folder is declared before the sounds so that it is destroyed after them.
    TempFolder folder;
    SystemSounds sounds(folder);
    ASSERT_TRUE(sounds.Ready());
    HealSkill();
    Map({"....."});
    EnemyRecord& enemy = Enemy(2, 0);
    Stats(enemy, 5, 20, 10, 20);
    enemy.m_Skills.CheckedVectorAt(1).m_nSkill = 1;
    enemy.m_Orders = {Order(0, 7, 2, 1)};
    UnitRecord* target = Choose(enemy);
    ASSERT_EQ(target, &enemy);
    EXPECT_EQ(scene->m_nAiBehaviour, 2);
    EXPECT_EQ(scene->m_nAiSkillSlot, 1);
    EXPECT_EQ(Dest(enemy), (CellPos{2, 0}));
    // The result is dropped on purpose: it clears what was played so far, so the check after
    // ApplyAiAction sees the heal sound alone.
    SystemSounds::Played();
    // The skill is carried out inside this call, and false means no battle follows. HP goes from 5
    // to 15 and SP from 10 to 5.
    EXPECT_FALSE(scene->ApplyAiAction(&enemy, target));
    EXPECT_EQ(SystemSounds::Played(), std::vector<int>{10});
    EXPECT_EQ(enemy.m_Stats[0].m_nValue, 15);
    EXPECT_EQ(enemy.m_Stats[1].m_nValue, 5);
}

TEST_F(StageEnemyOrders, HealOrders) {
    struct Case {
        const char* what;
        int sp;
        int friendHp;
        bool chosen;
        bool searched;
    } cases[] = {
        {"damaged friend healed", 10, 5, true, true},
        {"unaffordable skill passed over unsearched", 3, 5, false, false},
        {"everyone at full HP", 10, 20, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        HealSkill();
        Map({"....."});
        EnemyRecord& enemy = Enemy(0, 0);
        Stats(enemy, 20, 20, c.sp, 20);
        // Slot 2 differs from the skill's number, 1, so the slot check further down cannot pass by
        // mixing the two up.
        enemy.m_Skills.CheckedVectorAt(2).m_nSkill = 1;
        EnemyRecord& hurt = Enemy(1, 0);
        Stats(hurt, c.friendHp, 20);
        enemy.m_Orders = {Order(0, 6, 2, 1)};
        UnitRecord* target = Choose(enemy);
        EXPECT_EQ(target, c.chosen ? &hurt : nullptr);
        // A non-zero distance at the far end of the row means a path search has run. It must stay
        // zero when the skill costs too much or nobody needs healing.
        EXPECT_EQ(scene->m_DistGrid.CheckedVectorAt(CellIndex(4, 0)) != 0, c.searched);
        // Nothing was chosen, so there is no heal to apply; the scene still has to be dropped here
        // because continue skips the reset at the end of the pass.
        if (!c.chosen) {
            scene.reset();
            continue;
        }
        EXPECT_EQ(scene->m_nAiBehaviour, 2);
        EXPECT_EQ(scene->m_nAiSkillSlot, 2);
        EXPECT_FALSE(scene->ApplyAiAction(&enemy, target));
        EXPECT_EQ(hurt.m_Stats[0].m_nValue, 15);
        EXPECT_EQ(enemy.m_Stats[1].m_nValue, 5);
        scene.reset();
    }
}

TEST_F(StageEnemyOrders, DestinationOrders) {
    struct Case {
        const char* what;
        int range;
        int behaviour;
        CellPos cell;
        CellPos dest;
    } cases[] = {
        {"reachable cell", 1, 0, {3, 0}, {3, 0}},
        {"no reachable cell", 1, 0, {9, 0}, {0, 0}},
        {"fight order never moves", 1, 1, {3, 0}, {0, 0}},
        {"whole map", 0, 0, {9, 0}, {4, 0}},
    };
    // With a move of four, column 3 is within reach and column 9 is not. Range 1 needs a cell of
    // the group within reach, or the enemy stays; range 0 accepts the far cell and walks as far as
    // it can, to column 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Map({".........."});
        EnemyRecord& enemy = Enemy(0, 0);
        PositionGroup group;
        group.m_Cells = {c.cell};
        EnemyAiOrder order = Order(c.range, 8, c.behaviour);
        // The order keeps a pointer to this local group, so the group has to outlive the call to
        // Choose.
        order.m_pDestGroup = &group;
        enemy.m_Orders = {order};
        EXPECT_EQ(Choose(enemy), nullptr);
        EXPECT_EQ(scene->m_nAiBehaviour, 0);
        EXPECT_EQ(Dest(enemy), c.dest);
        scene.reset();
    }
}

TEST_F(StageEnemyOrders, MoveUnitOnTheGrid) {
    Map({"....."});
    FriendRecord& unit = Ally(1, 0);
    FriendRecord& other = Ally(3, 0);
    MapEvent carried;
    unit.m_pHeldEvent = &carried;
    scene->ComputeMoveRange(&unit, 1, 0);
    // Zero in the move grid marks a cell as out of reach. The cell is free, so the refusal below
    // comes from the grid alone, and passing a null grid lifts that limit.
    scene->m_MoveGrid.CheckedVectorAt(CellIndex(4, 0)) = 0;

    EXPECT_TRUE(scene->MoveUnit(&unit, 1, 0, &scene->m_MoveGrid));  // its own cell
    EXPECT_EQ(scene->m_UnitGrid.CheckedVectorAt(CellIndex(1, 0)), &unit);
    EXPECT_FALSE(scene->MoveUnit(&unit, 3, 0, &scene->m_MoveGrid));  // taken
    EXPECT_FALSE(scene->MoveUnit(&unit, 4, 0, &scene->m_MoveGrid));  // outside the grid
    EXPECT_TRUE(scene->MoveUnit(&unit, 4, 0, nullptr));
    EXPECT_EQ(scene->m_UnitGrid.CheckedVectorAt(CellIndex(1, 0)), nullptr);
    EXPECT_EQ(scene->m_UnitGrid.CheckedVectorAt(CellIndex(4, 0)), &unit);
    EXPECT_EQ(scene->m_UnitGrid.CheckedVectorAt(CellIndex(3, 0)), &other);
    // An event held by the unit moves along with it and takes the new coordinates.
    EXPECT_EQ((CellPos{carried.m_nX, carried.m_nY}), (CellPos{4, 0}));
}

TEST_F(StageEnemyOrders, CommandMenuOffersFightOnlyNextToAnActiveEnemy) {
    struct Case {
        const char* what;
        bool enemy;
        int group;
        int down;
        std::vector<int32_t> expected;
    } cases[] = {
        {"enemy to the right", true, 0, 0, {1, 2, 3, 4}},
        {"nobody next to it", false, 0, 0, {2, 3, 4}},
        {"enemy of an inactive group", true, 5, 0, {2, 3, 4}},
        {"fallen enemy", true, 0, 1, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Map({"...", "...", "..."});
        // On the edge one neighbour lies off the map, so the search for enemies has to cope with
        // the border.
        FriendRecord& unit = Ally(0, 1);  // the left edge
        if (c.enemy) Enemy(1, 1, kWalker, c.group).m_bDown = c.down;
        scene->m_nCommandCount = 5;
        // Each entry holds its own index, so the expected lists read as the entries kept. Entry 1
        // is the fight command, which needs a standing enemy of an active group on a neighbouring
        // cell.
        for (int i = 0; i < 5; ++i) scene->m_CommandEntries[i] = i;
        scene->BuildUnitCommands(&unit);
        // No special page exists: entry 0 goes as well.
        EXPECT_EQ(std::vector<int32_t>(scene->m_UnitCommands.begin(), scene->m_UnitCommands.end()),
                  c.expected);
        scene.reset();
    }
}

}  // namespace
