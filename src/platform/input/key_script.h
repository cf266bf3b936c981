#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Scripted keys for tests and whole-program runs. A script holds lines
//     <frame> down <key>
//     <frame> up <key>
// where <frame> counts input polls from 0, <key> is a name (A..Z, 0..9,
// F1..F24, Left, Right, Up, Down, Return, Space, Escape, Tab, Back, Shift,
// Control, Alt) or a virtual-key code of two or more digits (decimal, or 0x
// hex); a single digit names its digit key. '#' starts a comment.
// Loading replaces any script and restarts at frame 0; on an error the old
// script is kept and `error` names the line.
bool LoadKeyScript(std::string_view text, std::string* error = nullptr);
bool LoadKeyScriptFile(const std::filesystem::path& file, std::string* error = nullptr);
void ClearKeyScript();
bool HasKeyScript();

// Game side, once per input poll: applies the lines of every frame up to the
// current one to the key table, then counts the frame. Nothing without a script.
void AdvanceKeyScript();
// The frame the next AdvanceKeyScript applies.
int KeyScriptFrame();

// The code of a key name (case-insensitive) or number; false when unknown.
bool KeyCodeFromName(std::string_view name, int& vk);

}  // namespace platform
