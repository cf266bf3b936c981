#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/messages.h"
#include "platform/thread.h"

// One queued request between two threads (kinds are fixed by the consumer).
struct ThreadRequest {
    int nKind = 0;
    int nValue = 0;
    int nExtra = 0;
};

// One system thread that its owner starts, holds between frames, releases and
// stops, with a FIFO of requests that one thread posts and another takes.
// The procedure ends when it sees WM_QUIT in its own message queue. An
// exception leaving the procedure is logged and closes the program for a
// failure (PostFailureClose); lack of memory shows its message (ReportOutOfMemory).
class WorkerThread {
public:
    WorkerThread() = default;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    // Exit.
    ~WorkerThread();

    // Empties the queue and starts the thread. False when creation fails or the
    // previous thread still runs (a previous thread that has ended is released first).
    bool Start(std::function<void()> procedure);
    // Appends a request; any thread.
    void Post(int kind, int value, int extra);
    // Removes the oldest request; false when the queue is empty.
    bool TakeRequest(ThreadRequest& out);

    // Holds the thread at its next CheckHold and returns once it is held, or
    // ended, or there is none (true). On the window thread, sent messages are
    // served while waiting.
    bool Suspend();
    // Releases a held thread; true also when there is none.
    bool Resume();
    // The thread's own frame boundary: blocks while a hold is requested.
    void CheckHold();

    // True when there is no thread or it has returned.
    bool HasEnded() const;
    // The owner's wait for this thread: blocks until a request is queued, the
    // thread has ended, or a hold of `waiter` (the worker the caller runs on)
    // is requested; true then (also at once). False when `timeoutMs` (real
    // time) passed first. Posts, ends and hold requests wake it; nothing is polled.
    bool WaitForRequestOrEnd(const WorkerThread& waiter, uint32_t timeoutMs) const;
    // Releases the ended thread's handle; nothing when there is none.
    void ReleaseHandle();
    // Stops the thread: releases a hold, posts WM_QUIT (retrying until the
    // thread has a queue), waits for its end (serving sent messages on the
    // window thread) and releases it. Nothing when there is no thread; on the
    // thread itself it posts WM_QUIT and returns at once.
    void Exit();
    // Exit, and every thread started from now on finds WM_QUIT in its queue
    // before its procedure runs: a quit for good also reaches a thread that
    // its owner starts after it (or while it is being given).
    void ExitForGood();
    // Test support: threads started from now on run again after ExitForGood.
    void ForgetExitForGood();

    // The id of the thread started last; 0 before the first start.
    platform::ThreadId GetThreadId() const;

private:
    bool HoldRequested() const;
    void Stop(bool forGood);

    mutable std::mutex m_Lock;
    std::condition_variable m_HoldChanged;
    std::deque<ThreadRequest> m_Requests;
    std::unique_ptr<platform::Thread> m_hThread;
    platform::ThreadId m_dwThreadId = 0;
    bool m_bHoldRequested = false;
    bool m_bHeld = false;
    bool m_bQuitForGood = false;
};

// The game thread and the event thread. Still running threads are stopped at
// program exit, before static destruction.
extern WorkerThread thGame;
extern WorkerThread thEvent;
