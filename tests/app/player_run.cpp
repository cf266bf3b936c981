#include "player_run.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "platform/text_codec.h"
#include "support/temp_folder.h"

namespace {

std::filesystem::path PlayerBinary() {
    if (const char* dir = std::getenv("QUILLFEN_BINARY_DIR"))
        return std::filesystem::path(dir) / "quillfen";
    // The test programs sit in the build's "tests" folder, the player one above.
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() /
           "quillfen";
}

}  // namespace

int RunPlayer(const std::filesystem::path& folder, const std::map<std::string, std::string>& env,
              int limitSeconds) {
    std::vector<std::string> entries = {"QUILLFEN_HEADLESS=1", "SDL_VIDEODRIVER=dummy",
                                        "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=1"};
    for (const auto& [name, value] : env) entries.push_back(name + "=" + value);
    const std::string binary = PlayerBinary().string();
    const std::string game = folder.string();
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> envp;
        for (std::string& e : entries) envp.push_back(e.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(binary.c_str()), const_cast<char*>(game.c_str()),
                        nullptr};
        execve(binary.c_str(), argv, envp.data());
        std::fprintf(stderr, "cannot start %s: %s\n", binary.c_str(), std::strerror(errno));
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

std::string ReportUtf8(const TempFolder& folder) {
    return platform::SjisToUtf8(folder.Read("Report_Game.txt"));
}

std::string KeyScript(const std::vector<Press>& presses) {
    std::string script;
    for (const Press& p : presses)
        script += std::to_string(p.frame) + " down " + p.key + "\n" + std::to_string(p.frame + 1) +
                  " up " + p.key + "\n";
    return script;
}

std::vector<std::pair<int, int>> TracedStates(const std::string& trace) {
    std::vector<std::pair<int, int>> states;
    std::istringstream in(trace);
    std::string word;
    int step = 0, poll = 0, scene = 0, state = 0;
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
