#include "tmux_session.h"

#include "proc_state.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs a program with arguments (no shell) and returns what it wrote to standard output.
std::string runCaptured(const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        unsetenv("TMUX");
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        output.append(buffer, static_cast<size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return output;
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string trimmedLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

// ANSI foreground colour of one SGR parameter list; keeps the current one for anything else.
int foregroundAfter(const std::string& parameters, int current) {
    std::vector<int> values;
    std::stringstream stream(parameters);
    std::string value;
    while (std::getline(stream, value, ';')) {
        values.push_back(value.empty() ? 0 : std::stoi(value));
    }
    if (values.empty()) {
        values.push_back(0);
    }
    for (size_t i = 0; i < values.size(); ++i) {
        const int v = values[i];
        if (v == 0 || v == 39) {
            current = -1;
        } else if (v >= 30 && v <= 37) {
            current = v - 30;
        } else if (v >= 90 && v <= 97) {
            current = v - 90 + 8;
        } else if ((v == 38 || v == 48) && i + 2 < values.size() && values[i + 1] == 5) {
            if (v == 38) {
                current = values[i + 2];
            }
            i += 2;
        }
    }
    return current;
}

// Splits tmux's "capture-pane -e" output into cells; colours carry over from row to row.
TmuxSession::Screen parseCapture(const std::string& output, int rows) {
    TmuxSession::Screen screen(1);
    int foreground = -1;
    for (size_t i = 0; i < output.size();) {
        const unsigned char byte = output[i];
        if (byte == '\n') {
            screen.emplace_back();
            ++i;
        } else if (byte == 0x1b && i + 1 < output.size() && output[i + 1] == '[') {
            size_t end = i + 2;
            while (end < output.size() && (output[end] < 0x40 || output[end] > 0x7e)) {
                ++end;
            }
            if (end < output.size() && output[end] == 'm') {
                foreground = foregroundAfter(output.substr(i + 2, end - i - 2), foreground);
            }
            i = end + 1;
        } else {
            const size_t length = byte < 0x80 ? 1 : byte < 0xe0 ? 2 : byte < 0xf0 ? 3 : 4;
            screen.back().push_back({output.substr(i, length), foreground});
            i += length;
        }
    }
    screen.resize(static_cast<size_t>(rows));
    return screen;
}

// Calls ready every 20 ms until it holds or the time is up.
bool poll(const std::function<bool()>& ready,
          std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Whether pid runs the program (and not some process that took its number since).
bool runsProgram(pid_t pid, const std::string& program) {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    return !error && std::filesystem::equivalent(exe, program, error);
}

} // namespace

std::string rowText(const std::vector<TmuxSession::Cell>& row) {
    std::string text;
    for (const TmuxSession::Cell& cell : row) {
        text += cell.text;
    }
    return trimmedLine(text);
}

TmuxSession::TmuxSession()
    : workDir_(base_.path("work")), harnessDir_(base_.path("harness")),
      // Named after the session's own folder, whose name no other live session has: a name made
      // of the process id alone met, under load, the server of an earlier test process that had
      // the same id and had not ended yet ("duplicate session").
      socket_("callsieve-e2e-" +
              std::filesystem::path(workDir_).parent_path().filename().string()) {
    std::filesystem::create_directory(workDir_);
    std::filesystem::create_directory(harnessDir_);
}

TmuxSession::~TmuxSession() {
    if (!started_) {
        return;
    }
    if (serverAlive_ && !ended()) {
        endProgram();
    }
    if (serverAlive_) {
        tmux({"kill-server"});
    }
    killLeftovers();
}

// Asks a program still running to end while its terminal is still there: killed by the
// server's hang-up, a sanitized build can be left spinning (see Launch::leakChecks). A stopped
// program (and its shell) is continued first.
void TmuxSession::endProgram() const {
    const pid_t pid = programPid();
    if (pid <= 0 || ProcState::gone(pid)) {
        return;
    }
    if (ProcState::state(pid) == 'T') {
        kill(-getpgid(pid), SIGCONT);
    }
    kill(pid, SIGTERM);
    poll([&] { return ended(); }, std::chrono::seconds(5));
}

// A program that outlived its terminal is a fault the tests report; it is not left behind.
void TmuxSession::killLeftovers() const {
    const pid_t pid = programPid();
    if (pid <= 0 || poll([&] { return ProcState::gone(pid); }, std::chrono::seconds(2)) ||
        !runsProgram(pid, program_)) {
        return;
    }
    std::fprintf(stderr, "tmux session: killing program %d, still running without a terminal\n",
                 static_cast<int>(pid));
    for (const pid_t child : ProcState::childrenOf(pid)) {
        if (runsProgram(child, program_)) {
            kill(child, SIGKILL);
        }
    }
    kill(pid, SIGKILL);
}

void TmuxSession::copyExamples() const {
    for (const char* name : {"log.txt", "log.adi", "log.cbr", "members.txt"}) {
        std::filesystem::copy_file(std::filesystem::path(CALLSIEVE_EXAMPLES) / name,
                                   workDir_ / name);
    }
}

void TmuxSession::writeScript(const Launch& launch) {
    program_ = launch.program.empty() ? CALLSIEVE_BINARY : launch.program;
    const std::string h = harnessDir_.string();
    std::string script =
        // The shell survives a Ctrl+C meant for the program (a trapped signal is reset to its
        // default in the program), so that the lines after it still run.
        "trap : INT\n"
        "export TERM=xterm-256color LC_ALL=C.UTF-8 LANG=C.UTF-8\n";
    if (!launch.leakChecks) {
        script += "export ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"\n";
    }
    script += launch.setup + "\n";
    script += "stty -g > '" + h + "/stty-before'\n";
    if (geteuid() == 0) {
        script += "setpriv --bounding-set=-dac_override,-dac_read_search ";
    }
    // The inner shell notes its process number and becomes the program.
    script += "sh -c 'echo $$ > \"$0\"; exec \"$@\"' '" + h + "/pid' '" + program_ + "'";
    for (const std::string& argument : launch.arguments) {
        script += " '" + argument + "'";
    }
    script += "\n";
    script += "echo $? > '" + h + "/status.tmp'\n";
    script += "stty -g > '" + h + "/stty-after'\n";
    if (launch.prompt) {
        script += "printf '$ '\n";
    }
    script += "mv '" + h + "/status.tmp' '" + h + "/status'\n";
    if (launch.prompt) {
        script += "exec sleep 3600\n";
    }
    writeFile(harnessDir_ / "run.sh", script);
}

void TmuxSession::start(int columns, int rows) {
    start(Launch{}, columns, rows);
}

void TmuxSession::start(const Launch& launch, int columns, int rows) {
    const std::string h = harnessDir_.string();
    writeFile(harnessDir_ / "tmux.conf", "set -g status off\n"
                                         "set -g remain-on-exit on\n"
                                         "set -s escape-time 0\n");
    writeScript(launch);
    const std::string command =
        launch.jobControl ? "bash --norc --noprofile -i" : "sh " + h + "/run.sh";
    tmux({"-f", h + "/tmux.conf", "new-session", "-d", "-s", "e2e", "-x", std::to_string(columns),
          "-y", std::to_string(rows), "-c", workDir_.string(), command});
    started_ = true;
    serverAlive_ = true;
    if (launch.jobControl) {
        type("sh " + h + "/run.sh");
        press("Enter");
    }
}

void TmuxSession::resize(int columns, int rows) const {
    tmux({"resize-window", "-t", "e2e", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

void TmuxSession::press(const std::string& key) const {
    tmux({"send-keys", "-t", "e2e", key});
}

void TmuxSession::type(const std::string& text) const {
    tmux({"send-keys", "-t", "e2e", "-l", text});
}

TmuxSession::Screen TmuxSession::capture() const {
    const std::string height = trimmedLine(tmux({"display", "-p", "-t", "e2e", "#{pane_height}"}));
    return parseCapture(tmux({"capture-pane", "-p", "-e", "-t", "e2e"}),
                        height.empty() ? 0 : std::stoi(height));
}

bool TmuxSession::waitForInputTaken() const {
    const pid_t pid = programPid();
    const std::string tty = trimmedLine(tmux({"display", "-p", "-t", "e2e", "#{pane_tty}"}));
    // tmux writes keys to the terminal in the first turn of its event loop after send-keys; the
    // answer to this later command takes it several turns.
    const int fd = open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 || pid <= 0) {
        return false;
    }
    const bool taken = poll([&] {
        int unread = -1;
        return ioctl(fd, FIONREAD, &unread) == 0 && unread == 0 && ProcState::sleepsInPoll(pid);
    });
    close(fd);
    return taken;
}

int TmuxSession::unreadInput() const {
    const std::string tty = trimmedLine(tmux({"display", "-p", "-t", "e2e", "#{pane_tty}"}));
    const int fd = open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    int unread = -1;
    if (fd >= 0 && ioctl(fd, FIONREAD, &unread) != 0) {
        unread = -1;
    }
    if (fd >= 0) {
        close(fd);
    }
    return unread;
}

std::vector<std::string> TmuxSession::rows() const {
    return textRows({});
}

std::vector<std::string> TmuxSession::rowsWithHistory() const {
    return textRows({"-S", "-"});
}

std::vector<std::string>
TmuxSession::textRows(const std::vector<std::string>& captureOptions) const {
    std::vector<std::string> arguments = {"capture-pane", "-p", "-t", "e2e"};
    arguments.insert(arguments.end(), captureOptions.begin(), captureOptions.end());
    std::vector<std::string> texts;
    std::stringstream lines(tmux(arguments));
    std::string line;
    while (std::getline(lines, line)) {
        texts.push_back(trimmedLine(line));
    }
    return texts;
}

bool TmuxSession::waitFor(const std::function<bool(const std::vector<std::string>&)>& ready,
                          std::chrono::milliseconds timeout) const {
    return poll([&] { return ready(rows()); }, timeout);
}

bool TmuxSession::waitForRow(int row, const std::string& text) const {
    return waitFor([&](const std::vector<std::string>& screen) {
        return static_cast<int>(screen.size()) >= row && screen[row - 1] == text;
    });
}

bool TmuxSession::waitForText(const std::string& text) const {
    return poll([&] {
        for (const std::string& row : rowsWithHistory()) {
            if (row.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    });
}

bool TmuxSession::waitForEnd() const {
    return poll([&] { return ended(); });
}

bool TmuxSession::ended() const {
    return std::filesystem::exists(harnessDir_ / "status");
}

int TmuxSession::exitStatus() const {
    const std::string status = trimmedLine(readFile(harnessDir_ / "status"));
    return status.empty() ? -1 : std::stoi(status);
}

std::string TmuxSession::sttyBefore() const {
    return trimmedLine(readFile(harnessDir_ / "stty-before"));
}

std::string TmuxSession::sttyAfter() const {
    return trimmedLine(readFile(harnessDir_ / "stty-after"));
}

std::string TmuxSession::sttyBeforeFile() const {
    return (harnessDir_ / "stty-before").string();
}

pid_t TmuxSession::programPid() const {
    const std::string pid = trimmedLine(readFile(harnessDir_ / "pid"));
    return pid.empty() ? 0 : std::stoi(pid);
}

void TmuxSession::signalProgram(int signal) const {
    if (const pid_t pid = programPid(); pid > 0) {
        kill(pid, signal);
    }
}

bool TmuxSession::waitForProgramGone(std::chrono::milliseconds timeout) const {
    const pid_t pid = programPid();
    return pid > 0 && poll([&] { return ProcState::gone(pid); }, timeout);
}

long TmuxSession::programCpuTicks() const {
    const pid_t pid = programPid();
    return ProcState::gone(pid) ? -1 : ProcState::cpuTicks(pid);
}

void TmuxSession::killServer() {
    tmux({"kill-server"});
    serverAlive_ = false;
}

void TmuxSession::killPane() {
    tmux({"kill-pane", "-t", "e2e"}); // the only pane: the server ends with it
    serverAlive_ = false;
}

std::string TmuxSession::tmux(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {"tmux", "-u", "-L", socket_});
    return runCaptured(arguments);
}
