/*
 * Draws the save list from summaries already in memory, without touching the files; an absent slot
 * shows its number alone.
 */
#include "data/record_drawing.h"
#include "data/save_slots.h"
#include "foundation/sjis_literal.h"
#include "media/draw/dd_fill.h"
#include "media/text/font.h"

namespace {

constexpr int32_t kSaveListWidth = 320;

}  // namespace

void SaveSlotSummary::Draw(SD* target, int32_t x, int32_t y) {
    if (m_bPresent) Fonts[0].DrawTextF(target, x, y, "%dS %dP", m_nMoney, m_nScoutPoints);
}

void DrawSaveList(SD* target, int32_t x, int32_t y, CheckedVector<SaveSlotSummary>& summaries,
                  int32_t first, int32_t rows) {
    Fonts[0].DrawWindow(target, x, y, kSaveListWidth, (rows + 1) * kRowHeight);
    DDFillRect(target, x, y + 15, kSaveListWidth, 1, kListLinePalNum);
    Fonts[0].DrawText(target, x, y, SjisLiteral("    セーブデータ"));
    for (int32_t i = 0; i < rows; ++i) {
        const int32_t top = y + kRowHeight + kRowHeight * i;
        if (i != rows - 1) DDFillRect(target, x, top + 15, kSaveListWidth, 1, kListLinePalNum);
        // Widened to 64 bits before adding, so a large `first` cannot wrap round. With 99
        // summaries and `first` 95, rows 0 to 3 show numbers 96 to 99 and the next one ends the
        // loop.
        const int64_t slot = int64_t(first) + i;
        if (slot < 0 || slot >= int64_t(summaries.size())) break;
        Fonts[0].DrawTextF(target, x + 16, top, "%d", int32_t(slot + 1));
        summaries.CheckedVectorAt(int32_t(slot)).Draw(target, x + 64, top);
    }
}
