/*
 * Draws items, skills and terrain as rows, name boxes and help windows on a 16-pixel grid. A list
 * draws its window and title, then hands each filled slot to the slot's row, which looks up the
 * item record and lets it draw icon, name and price before adding the count. Records with id 0
 * draw nothing, so slots can point at an empty entry. The lookups need the database tables and
 * SystemData to be filled first.
 */
#include "data/record_drawing.h"

#include "data/chip_index.h"

#include <string>

#include "data/database_tables.h"
#include "data/item_list.h"
#include "data/item_record.h"
#include "data/item_slot.h"
#include "data/land_record.h"
#include "data/skill_record.h"
#include "data/skill_slot.h"
#include "data/system_record.h"
#include "foundation/sjis_literal.h"
#include "foundation/text_helpers.h"
#include "media/draw/dd_blt.h"
#include "media/draw/dd_fill.h"
#include "media/draw/image_file_table.h"
#include "media/text/font.h"

namespace {

constexpr int32_t kPriceColumn = 160;
constexpr int32_t kHelpWidth = 608;

// A window that fits the icon and the name.
int32_t NameBoxWidth(const std::string& name) {
    // The extra 1 is the icon's cell: a count of 5 gives (5 + 1) * 16 = 96 pixels.
    return (CountDisplayChars(name) + 1) * kRowHeight;
}

}  // namespace

void DrawSymbolIcon(SD* target, int32_t x, int32_t y, int32_t icon) {
    // An icon number beyond any sheet (a damaged file) shows no icon.
    if (!ChipOnSheet(icon)) return;
    // Icons lie side by side in one row, so icon 3 is copied from x = 48.
    DDBlt(target, x, y, kRowHeight, kRowHeight, &ImageBank[kSymbolSlot], icon * kRowHeight, 0, 1);
}

void ItemRecord::DrawRow(SD* target, int32_t x, int32_t y, int32_t priceMode) {
    if (m_nId == 0) return;
    // m_nIcon is an index into the categories, not a sheet position; the category's value is the
    // icon number.
    DrawSymbolIcon(target, x, y, SystemData.m_ItemCategories.CheckedVectorAt(m_nIcon).m_nValue);
    Fonts[0].DrawText(target, x + 16, y, m_strName);
    if (priceMode == 1) Fonts[0].DrawTextF(target, x + kPriceColumn, y, "%6dS", BuyTradePrice());
    if (priceMode == 2) Fonts[0].DrawTextF(target, x + kPriceColumn, y, "%6dS", SellTradePrice());
}

void ItemRecord::DrawNameBox(SD* target, int32_t x, int32_t y) {
    if (m_nId == 0) return;
    Fonts[0].DrawWindow(target, x, y, NameBoxWidth(m_strName), kRowHeight);
    DrawRow(target, x, y, 0);
}

void ItemRecord::DrawHelp(SD* target, int32_t x, int32_t y) {
    if (m_nId == 0) return;
    Fonts[0].DrawWindow(target, x, y, kHelpWidth, kRowHeight);
    Fonts[0].DrawText(target, x, y, m_strHelp);
}

void SkillRecord::DrawRow(SD* target, int32_t x, int32_t y, Font& font, int32_t showCost) {
    if (m_nId == 0) return;
    // Same two steps as for items, through the skill categories.
    DrawSymbolIcon(target, x, y, SystemData.m_SkillCategories.CheckedVectorAt(m_nIcon).m_nValue);
    font.DrawText(target, x + 16, y, m_strName);
    if (showCost) font.DrawTextF(target, x + kPriceColumn, y, "%2d", m_nCost);
}

void SkillRecord::DrawNameBox(SD* target, int32_t x, int32_t y) {
    if (m_nId == 0) return;
    Fonts[0].DrawWindow(target, x, y, NameBoxWidth(m_strName), kRowHeight);
    DrawRow(target, x, y, Fonts[0], 0);
}

void SkillRecord::DrawHelp(SD* target, int32_t x, int32_t y) {
    if (m_nId == 0) return;
    Fonts[0].DrawWindow(target, x, y, kHelpWidth, kRowHeight);
    Fonts[0].DrawText(target, x, y, m_strHelp);
}

void SkillSlot::DrawHelp(SD* target, int32_t x, int32_t y) {
    SkillTable.CheckedVectorAt(m_nSkill).DrawHelp(target, x, y);
}

// The count is not tested here: a slot with an item but a count of 0 still shows its help, though
// DrawRow leaves it out.
void ItemSlot::DrawHelp(SD* target, int32_t x, int32_t y) {
    ItemTable.CheckedVectorAt(m_nItem).DrawHelp(target, x, y);
}

void ItemSlot::DrawRow(SD* target, int32_t x, int32_t y, int32_t showCount, int32_t priceMode) {
    if (!IsValid()) return;
    ItemTable.CheckedVectorAt(m_nItem).DrawRow(target, x, y, priceMode);
    if (!showCount) return;
    // With a price the count moves right, because the price starts at column 160.
    const int32_t column = priceMode == 0 ? kPriceColumn : 288;
    Fonts[0].DrawTextF(target, x + column, y, "%2d", m_nCount);
}

void DrawItemList(SD* target, int32_t x, int32_t y, CheckedVector<ItemSlot>& list, int32_t first,
                  int32_t rows, int32_t showCount, int32_t priceMode, const char* title,
                  const char* emptyText) {
    // Gives 160, 208, 288 or 336. Rows start 16 pixels in, so with a price the count lands at 16 +
    // 288 = 304, inside the 336.
    const int32_t width = (priceMode != 0 ? 288 : 160) + (showCount ? 48 : 0);
    Fonts[0].DrawWindow(target, x, y, width, (rows + 1) * kRowHeight);
    // The line takes the last pixel row of the 16-pixel title row.
    DDFillRect(target, x, y + 15, width, 1, kListLinePalNum);
    Fonts[0].DrawText(target, x, y, title ? std::string(title) : SjisLiteral("    もちもの"));
    for (int32_t i = 0; i < rows; ++i) {
        // Added in 64 bits so a large `first` cannot overflow. A negative `first` ends the loop at
        // once, leaving the rows blank even where later indexes would be in range.
        const int64_t index = int64_t(first) + i;
        if (index < 0 || index >= int64_t(list.size())) break;
        const int32_t rowY = y + kRowHeight + kRowHeight * i;
        ItemSlot& slot = list.CheckedVectorAt(int32_t(index));
        // DrawRow would skip an empty slot by itself; the test here is what lets emptyText take
        // its place.
        if (slot.IsValid())
            slot.DrawRow(target, x + 16, rowY, showCount, priceMode);
        else if (emptyText)
            Fonts[0].DrawTextF(target, x, rowY, " %s", emptyText);
    }
}

void LandRecord::DrawInfo(SD* target, int32_t x, int32_t y, int32_t withMove) {
    std::string text;
    if (withMove) {
        // Impassable terrain shows no cost, whatever m_nMoveCost holds.
        if (m_bImpassable)
            FormatString(text, SjisLiteral("%s   いどうふかのう\n").c_str(), m_strName.c_str());
        else
            FormatString(text, SjisLiteral("%s   いどうりょく-%d\n").c_str(), m_strName.c_str(),
                         m_nMoveCost);
    }
    // The name line ends in a line break, so the description starts below it. Without withMove the
    // name is left out, and only then can the text be empty.
    text += m_strText;
    if (!text.empty()) Fonts[0].DrawTextInWindow(target, x, y, 0, 0, text, 0);
}
