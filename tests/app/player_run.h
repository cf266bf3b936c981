#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

class TempFolder;

// Helpers of the whole-program tests: start the real player headless on a
// game folder with scripted keys, and read what it wrote.

// Runs the player on `folder` with these extra environment variables; its
// exit status, or -1 when it did not end within the time limit (it is killed).
int RunPlayer(const std::filesystem::path& folder, const std::map<std::string, std::string>& env,
              int limitSeconds = 120);

// "Report_Game.txt" of the folder, as UTF-8.
std::string ReportUtf8(const TempFolder& folder);

// One scripted key press: down on `frame`, up on the next poll.
struct Press {
    int frame;
    const char* key;
};

// The key script of these presses.
std::string KeyScript(const std::vector<Press>& presses);

// The (scene, state) pairs of a scene trace, in order.
std::vector<std::pair<int, int>> TracedStates(const std::string& trace);

// Whether `wanted` occurs in `states` in this order (other entries between).
bool PassesInOrder(const std::vector<std::pair<int, int>>& states,
                   std::initializer_list<std::pair<int, int>> wanted);

// The states as "scene:state " text, for failure messages.
std::string TraceText(const std::vector<std::pair<int, int>>& states);
