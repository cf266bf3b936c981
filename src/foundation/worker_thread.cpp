#include "foundation/worker_thread.h"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <new>
#include <thread>

#include "foundation/fatal_error.h"
#include "platform/clock.h"
#include "platform/window_mailbox.h"

WorkerThread thGame;
WorkerThread thEvent;

namespace {

// One wake-up for every wait of an owner on a worker: a post, a thread's end
// and a hold request notify it after changing the state under the worker's
// own lock, and a waiter tests that state under this mutex, so no change is
// missed. Never destroyed: a worker may end during program exit.
struct WakeSignal {
    std::mutex mutex;
    std::condition_variable changed;
};

WakeSignal& Wake() {
    static WakeSignal* signal = new WakeSignal;
    return *signal;
}

void NotifyWaiters() {
    WakeSignal& wake = Wake();
    { std::lock_guard<std::mutex> guard(wake.mutex); }
    wake.changed.notify_all();
}

void PauseOneMs() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A wait of the window thread keeps serving the messages sent to it.
void ServeWhileWaiting() {
    if (platform::IsWindowThread()) platform::ServeSentMessages();
}

void StopWorkersAtExit() {
    thEvent.Exit();
    thGame.Exit();
}

// Stops the two workers at program exit, before the statics they use are
// destroyed: the handler is registered after the platform's message and
// mailbox state exists, so it runs before that state goes away.
void RegisterExitStop() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::IsWindowThread();
        platform::PostThreadMessage(0, {});
        platform::TimeMs();
        std::atexit(StopWorkersAtExit);
    });
}

}  // namespace

WorkerThread::~WorkerThread() {
    Exit();
}

bool WorkerThread::Start(std::function<void()> procedure) {
    RegisterExitStop();
    std::unique_ptr<platform::Thread> previous;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        if (m_hThread && !m_hThread->HasEnded()) return false;
        previous = std::move(m_hThread);
        m_Requests.clear();
        m_bHoldRequested = false;
        m_bHeld = false;
    }
    if (previous) previous->Join();

    auto thread = std::make_unique<platform::Thread>();
    auto body = [this, procedure = std::move(procedure)] {
        bool quit;
        {
            std::lock_guard<std::mutex> guard(m_Lock);
            quit = m_bQuitForGood;
        }
        // Ended for good before this thread existed: its first look at its
        // queue finds the quit, so it ends without doing any work.
        if (quit) {
            platform::EnsureMessageQueue();
            platform::PostThreadMessage(platform::CurrentThreadId(), {platform::WM_QUIT, 0, 0});
        }
        try {
            procedure();
        } catch (const std::bad_alloc&) {
            ReportOutOfMemory();
        } catch (const std::exception& e) {
            ReportFatalException(e.what());
        } catch (...) {
            ReportFatalException("unknown exception");
        }
    };
    std::lock_guard<std::mutex> guard(m_Lock);
    if (m_hThread) return false;  // another Start won the race
    if (!thread->Start(std::move(body), NotifyWaiters)) return false;
    m_dwThreadId = thread->Id();
    m_hThread = std::move(thread);
    return true;
}

void WorkerThread::Post(int kind, int value, int extra) {
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Requests.push_back({kind, value, extra});
    }
    NotifyWaiters();
}

bool WorkerThread::TakeRequest(ThreadRequest& out) {
    std::lock_guard<std::mutex> guard(m_Lock);
    if (m_Requests.empty()) return false;
    out = m_Requests.front();
    m_Requests.pop_front();
    return true;
}

bool WorkerThread::Suspend() {
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        if (!m_hThread || m_hThread->HasEnded()) return true;
        m_bHoldRequested = true;
    }
    NotifyWaiters();  // a thread waiting for its worker reaches its hold at once
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(m_Lock);
            if (m_bHeld || !m_hThread || m_hThread->HasEnded()) return true;
        }
        ServeWhileWaiting();
        PauseOneMs();
    }
}

bool WorkerThread::Resume() {
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_bHoldRequested = false;
    }
    m_HoldChanged.notify_all();
    return true;
}

void WorkerThread::CheckHold() {
    std::unique_lock<std::mutex> guard(m_Lock);
    if (!m_bHoldRequested) return;
    m_bHeld = true;
    m_HoldChanged.wait(guard, [this] { return !m_bHoldRequested; });
    m_bHeld = false;
}

bool WorkerThread::HasEnded() const {
    std::lock_guard<std::mutex> guard(m_Lock);
    return !m_hThread || m_hThread->HasEnded();
}

bool WorkerThread::HoldRequested() const {
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_bHoldRequested;
}

bool WorkerThread::WaitForRequestOrEnd(const WorkerThread& waiter, uint32_t timeoutMs) const {
    auto ready = [&] {
        {
            std::lock_guard<std::mutex> guard(m_Lock);
            if (!m_Requests.empty() || !m_hThread || m_hThread->HasEnded()) return true;
        }
        return waiter.HoldRequested();
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    WakeSignal& wake = Wake();
    std::unique_lock<std::mutex> guard(wake.mutex);
    while (!ready()) {
        if (wake.changed.wait_until(guard, deadline) == std::cv_status::timeout) return false;
    }
    return true;
}

void WorkerThread::ReleaseHandle() {
    std::unique_ptr<platform::Thread> thread;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        thread = std::move(m_hThread);
    }
    if (thread) thread->Join();
}

void WorkerThread::Exit() {
    Stop(false);
}

void WorkerThread::ExitForGood() {
    Stop(true);
}

void WorkerThread::ForgetExitForGood() {
    std::lock_guard<std::mutex> guard(m_Lock);
    m_bQuitForGood = false;
}

void WorkerThread::Stop(bool forGood) {
    platform::ThreadId id;
    {
        // The flag and the thread are looked at under one lock: a thread
        // that Start installs later reads the flag when it begins.
        std::lock_guard<std::mutex> guard(m_Lock);
        if (forGood) m_bQuitForGood = true;
        if (!m_hThread) return;
        id = m_dwThreadId;
    }
    Resume();
    const platform::Message quit{platform::WM_QUIT, 0, 0};
    // The thread itself can only be asked to end; waiting for itself would never return.
    if (platform::CurrentThreadId() == id) {
        platform::EnsureMessageQueue();
        platform::PostThreadMessage(id, quit);
        return;
    }
    // A thread has no message queue until its first message call: retry until it has.
    while (!platform::PostThreadMessage(id, quit) && !HasEnded()) PauseOneMs();
    while (!HasEnded()) {
        ServeWhileWaiting();
        PauseOneMs();
    }
    ReleaseHandle();
}

platform::ThreadId WorkerThread::GetThreadId() const {
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_dwThreadId;
}
