// Runs the Release player headless over a fixed play-through of the sample
// game (bench/whole_program_keys.txt: title, camp, world map, a stage with
// battles) and prints, per scene, the processor time per frame of the whole
// process, its peak resident memory and the frames counted there: the frames
// shown, by the game thread's steps or by the event thread while a stage
// event runs and the game thread waits for it (steps are listed apart).
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Copies the game to a temporary folder, runs the player there as a child process with a scripted
// environment, and reads back the cost log it writes. The log holds running totals, so costs come
// from the differences between neighbouring lines, each charged to the scene named on the earlier
// line. The log must be read after the child has ended and before the folder is removed. The table
// is printed only if the player exited with 0 and its log ends with the closing line.
constexpr int kFrames = 2600;
constexpr const char* kSceneNames[] = {"title", "camp", "world map", "stage", "battle"};

// One reading of the log. The processor time, frames and steps are totals up to that moment, not
// the cost of the scene named.
struct CostLine {
    int step = 0, scene = 0;
    uint64_t cpuUs = 0, peakKb = 0, frames = 0;
    uint32_t timeMs = 0;
};

struct SceneCost {
    uint64_t cpuUs = 0, peakKb = 0, frames = 0;
    int steps = 0;
};

// Returns the player's exit code, -1 if it could not be forked or waited for, or -2 if it did not
// exit normally, as when a signal ended it. A failed exec shows as 127.
int RunPlayer(const fs::path& game, const fs::path& costLog) {
    // The child gets this list instead of the caller's environment, so settings in the shell
    // cannot change the run; HOME alone is passed on.
    std::vector<std::string> env = {
        "QUILLFEN_HEADLESS=1",
        "SDL_VIDEODRIVER=dummy",
        "SDL_AUDIODRIVER=dummy",
        "QUILLFEN_RANDOM_SEED=1",
        "QUILLFEN_EXIT_AFTER_FRAMES=" + std::to_string(kFrames),
        std::string("QUILLFEN_KEY_SCRIPT=") + QUILLFEN_BENCH_KEYS,
        "QUILLFEN_COST_LOG=" + costLog.string(),
    };
    if (const char* home = std::getenv("HOME")) env.push_back(std::string("HOME=") + home);
    const std::string binary = QUILLFEN_BENCH_PLAYER;
    const std::string folder = game.string();
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(binary.c_str()), const_cast<char*>(folder.c_str()),
                        nullptr};
        execve(binary.c_str(), argv, envp.data());
        std::fprintf(stderr, "cannot start %s: %s\n", binary.c_str(), std::strerror(errno));
        // Leaves without flushing the stdio buffers copied by the fork, so a heading still
        // buffered there is not printed twice.
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

std::vector<CostLine> ReadCostLog(const fs::path& path) {
    std::vector<CostLine> lines;
    std::ifstream in(path);
    std::string word;
    CostLine l;
    // Each value follows a label, which is read and dropped. Reading stops at the first incomplete
    // or malformed entry, and a file that cannot be opened gives an empty list.
    while (in >> word >> l.step >> word >> l.scene >> word >> l.cpuUs >> word >> l.peakKb >> word >>
           l.timeMs >> word >> l.frames)
        lines.push_back(l);
    return lines;
}

}  // namespace

int main() {
    const fs::path work = fs::temp_directory_path() / ("quillfen-bench-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(work, ec);
    fs::create_directories(work, ec);
    fs::copy(QUILLFEN_BENCH_GAME, work / "game", fs::copy_options::recursive, ec);
    if (ec) {
        std::fprintf(stderr, "cannot copy the sample game: %s\n", ec.message().c_str());
        return 1;
    }
    const fs::path log = work / "cost.log";
    std::printf("Whole program (headless, %d frames of the sample game's play-through)\n", kFrames);
    const int status = RunPlayer(work / "game", log);
    const std::vector<CostLine> lines = ReadCostLog(log);
    // Done before the checks below, so a failed run does not leave its copy behind.
    fs::remove_all(work, ec);
    // An interval needs two lines, and scene -1 on the last one marks the end of the log.
    if (status != 0 || lines.size() < 2 || lines.back().scene != -1) {
        std::fprintf(stderr, "the player run failed (status %d, %zu cost lines)\n", status,
                     lines.size());
        return 1;
    }

    std::map<int, SceneCost> scenes;
    // Readings of 5000 µs in scene 0, 9000 in scene 1 and 20000 at the end charge 4000 to scene 0
    // and 11000 to scene 1. A scene entered again adds to its earlier sums.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        SceneCost& s = scenes[lines[i].scene];
        s.cpuUs += lines[i + 1].cpuUs - lines[i].cpuUs;
        s.frames += lines[i + 1].frames - lines[i].frames;
        s.steps += lines[i + 1].step - lines[i].step;
        s.peakKb = std::max(s.peakKb, lines[i + 1].peakKb);
    }
    std::printf("%-10s %8s %8s %14s %14s\n", "scene", "frames", "steps", "CPU ms/frame",
                "peak RSS MiB");
    SceneCost total;
    for (const auto& [scene, s] : scenes) {
        const char* name = scene >= 0 && scene < 5 ? kSceneNames[scene] : "?";
        // A scene with no frames shows 0 instead of dividing by zero; 52000 µs over 20 frames show
        // as 2.600.
        std::printf("%-10s %8" PRIu64 " %8d %14.3f %14.1f\n", name, s.frames, s.steps,
                    s.frames ? double(s.cpuUs) / 1000.0 / double(s.frames) : 0.0,
                    double(s.peakKb) / 1024.0);
        total.cpuUs += s.cpuUs;
        total.frames += s.frames;
        total.steps += s.steps;
        // Peaks belong to the one process, so the total takes the largest and does not add them.
        total.peakKb = std::max(total.peakKb, s.peakKb);
    }
    std::printf("%-10s %8" PRIu64 " %8d %14.3f %14.1f\n", "all", total.frames, total.steps,
                total.frames ? double(total.cpuUs) / 1000.0 / double(total.frames) : 0.0,
                double(total.peakKb) / 1024.0);
    // What the start cost before the first frame (the soundfont loads then).
    std::printf("start-up: %.1f ms of processor time before the first frame\n",
                double(lines.front().cpuUs) / 1000.0);
    return 0;
}
