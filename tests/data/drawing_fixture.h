#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/database_tables.h"
#include "data/system_record.h"
#include "foundation/sjis_literal.h"
#include "media/draw/image_file_table.h"
#include "media/draw/sd.h"
#include "support/draw_recording.h"

// Small tables for the drawing tests. Item categories have icons 3 and 7,
// skill categories 4 and 9. Classes: 1 chip 16 "けんし" move 5; 2 chip 14
// "まほう" move 4 flat. Skills 1 "ほのお" cost 3 (category 1), 2 "こおり"
// cost 12, 3 "かぜ" cost 5. Items 1 weapon "つるぎ" price 125 (category 1),
// 2 equipment "たて" price 40, 3 medicine "やくそう" price 10. Sale rate 50.
class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDatabase();
        SystemData.m_ItemCategories.resize(2);
        SystemData.m_ItemCategories[0].m_nValue = 3;
        SystemData.m_ItemCategories[1].m_nValue = 7;
        SystemData.m_SkillCategories.resize(2);
        SystemData.m_SkillCategories[0].m_nValue = 4;
        SystemData.m_SkillCategories[1].m_nValue = 9;
        SystemData.m_Attributes.resize(1);
        SystemData.m_nSellRate = 50;

        ClassTable.resize(3);
        SetClass(1, 16, "けんし", 5, 0);
        SetClass(2, 14, "まほう", 4, 1);
        SkillTable.resize(4);
        SetSkill(1, "ほのお", 3, 1);
        SetSkill(2, "こおり", 12, 0);
        SetSkill(3, "かぜ", 5, 0);
        ItemTable.resize(4);
        SetItem(1, "つるぎ", 125, 1, kItemWeapon);
        SetItem(2, "たて", 40, 0, kItemEquipment);
        SetItem(3, "やくそう", 10, 0, kItemMedicine);
        AssignTableIds();
    }
    void TearDown() override {
        ResetDatabase();
        ImageBank[kCharacterSheet].nWidth = 0;
    }

    static constexpr int kCharacterSheet = 7;

    static std::string Sjis(const char* utf8) { return SjisLiteral(utf8); }
    static void SetClass(int id, int chip, const char* name, int move, int flat) {
        ClassTable[id].m_nChip = chip;
        ClassTable[id].m_strName = Sjis(name);
        ClassTable[id].m_nMove = move;
        ClassTable[id].m_bFlatMove = flat;
        ClassTable[id].m_nMaxLevel = 30;
    }
    static void SetSkill(int id, const char* name, int cost, int category) {
        SkillTable[id].m_strName = Sjis(name);
        SkillTable[id].m_nCost = cost;
        SkillTable[id].m_nIcon = category;
        SkillTable[id].m_strHelp = Sjis("せつめい");
    }
    static void SetItem(int id, const char* name, int price, int category, int kind) {
        ItemTable[id].m_strName = Sjis(name);
        ItemTable[id].m_nPrice = price;
        ItemTable[id].m_nIcon = category;
        ItemTable[id].m_nKind = kind;
        ItemTable[id].m_strHelp = Sjis("きれる");
    }

    // The lines recorded so far, after checking that all went to the target.
    std::vector<std::string> Drawn() {
        EXPECT_TRUE(recording_.AllOn(&target_));
        std::vector<std::string> lines = recording_.Lines();
        recording_.Clear();
        return lines;
    }

    SD target_;
    testing_support::DrawRecording recording_;
};

using Lines = std::vector<std::string>;
