/*
 * Gives a test its own folder on disk and makes it the process-wide game folder, so game paths
 * resolve inside it until the object removes it. Files go in through `Write`, which also refreshes
 * path lookup.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/game_path.h"

// A fresh folder for one test, made the game folder; removed afterwards.
class TempFolder {
public:
    TempFolder() {
        // `mkdtemp` replaces the X's in place, so it needs a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "quillfen_test_XXXXXX");
        path_ = mkdtemp(pattern.data());
        platform::SetGameFolder(path_);
    }
    ~TempFolder() {
        // The error-code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

    void Write(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the semicolon, so the file is complete before the cache
        // is dropped.
        std::ofstream(path_ / name, std::ios::binary) << bytes;
        platform::InvalidateGamePathCache();
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path path_;
};

// Little-endian bytes of int32 values, for building streams by hand.
inline std::string Le32(std::initializer_list<int32_t> values) {
    std::string out;
    for (int32_t v : values)
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return out;
}
