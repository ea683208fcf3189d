#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include <sys/types.h>

// What /proc tells about another process of the same user, for tests that must wait until a
// program has reached a state (waiting for a key, blocked in a write, inside a handler) instead
// of sleeping for a while.
namespace ProcState {

// The process state letter (R running, S sleeping, T stopped, ...); 0 when it is gone.
char state(pid_t pid);
// No such process, or only its remains.
bool gone(pid_t pid);
// Processor time used so far (user and system), in clock ticks; -1 when it is gone.
long cpuTicks(pid_t pid);
// The processes whose parent it is.
std::vector<pid_t> childrenOf(pid_t parent);
// Whether the process sleeps in the system call number (SYS_write, ...).
bool sleepsIn(pid_t pid, long number);
// Whether the process sleeps in poll or ppoll: a key wait.
bool sleepsInPoll(pid_t pid);
// Bytes the process has read so far with read and its kin; -1 when it is gone.
long long bytesRead(pid_t pid);
// Whether the process blocks the signal at the moment (as inside its handler).
bool blocksSignal(pid_t pid, int signal);

// Checks condition every millisecond until it holds; false on timeout.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

} // namespace ProcState
