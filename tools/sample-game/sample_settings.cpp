#include "sample_settings.h"

#include <fstream>

namespace sample_game {

bool WriteSampleSettings(const std::filesystem::path& folder) {
    // The 2-D back-end (the kit's default), music on, full effect volume, a window at the
    // desktop's depth, 60 frames a second, automatic vertical sync and no
    // frame-rate text.
    static const char kSettings[] =
        "Direct3D=0\r\n"
        "Bgm=1\r\n"
        "SeVolume=0\r\n"
        "WindowMode=1\r\n"
        "Bpp=0\r\n"
        "FrameRate=60\r\n"
        "VSync=2\r\n"
        "TestMode=0\r\n"
        "Exit\r\n";
    std::ofstream out(folder / "System.ini", std::ios::binary);
    out << kSettings;
    return static_cast<bool>(out.flush());
}

}  // namespace sample_game
