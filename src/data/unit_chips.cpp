/*
 * Draws a unit's map chip from one of two equally laid out sheets, plain or marked. The ally and
 * enemy overrides skip empty and fallen units, choose the sheet and the half of the column, and
 * leave the drawing to a shared helper.
 */
#include "data/chip_index.h"
#include "data/database_tables.h"
#include "data/enemy_record.h"
#include "data/friend_record.h"
#include "data/record_drawing.h"
#include "data/unit_record.h"
#include "media/draw/dd_blt.h"
#include "media/draw/image_file_table.h"

namespace {

constexpr int32_t kChipSize = 32;
// The chip sheet holds 15 chips per 64-pixel column: allies left, enemies right.
constexpr int32_t kChipsPerColumn = 15;
constexpr int32_t kChipColumnWidth = 64;

// Chip 17 lies in column 1, row 2, so its source is (64, 64) for an ally and (96, 64) for an
// enemy. The leader mark comes last, over the chip's top right quarter.
void DrawChipCell(SD* target, int32_t x, int32_t y, const UnitRecord& unit, bool marked,
                  int32_t halfOffset) {
    const int32_t chip = ClassTable.CheckedVectorAt(unit.m_nClass).m_nChip;
    if (ChipOnSheet(chip)) {
        DDBlt(target, x, y, kChipSize, kChipSize,
              &ImageBank[marked ? kMapCharaMarkedSlot : kMapCharaSlot],
              (chip / kChipsPerColumn) * kChipColumnWidth + halfOffset,
              (chip % kChipsPerColumn) * kChipSize, 1);
    }
    if (unit.m_bLeader) {
        DDBlt(target, x + 16, y, 16, 16, &ImageBank[kAccessorySlot], 64, 16, 1);
    }
}

}  // namespace

void UnitRecord::DrawChip(SD*, int32_t, int32_t, int32_t) {}

void FriendRecord::DrawChip(SD* target, int32_t x, int32_t y, int32_t byDeployment) {
    if (m_nClass == 0 || m_bDown) return;
    const bool marked = (byDeployment ? m_bDeployed : m_bActed) != 0;
    DrawChipCell(target, x, y, *this, marked, 0);
}

void EnemyRecord::DrawChip(SD* target, int32_t x, int32_t y, int32_t) {
    if (m_nClass == 0 || m_bDown) return;
    DrawChipCell(target, x, y, *this, m_bActed != 0, kChipSize);
}
