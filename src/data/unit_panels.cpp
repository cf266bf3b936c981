/*
 * Draws a unit's face, status panel and skill list at a position given by the caller. The status
 * panel includes the face; the skill list stands alone. The methods look up class, items and
 * skills by id in the shared tables, where id 0 means none and is tested before the lookup.
 */
#include <algorithm>
#include <string>

#include "data/chip_index.h"
#include "data/database_tables.h"
#include "data/record_drawing.h"
#include "data/unit_record.h"
#include "foundation/sjis_literal.h"
#include "media/draw/dd_blt.h"
#include "media/draw/dd_fill.h"
#include "media/draw/image_file_table.h"
#include "media/text/font.h"

namespace {

constexpr int32_t kFaceSize = 48;
// A character sheet this wide holds 15 chips per column of three patterns.
constexpr int32_t kWideSheet = 288;
constexpr int32_t kPanelWidth = 608;
constexpr int32_t kPanelHeight = 160;
constexpr int32_t kSkillListWidth = 208;

}  // namespace

// A narrow sheet is one column of faces, so chip 20 starts at y = 960. On a wide sheet a column is
// three 48-pixel patterns, or 144 pixels, across, and chip 20 is at (144, 240), the first pattern
// of column 1, row 5.
void UnitRecord::DrawFace(SD* target, int32_t x, int32_t y) {
    if (m_nClass == 0) return;
    const int32_t chip = ClassTable.CheckedVectorAt(m_nClass).m_nChip;
    if (!ChipOnSheet(chip)) return;
    SD* sheet = &ImageBank[kCharacterSlot];
    int32_t sx = 0, sy = chip * kFaceSize;
    if (sheet->nWidth >= kWideSheet) {
        sx = (chip / 15) * 144;
        sy = (chip % 15) * kFaceSize;
    }
    DDBlt(target, x, y, kFaceSize, kFaceSize, sheet, sx, sy, 1);
}

void UnitRecord::DrawStatusPanel(SD* target, int32_t x, int32_t y, int32_t showBase) {
    if (m_nClass == 0) return;
    Font& font = Fonts[0];
    const ClassRecord& unitClass = ClassTable.CheckedVectorAt(m_nClass);
    font.DrawWindow(target, x, y, kPanelWidth, kPanelHeight);
    DrawFace(target, x, y - 4);
    font.DrawTextF(
        target, x + 2, y + 48, SjisLiteral("%s\n%s\nLV %3d\nEX %3d\nいどうりょく %2d").c_str(),
        m_strName.c_str(), unitClass.m_strName.c_str(), m_nLevel, m_nExp, unitClass.m_nMove);
    if (unitClass.m_bFlatMove) font.DrawText(target, x + 146, y + 112, "F");
    const auto value = [this](int stat) { return m_Stats[stat].m_nValue; };
    const auto base = [this](int stat) { return m_Stats[stat].m_nBase; };
    font.DrawTextF(
        target, x + 200, y,
        SjisLiteral("HP   %3d / %3d\nSP   %3d / %3d\nこうげき %3d\nまもり  %3d\n"
                    "まりょく %3d\nていこう %3d\nわざ   %3d\nはんのう %3d\nはやさ  %3d\n")
            .c_str(),
        value(kStatHp), base(kStatHp), value(kStatSp), base(kStatSp), value(2), value(3), value(4),
        value(5), value(6), value(7), value(8));
    // Begins 32 pixels down, beside the third statistic, because the HP and SP lines already show
    // their base values as the maximum.
    if (showBase) {
        font.DrawTextF(target, x + 360, y + 32, "(%3d)\n(%3d)\n(%3d)\n(%3d)\n(%3d)\n(%3d)\n(%3d)\n",
                       base(2), base(3), base(4), base(5), base(6), base(7), base(8));
    }
    // The memo gets its own window 8 pixels below the panel, one row high for each line: two line
    // breaks make three rows. Its text goes through "%s", so a percent sign in it is not taken as
    // a format.
    if (!m_strMemo.empty()) {
        const int32_t lines = 1 + int32_t(std::count(m_strMemo.begin(), m_strMemo.end(), '\n'));
        font.DrawTextInWindowF(target, x - 2, y + 168, 610, kRowHeight * lines, "%s",
                               m_strMemo.c_str());
    }
    // Weapon, then the other equipment; an empty slot shows its symbol and a dash line.
    // A slot holds its item by the id alone, as for its modifiers and hit rate:
    // the count of an equipment slot is not read.
    static constexpr int32_t kEmptySymbolX[2] = {64, 80};
    for (int slot = 0; slot < 2; ++slot) {
        const int32_t rowY = y + 128 + kRowHeight * slot;
        const int32_t item = m_Equip[slot].m_nItem;
        if (item != 0) {
            ItemTable.CheckedVectorAt(item).DrawRow(target, x + 16, rowY, 0);
            continue;
        }
        DDBlt(target, x + 16, rowY, kRowHeight, kRowHeight, &ImageBank[kAccessorySlot],
              kEmptySymbolX[slot], 96, 1);
        font.DrawText(target, x + 32, rowY, "--------");
    }
}

// The window is one row taller than the list, for the SP heading. An empty unit still gets the
// window and its line.
void UnitRecord::DrawSkillList(SD* target, int32_t x, int32_t y, int32_t first, int32_t rows) {
    Fonts[0].DrawWindow(target, x, y, kSkillListWidth, (rows + 1) * kRowHeight);
    DDFillRect(target, x, y + 15, kSkillListWidth, 1, kListLinePalNum);
    if (m_nClass == 0) return;
    const int32_t sp = m_Stats[kStatSp].m_nValue;
    Fonts[0].DrawTextF(target, x, y, "SP %d / %d", sp, m_Stats[kStatSp].m_nBase);
    for (int32_t i = 0; i < rows; ++i) {
        // Added in 64 bits, so a large first index cannot overflow before the range check.
        const int64_t index = int64_t(first) + i;
        if (index < 0 || index >= int64_t(m_Skills.size())) break;
        const int32_t id = m_Skills.CheckedVectorAt(int32_t(index)).m_nSkill;
        // A free slot leaves its row blank, so the rows below still match their slot numbers.
        if (id == 0) continue;
        SkillRecord& skill = SkillTable.CheckedVectorAt(id);
        // Font 1 marks a skill the unit cannot pay for now: with 5 SP a cost of 6 gets it, a cost
        // of 5 does not.
        Font& font = sp < skill.m_nCost ? Fonts[1] : Fonts[0];
        skill.DrawRow(target, x + 16, y + kRowHeight + kRowHeight * i, font, 1);
    }
}
