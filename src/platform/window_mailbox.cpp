/*
 * Carries messages from any thread to the one window thread through a single locked mailbox. Posts
 * are queued and the poster goes on; a send from another thread queues a shared record and sleeps
 * until the window thread has run the procedure and filled in the answer. OpenWindowMailbox must
 * run on the thread that will serve, since it records the caller's identity. The procedure and the
 * wake hook are both called without the mailbox lock, so they may use the mailbox themselves.
 */
#include "platform/window_mailbox.h"

#include <chrono>
#include <condition_variable>
#include <utility>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

namespace {

struct PendingSend {
    Message msg;
    // Still empty once finished is set means the send failed; the sender gets nullopt.
    std::optional<intptr_t> result;
    bool finished = false;
};

struct Mailbox {
    std::mutex mutex;
    std::condition_variable windowWakes;  // the window thread waits here for posts and sends
    std::condition_variable sendsDone;    // senders wait here for their answers
    std::deque<Message> posts;
    // Shared ownership keeps a record alive for both the sleeping sender and the window thread
    // after it has left the queue.
    std::deque<std::shared_ptr<PendingSend>> sends;
    bool closed = false;   // posts refused
    bool serving = false;  // a window thread serves sends
    bool woken = false;    // WakeWindowThread since the last wait ended
    std::thread::id windowThread;
    WindowProcedure procedure;
};

// Never destroyed: threads may post while the program exits.
Mailbox& Box() {
    static Mailbox* box = new Mailbox;
    return *box;
}

struct WakeHook {
    std::mutex mutex;  // held while the hook runs, so removing it waits for a call under way
    void (*hook)() = nullptr;
};

WakeHook& Hook() {
    static WakeHook* hook = new WakeHook;
    return *hook;
}

// Runs on the calling thread with the hook's mutex held, so a hook that posts, sends or wakes in
// turn would lock that mutex twice.
void CallWakeHook() {
    WakeHook& h = Hook();
    std::lock_guard lock(h.mutex);
    if (h.hook) h.hook();
}

bool IsWindowThreadLocked(const Mailbox& box) {
    return box.serving && box.windowThread == std::this_thread::get_id();
}

// Fails every waiting send and forgets the window thread. Caller holds the lock.
void StopServingLocked(Mailbox& box) {
    box.serving = false;
    box.windowThread = {};
    box.procedure = nullptr;
    for (auto& send : box.sends) {
        send->result.reset();
        send->finished = true;
    }
    box.sends.clear();
    box.sendsDone.notify_all();
    box.windowWakes.notify_all();
}

void Finish(Mailbox& box, PendingSend& send, std::optional<intptr_t> result) {
    std::lock_guard lock(box.mutex);
    send.result = result;
    send.finished = true;
    box.sendsDone.notify_all();
}

}  // namespace

bool PostWindowMessage(const Message& msg) {
    Mailbox& box = Box();
    {
        std::lock_guard lock(box.mutex);
        if (box.closed) return false;
        box.posts.push_back(msg);
    }
    box.windowWakes.notify_all();
    CallWakeHook();
    return true;
}

std::optional<intptr_t> SendWindowMessage(const Message& msg) {
    Mailbox& box = Box();
    std::unique_lock lock(box.mutex);
    if (!box.serving) return std::nullopt;
    // Queuing here would make the window thread wait for itself. The procedure is copied and the
    // lock released first, because the procedure may post or send again.
    if (IsWindowThreadLocked(box)) {
        WindowProcedure procedure = box.procedure;
        lock.unlock();
        if (!procedure) return std::nullopt;
        return procedure(msg);
    }
    auto send = std::make_shared<PendingSend>();
    send->msg = msg;
    box.sends.push_back(send);
    box.windowWakes.notify_all();
    lock.unlock();
    CallWakeHook();
    lock.lock();
    // The answer may have arrived while the lock was released for the hook; the predicate sees
    // that and does not sleep. There is no timeout.
    box.sendsDone.wait(lock, [&] { return send->finished; });
    return send->result;
}

void OpenWindowMailbox(WindowProcedure procedure) {
    Mailbox& box = Box();
    std::lock_guard lock(box.mutex);
    box.closed = false;
    box.serving = true;
    box.windowThread = std::this_thread::get_id();
    box.procedure = std::move(procedure);
}

void CloseWindowMailbox() {
    Mailbox& box = Box();
    std::lock_guard lock(box.mutex);
    // Posts already queued stay and can still be taken; only new ones are refused.
    box.closed = true;
    StopServingLocked(box);
}

bool IsWindowMailboxOpen() {
    Mailbox& box = Box();
    std::lock_guard lock(box.mutex);
    return box.serving;
}

bool IsWindowThread() {
    Mailbox& box = Box();
    std::lock_guard lock(box.mutex);
    return IsWindowThreadLocked(box);
}

void ServeSentMessages() {
    Mailbox& box = Box();
    for (;;) {
        std::shared_ptr<PendingSend> send;
        WindowProcedure procedure;
        {
            std::lock_guard lock(box.mutex);
            if (!IsWindowThreadLocked(box) || box.sends.empty()) return;
            send = box.sends.front();
            box.sends.pop_front();
            // A copy lets the procedure run unlocked, and stays valid even if the procedure closes
            // the mailbox and clears the original.
            procedure = box.procedure;
        }
        if (!procedure) {
            Finish(box, *send, std::nullopt);
            continue;
        }
        try {
            intptr_t result = procedure(send->msg);
            Finish(box, *send, result);
        } catch (...) {
            // The sender must not wait forever for a procedure that threw.
            Finish(box, *send, std::nullopt);
            throw;
        }
    }
}

bool PeekWindowMessage(Message& out, bool remove) {
    // Sends go first, so a post made by the procedure while serving one can be returned by this
    // same call.
    ServeSentMessages();
    Mailbox& box = Box();
    std::lock_guard lock(box.mutex);
    if (box.posts.empty()) return false;
    out = box.posts.front();
    if (remove) box.posts.pop_front();
    return true;
}

bool WaitWindowMessage(uint32_t timeoutMs) {
    Mailbox& box = Box();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        ServeSentMessages();
        std::unique_lock lock(box.mutex);
        // The wake flag is consumed only when no post waits; with a post present it stays set and
        // ends a later wait. A timeout of 0 still serves sends and makes this check once.
        if (!box.posts.empty() || std::exchange(box.woken, false)) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        box.windowWakes.wait_until(lock, deadline, [&] {
            return !box.posts.empty() || box.woken ||
                   (IsWindowThreadLocked(box) && !box.sends.empty());
        });
        // Waking for a send alone returns nothing here: the loop goes round to serve it, against
        // the same deadline.
        if (!box.posts.empty() || std::exchange(box.woken, false)) return true;
    }
}

void WakeWindowThread() {
    Mailbox& box = Box();
    {
        std::lock_guard lock(box.mutex);
        // The flag outlives the notification, so a wake made before the window thread starts
        // waiting is not lost. Several wakes before one wait count as one.
        box.woken = true;
    }
    box.windowWakes.notify_all();
    CallWakeHook();
}

void SetWindowWakeHook(void (*hook)()) {
    WakeHook& h = Hook();
    std::lock_guard lock(h.mutex);
    h.hook = hook;
}

void ResetWindowMailbox() {
    Mailbox& box = Box();
    std::lock_guard lock(box.mutex);
    box.closed = false;
    box.woken = false;
    box.posts.clear();
    StopServingLocked(box);
}

}  // namespace platform
