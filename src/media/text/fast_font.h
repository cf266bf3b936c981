#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "media/draw/sd.h"

// One cached full-width character: its two bytes and where its cell lies.
struct FastFontGlyph {
    char szChar[3] = {};
    int32_t nCell = 0;
    int32_t nX = 0, nY = 0;
};

// A glyph cache: a colour-keyed sheet of equal cells and the list of the
// characters put into it, in insertion order.
class FastFont {
public:
    FastFont() = default;
    ~FastFont() = default;  // the owner releases the sheet while the layer is up
    FastFont(const FastFont&) = delete;
    FastFont& operator=(const FastFont&) = delete;

    // Makes the sheet of columns × rows cells; false when it cannot be made.
    bool Create(int32_t cellWidth, int32_t cellHeight, int32_t columns, int32_t rows);
    void Release();

    // Takes the next free cell for a two-byte character; false when full.
    bool Add(std::string_view twoByteChar);
    // Copies the cell of a single-byte code (cells in code order, 16 a row).
    void DrawCell(SD* target, int32_t x, int32_t y, uint8_t code, int32_t transparent);
    // Copies the cell of a cached character; false when it is not cached.
    bool DrawChar(SD* target, int32_t x, int32_t y, std::string_view twoByteChar,
                  int32_t transparent);

    // Top-left corner of cell i on the sheet.
    int32_t CellX(int32_t cell) const { return (cell % m_nColumns) * m_nCellWidth; }
    int32_t CellY(int32_t cell) const { return (cell / m_nColumns) * m_nCellHeight; }

    int32_t m_nCellWidth = 0, m_nCellHeight = 0;
    int32_t m_nColumns = 0, m_nRows = 0, m_nCapacity = 0;
    SD m_Sheet;
    std::vector<FastFontGlyph> m_Glyphs;
    int32_t m_nUsed = 0;

private:
    static uint16_t Code(std::string_view twoByteChar);
    // First list entry of each character, so a draw needs no list walk.
    std::unordered_map<uint16_t, int32_t> m_FirstEntry;
};
