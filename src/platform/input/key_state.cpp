/*
 * Holds one atomic flag per virtual-key code. SetKeyDown stores exactly the code it is given, and
 * the two sides of Shift, Control and Alt are merged only when IsKeyDown reads, so releasing one
 * side leaves the other counted.
 */
#include "platform/input/key_state.h"

#include <array>
#include <atomic>

namespace platform {

namespace {

std::array<std::atomic<bool>, 256> g_keys{};

bool Raw(int vk) {
    // Relaxed order is enough because no other data is published through a flag.
    return g_keys[static_cast<size_t>(vk)].load(std::memory_order_relaxed);
}

}  // namespace

bool IsKeyDown(int vk) {
    if (vk < 0 || vk > 255) return false;
    switch (vk) {
        case VK_SHIFT:
            return Raw(VK_SHIFT) || Raw(VK_LSHIFT) || Raw(VK_RSHIFT);
        case VK_CONTROL:
            return Raw(VK_CONTROL) || Raw(VK_LCONTROL) || Raw(VK_RCONTROL);
        case VK_MENU:
            return Raw(VK_MENU) || Raw(VK_LMENU) || Raw(VK_RMENU);
        default:
            return Raw(vk);
    }
}

void SetKeyDown(int vk, bool down) {
    if (vk < 0 || vk > 255) return;
    g_keys[static_cast<size_t>(vk)].store(down, std::memory_order_relaxed);
}

void ClearAllKeys() {
    for (auto& key : g_keys) key.store(false, std::memory_order_relaxed);
}

}  // namespace platform
