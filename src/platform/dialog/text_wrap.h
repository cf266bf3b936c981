#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Width in pixels of a piece of Shift-JIS text in the font being laid out.
using TextWidthFn = std::function<int(std::string_view sjis)>;

// Breaks Shift-JIS text into lines no wider than `maxWidth`, as the Windows
// text output with word breaks does: line feeds (CR LF, LF or a lone CR) are
// kept as breaks; a line breaks at the last space that fits (the spaces at
// the break are dropped), or between two characters when either is a
// two-byte one (Japanese text breaks anywhere); a single-byte word wider
// than the whole line is broken between its characters. A paragraph that is
// empty gives an empty line.
std::vector<std::string> WrapText(std::string_view sjis, int maxWidth, const TextWidthFn& width);

}  // namespace platform
