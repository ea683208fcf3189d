// The Windows side of the bench: the child runs that the Linux bench_engine starts under wine on
// the files it generated (`--wine`), so that both builds are timed on the same bytes.
//   bench_engine.exe --run engine|read|floor LOG LIST OUT
// prints what the Linux child prints: the lines written, the peak resident kibibytes and the
// seconds of the engine's run (engine), the bytes read and the seconds of the reads (read), or
// the seconds of the system calls that the job needs (floor).

#include "bench/timed_engine_run.h"
#include "files/line_file.h"

#include <windows.h>

#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr DWORD shareMode = FILE_SHARE_READ | FILE_SHARE_WRITE;

HANDLE openExisting(const std::string& path, DWORD access) {
    const HANDLE file = CreateFileA(path.c_str(), access, shareMode, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot open " + path);
    }
    return file;
}

// The least any pass must do: read the whole log, 64 KiB at a time, into a page-aligned block.
std::size_t readLoop(const std::string& logPath) {
    void* const block =
        VirtualAlloc(nullptr, LineFile::defaultBlockSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (block == nullptr) {
        throw std::runtime_error("no memory for the read loop's block");
    }
    const HANDLE file = openExisting(logPath, GENERIC_READ);
    std::size_t bytes = 0;
    DWORD count = 0;
    while (ReadFile(file, block, LineFile::defaultBlockSize, &count, nullptr) != 0 && count > 0) {
        bytes += count;
    }
    CloseHandle(file);
    VirtualFree(block, 0, MEM_RELEASE);
    return bytes;
}

long peakResidentKibibytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) == 0) {
        return 0;
    }
    return static_cast<long>(counters.PeakWorkingSetSize / 1024);
}

std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The system calls that no run of the job can leave out, as the program makes them on Windows:
// per list line and once more, the log opened sharing reading alone (which proves that no
// handle writes it, the output's included), its type asked, the handle opened again sharing
// writing too, and both closed; one WriteFile per line written (those of a finished run's
// output), the line and its end joined. The log's bytes are read by the scans, whose least
// cost is the read loop's.
double systemCallFloor(const std::string& log, const std::string& list, const std::string& out) {
    const std::size_t opens = linesOf(list).size() + 1;
    const std::vector<std::string> written = linesOf(out);
    const std::string scratch = out + ".floor";
    const HANDLE output = CreateFileA(scratch.c_str(), GENERIC_WRITE, shareMode, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot create " + scratch);
    }
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < opens; ++i) {
        const HANDLE file = CreateFileA(log.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE || GetFileType(file) != FILE_TYPE_DISK) {
            throw std::runtime_error("cannot open " + log);
        }
        const HANDLE shared = ReOpenFile(file, GENERIC_READ, shareMode, 0);
        CloseHandle(file);
        if (shared == INVALID_HANDLE_VALUE) {
            throw std::runtime_error("cannot open " + log + " again");
        }
        CloseHandle(shared);
    }
    for (const std::string& line : written) {
        const std::string joined = line.substr(0, line.size() - 1) + "\r\n";
        DWORD count = 0;
        if (WriteFile(output, joined.data(), static_cast<DWORD>(joined.size()), &count, nullptr) ==
            0) {
            throw std::runtime_error("cannot write " + scratch);
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    CloseHandle(output);
    DeleteFileA(scratch.c_str());
    return seconds;
}

int runOne(const std::string& what, const std::string& log, const std::string& list,
           const std::string& out) {
    if (what == "read") {
        const auto start = std::chrono::steady_clock::now();
        const std::size_t bytes = readLoop(log);
        std::printf(
            "%zu %.6f\n", bytes,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        return 0;
    }
    if (what == "floor") {
        std::printf("%.6f\n", systemCallFloor(log, list, out));
        return 0;
    }
    const std::optional<TimedEngineRun> run =
        runEngineTimed(what, ExtractionJob{log, list, out, ""});
    if (!run) {
        return 2;
    }
    std::printf("%llu %ld %.6f\n", static_cast<unsigned long long>(run->count.linesWritten),
                peakResidentKibibytes(), run->seconds);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() != 5 || arguments[0] != "--run") {
        std::fprintf(stderr, "usage: bench_engine --run engine|read|floor LOG LIST OUT\n");
        return 2;
    }
    try {
        return runOne(arguments[1], arguments[2], arguments[3], arguments[4]);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench_engine: %s\n", failure.what());
        return 2;
    }
}
