#!/usr/bin/env python3
"""Writes the sample station log and membership list in this folder, and the outputs that the
end-to-end tests expect from them in tests/e2e/expected/.

The callsigns use Q prefixes, which are never issued to amateur stations, so every call here is
fictitious. The output is the same on every run: the generator draws from its own fixed
sequence of numbers. Run it again only to change the samples, then commit what it wrote.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
EXPECTED = os.path.join(HERE, "..", "tests", "e2e", "expected")


class Sequence:
    """A small linear congruential generator, so that no library version changes the data."""

    def __init__(self, seed):
        self.state = seed

    def below(self, n):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) % 2**64
        return (self.state >> 33) % n

    def pick(self, items):
        return items[self.below(len(items))]


LETTERS = "ABCDEFGHIJKLMNOPRSTUVWXYZ"
PREFIXES = ["Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "Q7", "Q8", "Q9", "QA2", "QB5", "QC7", "QD1", "QE4"]
BANDS = {
    "CW": ["3.525", "7.012", "10.118", "14.025", "18.074", "21.030", "28.040"],
    "SSB": ["3.760", "7.150", "14.205", "18.140", "21.295", "28.480"],
    "FT8": ["3.573", "7.074", "10.136", "14.074", "18.100", "21.074", "28.074"],
    "RTTY": ["3.590", "7.040", "14.085", "21.080"],
}
MODES = ["CW"] * 4 + ["SSB"] * 3 + ["FT8"] * 4 + ["RTTY"]
REPORTS = {"CW": ["599", "579", "559", "589"], "SSB": ["59", "57", "55", "58"],
           "FT8": ["-07", "-12", "+02", "-18"], "RTTY": ["599", "579"]}
NOTES = ["", "", "", "", "", "", "POTA", "club net", "contest", "first QSO", "QRP"]


def make_calls(seq, count):
    calls = []
    while len(calls) < count:
        call = seq.pick(PREFIXES) + "".join(seq.pick(LETTERS) for _ in range(1 + seq.below(3)))
        if call not in calls:
            calls.append(call)
    return calls


def make_log(seq, calls, managers):
    lines = ["Station log Q9DX, exported 2024-06-30",
             "DATE       UTC   CALL          FREQ    MODE  SENT RCVD  NOTES"]
    day, minute = 0, 7 * 60
    for _ in range(320):
        minute += 3 + seq.below(90)
        if minute >= 24 * 60:
            day, minute = day + 1 + seq.below(3), minute - 24 * 60
        mode = seq.pick(MODES)
        call = seq.pick(calls)
        if seq.below(12) == 0:
            call += "/P"
        note = seq.pick(NOTES)
        if call in managers:
            note = "QSL via " + managers[call]
        month, mday = 1 + day // 28 % 12, 1 + day % 28
        date = "2024-%02d-%02d" % (month, mday)
        lines.append("%s %02d%02d  %-13s %-7s %-5s %-4s %-4s  %s" % (
            date, minute // 60, minute % 60, call, seq.pick(BANDS[mode]), mode,
            seq.pick(REPORTS[mode]), seq.pick(REPORTS[mode]), note))
    return [line.rstrip() for line in lines]


def accepts(line, member, mode_filter):
    """The record test: the first occurrence of the member, not followed by a capital letter,
    not preceded by "via " or "VIA ", and the mode text anywhere in the line."""
    at = line.find(member)
    if at < 0:
        return False
    after = at + len(member)
    if after < len(line) and "A" <= line[after] <= "Z":
        return False
    if at >= 4 and line[at - 4:at] in ("via ", "VIA "):
        return False
    return mode_filter == "" or mode_filter in line


def extract(log, members, mode_filter, unique_only):
    found = []
    for member in (m.strip(" ") for m in members):
        for line in log:
            if accepts(line, member, mode_filter):
                found.append(line)
                if unique_only:
                    break
    return found


def single(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def bar_row(list_size, members):
    """Row 11 of the run screen after the whole list, as the terminal shows it."""
    cells = ["\u2591"] * 40
    estimate = single(single(list_size) / 7)
    for processed in range(2, members + 2):
        p = int(single(processed / estimate) * 41 // 1)
        if 1 <= p <= 40:
            for j in (1, 2):
                cells[min(p, 39) + j - 2] = "\u2588"
    return "\u2502 " + "".join(cells) + " \u2502"


def write_lines(path, lines, end="\r\n"):
    with open(path, "w", encoding="ascii", newline="") as out:
        out.writelines(line + end for line in lines)


def main():
    seq = Sequence(20240630)
    calls = make_calls(seq, 90)
    members = calls[:22]
    # A member's call that a longer call begins with, which must not count as that member.
    calls.append(members[3] + "K")
    # Stations whose cards go via a member: those lines are no contacts with the member.
    managers = {calls[40]: members[5], calls[41]: members[5], calls[42]: members[9]}
    members.insert(10, "Q9ZZT")  # a member never worked
    log = make_log(seq, calls, managers)
    list_lines = [m if i % 7 else "  " + m + " " for i, m in enumerate(members)]

    write_lines(os.path.join(HERE, "log.txt"), log)
    write_lines(os.path.join(HERE, "members.txt"), list_lines)
    os.makedirs(EXPECTED, exist_ok=True)
    for name, mode_filter, unique_only in (("all", "", False), ("unique", "", True),
                                           ("unique-CW", "CW", True),
                                           ("all-FT8", "FT8", False)):
        write_lines(os.path.join(EXPECTED, name + ".out"),
                    extract(log, list_lines, mode_filter, unique_only))
    list_size = sum(len(line) + 2 for line in list_lines)
    with open(os.path.join(EXPECTED, "bar.txt"), "w", encoding="utf-8") as out:
        out.write(bar_row(list_size, len(list_lines)) + "\n")


if __name__ == "__main__":
    main()
