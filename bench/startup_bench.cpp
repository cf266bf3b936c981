// Start-up time of the real player: a headless run on a copy of the sample
// game, from exec to its first title frame, told by the first line of its
// scene trace (a FIFO here). The benchmark's time is that wall time; the
// "cpu_ms" counter is the player's CPU time (user + system) by then, in the
// kernel's clock ticks. The run closes after that frame: "run_ms" and
// "run_cpu_ms" are the whole run, shut-down included.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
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

// User + system CPU seconds of a running process (all its threads).
double ProcessCpuSeconds(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), {});
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    // Fields 14 and 15 (utime, stime); the third after the name is field 3.
    for (int index = 3; index <= 15 && fields >> field; ++index)
        if (index >= 14) ticks += std::stod(field);
    return ticks / double(sysconf(_SC_CLK_TCK));
}

// Waits for the first line on `fd` (the trace FIFO); false after 30 s or at its end.
bool WaitForLine(int fd) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    char c = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        const ssize_t n = read(fd, &c, 1);
        if (n == 1 && c == '\n') return true;
        if (n == 0 && (p.revents & POLLHUP)) return false;
    }
    return false;
}

void BM_StartToFirstTitleFrame(benchmark::State& state) {
    const std::string binary = (BuildFolder() / "quillfen").string();
    const std::string game = GameCopy().string();
    const std::string fifo = game + ".trace";
    unlink(fifo.c_str());
    if (mkfifo(fifo.c_str(), 0600) != 0) {
        state.SkipWithError("cannot make the trace FIFO");
        return;
    }
    std::vector<std::string> env = {"QUILLFEN_HEADLESS=1", "QUILLFEN_EXIT_AFTER_FRAMES=1",
                                    "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                    "QUILLFEN_TRACE=" + fifo};
    double cpuTotal = 0, runTotal = 0, runCpuTotal = 0;
    for (auto _ : state) {
        // Opened without waiting for the writer, so a player that fails early cannot hang us.
        const int trace = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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
        const bool framed = pid > 0 && trace >= 0 && WaitForLine(trace);
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
        const double cpu = framed ? ProcessCpuSeconds(pid) : 0;
        if (trace >= 0) close(trace);
        int status = 0;
        rusage usage{};
        const bool ended = pid > 0 && wait4(pid, &status, 0, &usage) == pid;
        const std::chrono::duration<double> run = std::chrono::steady_clock::now() - start;
        if (!framed || !ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the player did not show its title and end cleanly");
            break;
        }
        state.SetIterationTime(wall.count());
        cpuTotal += cpu;
        runTotal += run.count();
        runCpuTotal += Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    }
    unlink(fifo.c_str());
    using benchmark::Counter;
    state.counters["cpu_ms"] = Counter(cpuTotal * 1000.0, Counter::kAvgIterations);
    state.counters["run_ms"] = Counter(runTotal * 1000.0, Counter::kAvgIterations);
    state.counters["run_cpu_ms"] = Counter(runCpuTotal * 1000.0, Counter::kAvgIterations);
}
BENCHMARK(BM_StartToFirstTitleFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
