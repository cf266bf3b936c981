/*
 * Turns the player's report and scene trace into values that tests can compare, and formats traced
 * states for failure messages.
 */
#include "player_run.h"

#include <algorithm>
#include <sstream>

#include "platform/text_codec.h"
#include "support/temp_folder.h"

std::string ReportUtf8(const TempFolder& folder) {
    return platform::SjisToUtf8(folder.Read("Report_Game.txt"));
}

std::vector<std::pair<int, int>> TracedStates(const std::string& trace) {
    std::vector<std::pair<int, int>> states;
    std::istringstream in(trace);
    std::string word;
    int step = 0, poll = 0, scene = 0, state = 0;
    // Each number follows a label word, which is read and dropped. The loop ends at the first line
    // that doesn't fit, keeping the pairs before it.
    while (in >> word >> step >> word >> poll >> word >> scene >> word >> state)
        states.emplace_back(scene, state);
    return states;
}

bool PassesInOrder(const std::vector<std::pair<int, int>>& states,
                   std::initializer_list<std::pair<int, int>> wanted) {
    auto at = states.begin();
    for (const auto& w : wanted) {
        at = std::find(at, states.end(), w);
        if (at == states.end()) return false;
        // Steps past the match, so a pair listed twice in `wanted` must occur twice in `states`.
        ++at;
    }
    return true;
}

std::string TraceText(const std::vector<std::pair<int, int>>& states) {
    std::string text;
    for (const auto& [scene, state] : states)
        text += std::to_string(scene) + ":" + std::to_string(state) + " ";
    return text;
}
