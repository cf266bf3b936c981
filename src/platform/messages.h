#pragma once

#include <cstdint>

namespace platform {

// A window or thread message with the Windows codes the game speaks.
struct Message {
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr uint32_t WM_COPYDATA = 0x004A;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_USER = 0x0400;

using ThreadId = uint32_t;

// A non-zero id for the calling thread, stable for its life.
ThreadId CurrentThreadId();

// Per-thread queues, as Windows thread message queues: a thread has a queue
// from its first message call (EnsureMessageQueue, PeekMessage, GetMessage,
// WaitMessage) until it ends.
void EnsureMessageQueue();
// Removes the calling thread's queue and drops what it holds; a later message
// call makes a new one. Runs by itself when a thread ends, and platform::Thread
// calls it before the thread counts as ended.
void DropMessageQueue();
// False when the thread has no queue (not yet created, or the thread ended).
bool PostThreadMessage(ThreadId thread, const Message& msg);
// The calling thread's queue: never blocks.
bool PeekMessage(Message& out, bool remove);
// Blocks until a message arrives; returns false when it is WM_QUIT.
bool GetMessage(Message& out);
// Blocks until the queue is not empty or `timeoutMs` (real time) passed; true when a message waits.
bool WaitMessage(uint32_t timeoutMs);

}  // namespace platform
