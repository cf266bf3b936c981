/*
 * Starts the player in a forked child with an environment built here, and gathers its standard
 * error through a pipe while waiting for it to end. The constructor sets pid_ and errFd_; Running
 * and Wait then poll the child, empty the pipe as they go, and hand the raw wait status to Finish.
 * status_ is filled once the child has been reaped, and from then on no method signals or waits
 * for that pid again.
 */
#include "player_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <thread>
#include <vector>

std::filesystem::path PlayerBinary() {
    if (const char* dir = std::getenv("QUILLFEN_BINARY_DIR"))
        return std::filesystem::path(dir) / "quillfen";
    // The test programs sit in the build's "tests" folder, the player one above.
    std::error_code ec;
    // For a test at /b/tests/t this gives /b/quillfen. With an error code passed in, a failed
    // read_symlink yields an empty path instead of throwing, and the result is the relative path
    // "quillfen".
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() /
           "quillfen";
}

PlayerProcess::PlayerProcess(const std::filesystem::path& folder, PlayerOptions options)
    : limitSeconds_(options.limitSeconds) {
    // The child sees just these entries, not the test's own environment: a variable the player
    // needs must be added here or come in through options.env.
    std::vector<std::string> entries = {"SDL_AUDIODRIVER=dummy"};
    if (options.onDisplay) {
        // SDL unloads the X and GL libraries at exit, leaving what they held
        // looking leaked: no leak check on a display.
        entries.push_back("ASAN_OPTIONS=detect_leaks=0");
        entries.push_back("SDL_VIDEODRIVER=x11");
        for (const char* name : {"DISPLAY", "XAUTHORITY"}) {
            if (const char* value = std::getenv(name))
                entries.push_back(std::string(name) + "=" + value);
        }
    } else {
        entries.push_back("ASAN_OPTIONS=detect_leaks=1");
        entries.push_back("QUILLFEN_HEADLESS=1");
        entries.push_back("SDL_VIDEODRIVER=dummy");
    }
    for (const auto& [name, value] : options.env) entries.push_back(name + "=" + value);
    const std::string binary = (options.binary.empty() ? PlayerBinary() : options.binary).string();
    const std::string game = folder.string();
    int err[2];
    // Close-on-exec drops both pipe ends in the player; the copy dup2 makes on descriptor 2 does
    // not inherit the flag and stays open. If no pipe can be made, pid_ stays -1 and Wait returns
    // -1.
    if (pipe2(err, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(err[1], STDERR_FILENO);
        if (options.fileSizeLimit) {
            // Set between fork and execve, the limit binds the player alone and the test can go on
            // writing files of any size.
            const rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<char*> envp;
        for (std::string& e : entries) envp.push_back(e.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(binary.c_str()), const_cast<char*>(game.c_str()),
                        nullptr};
        execve(binary.c_str(), argv, envp.data());
        std::fprintf(stderr, "cannot start %s: %s\n", binary.c_str(), std::strerror(errno));
        // _exit skips the exit handlers and stdio buffers copied from the test program, which exit
        // would run and flush a second time.
        _exit(127);
    }
    close(err[1]);
    errFd_ = err[0];
    // Without O_NONBLOCK, Drain would hang on a player that is running but has nothing to say.
    fcntl(errFd_, F_SETFL, O_NONBLOCK);
}

PlayerProcess::~PlayerProcess() {
    // A reaped pid may already belong to another process, so the kill depends on status_ being
    // empty.
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    if (errFd_ >= 0) close(errFd_);
}

void PlayerProcess::Drain() {
    if (errFd_ < 0) return;
    char buffer[4096];
    // Ends at 0 (no writer left) or -1 (nothing to read now). It has to run regularly while the
    // player lives, since a full pipe would block the player's next write.
    ssize_t n;
    while ((n = read(errFd_, buffer, sizeof buffer)) > 0) stderr_.append(buffer, size_t(n));
}

int PlayerProcess::Finish(int status) {
    // An exit code passes unchanged; an end by SIGTERM (15) becomes 143.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    Drain();
    return *status_;
}

bool PlayerProcess::Running() {
    if (status_ || pid_ <= 0) return false;
    Drain();
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
    Finish(status);
    return false;
}

int PlayerProcess::Wait() {
    if (status_) return *status_;
    if (pid_ <= 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds_);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        Drain();
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            Finish(status);
            // Finish has just stored 137 for the SIGKILL; -1 replaces it so that later calls of
            // Wait report the timeout too.
            status_ = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return Finish(status);
}

const std::string& PlayerProcess::StandardError() {
    Drain();
    return stderr_;
}

bool PlayerProcess::WaitUntilHandling(int signal, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The mask holds signal n in bit n - 1: SIGTERM (15) is 0x4000.
    const unsigned long long bit = 1ull << (signal - 1);
    // Running also reaps a player that has ended, so its early end stops the wait at once.
    while (std::chrono::steady_clock::now() < deadline && Running()) {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("SigCgt:", 0) == 0 &&
                (std::strtoull(line.c_str() + 7, nullptr, 16) & bit) != 0)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

int RunPlayer(const std::filesystem::path& folder, const std::map<std::string, std::string>& env,
              int limitSeconds) {
    PlayerProcess player(folder, {env, {}, std::nullopt, limitSeconds});
    return player.Wait();
}

std::string KeyScript(const std::vector<Press>& presses) {
    std::string script;
    // {30, "Z"} becomes the lines "30 down Z" and "31 up Z".
    for (const Press& p : presses)
        script += std::to_string(p.frame) + " down " + p.key + "\n" + std::to_string(p.frame + 1) +
                  " up " + p.key + "\n";
    return script;
}
