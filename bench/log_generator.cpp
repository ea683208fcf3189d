#include "bench/log_generator.h"

#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

// splitmix64: small, fast and the same on every platform and library.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }
    bool chance(std::size_t percent) { return below(100) < percent; }

  private:
    std::uint64_t state_;
};

constexpr std::size_t callPoolSize = 20000;
constexpr std::string_view prefixes[] = {"K",  "W",  "N",  "G",  "F",  "I",  "DL", "OK",
                                         "SP", "JA", "VK", "PY", "EA", "ON", "PA", "OH",
                                         "SM", "UA", "LZ", "YO", "HA", "OE", "S5", "9A"};

// The pool of calls: prefix, digit, one to three letters. The seed of the pool is fixed, so
// that the log and the list share their calls.
std::vector<std::string> callPool() {
    Random random(7);
    std::vector<std::string> pool;
    pool.reserve(callPoolSize);
    for (std::size_t i = 0; i < callPoolSize; ++i) {
        std::string call(prefixes[random.below(std::size(prefixes))]);
        call += static_cast<char>('0' + random.below(10));
        const std::size_t letters = 1 + random.below(3);
        for (std::size_t j = 0; j < letters; ++j) {
            call += static_cast<char>('A' + random.below(26));
        }
        pool.push_back(std::move(call));
    }
    return pool;
}

// Low indices come up far more often, as a few stations are worked again and again.
std::size_t skewedIndex(Random& random, std::size_t size) {
    return random.below(size) * random.below(size) / size;
}

class OutputFile {
  public:
    explicit OutputFile(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
        if (file_ == nullptr) {
            throw std::runtime_error("cannot write " + path);
        }
    }
    ~OutputFile() { std::fclose(file_); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    void put(std::string_view text) { std::fwrite(text.data(), 1, text.size(), file_); }

  private:
    std::FILE* file_;
};

struct ModeStyle {
    std::string_view mode;
    std::string_view report;
    int frequency;
};

constexpr ModeStyle modes[] = {
    {"CW", "599", 14025}, {"SSB", "59", 14200}, {"FT8", "-10", 14074}, {"RTTY", "599", 14085}};

std::string logLine(Random& random, const std::vector<std::string>& pool, std::size_t serial) {
    const ModeStyle& style = modes[random.below(std::size(modes))];
    std::string worked = pool[skewedIndex(random, pool.size())];
    if (random.chance(6)) {
        worked += random.chance(50) ? "/P" : "/M";
    }
    char line[160];
    const int minute = static_cast<int>(serial % 1440);
    std::snprintf(line, sizeof line,
                  "QSO: %5d %-4s 2024-03-%02d %02d%02d %-12s %-4s %05zu %-12s %-4s %05zu",
                  style.frequency + static_cast<int>(random.below(20)), style.mode.data(),
                  16 + static_cast<int>(serial / 1440 % 2), minute / 60, minute % 60, "Q9ZZ",
                  style.report.data(), serial % 100000, worked.c_str(), style.report.data(),
                  random.below(100000));
    std::string text = line;
    if (random.chance(4)) {
        text += " via " + pool[skewedIndex(random, pool.size())];
    }
    return text + "\r\n";
}

} // namespace

std::size_t generateLog(const std::string& path, std::size_t targetBytes, std::uint64_t seed) {
    const std::vector<std::string> pool = callPool();
    Random random(seed);
    OutputFile out(path);
    const std::string_view header =
        "START-OF-LOG: 3.0\r\nCONTEST: BENCH-TEST\r\nCALLSIGN: Q9ZZ\r\n";
    out.put(header);
    std::size_t bytes = header.size();
    std::size_t contacts = 0;
    while (bytes < targetBytes) {
        const std::string line = logLine(random, pool, contacts);
        out.put(line);
        bytes += line.size();
        ++contacts;
    }
    out.put("END-OF-LOG:\r\n");
    return contacts + 4;
}

void generateList(const std::string& path, std::size_t members, std::uint64_t seed) {
    const std::vector<std::string> pool = callPool();
    Random random(seed);
    OutputFile out(path);
    for (std::size_t i = 0; i < members; ++i) {
        // A call the log never holds (no call of the pool starts with Q), or one of the pool.
        std::string call;
        if (random.chance(15)) {
            call.append("Q").append(std::to_string(random.below(10))).append("X");
            call.append(std::to_string(i));
        } else {
            call = pool[skewedIndex(random, pool.size())];
        }
        const bool spaced = random.chance(10);
        out.put(spaced ? "  " : "");
        out.put(call);
        out.put(spaced ? " \r\n" : "\r\n");
    }
}
