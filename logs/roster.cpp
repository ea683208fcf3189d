#include "logs/roster.h"

#include "files/line_ends.h"
#include "logs/record_text.h"

#include <algorithm>
#include <array>

namespace {

// The month of a three-letter English name in any case, or 0.
unsigned monthNamed(std::string_view name) {
    constexpr std::array<std::string_view, 12> names = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    for (unsigned month = 0; month < names.size(); ++month) {
        if (equalIgnoringCase(name, names[month])) {
            return month + 1;
        }
    }
    return 0;
}

std::uint64_t hashOf(std::string_view text, bool number) {
    std::uint64_t hash = number ? 1469598103934665603ULL : 14695981039346656037ULL;
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    return hash;
}

// The earlier of two starts and the later of two ends, an open end winning.
MemberDates joined(const MemberDates& a, const MemberDates& b) {
    const auto earlier = [](Day x, Day y) {
        return x == noDay || y == noDay ? noDay : std::min(x, y);
    };
    const auto later = [](Day x, Day y) {
        return x == noDay || y == noDay ? noDay : std::max(x, y);
    };
    return {earlier(a.from, b.from), later(a.to, b.to)};
}

} // namespace

Day rosterDay(std::string_view text, bool end) {
    text = trimBlanks(text);
    if (const Day whole = dayOf(text); whole != noDay) { // YYYY-MM-DD, YYYYMMDD, as in logs
        return whole;
    }
    if (text.size() == 7 && text[4] == '-' && allDigits(text.substr(0, 4)) &&
        allDigits(text.substr(5, 2))) {
        const unsigned year = numberOf(text.substr(0, 4));
        const unsigned month = numberOf(text.substr(5, 2));
        if (month == 0) {
            return end ? calendarDay(year, 12, 31) : calendarDay(year, 1, 1);
        }
        if (month <= 12) {
            return calendarDay(year, month, end ? lastDayOf(year, month) : 1);
        }
    } else if (const std::size_t space = text.find(' '); space == 1 || space == 2) {
        // DD Mon YYYY
        const std::string_view day = text.substr(0, space);
        const std::string_view rest = trimBlanks(text.substr(space + 1));
        if (rest.size() == 8 && rest[3] == ' ' && allDigits(day) && allDigits(rest.substr(4))) {
            return calendarDay(numberOf(rest.substr(4)), monthNamed(rest.substr(0, 3)),
                               numberOf(day));
        }
    }
    return noDay;
}

std::string_view withoutMarks(std::string_view text) {
    text = trimBlanks(text);
    for (const std::string_view mark : {std::string_view("/SK"), std::string_view("/EX")}) {
        if (text.size() >= mark.size() &&
            equalIgnoringCase(text.substr(text.size() - mark.size()), mark)) {
            text = trimBlanks(text.substr(0, text.size() - mark.size()));
        }
    }
    for (std::size_t at = text.find('('); at != std::string_view::npos;
         at = text.find('(', at + 1)) {
        if (equalIgnoringCase(text.substr(at + 1, 2), "SK")) {
            return trimBlanks(text.substr(0, at));
        }
    }
    return text;
}

Roster::Roster(LineFile& list, const ListLayout& layout) : layout_(layout), slots_(1024, 0) {
    readRows(list);
    groupOtherCalls();
}

// Lines are cut from whole blocks rather than read one by one: a roster is read in a small
// part of the time of one pass over a large log.
void Roster::readRows(LineFile& list) {
    std::size_t headerLines = layout_.headerLines;
    std::vector<std::string_view> fields;
    while (!list.atEnd()) {
        const std::string_view lines = list.readWholeLines();
        const char* const end = lines.data() + lines.size();
        for (const char* at = lines.data(); at != end;) {
            const char* lineEnd = findLineEnd(at, end);
            const std::string_view line(at, static_cast<std::size_t>(lineEnd - at));
            at = lineEnd == end ? end : lineEnd + 1;
            if (isEmptyOrComment(line)) {
                continue;
            }
            if (headerLines > 0) {
                --headerLines;
                continue;
            }
            splitFields(line, layout_.delimiter, fields);
            addRow(fields);
        }
    }
}

void Roster::addRow(const std::vector<std::string_view>& fields) {
    if (layout_.call >= fields.size()) {
        ++passedOver_;
        return;
    }
    const std::string_view call = withoutMarks(fields[layout_.call]);
    if (!looksLikeCall(call)) {
        ++passedOver_;
        return;
    }
    upper_.assign(call);
    std::transform(upper_.begin(), upper_.end(), upper_.begin(), upperCaseLetter);
    const std::string_view number =
        layout_.number < fields.size() ? withoutMarks(fields[layout_.number]) : std::string_view{};
    MemberDates dates;
    if (layout_.from < fields.size()) {
        dates.from = rosterDay(fields[layout_.from], false);
    }
    if (layout_.to < fields.size()) {
        dates.to = rosterDay(fields[layout_.to], true);
    }
    const std::size_t before = people_.size();
    const std::uint32_t person = personFor(number, upper_);
    if (people_.size() == before) {
        people_[person].dates = joined(people_[person].dates, dates);
        if (textOf(people_[person].call) != upper_) {
            others_.push_back({person, store(upper_)});
        }
    } else {
        people_[person].dates = dates;
    }
    if (layout_.otherCalls < fields.size()) {
        addOtherCalls(person, fields[layout_.otherCalls]);
    }
}

// Other calls are separated by commas or blanks; a text that is no callsign is no call.
void Roster::addOtherCalls(std::uint32_t person, std::string_view calls) {
    std::size_t at = 0;
    while (at < calls.size()) {
        const std::size_t end = std::min(calls.find_first_of(", \t", at), calls.size());
        const std::string_view call = withoutMarks(calls.substr(at, end - at));
        at = end + 1;
        if (!looksLikeCall(call)) {
            continue;
        }
        upper_.assign(call);
        std::transform(upper_.begin(), upper_.end(), upper_.begin(), upperCaseLetter);
        if (textOf(people_[person].call) != upper_) {
            others_.push_back({person, store(upper_)});
        }
    }
}

// The person of the number, or of the call when there is no number; a new one when the roster
// has none yet.
std::uint32_t Roster::personFor(std::string_view number, std::string_view call) {
    const bool byNumber = !number.empty();
    const std::string_view key = byNumber ? number : call;
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hashOf(key, byNumber) & mask;
    for (; slots_[at] != 0; at = (at + 1) & mask) {
        const Person& person = people_[slots_[at] - 1];
        if ((person.number.size != 0) == byNumber && keyOf(person) == key) {
            return slots_[at] - 1;
        }
    }
    people_.push_back({store(number), store(call), {}});
    slots_[at] = static_cast<std::uint32_t>(people_.size());
    if (2 * people_.size() > slots_.size()) {
        growSlots();
    }
    return static_cast<std::uint32_t>(people_.size() - 1);
}

std::string_view Roster::keyOf(const Person& person) const {
    return textOf(person.number.size != 0 ? person.number : person.call);
}

void Roster::growSlots() {
    slots_.assign(slots_.size() * 2, 0);
    const std::size_t mask = slots_.size() - 1;
    for (std::uint32_t person = 0; person < people_.size(); ++person) {
        const Person& p = people_[person];
        std::size_t at = hashOf(keyOf(p), p.number.size != 0) & mask;
        while (slots_[at] != 0) {
            at = (at + 1) & mask;
        }
        slots_[at] = person + 1;
    }
}

Roster::Text Roster::store(std::string_view text) {
    const Text stored{static_cast<std::uint32_t>(texts_.size()),
                      static_cast<std::uint32_t>(text.size())};
    texts_.append(text);
    return stored;
}

// Each person's other calls together, each once, in the order of the rows that gave them.
void Roster::groupOtherCalls() {
    slots_ = {};
    std::vector<std::uint32_t> order(others_.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    const auto byPersonAndCall = [&](std::uint32_t a, std::uint32_t b) {
        const OtherCall& x = others_[a];
        const OtherCall& y = others_[b];
        if (x.person != y.person) {
            return x.person < y.person;
        }
        const int texts = textOf(x.call).compare(textOf(y.call));
        return texts != 0 ? texts < 0 : a < b;
    };
    std::sort(order.begin(), order.end(), byPersonAndCall);
    const auto sameCall = [&](std::uint32_t a, std::uint32_t b) {
        return others_[a].person == others_[b].person &&
               textOf(others_[a].call) == textOf(others_[b].call);
    };
    order.erase(std::unique(order.begin(), order.end(), sameCall), order.end());
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return others_[a].person != others_[b].person ? others_[a].person < others_[b].person
                                                      : a < b;
    });
    std::vector<OtherCall> grouped;
    grouped.reserve(order.size());
    for (const std::uint32_t i : order) {
        grouped.push_back(others_[i]);
    }
    others_ = std::move(grouped);
    others_.shrink_to_fit();
    firstOther_.assign(people_.size() + 1, 0);
    for (const OtherCall& other : others_) {
        ++firstOther_[other.person + 1];
    }
    for (std::size_t person = 0; person < people_.size(); ++person) {
        firstOther_[person + 1] += firstOther_[person];
    }
}

Member Roster::member(std::size_t index) const {
    const Person& person = people_[index];
    Member member;
    member.number = textOf(person.number);
    member.calls.emplace_back(textOf(person.call));
    for (std::uint32_t other = firstOther_[index]; other < firstOther_[index + 1]; ++other) {
        member.calls.emplace_back(textOf(others_[other].call));
    }
    member.dates = person.dates;
    return member;
}
