// Game paths and the Shift-JIS codec on arbitrary bytes: no crash, and no
// resolved path outside the game folder.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/game_path.h"
#include "platform/text_codec.h"

namespace fs = std::filesystem;

namespace {

// Builds the temporary game tree once per process and hands it to the platform. It returns the
// folder the platform then reports, so CheckInside compares resolved paths with that form.
const fs::path& Folder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "quillfen-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) abort();
        fs::path game = fs::path(pattern) / "game";
        fs::create_directories(game / "Data" / "ソフト");
        std::ofstream(game / "Data" / "ソフト" / "a.txt") << "x";
        // The name starts with byte 0x83, which cannot begin a UTF-8 sequence, so the tree also
        // holds a name that is not UTF-8.
        std::ofstream(game / "\x83\x51.txt") << "x";
        platform::SetGameFolder(game);
        return platform::GameFolder();
    }();
    return folder;
}

// The comparison is textual and follows no symbolic links. A sibling such as "../x" aborts on its
// first part, and an empty result means that no relative path could be formed.
void CheckInside(const std::optional<fs::path>& host) {
    if (!host) return;
    fs::path relative = host->lexically_relative(Folder());
    if (relative.empty()) abort();
    for (const auto& part : relative) {
        if (part == "..") abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Must run first: it sets the game folder that both resolvers below work in.
    Folder();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string utf8 = platform::SjisToUtf8(input);
    platform::Utf8ToSjis(input);
    platform::Utf8ToSjis(utf8);
    CheckInside(platform::ResolveExisting(input));
    CheckInside(platform::ResolveForWrite(input));
    return 0;
}
