#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "player_process.h"

class TempFolder;

// Helpers of the whole-program tests that read what the player wrote: its
// report and its scene trace. Starting it is player_process.h's.

// "Report_Game.txt" of the folder, as UTF-8.
std::string ReportUtf8(const TempFolder& folder);

// The (scene, state) pairs of a scene trace, in order.
std::vector<std::pair<int, int>> TracedStates(const std::string& trace);

// Whether `wanted` occurs in `states` in this order (other entries between).
bool PassesInOrder(const std::vector<std::pair<int, int>>& states,
                   std::initializer_list<std::pair<int, int>> wanted);

// The states as "scene:state " text, for failure messages.
std::string TraceText(const std::vector<std::pair<int, int>>& states);
