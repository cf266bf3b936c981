#pragma once

#include "platform/messages.h"

namespace platform {

// Thread ids are handed out by the platform layer so that a starter knows the
// id of a new thread before it runs (a worker's owner posts to it at once).

// A fresh id, never used before.
ThreadId AllocateThreadId();
// Makes `id` the calling thread's id; call first thing in a new thread.
void AdoptThreadId(ThreadId id);

}  // namespace platform
