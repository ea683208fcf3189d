#include "bench/log_generator.h"

#include <algorithm>
#include <cmath>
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
    char letter() { return static_cast<char>('A' + below(26)); }
    char digit() { return static_cast<char>('0' + below(10)); }

  private:
    std::uint64_t state_;
};

constexpr std::size_t callPoolSize = 200000;

// About 400 prefixes: the big one-letter ones, two letters after the first letters that start
// most prefixes, and some that start or end with a digit. No prefix starts with Q.
std::vector<std::string> makePrefixes() {
    std::vector<std::string> prefixes = {"K", "W", "N", "G", "F", "I", "M", "R"};
    for (const char first : std::string_view("ADEHJLOPSTUVYZ")) {
        for (char second = 'A'; second <= 'Z'; ++second) {
            prefixes.push_back({first, second});
        }
    }
    for (const std::string_view other :
         {"2E", "3A", "3B", "3D", "3V", "4L", "4X", "4Z", "5B", "5H", "5N", "5Z", "6W", "7X",
          "8P", "9A", "9H", "9K", "9M", "9V", "9Y", "S5", "E7", "T7", "Z3", "S2", "S9", "E2",
          "E4", "A4", "A6", "A7", "A9", "C3", "C6", "H4", "J2", "T2", "V3", "V5", "Z2"}) {
        prefixes.emplace_back(other);
    }
    return prefixes;
}

// How often each prefix comes up: by a power law over a fixed shuffled ranking, the one-letter
// prefixes first, so that a few prefixes fill much of a log and hundreds fill the rest.
class PrefixDraw {
  public:
    PrefixDraw() : prefixes_(makePrefixes()) {
        Random random(11);
        for (std::size_t i = prefixes_.size() - 1; i > 8; --i) {
            std::swap(prefixes_[i], prefixes_[8 + random.below(i - 7)]);
        }
        double total = 0;
        for (std::size_t rank = 0; rank < prefixes_.size(); ++rank) {
            total += 1.0 / std::pow(static_cast<double>(rank + 1), 1.1);
            cumulative_.push_back(total);
        }
        for (double& value : cumulative_) {
            value /= total;
        }
    }
    const std::string& draw(Random& random) const {
        const auto at = std::lower_bound(cumulative_.begin(), cumulative_.end(), random.unit());
        return prefixes_[std::min<std::size_t>(at - cumulative_.begin(), prefixes_.size() - 1)];
    }

  private:
    std::vector<std::string> prefixes_;
    std::vector<double> cumulative_;
};

// A call: prefix, district digit, one to three letters (two most often).
std::string drawCall(Random& random, const PrefixDraw& prefixes) {
    std::string call = prefixes.draw(random);
    call += random.digit();
    const std::size_t letters = random.chance(15) ? 1 : random.chance(60) ? 2 : 3;
    for (std::size_t j = 0; j < letters + (call.size() < 3 ? 1 : 0); ++j) {
        call += random.letter();
    }
    return call;
}

const PrefixDraw& prefixDraw() {
    static const PrefixDraw draw;
    return draw;
}

// The calls that logs hold and the calls that they never hold, drawn alike, so that the calls
// of a list that the log lacks still share their prefixes with the log's. The seeds are fixed,
// so that every log and list share their calls.
struct CallPools {
    std::vector<std::string> worked;
    std::vector<std::string> absent;
};

const CallPools& callPools() {
    static const CallPools pools = [] {
        Random random(7);
        CallPools made;
        std::unordered_set<std::string> seen;
        while (made.worked.size() < callPoolSize || made.absent.size() < callPoolSize) {
            std::string call = drawCall(random, prefixDraw());
            if (seen.insert(call).second) {
                auto& pool = made.worked.size() < callPoolSize && random.chance(50) ? made.worked
                             : made.absent.size() < callPoolSize                    ? made.absent
                                                                                    : made.worked;
                pool.push_back(std::move(call));
            }
        }
        return made;
    }();
    return pools;
}

// Low indices come up far more often: the cube of a uniform value puts index 0 on about 1.5%
// of the draws and leaves most of the pool to one or two.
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

constexpr ModeStyle modes[] = {{"CW", "599", 14025},  {"SSB", "59", 14200}, {"FT8", "-10", 14074},
                               {"RTTY", "599", 7035}, {"CW", "579", 3520},  {"SSB", "57", 21250}};

constexpr std::string_view names[] = {"Hans", "Jan", "Marco", "Olga", "Pete", "Ivan", "Yuki", ""};

// The worked call as the log writes it: now and then portable, mobile or abroad.
std::string asWorked(Random& random, const std::string& call) {
    if (!random.chance(8)) {
        return call;
    }
    switch (random.below(5)) {
    case 0:
        return call + "/P";
    case 1:
        return call + "/M";
    case 2:
        return call + "/QRP";
    case 3:
        return call + "/" + random.digit();
    default:
        return prefixDraw().draw(random) + "/" + call;
    }
}

std::string logLine(Random& random, std::size_t worked, std::size_t serial) {
    const CallPools& pools = callPools();
    const ModeStyle& style = modes[random.below(std::size(modes))];
    const std::string call = asWorked(random, pools.worked[worked]);
    const int minute = static_cast<int>(serial % 1440);
    const int day = 16 + static_cast<int>(serial / 1440 % 2);
    char line[200];
    if (random.chance(70)) {
        // a contest export
        std::snprintf(line, sizeof line,
                      "QSO: %5d %-4s 2024-03-%02d %02d%02d %-12s %-4s %05zu %-12s %-4s %05zu",
                      style.frequency + static_cast<int>(random.below(20)), style.mode.data(), day,
                      minute / 60, minute % 60, "Q9ZZ", style.report.data(), serial % 100000,
                      call.c_str(), style.report.data(), random.below(100000));
    } else {
        // a general log, with a name and remarks
        std::snprintf(line, sizeof line, "2024-03-%02d %02d:%02d %d.%03d %-4s %-13s %s %s %s", day,
                      minute / 60, minute % 60, style.frequency / 1000,
                      style.frequency % 1000 + static_cast<int>(random.below(20)),
                      style.mode.data(), call.c_str(), style.report.data(), style.report.data(),
                      names[random.below(std::size(names))].data());
    }
    std::string text = line;
    if (random.chance(5)) {
        text += (random.chance(70) ? " QSL via " : " via ") + pools.worked[activityIndex(random)];
    }
    return text + "\r\n";
}

// One ADIF field: its specifier and data.
std::string adifField(std::string_view name, std::string_view data) {
    std::string field = "<";
    field.append(name).append(":").append(std::to_string(data.size())).append(">").append(data);
    return field;
}

// One contact, exported in the layout, and as a line of a text log.
struct ExportedContact {
    std::string record;
    std::string line;
};

ExportedContact exportedContact(Random& random, std::size_t serial, ExportLayout layout) {
    const ModeStyle& style = modes[random.below(std::size(modes))];
    const std::string call = asWorked(random, callPools().worked[activityIndex(random)]);
    const int minute = static_cast<int>(serial % 1440);
    const int day = 16 + static_cast<int>(serial / 1440 % 2);
    char text[200];
    if (layout == ExportLayout::cabrillo) {
        const std::string_view mode = style.mode == "SSB" ? "PH" : style.mode == "CW" ? "CW" : "DG";
        std::snprintf(text, sizeof text,
                      "QSO: %5d %-2s 2024-03-%02d %02d%02d %-12s %-4s %05zu %-12s %-4s %05zu\r\n",
                      style.frequency + static_cast<int>(random.below(20)), mode.data(), day,
                      minute / 60, minute % 60, "Q9ZZ", style.report.data(), serial % 100000,
                      call.c_str(), style.report.data(), random.below(100000));
        return {text, text};
    }
    std::snprintf(text, sizeof text, "%d.%03d", style.frequency / 1000,
                  style.frequency % 1000 + static_cast<int>(random.below(20)));
    const std::string frequency = text;
    std::snprintf(text, sizeof text, "202403%02d", day);
    const std::string date = text;
    std::snprintf(text, sizeof text, "%02d%02d", minute / 60, minute % 60);
    const std::string time = text;
    const std::string_view name = names[random.below(std::size(names))];
    char line[200];
    std::snprintf(line, sizeof line, "2024-03-%02d %02d:%02d %s %-4s %-13s %s %s %s\r\n", day,
                  minute / 60, minute % 60, frequency.c_str(), style.mode.data(), call.c_str(),
                  style.report.data(), style.report.data(), name.data());
    const std::string_view separator = layout == ExportLayout::adifFieldLines ? "\r\n" : " ";
    std::string record;
    for (const auto& [field, data] : {std::pair<std::string_view, std::string_view>{"CALL", call},
                                      {"FREQ", frequency},
                                      {"MODE", style.mode},
                                      {"RST_SENT", style.report},
                                      {"RST_RCVD", style.report},
                                      {"NAME", name},
                                      {"STATION_CALLSIGN", "Q9ZZ"},
                                      {"OPERATOR", "Q9ZZ"}}) {
        if (!data.empty()) {
            record += adifField(field, data) + std::string(separator);
        }
    }
    if (layout == ExportLayout::adifTwoLines) {
        record.back() = '\r';
        record += '\n';
    }
    return {record + adifField("QSO_DATE", date) + std::string(separator) +
                adifField("TIME_ON", time) + std::string(separator) + "<EOR>\r\n",
            line};
}

} // namespace

void generateExportedLog(const std::string& path, std::size_t targetBytes, std::uint64_t seed,
                         ExportLayout layout, const std::string& plainPath) {
    Random random(seed);
    OutputFile out(path);
    const bool emptyTrailer = layout == ExportLayout::cabrilloEmptyTrailer;
    if (emptyTrailer) {
        layout = ExportLayout::cabrillo;
    }
    OutputFile plain(plainPath);
    plain.put("CONTEST: BENCH-TEST\r\nCALLSIGN: Q9ZZ\r\n");
    const std::string_view header =
        layout == ExportLayout::cabrillo
            ? "START-OF-LOG: 3.0\r\nCONTEST: BENCH-TEST\r\nCALLSIGN: Q9ZZ\r\n"
            : "Exported for the bench\r\n<ADIF_VER:5>3.1.4\r\n<PROGRAMID:5>BENCH\r\n<EOH>\r\n";
    out.put(header);
    std::size_t bytes = header.size();
    const std::size_t contactBytes =
        emptyTrailer ? std::min(targetBytes, std::size_t{1000} * 1000) : targetBytes;
    for (std::size_t contacts = 0; bytes < contactBytes; ++contacts) {
        const ExportedContact contact = exportedContact(random, contacts, layout);
        out.put(contact.record);
        plain.put(contact.line);
        bytes += contact.record.size();
    }
    std::string emptyLines;
    for (int i = 0; i < 32768; ++i) {
        emptyLines += "\r\n";
    }
    for (; bytes < targetBytes; bytes += emptyLines.size()) {
        out.put(emptyLines);
    }
    if (layout == ExportLayout::cabrillo) {
        out.put("END-OF-LOG:\r\n");
    }
}

GeneratedLog generateLog(const std::string& path, std::size_t targetBytes, std::uint64_t seed,
                         std::size_t frequent) {
    Random random(seed);
    OutputFile out(path);
    // Text lines, not a Cabrillo log: no START-OF-LOG: line.
    const std::string_view header = "CONTEST: BENCH-TEST\r\nCALLSIGN: Q9ZZ\r\n";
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
    GeneratedLog generated{contacts + 3, {}};
    for (const std::size_t index : byActivity) {
        generated.mostFrequent.push_back(callPools().worked[index]);
    }
    return generated;
}

std::vector<std::string> generateList(const std::string& path, std::size_t members,
                                      std::uint64_t seed) {
    Random random(seed);
    const CallPools& pools = callPools();
    // Distinct calls of each pool, in random order: the first steps of a Fisher-Yates shuffle.
    struct Shuffle {
        std::vector<std::size_t> order;
        std::size_t drawn = 0;
    };
    Shuffle shuffles[2];
    for (Shuffle& shuffle : shuffles) {
        shuffle.order.resize(callPoolSize);
        std::iota(shuffle.order.begin(), shuffle.order.end(), 0);
    }
    std::vector<std::string> calls;
    for (std::size_t i = 0; i < members; ++i) {
        // Most listed stations were never worked.
        const bool absent = random.chance(70);
        Shuffle& shuffle = shuffles[absent ? 1 : 0];
        const std::vector<std::string>& pool = absent ? pools.absent : pools.worked;
        const std::size_t at = shuffle.drawn++ % callPoolSize;
        std::swap(shuffle.order[at], shuffle.order[at + random.below(callPoolSize - at)]);
        calls.push_back(pool[shuffle.order[at]]);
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
