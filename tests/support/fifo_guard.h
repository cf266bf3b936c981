#pragma once

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <utility>

// Runs `call`, which may open the FIFO `fifo`, and tells whether it returned
// on its own. When it has not after a few seconds (it waits for the FIFO's
// other end, or for bytes from it), both ends are opened and a line end is
// written, which lets it go on, so that the test ends either way; the ends
// are closed once it has returned.
template <class Call>
bool ReturnsWithoutWaitingOn(const std::filesystem::path& fifo, Call&& call) {
    ::signal(SIGPIPE, SIG_IGN);  // a released writer may write into a closed FIFO
    auto done = std::async(std::launch::async, std::forward<Call>(call));
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
        done.get();
        return true;
    }
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) {
        (void)!::write(writer, "\n", 1);
        ::close(writer);  // a waiting reader then reads that byte, then the end of the file
    }
    done.get();
    if (reader >= 0) ::close(reader);
    return false;
}
