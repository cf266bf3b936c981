#pragma once

#include <string>
#include <string_view>

namespace platform {

// Shift-JIS (code page 932: 0x5C is the backslash, NEC and IBM extensions
// decode) to UTF-8. Invalid or cut bytes become U+FFFD, never an error.
std::string SjisToUtf8(std::string_view sjis);
// UTF-8 to code page 932. Characters without a mapping become '?'.
std::string Utf8ToSjis(std::string_view utf8);

}  // namespace platform
