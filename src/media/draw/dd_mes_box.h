#pragma once

#include <cstdint>
#include <string_view>

// A message box over the full-screen display (Shift-JIS text and caption);
// returns the button pressed, 0 when the display cannot show a dialog.
int32_t DDMesBox(std::string_view text, std::string_view caption, uint32_t type);
