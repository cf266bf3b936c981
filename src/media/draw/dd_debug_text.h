#pragma once

#include <cstdint>
#include <string_view>

struct SD;

// Text from a bitmap font sheet of 16 × 16 cells of cw × ch pixels: byte b
// takes the cell in row b ÷ 16, column b mod 16 (half-width katakana moved
// into the rows of control codes); a line feed starts the next line.
void DDDrawDebugText(SD* dst, int32_t x, int32_t y, int32_t cw, int32_t ch, SD* font,
                     std::string_view text);
// The same with a format; the text is cut to 255 characters.
void DDDebugPrintf(SD* dst, int32_t x, int32_t y, int32_t cw, int32_t ch, SD* font,
                   const char* format, ...) __attribute__((format(printf, 7, 8)));
