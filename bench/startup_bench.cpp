// Start-up time of the real player: a headless run on a copy of the sample
// game, from exec to the end of the first title frame (the run closes after
// that frame). Wall time is the benchmark's time; the child's CPU time (user
// + system) is the "cpu_ms" counter.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The build folder: the benchmark programs sit in its "bench" folder.
fs::path BuildFolder() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path();
}

// A private copy of the sample game, so the runs write nothing into the build's.
const fs::path& GameCopy() {
    static const fs::path copy = [] {
        const fs::path target = fs::temp_directory_path() / ("quillfen-startup-" + std::to_string(getpid()));
        std::error_code ec;
        fs::remove_all(target, ec);
        fs::copy(BuildFolder() / "sample-game", target, fs::copy_options::recursive, ec);
        if (ec) std::fprintf(stderr, "cannot copy the sample game: %s\n", ec.message().c_str());
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(GameCopy(), ignored);
        });
        return target;
    }();
    return copy;
}

double Seconds(const timeval& t) {
    return double(t.tv_sec) + double(t.tv_usec) * 1e-6;
}

void BM_StartToFirstTitleFrame(benchmark::State& state) {
    const std::string binary = (BuildFolder() / "quillfen").string();
    const std::string game = GameCopy().string();
    std::vector<std::string> env = {"QUILLFEN_HEADLESS=1", "QUILLFEN_EXIT_AFTER_FRAMES=1",
                                    "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    double cpuTotal = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            std::vector<char*> envp;
            for (std::string& e : env) envp.push_back(e.data());
            envp.push_back(nullptr);
            char* argv[] = {const_cast<char*>(binary.c_str()), const_cast<char*>(game.c_str()),
                            nullptr};
            execve(binary.c_str(), argv, envp.data());
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            state.SkipWithError("the player did not start and end cleanly");
            break;
        }
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(wall.count());
        cpuTotal += Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    }
    state.counters["cpu_ms"] =
        benchmark::Counter(cpuTotal * 1000.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartToFirstTitleFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
