#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/game_path.h"

// A temporary game folder for the test's lifetime (the game paths resolve in it).
class AppTestFolder {
public:
    AppTestFolder() : previous_(platform::GameFolder()) {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() /
                ("quillfen_app_" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(path_);
        platform::SetGameFolder(path_);
    }
    ~AppTestFolder() {
        platform::SetGameFolder(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }
    // The bytes of a file under the folder; empty when it is missing.
    std::string Read(const std::filesystem::path& relative) const {
        std::ifstream file(path_ / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};
