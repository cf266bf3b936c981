/*
 * Draws a battle unit from its working copy: the enlarged chip, the status window, the skill list
 * and the number popup. The popup takes two stages, first composing its digits in a scratch
 * picture and then copying each 16-pixel cell to the screen at its own height. That scratch slot
 * is shared, so a popup's picture has to be composed again after another popup has used it.
 */
#include "data/chip_index.h"
#include "data/class_record.h"
#include "data/database_tables.h"
#include "data/record_drawing.h"
#include "data/skill_record.h"
#include "foundation/sjis_literal.h"
#include "media/draw/dd_blt.h"
#include "media/draw/dd_fill.h"
#include "media/draw/image_file_table.h"
#include "media/text/font.h"
#include "scenes/battle/battle_unit.h"
#include "scenes/battle/damage_popup.h"

namespace {

constexpr int kSlotCharacter = 7;  // the character sheet, facing left (side B)
constexpr int kSlotMirrored = 8;   // its mirrored copy, facing right (side A)
constexpr int kSlotScratch = 18;   // the popup's digits are composed here
constexpr int kSlotDigits = 19;    // rows of 32 per popup kind, digits in 16-pixel cells
constexpr int kCell = 48;
constexpr int kSpriteSize = 96;
constexpr int kDigitW = 16;
constexpr int kDigitH = 32;
constexpr int kStatusW = 318;
constexpr int kStatusH = 176;
constexpr int kSkillListW = 208;

}  // namespace

void BattleUnit::DrawSprite(SD* target, int x, int y) {
    if (m_nClass == 0 || m_nDown == 2) return;
    // Step is called on each draw of a visible unit, so drawing the same unit twice in a frame
    // also steps its animation twice.
    const int pattern = m_Anim.Step();
    const int chip = ClassTable.CheckedVectorAt(m_nClass).m_nChip;
    if (!ChipOnSheet(chip)) return;
    // A sheet of 288 pixels or more holds 15 chips per column of three patterns.
    int sx = pattern * kCell;
    int sy = chip * kCell;
    // The width of the unmirrored sheet decides the layout for both sides, and both use the same
    // source coordinates. The mirrored copy must therefore have the same size and keep each cell
    // in its place.
    if (ImageBank[kSlotCharacter].nWidth >= 288) {
        // Chip 17 with pattern 2 lies in the second column of chips, third row: sx = (2 + 3) * 48
        // = 240 and sy = 2 * 48 = 96.
        sx = (pattern + 3 * (chip / 15)) * kCell;
        sy = chip % 15 * kCell;
    }
    SD* sheet = &ImageBank[m_bEnemy == 0 ? kSlotMirrored : kSlotCharacter];
    DDBltStretch(target, x, y, kSpriteSize, kSpriteSize, sheet, sx, sy, kCell, kCell, 1);
}

void BattleUnit::DrawStatus(SD* target, int x, int y) {
    if (m_nClass == 0) return;
    Font& font = Fonts[0];
    font.DrawWindow(target, x, y, kStatusW, kStatusH);
    const int level = m_pUnit ? m_pUnit->m_nLevel : 0;
    font.DrawTextF(target, x + 34, y, "%s  LV%2d", m_strName.c_str(), level);
    // The brackets show the record's values with equipment, untouched by the battle.
    int record[kStatCount] = {};
    if (m_pUnit)
        for (int stat = 0; stat < kStatCount; ++stat)
            record[stat] = m_pUnit->m_Stats[static_cast<size_t>(stat)].m_nValue;
    font.DrawTextF(target, x + 34, y + 16,
                   SjisLiteral("HP   %3d / %3d\nSP   %3d / %3d\nこうげき %3d  (%3d)\n"
                               "まもり  %3d  (%3d)\nまりょく %3d  (%3d)\nていこう %3d  (%3d)\n"
                               "わざ   %3d  (%3d)\nはんのう %3d  (%3d)\nはやさ  %3d  (%3d)\n")
                       .c_str(),
                   Value(kStatHp), Base(kStatHp), Value(kStatSp), Base(kStatSp), Value(2),
                   record[2], Value(3), record[3], Value(4), record[4], Value(5), record[5],
                   Value(6), record[6], Value(7), record[7], Value(8), record[8]);
}

void BattleUnit::DrawSkillList(SD* target, int x, int y, int first, int rows, int quickOnly) {
    // The extra row holds the SP line, which a one-pixel rule separates from the skills.
    Fonts[0].DrawWindow(target, x, y, kSkillListW, (rows + 1) * kRowHeight);
    DDFillRect(target, x, y + 15, kSkillListW, 1, kListLinePalNum);
    if (m_nClass == 0) return;
    Fonts[0].DrawTextF(target, x, y, "SP %d / %d", Value(kStatSp), Base(kStatSp));
    const int count = static_cast<int>(m_Skills.size());
    for (int i = 0; i < rows; ++i) {
        // Computed in 64 bits so that a large first cannot overflow. An index outside the list
        // ends the loop, so a negative first shows no skills at all.
        const int64_t index = int64_t{first} + i;
        if (index < 0 || index >= count) break;
        const int id = m_Skills[static_cast<size_t>(index)].m_nSkill;
        // An empty slot leaves a blank row, which keeps the screen rows in step with the slot
        // numbers.
        if (id == 0) continue;
        SkillRecord& skill = SkillTable.CheckedVectorAt(id);
        const bool grey = (quickOnly && !skill.m_bQuick) || Value(kStatSp) < skill.m_nCost;
        skill.DrawRow(target, x + 16, y + 16 + 16 * i, Fonts[grey ? 1 : 0], 1);
    }
}

int BattleUnit::DrawPopup(SD* target) {
    // The popup starts one digit height above the bottom of the body, so a digit with offset 0
    // stands on its lower edge.
    return m_Popup.Draw(target, m_rcBody.left, m_rcBody.bottom - 32);
}

void DamagePopup::PreparePicture() {
    SD* scratch = &ImageBank[kSlotScratch];
    SD* sheet = &ImageBank[kSlotDigits];
    // The three cells are wiped first because the slot still holds the last popup's digits, and a
    // shorter number does not cover them all.
    DDFillRect(scratch, 0, 0, 3 * kDigitW, kDigitH, 0);
    // Cells are filled ones first, so the scratch picture reads backwards: 125 is stored as 5, 2,
    // 1. For kind 1 these come from x = 80, 32 and 16 in the sheet row at y = 32.
    for (int i = 0; i < 3; ++i) {
        // The miss picture is the first 48 pixels of row 0.
        if (nKind == 0)
            DDBlt(scratch, i * kDigitW, 0, kDigitW, kDigitH, sheet, i * kDigitW, 0, 1);
        else if (i < nDigitCount)
            DDBlt(scratch, i * kDigitW, 0, kDigitW, kDigitH, sheet, nDigits[i] * kDigitW,
                  nKind * kDigitH, 1);
    }
}

void DamagePopup::DrawPicture(SD* target, int x, int y) {
    if (!target) return;
    SD* scratch = &ImageBank[kSlotScratch];
    // The miss picture is a single image and not a number, so its cells go left to right, from x +
    // 8 to x + 56.
    if (nKind == 0) {
        for (int j = 0; j < 3; ++j)
            DDBlt(target, x + 8 + kDigitW * j, y + nOffsetY[j], kDigitW, kDigitH, scratch,
                  j * kDigitW, 0, 1);
        return;
    }
    // The number is centred on x + 32, ones digit rightmost.
    const int right = nDigitCount == 1 ? 24 : nDigitCount == 2 ? 32 : 40;
    // Going left from the ones digit undoes the reversed order of the scratch cells. Two digits
    // land at x + 32 and x + 16, three at x + 40, x + 24 and x + 8.
    for (int i = 0; i < nDigitCount && i < 3; ++i) {
        if (nOffsetY[i] < -32) continue;  // not yet in view
        DDBlt(target, x + right - kDigitW * i, y + nOffsetY[i], kDigitW, kDigitH, scratch,
              i * kDigitW, 0, 1);
    }
}
