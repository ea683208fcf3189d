/*
 * Forks a child that loops on the exchange; one byte through a pipe tells the waiting constructor
 * that the loop is starting.
 */
#include "swapping_process.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

SwappingProcess::SwappingProcess(const std::string& a, const std::string& b) {
    int started[2];
    if (::pipe(started) != 0 || (pid_ = ::fork()) < 0) {
        throw std::runtime_error("cannot start the swapping process");
    }
    if (pid_ == 0) {
        ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
        if (::write(started[1], "s", 1) == 1) {
            for (;;) {
                ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
            }
        }
        // Skips the exit handlers and static destructors inherited from the parent.
        std::_Exit(1);
    }
    char byte = 0;
    const bool running = ::read(started[0], &byte, 1) == 1;
    ::close(started[0]);
    ::close(started[1]);
    if (!running) {
        throw std::runtime_error("the swapping process did not start");
    }
}

// The loop has no exit of its own, hence SIGKILL; after the wait no further exchange can happen.
SwappingProcess::~SwappingProcess() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}
