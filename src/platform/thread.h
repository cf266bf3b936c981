#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "platform/messages.h"

namespace platform {

// One system thread with an id and an "ended" test, as the game's worker
// threads need: started, polled for its end, and released.
class Thread {
public:
    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    // Joins a thread that still runs.
    ~Thread();

    // False when a thread is still held by this object (running, or ended but
    // not yet released or joined) or creation fails. The new thread's id is
    // known when Start returns; its queue is dropped before it counts as ended.
    // `ended`, when given, runs last on the new thread, once it counts as
    // ended, so that it can wake whoever waits for that end.
    bool Start(std::function<void()> body, std::function<void()> ended = {});
    // The id of the thread started last; 0 before the first start.
    ThreadId Id() const;
    // True when no thread is held or the held one has returned.
    bool HasEnded() const;
    bool IsRunning() const { return !HasEnded(); }
    // Waits for the thread to return, then releases it. Nothing when none is held.
    void Join();
    // Releases a thread that has ended; false (and nothing done) while it runs.
    bool Release();

    // Tests: the next Start fails as if the system refused to create the thread.
    static void FailNextStart();

private:
    struct State;
    std::shared_ptr<State> state_;
    std::thread thread_;
    ThreadId id_ = 0;
};

}  // namespace platform
