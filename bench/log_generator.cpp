#include "bench/log_generator.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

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
    // Uniform in [0, 1), from 53 random bits: exact, so the same on every platform.
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

  private:
    std::uint64_t state_;
};

constexpr std::size_t callPoolSize = 120000;
constexpr std::string_view prefixes[] = {"K",  "W",  "N",  "G",  "F",  "I",  "DL", "OK",
                                         "SP", "JA", "VK", "PY", "EA", "ON", "PA", "OH",
                                         "SM", "UA", "LZ", "YO", "HA", "OE", "S5", "9A"};

// The pool of distinct calls: prefix, digit, one to three letters. No call starts with Q. The
// seed of the pool is fixed, so that every log and list share their calls.
const std::vector<std::string>& callPool() {
    static const std::vector<std::string> pool = [] {
        Random random(7);
        std::vector<std::string> calls;
        std::unordered_set<std::string> seen;
        while (calls.size() < callPoolSize) {
            std::string call(prefixes[random.below(std::size(prefixes))]);
            call += static_cast<char>('0' + random.below(10));
            const std::size_t letters = 1 + random.below(3);
            for (std::size_t j = 0; j < letters; ++j) {
                call += static_cast<char>('A' + random.below(26));
            }
            if (seen.insert(call).second) {
                calls.push_back(std::move(call));
            }
        }
        return calls;
    }();
    return pool;
}

// Low indices come up far more often: the cube of a uniform value puts index 0 on about 2% of
// the draws and leaves most of the pool to one or two.
std::size_t activityIndex(Random& random) {
    const double u = random.unit();
    return static_cast<std::size_t>(u * u * u * static_cast<double>(callPoolSize));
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

std::string logLine(Random& random, std::size_t worked, std::size_t serial) {
    const std::vector<std::string>& pool = callPool();
    const ModeStyle& style = modes[random.below(std::size(modes))];
    std::string call = pool[worked];
    if (random.chance(6)) {
        call += random.chance(50) ? "/P" : "/M";
    }
    char line[160];
    const int minute = static_cast<int>(serial % 1440);
    std::snprintf(line, sizeof line,
                  "QSO: %5d %-4s 2024-03-%02d %02d%02d %-12s %-4s %05zu %-12s %-4s %05zu",
                  style.frequency + static_cast<int>(random.below(20)), style.mode.data(),
                  16 + static_cast<int>(serial / 1440 % 2), minute / 60, minute % 60, "Q9ZZ",
                  style.report.data(), serial % 100000, call.c_str(), style.report.data(),
                  random.below(100000));
    std::string text = line;
    if (random.chance(4)) {
        text += " via " + pool[activityIndex(random)];
    }
    return text + "\r\n";
}

std::vector<std::string> namesOf(const std::vector<std::size_t>& indices) {
    std::vector<std::string> names;
    names.reserve(indices.size());
    for (std::size_t index : indices) {
        names.push_back(callPool()[index]);
    }
    return names;
}

} // namespace

GeneratedLog generateLog(const std::string& path, std::size_t targetBytes, std::uint64_t seed,
                         std::size_t frequent) {
    Random random(seed);
    OutputFile out(path);
    const std::string_view header =
        "START-OF-LOG: 3.0\r\nCONTEST: BENCH-TEST\r\nCALLSIGN: Q9ZZ\r\n";
    out.put(header);
    std::size_t bytes = header.size();
    std::vector<std::size_t> worked(callPoolSize, 0);
    std::size_t contacts = 0;
    while (bytes < targetBytes) {
        const std::size_t call = activityIndex(random);
        ++worked[call];
        const std::string line = logLine(random, call, contacts);
        out.put(line);
        bytes += line.size();
        ++contacts;
    }
    out.put("END-OF-LOG:\r\n");

    std::vector<std::size_t> byActivity(callPoolSize);
    std::iota(byActivity.begin(), byActivity.end(), 0);
    frequent = std::min(frequent, callPoolSize);
    std::partial_sort(byActivity.begin(),
                      byActivity.begin() + static_cast<std::ptrdiff_t>(frequent), byActivity.end(),
                      [&](std::size_t a, std::size_t b) {
                          return worked[a] != worked[b] ? worked[a] > worked[b] : a < b;
                      });
    byActivity.resize(frequent);
    return {contacts + 4, namesOf(byActivity)};
}

std::vector<std::string> generateList(const std::string& path, std::size_t members,
                                      std::uint64_t seed) {
    Random random(seed);
    // Distinct calls of the pool, in random order: the first steps of a Fisher-Yates shuffle.
    std::vector<std::size_t> order(callPoolSize);
    std::iota(order.begin(), order.end(), 0);
    std::size_t drawn = 0;
    std::vector<std::string> calls;
    for (std::size_t i = 0; i < members; ++i) {
        if (random.chance(15) || drawn == callPoolSize) {
            // A call the log never holds: no call of the pool starts with Q.
            std::string call(1, 'Q');
            call.append(std::to_string(random.below(10))).append("X").append(std::to_string(i));
            calls.push_back(std::move(call));
        } else {
            std::swap(order[drawn], order[drawn + random.below(callPoolSize - drawn)]);
            calls.push_back(callPool()[order[drawn++]]);
        }
    }
    writeList(path, calls, seed);
    return calls;
}

void writeList(const std::string& path, const std::vector<std::string>& calls, std::uint64_t seed) {
    Random random(seed ^ 0x5BACE);
    OutputFile out(path);
    for (const std::string& call : calls) {
        const bool spaced = random.chance(10);
        out.put(spaced ? "  " : "");
        out.put(call);
        out.put(spaced ? " \r\n" : "\r\n");
    }
}
