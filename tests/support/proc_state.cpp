#include "proc_state.h"

#include <filesystem>
#include <fstream>
#include <ios>
#include <sstream>
#include <string>
#include <thread>

#include <sys/syscall.h>

namespace ProcState {
namespace {

// Empty when the process is gone, also when it ends during the read, which then fails (ESRCH).
std::string procFile(pid_t pid, const char* name) {
    try {
        std::ifstream file("/proc/" + std::to_string(pid) + "/" + name);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    } catch (const std::ios_base::failure&) {
        return {};
    }
}

// The value after "key:" in a /proc file of such lines; empty when there is none.
std::string field(const std::string& text, const std::string& key) {
    const std::size_t at = text.find("\n" + key + ":");
    const std::size_t start = at == std::string::npos ? text.rfind(key + ":", 0) : at + 1;
    if (start == std::string::npos) {
        return {};
    }
    std::istringstream line(text.substr(start + key.size() + 1));
    std::string value;
    line >> value;
    return value;
}

// The fields of /proc/<pid>/stat, numbered from 1 as in proc(5) (the pid and the name are left
// empty); none when the process is gone.
std::vector<std::string> statFields(pid_t pid) {
    const std::string stat = procFile(pid, "stat");
    const std::size_t paren = stat.rfind(')'); // the name may hold spaces and parentheses
    if (paren == std::string::npos) {
        return {};
    }
    std::vector<std::string> fields(3);
    std::istringstream rest(stat.substr(paren + 2));
    for (std::string value; rest >> value;) {
        fields.push_back(value);
    }
    return fields;
}

} // namespace

char state(pid_t pid) {
    const std::string stat = procFile(pid, "stat");
    const std::size_t paren = stat.rfind(')');
    return paren == std::string::npos || paren + 2 >= stat.size() ? 0 : stat[paren + 2];
}

bool gone(pid_t pid) {
    const char letter = state(pid);
    return letter == 0 || letter == 'Z' || letter == 'X';
}

long cpuTicks(pid_t pid) {
    const std::vector<std::string> fields = statFields(pid);
    return fields.size() > 15 ? std::stol(fields[14]) + std::stol(fields[15]) : -1;
}

std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const std::vector<std::string> fields = statFields(std::stoi(name));
        if (fields.size() > 4 && fields[4] == std::to_string(parent)) {
            children.push_back(std::stoi(name));
        }
    }
    return children;
}

bool sleepsIn(pid_t pid, long number) {
    std::istringstream syscall(procFile(pid, "syscall"));
    long current = -1;
    return state(pid) == 'S' && syscall >> current && current == number;
}

bool sleepsInPoll(pid_t pid) {
    return sleepsIn(pid, SYS_poll) || sleepsIn(pid, SYS_ppoll);
}

long long bytesRead(pid_t pid) {
    const std::string value = field(procFile(pid, "io"), "rchar");
    return value.empty() ? -1 : std::stoll(value);
}

bool blocksSignal(pid_t pid, int signal) {
    const std::string mask = field(procFile(pid, "status"), "SigBlk");
    return !mask.empty() && (std::stoull(mask, nullptr, 16) >> (signal - 1) & 1) != 0;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace ProcState
