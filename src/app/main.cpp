#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <system_error>

#include "app/frame_globals.h"
#include "app/run_options.h"
#include "app/win_main.h"
#include "platform/clock.h"
#include "platform/game_path.h"
#include "platform/process_signals.h"

// Program entry: the player of the game in the current folder, or in the
// folder given as the first argument (which becomes the current folder).
int main(int argc, char** argv) {
    platform::InstallProcessSignals();
    if (argc > 1) {
        std::error_code ec;
        std::filesystem::current_path(argv[1], ec);
        if (ec) {
            std::fprintf(stderr, "quillfen: cannot enter the game folder %s\n", argv[1]);
            return 1;
        }
        platform::SetGameFolder(std::filesystem::current_path(ec));
    }
    g_RunOptions = ReadRunOptions();
    if (g_RunOptions.bVirtualClock) platform::UseVirtualClock(true);
    try {
        return WinMain(g_RunOptions.bTestPlay ? SW_SHOW : SW_SHOWNORMAL);
    } catch (const std::bad_alloc&) {
        // The window thread itself ran out of memory: its window is gone and
        // the workers may still run, so the process ends at once, with the
        // reason on standard error and status 1.
        std::fputs("[エラー] メモリが不足しています！\n", stderr);
        std::fflush(nullptr);
        std::_Exit(1);
    }
}
