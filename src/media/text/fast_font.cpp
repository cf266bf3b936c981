/*
 * Assigns the cells of one sheet surface to two-byte characters in the order they are added, and
 * blits cells from it to a target. Create sets the cell size and grid that the other methods rely
 * on, so it comes first. Add only records a cell's position and paints nothing; DrawChar finds
 * that position through the character's code.
 */
#include "media/text/fast_font.h"

#include "media/draw/dd_blt.h"
#include "media/draw/dd_surface.h"

bool FastFont::Create(int32_t cellWidth, int32_t cellHeight, int32_t columns, int32_t rows) {
    Release();
    if (cellWidth <= 0 || cellHeight <= 0 || columns <= 0 || rows <= 0) return false;
    m_nCellWidth = cellWidth;
    m_nCellHeight = cellHeight;
    m_nColumns = columns;
    m_nRows = rows;
    m_nCapacity = columns * rows;
    return DDCreateSurface(&m_Sheet, cellWidth * columns, cellHeight * rows, 1, 0,
                           DTMEMORYTYPE_VIDEO_RT, 0, 0);
}

void FastFont::Release() {
    DDReleaseSurface(&m_Sheet);
    m_Glyphs.clear();
    m_FirstEntry.clear();
    m_nUsed = 0;
}

// Lead byte high, trail byte low: 0x82 0xA0 gives 0x82A0. A missing byte counts as 0.
uint16_t FastFont::Code(std::string_view twoByteChar) {
    uint8_t lead = twoByteChar.size() > 0 ? uint8_t(twoByteChar[0]) : 0;
    uint8_t trail = twoByteChar.size() > 1 ? uint8_t(twoByteChar[1]) : 0;
    return uint16_t(lead << 8 | trail);
}

bool FastFont::Add(std::string_view twoByteChar) {
    if (m_nUsed >= m_nCapacity) return false;
    FastFontGlyph glyph;
    for (size_t i = 0; i < 2 && i < twoByteChar.size(); ++i) glyph.szChar[i] = twoByteChar[i];
    glyph.nCell = m_nUsed;
    glyph.nX = CellX(m_nUsed);
    glyph.nY = CellY(m_nUsed);
    // emplace keeps an existing entry, so a character added twice uses up a second cell but is
    // still drawn from its first.
    m_FirstEntry.emplace(Code(twoByteChar), int32_t(m_Glyphs.size()));
    m_Glyphs.push_back(glyph);
    ++m_nUsed;
    return true;
}

// Bypasses the glyph list and takes the sheet as sixteen cells to a row, whatever m_nColumns is:
// code 65 is column 1, row 4.
void FastFont::DrawCell(SD* target, int32_t x, int32_t y, uint8_t code, int32_t transparent) {
    DDBlt(target, x, y, m_nCellWidth, m_nCellHeight, &m_Sheet, (code % 16) * m_nCellWidth,
          (code / 16) * m_nCellHeight, transparent);
}

bool FastFont::DrawChar(SD* target, int32_t x, int32_t y, std::string_view twoByteChar,
                        int32_t transparent) {
    auto found = m_FirstEntry.find(Code(twoByteChar));
    if (found == m_FirstEntry.end()) return false;
    const FastFontGlyph& glyph = m_Glyphs[size_t(found->second)];
    DDBlt(target, x, y, m_nCellWidth, m_nCellHeight, &m_Sheet, glyph.nX, glyph.nY, transparent);
    return true;
}
