/*
 * Keeps one process-wide atomic count that decides whether the cursor shows.
 */
#include "platform/window/mouse_cursor.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<int> g_displayCount{0};
}

int ShowCursor(bool show) {
    // Returns the new count: hiding from 0 gives -1.
    return show ? ++g_displayCount : --g_displayCount;
}

bool CursorShown() {
    return g_displayCount.load() >= 0;
}

void ResetCursorCount() {
    g_displayCount.store(0);
}

}  // namespace platform
