/*
 * Maps a cursor level to a party roster entry, draws the roster as a grid of 32-pixel cells, and
 * prints the money line. Lookup and drawing use the same row-by-row order, eight entries to a row,
 * so the unit seen in a cell is the one MemberAtCursor returns for it.
 */
#include "data/progress_record.h"
#include "data/system_record.h"
#include "foundation/sjis_literal.h"
#include "foundation/text_helpers.h"
#include "media/draw/dd_batch.h"
#include "media/draw/dd_window.h"
#include "media/draw/image_file_table.h"
#include "media/text/font.h"
#include "media/ui/cursor_stack.h"
#include "scenes/camp/camp_scene.h"

namespace {

constexpr int kSlotWindow = 2;
constexpr int kOutlinePalette = 189;
constexpr int kGridColumns = 8;

}  // namespace

int PartyGridIndex(const CursorLevel& level) {
    return level.nCol + kGridColumns * level.nRow;
}

FriendRecord* CampScene::MemberAtCursor(const CursorLevel* level) {
    if (!level) return nullptr;
    const int index = PartyGridIndex(*level);
    if (index < 0 || index >= static_cast<int>(PartyRoster.size())) return nullptr;
    FriendRecord& unit = PartyRoster.CheckedVectorAt(index);
    return unit.m_nClass != 0 ? &unit : nullptr;
}

void DrawPartyGrid(SD* target, int x, int y, int flag) {
    DDDrawWindow(target, x, y, 256, 256, &ImageBank[kSlotWindow], 1, kOutlinePalette);
    DDBeginSpriteBatch(0);
    for (int i = 0; i < static_cast<int>(PartyRoster.size()); ++i) {
        FriendRecord& unit = PartyRoster.CheckedVectorAt(i);
        // An entry of class 0 leaves its cell blank and the others keep their places, because the
        // position comes from i: entry 10 is drawn at x + 64, y + 32.
        if (unit.m_nClass == 0) continue;
        unit.DrawChip(target, x + 32 * (i % kGridColumns), y + 32 * (i / kGridColumns), flag);
    }
    DDFlushSpriteBatch();
}

void DrawMoneyLine(SD* target, int x, int y) {
    std::string money;
    FormatString(money, SjisLiteral("おかね %dS").c_str(), Progress.m_nMoney);
    std::string scout;
    if (SystemData.m_bScoutBonus)
        FormatString(scout, SjisLiteral("  スカウト %dP").c_str(), Progress.m_nScoutPoints);
    // The window is sized for both texts, at 16 pixels per counted character.
    Fonts[0].DrawWindow(target, x, y, (CountDisplayChars(money) + CountDisplayChars(scout)) * 16,
                        16);
    Fonts[0].DrawText(target, x, y, money + scout);
}
