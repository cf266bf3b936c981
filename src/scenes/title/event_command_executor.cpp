#include "scenes/title/event_command_executor.h"

std::array<EventCommandExecutorFn, kEventCommandCount> EventCommandExecutor{};
