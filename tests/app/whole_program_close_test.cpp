// Closes the real player around the first stage's stage-start event, whose
// merchant message waits for a key: by the frame limit and by SIGTERM, from a
// few frames before the event starts to a few after. Every run must end; one
// still running 10 s after its close counts as hung.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "player_process.h"
#include "sample_game.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kHangSeconds = 10;
constexpr int kStage = 3, kStageFadeIn = 0, kStagePrepMenu = 1;

// New game, the camp's save, the world map to the first field and into it
// (poll 222); with `throughTheEvent` also the stage-start event's keys (its
// message, the shop left by its last entry, the last message). Without them
// the merchant's first message waits for ever.
std::vector<Press> ToTheFirstStage(bool throughTheEvent) {
    // clang-format off
    std::vector<Press> presses = {
        {30, "Z"},
        {60, "Down"}, {64, "Down"}, {68, "Down"}, {72, "Down"},
        {76, "Down"}, {80, "Down"}, {84, "Down"}, {88, "Down"},
        {100, "Z"}, {106, "Z"}, {112, "Up"}, {118, "Z"}, {126, "X"}, {134, "X"},
        {170, "Right"}, {176, "Right"}, {182, "Right"}, {188, "Right"}, {194, "Up"}, {200, "Up"},
        {216, "Up"}, {222, "Z"},
    };
    if (throughTheEvent) presses.insert(presses.end(), {{260, "Z"}, {270, "Up"}, {278, "Z"}, {288, "Z"}});
    // clang-format on
    return presses;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The step and poll of the first trace line of this scene and state; -1, -1 if none.
std::pair<int, int> FirstStepOf(const std::string& trace, int scene, int state) {
    std::istringstream lines(trace);
    std::string line;
    while (std::getline(lines, line)) {
        int step, poll, s, t;
        if (std::sscanf(line.c_str(), "step %d poll %d scene %d state %d", &step, &poll, &s, &t) ==
                4 &&
            s == scene && t == state)
            return {step, poll};
    }
    return {-1, -1};
}

// The step and poll of the trace's "end quit" line; -1, -1 if none.
std::pair<int, int> QuitStepOf(const std::string& trace) {
    const size_t at = trace.find("end quit ");
    int step = -1, poll = -1;
    if (at != std::string::npos)
        std::sscanf(trace.c_str() + at, "end quit step %d poll %d", &step, &poll);
    return {step, poll};
}

// The sample game in a folder of its own, and the player on it with the
// virtual clock, a trace and these keys.
struct PlayerRun {
    PlayerRun(bool throughTheEvent, int exitAfterFrames) {
        EXPECT_TRUE(sample_game::WriteSampleGame(game.path()));
        game.Write("keys.txt", KeyScript(ToTheFirstStage(throughTheEvent)));
        trace = game.path() / "run.trace";
        env = {{"QUILLFEN_VIRTUAL_CLOCK", "1"},
               {"QUILLFEN_KEY_SCRIPT", (game.path() / "keys.txt").string()},
               {"QUILLFEN_TRACE", trace.string()}};
        if (exitAfterFrames > 0)
            env["QUILLFEN_EXIT_AFTER_FRAMES"] = std::to_string(exitAfterFrames);
    }
    // Starts the player (again: the folder may be played more than once).
    void Start() {
        player.reset();
        fs::remove(trace);
        player = std::make_unique<PlayerProcess>(game.path(), PlayerOptions{env});
    }

    // Waits (up to a minute) until the trace holds `mark`, runs `close`, then
    // waits up to kHangSeconds for the end. False when the mark never came.
    bool CloseAt(const char* mark, const std::function<void()>& close) {
        const auto start = Clock::now();
        while (ReadText(trace).find(mark) == std::string::npos) {
            if (!player->Running() || Clock::now() - start > std::chrono::minutes(1)) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        close();
        const auto closed = Clock::now();
        while (player->Running() && Clock::now() - closed < std::chrono::seconds(kHangSeconds))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        seconds = std::chrono::duration<double>(Clock::now() - closed).count();
        status = player->Running() ? -1 : player->Wait();  // a hung player is killed with it
        return true;
    }

    TempFolder game;
    fs::path trace;
    std::map<std::string, std::string> env;
    std::unique_ptr<PlayerProcess> player;
    int status = -2;
    double seconds = -1;
};

// Starts the runs' players together, then closes each on a thread of its own
// (started after every player, so that no thread runs beside a fork).
void CloseAll(std::vector<std::unique_ptr<PlayerRun>>& runs,
              const std::function<bool(PlayerRun&, size_t)>& close) {
    for (auto& run : runs) run->Start();
    std::vector<std::thread> closers;
    std::vector<char> marked(runs.size(), 0);
    for (size_t i = 0; i < runs.size(); ++i)
        closers.emplace_back([&, i] { marked[i] = close(*runs[i], i) ? 1 : 0; });
    for (std::thread& closer : closers) closer.join();
    for (size_t i = 0; i < runs.size(); ++i) EXPECT_TRUE(marked[i]) << "run " << i;
}

TEST(WholeProgramCloseTest, ClosesAfterEachFrameAroundTheStageStartEventEnd) {
    // The step that runs the stage-start event: the first of the preparation
    // menu, after the event's own frames.
    PlayerRun probe(true, 400);
    probe.Start();
    ASSERT_TRUE(probe.CloseAt("end frames", [] {}));
    ASSERT_EQ(probe.status, 0) << ReadText(probe.trace);
    const auto [event, poll] = FirstStepOf(ReadText(probe.trace), kStage, kStagePrepMenu);
    ASSERT_GT(event, 0) << ReadText(probe.trace);
    ASSERT_GT(poll, event) << "the event ran its own frames";

    // A close after frames event − 5 … event − 1 comes before or as the event
    // starts; the message then waits for a key that never comes. After frames
    // event … event + 2 (the event closed by its keys) it comes after it.
    std::vector<int> limits;
    std::vector<std::unique_ptr<PlayerRun>> runs;
    for (int frames = event - 5; frames <= event + 2; ++frames) {
        limits.push_back(frames);
        runs.push_back(std::make_unique<PlayerRun>(frames >= event, frames));
    }
    CloseAll(runs, [](PlayerRun& run, size_t) { return run.CloseAt("end frames", [] {}); });
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i]->status, 0)
            << "closed after frame " << limits[i] << " (event " << event << ")\n"
            << ReadText(runs[i]->trace);
        std::printf("closed after frame %d (event at %d): ended %.3f s after the close\n",
                    limits[i], event, runs[i]->seconds);
    }
}

TEST(WholeProgramCloseTest, SigtermsAroundTheStageStartEventEnd) {
    // SIGTERM a little later each run, counted from the stage's first frame,
    // until a run was closed five frames into the event's message; four
    // players at a time, the step growing on a slow machine. Where each lands
    // depends on the machine's speed: only the end is checked, and the
    // landings are printed.
    constexpr int kAtOnce = 4, kMaxRuns = 64;
    double delayMs = 0;
    int runsDone = 0, furthest = -1;
    std::vector<std::unique_ptr<PlayerRun>> runs;
    for (int i = 0; i < kAtOnce; ++i) runs.push_back(std::make_unique<PlayerRun>(false, 0));
    while (furthest < 5 && runsDone < kMaxRuns) {
        const double stepMs = 0.5 * (1 + runsDone / 24);
        std::vector<double> delays;
        for (int i = 0; i < kAtOnce; ++i, delayMs += stepMs) delays.push_back(delayMs);
        CloseAll(runs, [&](PlayerRun& run, size_t i) {
            const pid_t pid = run.player->Pid();
            const auto wait = std::chrono::duration<double, std::milli>(delays[i]);
            return run.CloseAt("scene 3 state 0", [&] {
                std::this_thread::sleep_for(wait);
                kill(pid, SIGTERM);
            });
        });
        for (size_t i = 0; i < runs.size(); ++i) {
            const std::string trace = ReadText(runs[i]->trace);
            EXPECT_EQ(runs[i]->status, 0) << "SIGTERM " << delays[i] << " ms after the fade-in\n"
                                          << trace << runs[i]->player->StandardError();
            // The step that ran the event, and the frames the event ran.
            const auto [step, poll] = FirstStepOf(trace, kStage, kStagePrepMenu);
            const int eventFrames = step < 0 ? -1 : poll - step;
            if (eventFrames > furthest) furthest = eventFrames;
            if (step < 0)
                std::printf("SIGTERM %.1f ms into the stage: quit after step %d, before the event;",
                            delays[i], QuitStepOf(trace).first);
            else
                std::printf(
                    "SIGTERM %.1f ms into the stage: the event of step %d ended after %d"
                    " of its frames;",
                    delays[i], step, eventFrames);
            std::printf(" ended %.3f s after the signal\n", runs[i]->seconds);
        }
        runsDone += kAtOnce;
    }
}

}  // namespace
