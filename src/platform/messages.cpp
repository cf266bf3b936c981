/*
 * Gives each thread its own message queue, found by other threads through a registry keyed by
 * thread id. OwnQueue creates and registers the queue on a thread's first message call and keeps
 * it in thread-local storage. PostThreadMessage looks up the target, appends and wakes it, while
 * the peek, get and wait calls touch only the caller's queue. The registry lock and a queue's lock
 * are never held together, so the two cannot deadlock.
 */
#include "platform/messages.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/thread_identity.h"

namespace platform {

namespace {

struct MessageQueue {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<Message> messages;
};

// Queues by thread id. Never destroyed, so a thread that ends during program
// exit can still remove its queue.
struct QueueRegistry {
    std::mutex mutex;
    // Shared ownership lets a poster finish with a queue that its thread drops meanwhile.
    std::unordered_map<ThreadId, std::shared_ptr<MessageQueue>> queues;
};

QueueRegistry& Registry() {
    static QueueRegistry* registry = new QueueRegistry;
    return *registry;
}

std::atomic<ThreadId> g_nextId{1};
// 0 means that no id has been given to this thread yet.
thread_local ThreadId t_id = 0;

// The calling thread's queue; its destructor removes the queue when the thread ends.
struct QueueHolder {
    std::shared_ptr<MessageQueue> queue;
    ~QueueHolder() { DropMessageQueue(); }
};
thread_local QueueHolder t_holder;

MessageQueue& OwnQueue() {
    // The registry is locked only on the first call; later calls use the thread's own pointer.
    if (!t_holder.queue) {
        auto queue = std::make_shared<MessageQueue>();
        QueueRegistry& registry = Registry();
        std::lock_guard lock(registry.mutex);
        registry.queues[CurrentThreadId()] = queue;
        t_holder.queue = std::move(queue);
    }
    return *t_holder.queue;
}

}  // namespace

ThreadId AllocateThreadId() {
    ThreadId id = g_nextId.fetch_add(1, std::memory_order_relaxed);
    // The counter wraps after 0xFFFFFFFF, and 0 is skipped because it marks a thread without an
    // id.
    if (id == 0) id = g_nextId.fetch_add(1, std::memory_order_relaxed);
    return id;
}

// Must run before the thread makes its queue: the queue is registered under the id of that moment,
// and DropMessageQueue looks it up by the current one.
void AdoptThreadId(ThreadId id) {
    t_id = id;
}

ThreadId CurrentThreadId() {
    if (t_id == 0) t_id = AllocateThreadId();
    return t_id;
}

void EnsureMessageQueue() {
    OwnQueue();
}

void DropMessageQueue() {
    if (!t_holder.queue) return;
    QueueRegistry& registry = Registry();
    {
        std::lock_guard lock(registry.mutex);
        auto it = registry.queues.find(t_id);
        // Erases the entry only if it is still this thread's queue, so another queue under the
        // same id stays.
        if (it != registry.queues.end() && it->second == t_holder.queue) registry.queues.erase(it);
    }
    t_holder.queue.reset();
}

bool PostThreadMessage(ThreadId thread, const Message& msg) {
    std::shared_ptr<MessageQueue> queue;
    {
        QueueRegistry& registry = Registry();
        std::lock_guard lock(registry.mutex);
        auto it = registry.queues.find(thread);
        if (it == registry.queues.end()) return false;
        queue = it->second;
    }
    {
        std::lock_guard lock(queue->mutex);
        queue->messages.push_back(msg);
    }
    queue->arrived.notify_all();
    return true;
}

bool PeekMessage(Message& out, bool remove) {
    MessageQueue& queue = OwnQueue();
    std::lock_guard lock(queue.mutex);
    if (queue.messages.empty()) return false;
    out = queue.messages.front();
    if (remove) queue.messages.pop_front();
    return true;
}

bool GetMessage(Message& out) {
    MessageQueue& queue = OwnQueue();
    std::unique_lock lock(queue.mutex);
    // The condition is tested before sleeping and after each wake, which covers messages already
    // queued and spurious wakeups.
    queue.arrived.wait(lock, [&] { return !queue.messages.empty(); });
    out = queue.messages.front();
    queue.messages.pop_front();
    // WM_QUIT is removed and copied to `out` like any other message; only the result differs.
    return out.message != WM_QUIT;
}

bool WaitMessage(uint32_t timeoutMs) {
    MessageQueue& queue = OwnQueue();
    std::unique_lock lock(queue.mutex);
    return queue.arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [&] { return !queue.messages.empty(); });
}

}  // namespace platform
