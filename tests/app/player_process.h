#pragma once

// The real player as a child process for the whole-program tests: headless
// (or on the test's X display), on a game folder, with extra environment
// variables, its standard error collected and optionally a file-size limit.
#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The player of this build.
std::filesystem::path PlayerBinary();

struct PlayerOptions {
    std::map<std::string, std::string> env;
    std::filesystem::path binary;         // empty: PlayerBinary()
    std::optional<rlim_t> fileSizeLimit;  // RLIMIT_FSIZE in bytes
    int limitSeconds = 120;               // then it is killed
    // A real window on the X display of $DISPLAY (SDL's X11 driver) instead
    // of none.
    bool onDisplay = false;
};

class PlayerProcess {
public:
    PlayerProcess(const std::filesystem::path& folder, PlayerOptions options);
    PlayerProcess(const PlayerProcess&) = delete;
    PlayerProcess& operator=(const PlayerProcess&) = delete;
    ~PlayerProcess();  // a player still running is killed

    pid_t Pid() const { return pid_; }
    bool Running();
    // The exit status; 128 + the signal when a signal ended it; -1 when it
    // did not end within the time limit (it is then killed).
    int Wait();
    // What it wrote to standard error so far (UTF-8).
    const std::string& StandardError();
    // Waits up to `ms` until it handles `signal` itself (its handler is installed).
    bool WaitUntilHandling(int signal, int ms);

private:
    void Drain();
    int Finish(int status);

    pid_t pid_ = -1;
    int errFd_ = -1;
    std::optional<int> status_;
    std::string stderr_;
    int limitSeconds_ = 120;
};

// Starts the player and waits for its status.
int RunPlayer(const std::filesystem::path& folder, const std::map<std::string, std::string>& env,
              int limitSeconds = 120);

// One scripted key press: down on `frame`, up on the next poll.
struct Press {
    int frame;
    const char* key;
};
// The key script (QUILLFEN_KEY_SCRIPT) of these presses.
std::string KeyScript(const std::vector<Press>& presses);
