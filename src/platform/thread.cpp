/*
 * Wraps a std::thread whose id is allocated before it runs and whose end is read from a flag
 * shared with it. Start hands the body to a lambda and keeps the flag and id once creation has
 * succeeded; HasEnded polls the flag, and Join or Release makes the object ready for another
 * Start.
 */
#include "platform/thread.h"

#include <cstdio>
#include <exception>
#include <system_error>

#include "platform/thread_identity.h"

namespace platform {

struct Thread::State {
    std::atomic<bool> ended{false};
};

namespace {

std::atomic<bool> g_failNextStart{false};

}  // namespace

Thread::~Thread() {
    Join();
}

bool Thread::Start(std::function<void()> body, std::function<void()> ended) {
    if (thread_.joinable()) return false;
    if (g_failNextStart.exchange(false)) return false;
    // Shared with the lambda, because a thread that joins itself is detached and still sets the
    // flag after state_ is reset.
    auto state = std::make_shared<State>();
    ThreadId id = AllocateThreadId();
    try {
        thread_ = std::thread([state, id, body = std::move(body), ended = std::move(ended)] {
            AdoptThreadId(id);
            try {
                if (body) body();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "thread %u ended by an exception: %s\n", id, e.what());
            } catch (...) {
                std::fprintf(stderr, "thread %u ended by an exception\n", id);
            }
            // A post to an ended thread must fail, so the queue goes first.
            DropMessageQueue();
            // Pairs with the acquire load in HasEnded: whoever reads true also sees everything the
            // body wrote.
            state->ended.store(true, std::memory_order_release);
            if (ended) ended();
        });
    } catch (const std::system_error&) {
        return false;
    }
    state_ = std::move(state);
    id_ = id;
    return true;
}

ThreadId Thread::Id() const {
    return id_;
}

bool Thread::HasEnded() const {
    return !thread_.joinable() || !state_ || state_->ended.load(std::memory_order_acquire);
}

void Thread::Join() {
    if (!thread_.joinable()) return;
    if (thread_.get_id() == std::this_thread::get_id()) {
        // A thread cannot wait for itself: let it run out on its own.
        thread_.detach();
    } else {
        thread_.join();
    }
    state_.reset();
}

bool Thread::Release() {
    if (!thread_.joinable()) return true;
    if (!HasEnded()) return false;
    Join();
    return true;
}

void Thread::FailNextStart() {
    g_failNextStart.store(true);
}

}  // namespace platform
