/*
 * Parses a text script of key presses and replays it into the key table, one frame per input poll.
 * LoadKeyScript builds a complete, sorted list before it publishes it under the mutex.
 * AdvanceKeyScript then walks that list with a cursor and passes due entries to SetKeyDown. The
 * list, cursor, frame counter and loaded flag belong together and change under the same lock.
 */
#include "platform/input/key_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/input/key_state.h"

namespace platform {

namespace {

struct ScriptLine {
    int frame;
    int vk;
    bool down;
};

std::mutex g_mutex;
std::vector<ScriptLine> g_lines;  // sorted by frame, file order kept within a frame
// Index of the first line not yet applied; it only moves forward until a script is loaded or
// cleared.
size_t g_next = 0;
int g_frame = 0;
bool g_loaded = false;

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Accepts a number only if it uses up the whole text and fits an int, so "12a" and a bare "0x"
// fail. A minus sign can pass, which is why callers check the range themselves.
bool ParseInt(std::string_view s, int& value) {
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        base = 16;
    }
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

bool KeyCodeFromName(std::string_view name, int& vk) {
    // Two or more characters starting with a digit are a code, so "13" is key code 13 and "0x41"
    // is 65. A single digit falls through to the key names, so "5" means the digit key.
    if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0])) && name.size() > 1) {
        return ParseInt(name, vk) && vk >= 0 && vk <= 255;
    }
    std::string n = Lower(name);
    if (n.size() == 1 && ((n[0] >= 'a' && n[0] <= 'z') || (n[0] >= '0' && n[0] <= '9'))) {
        // Virtual-key codes of letters and digits equal their upper-case ASCII values, so "a"
        // gives 0x41.
        vk = std::toupper(static_cast<unsigned char>(n[0]));
        return true;
    }
    if (n.size() >= 2 && n[0] == 'f') {
        int f = 0;
        // A lone "f" was already taken as the letter above. "f5" gives VK_F1 + 4, while "f25" is
        // out of range and ends up unknown.
        if (ParseInt(std::string_view(n).substr(1), f) && f >= 1 && f <= 24) {
            vk = VK_F1 + f - 1;
            return true;
        }
    }
    static const std::pair<const char*, int> kNames[] = {
        {"left", VK_LEFT},   {"right", VK_RIGHT},     {"up", VK_UP},
        {"down", VK_DOWN},   {"return", VK_RETURN},   {"enter", VK_RETURN},
        {"space", VK_SPACE}, {"escape", VK_ESCAPE},   {"esc", VK_ESCAPE},
        {"tab", VK_TAB},     {"back", VK_BACK},       {"backspace", VK_BACK},
        {"shift", VK_SHIFT}, {"control", VK_CONTROL}, {"ctrl", VK_CONTROL},
        {"alt", VK_MENU},
    };
    for (const auto& [text, code] : kNames) {
        if (n == text) {
            vk = code;
            return true;
        }
    }
    return false;
}

bool LoadKeyScript(std::string_view text, std::string* error) {
    // Lines collect in a local list, so a bad line returns without touching the script in use.
    std::vector<ScriptLine> lines;
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string frameText, action, key, extra;
        // Blank lines and those holding only a comment have no first word and are skipped, though
        // they still count for the line number in errors.
        if (!(words >> frameText)) continue;
        ScriptLine entry{};
        // Exactly three words are required; a fourth one makes the line an error.
        bool ok = (words >> action >> key) && !(words >> extra) &&
                  ParseInt(frameText, entry.frame) && entry.frame >= 0 &&
                  KeyCodeFromName(key, entry.vk);
        std::string act = Lower(action);
        ok = ok && (act == "down" || act == "up");
        if (!ok) {
            if (error) *error = "key script line " + std::to_string(number) + ": " + line;
            return false;
        }
        entry.down = act == "down";
        lines.push_back(entry);
    }
    // Lines may come in any frame order. The stable sort keeps a down and an up of the same key
    // within one frame in the order written.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const ScriptLine& a, const ScriptLine& b) { return a.frame < b.frame; });
    std::lock_guard lock(g_mutex);
    g_lines = std::move(lines);
    g_next = 0;
    g_frame = 0;
    g_loaded = true;
    return true;
}

bool LoadKeyScriptFile(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open key script " + file.string();
        return false;
    }
    std::ostringstream text;
    // Binary reading keeps carriage returns, which the word splitting in LoadKeyScript treats as
    // white space.
    text << in.rdbuf();
    return LoadKeyScript(text.str(), error);
}

// Keys the script has set keep their state, since only the script itself is dropped.
void ClearKeyScript() {
    std::lock_guard lock(g_mutex);
    g_lines.clear();
    g_next = 0;
    g_frame = 0;
    g_loaded = false;
}

bool HasKeyScript() {
    std::lock_guard lock(g_mutex);
    return g_loaded;
}

void AdvanceKeyScript() {
    std::lock_guard lock(g_mutex);
    if (!g_loaded) return;
    // With lines at frames 0, 0 and 3, the first call applies two, the next two calls apply none
    // and the fourth applies the last.
    while (g_next < g_lines.size() && g_lines[g_next].frame <= g_frame) {
        SetKeyDown(g_lines[g_next].vk, g_lines[g_next].down);
        ++g_next;
    }
    // The counter stops at its maximum because overflowing a signed int is undefined.
    if (g_frame < INT32_MAX) ++g_frame;
}

int KeyScriptFrame() {
    std::lock_guard lock(g_mutex);
    return g_frame;
}

}  // namespace platform
