/*
 * Paints the save list panel: a window with a ruled heading, then for each row the slot number
 * counted from 1 and the money and points that the summary prints itself.
 */
#include "data/save_list.h"

#include "foundation/sjis_literal.h"
#include "media/draw/dd_fill.h"
#include "media/text/font.h"

namespace {

constexpr int kListWidth = 320;
constexpr int kRowHeight = 16;
constexpr uint32_t kLinePalNum = 189;

}  // namespace

void SaveSlotSummary::Draw(SD* target, int x, int y) const {
    if (m_bPresent == 0) return;
    Fonts[0].DrawTextF(target, x, y, "%dS %dP", m_nMoney, m_nScoutPoints);
}

void DrawSaveList(SD* target, int x, int y, CheckedVector<SaveSlotSummary>& summaries, int first,
                  int rows) {
    Font& font = Fonts[0];
    font.DrawWindow(target, x, y, kListWidth, (rows + 1) * kRowHeight);
    DDFillRect(target, x, y + 15, kListWidth, 1, kLinePalNum);
    font.DrawText(target, x, y, SjisLiteral("    セーブデータ"));
    for (int i = 0; i < rows; ++i) {
        const int top = y + kRowHeight + kRowHeight * i;
        // The rule comes before the range check, so the first row past the end still gets one. The
        // bottom row goes without.
        if (i != rows - 1) DDFillRect(target, x, top + 15, kListWidth, 1, kLinePalNum);
        const int slot = first + i;
        if (slot < 0 || slot >= static_cast<int>(summaries.size())) break;
        font.DrawTextF(target, x + 16, top, "%d", slot + 1);
        summaries.CheckedVectorAt(slot).Draw(target, x + 64, top);
    }
}
