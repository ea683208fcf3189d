#!/usr/bin/env python3
"""Writes the sample station log and membership list in this folder, and the outputs that the
end-to-end tests expect from them in tests/e2e/expected/. The log's contacts are written three
times: as a text log (log.txt), as an ADIF export in two lines a record (log.adi) and as a
Cabrillo log (log.cbr). roster.txt is a club's roster of some of the members, with member
numbers, a second call for one of them and membership dates. The outputs of the award jobs
are written from the contacts too.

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


class Contact:
    def __init__(self, **fields):
        self.__dict__.update(fields)


def make_contacts(seq, calls, managers):
    contacts = []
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
        manager = managers.get(call, "")
        month, mday = 1 + day // 28 % 12, 1 + day % 28
        contacts.append(Contact(date=(2024, month, mday), time=(minute // 60, minute % 60),
                                call=call, freq=seq.pick(BANDS[mode]), mode=mode,
                                sent=seq.pick(REPORTS[mode]), rcvd=seq.pick(REPORTS[mode]),
                                note=note, manager=manager))
    return contacts


OWN_CALL = "Q9DX"


def text_log(contacts):
    lines = ["Station log %s, exported 2024-06-30" % OWN_CALL,
             "DATE       UTC   CALL          FREQ    MODE  SENT RCVD  NOTES"]
    for c in contacts:
        note = "QSL via " + c.manager if c.manager else c.note
        lines.append("%04d-%02d-%02d %02d%02d  %-13s %-7s %-5s %-4s %-4s  %s" % (
            c.date + c.time + (c.call, c.freq, c.mode, c.sent, c.rcvd, note)))
    return [line.rstrip() for line in lines]


def field(name, value):
    return "<%s:%d>%s" % (name, len(value), value)


BAND_OF_MHZ = {3: "80M", 7: "40M", 10: "30M", 14: "20M", 18: "17M", 21: "15M", 28: "10M"}


def adif_log(contacts, operator):
    """The header's lines, and each contact as its two lines: the fields, then QSO_DATE and
    <EOR>, the layout of a common desktop logger's export."""
    header = ["Station log %s, exported 2024-06-30" % OWN_CALL, field("ADIF_VER", "3.1.4"),
              field("PROGRAMID", "make_examples.py"), "<EOH>"]
    records = []
    for c in contacts:
        fields = [field("CALL", c.call), field("BAND", BAND_OF_MHZ[int(float(c.freq))]),
                  field("MODE", c.mode), field("FREQ", c.freq),
                  field("TIME_ON", "%02d%02d" % c.time), field("RST_SENT", c.sent),
                  field("RST_RCVD", c.rcvd), field("STATION_CALLSIGN", OWN_CALL),
                  field("OPERATOR", operator)]
        if c.manager:
            fields.append(field("QSL_VIA", c.manager))
        elif c.note:
            fields.append(field("COMMENT", c.note))
        records.append((c, [" ".join(fields), field("QSO_DATE", "%04d%02d%02d" % c.date) +
                            " <EOR>"]))
    return header, records


CABRILLO_MODES = {"CW": "CW", "SSB": "PH", "FT8": "DG", "RTTY": "RY"}


def cabrillo_log(contacts, operator):
    """The header lines, the QSO lines with each contact, and the end line."""
    header = ["START-OF-LOG: 3.0", "CALLSIGN: " + OWN_CALL, "CONTEST: DX",
              "CATEGORY-OPERATOR: SINGLE-OP", "CATEGORY-MODE: MIXED", "OPERATORS: " + operator,
              "CREATED-BY: make_examples.py"]
    qsos = []
    for c in contacts:
        khz = "%d" % round(float(c.freq) * 1000)
        qsos.append((c, "QSO: %5s %s %04d-%02d-%02d %02d%02d %-13s %-4s %-13s %s" % (
            (khz, CABRILLO_MODES[c.mode]) + c.date + c.time +
            (OWN_CALL, c.sent, c.call, c.rcvd))))
    return header, qsos, ["END-OF-LOG:"]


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


def is_contact_with(call, member):
    """The worked call is the member, or has it as one of its parts between '/' characters;
    letters compare without regard to case."""
    call, member = call.strip(" ").upper(), member.upper()
    return member != "" and (call == member or member in call.split("/"))


def select(items, members, passes, unique_only):
    """The (contact, text) items with a listed station, member by member in list order."""
    found = []
    for member in (m.strip(" ") for m in members):
        for contact, text in items:
            if is_contact_with(contact.call, member) and passes(contact):
                found.append(text)
                if unique_only:
                    break
    return found


def extract_adif(header, records, members, mode_filter, unique_only):
    """The header, then each selected record with its line end; the mode filter is the MODE
    field's value, without regard to case."""
    passes = lambda c: mode_filter == "" or c.mode.upper() == mode_filter.upper()
    items = [(c, "\r\n".join(lines)) for c, lines in records]
    return ["\r\n".join(header)] + select(items, members, passes, unique_only)


def extract_cabrillo(header, qsos, trailer, members, mode_filter, unique_only):
    """The lines before the QSO lines, the selected QSO lines, the lines after them; the mode
    filter is the QSO line's mode field, without regard to case."""
    passes = lambda c: mode_filter == "" or CABRILLO_MODES[c.mode] == mode_filter.upper()
    return header + select(qsos, members, passes, unique_only) + trailer


BAND_ORDER = ["80m", "40m", "30m", "20m", "17m", "15m", "10m"]


def band_of(contact):
    return BAND_OF_MHZ[int(float(contact.freq))].lower()


def first_per_slot(items, members, slot_of):
    """Each member's first (contact, text) item in each slot, member by member in list order."""
    found = []
    for member in (m.strip(" ") for m in members):
        slots = set()
        for contact, text in items:
            if is_contact_with(contact.call, member) and slot_of(contact) not in slots:
                slots.add(slot_of(contact))
                found.append(text)
    return found


def members_table(contacts, members):
    """The table of the members worked and not worked, as the F5 job writes it."""
    rows = ["Call\tNumber\tRecords\tFirst date\tBands\tModes"]
    for member in (m.strip(" ") for m in members):
        worked = [c for c in contacts if is_contact_with(c.call, member)]
        first = "%04d-%02d-%02d" % min(c.date for c in worked) if worked else ""
        bands = " ".join(b for b in BAND_ORDER if b in {band_of(c) for c in worked})
        modes = " ".join(sorted({c.mode for c in worked}))
        rows.append("\t".join([member, "", str(len(worked)), first, bands, modes]))
    return rows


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


def roster_lines(members, calls):
    """A roster as a club publishes it: number, call, other calls, the days of the membership.
    One member has joined during the log's days, one has left, one has a second call."""
    rows = ["nr;call;other calls;from;to"]
    dates = {0: ("2024-01-10", ""), 1: ("", "2024-01-12"), 2: ("2008-05-01", "")}
    for i, member in enumerate(members[:8]):
        start, end = dates.get(i, ("", ""))
        other = calls[60] if i == 3 else ""
        rows.append(";".join([str(101 + i), member, other, start, end]))
    return rows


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
    # A member never worked: the club member who keeps the log, whose call stands as OPERATOR in
    # every ADIF record and in the Cabrillo header.
    operator = "Q9ZZT"
    members.insert(10, operator)
    contacts = make_contacts(seq, calls, managers)
    log = text_log(contacts)
    list_lines = [m if i % 7 else "  " + m + " " for i, m in enumerate(members)]
    adif_header, adif_records = adif_log(contacts, operator)
    cabrillo_header, qsos, trailer = cabrillo_log(contacts, operator)

    write_lines(os.path.join(HERE, "log.txt"), log)
    write_lines(os.path.join(HERE, "log.adi"),
                adif_header + [line for _, lines in adif_records for line in lines])
    write_lines(os.path.join(HERE, "log.cbr"), cabrillo_header + [text for _, text in qsos] +
                trailer)
    write_lines(os.path.join(HERE, "members.txt"), list_lines)
    write_lines(os.path.join(HERE, "roster.txt"), roster_lines(members, calls))
    os.makedirs(EXPECTED, exist_ok=True)
    for name, mode_filter, unique_only in (("all", "", False), ("unique", "", True),
                                           ("unique-CW", "CW", True),
                                           ("all-FT8", "FT8", False)):
        write_lines(os.path.join(EXPECTED, name + ".out"),
                    extract(log, list_lines, mode_filter, unique_only))
    for name, mode_filter, unique_only in (("adif-all", "", False), ("adif-unique-cw", "cw", True)):
        write_lines(os.path.join(EXPECTED, name + ".out"),
                    extract_adif(adif_header, adif_records, list_lines, mode_filter, unique_only))
    write_lines(os.path.join(EXPECTED, "cabrillo-all.out"),
                extract_cabrillo(cabrillo_header, qsos, trailer, list_lines, "", False))
    adif_items = [(c, "\r\n".join(lines)) for c, lines in adif_records]
    write_lines(os.path.join(EXPECTED, "adif-per-band.out"),
                ["\r\n".join(adif_header)] + first_per_slot(adif_items, list_lines, band_of))
    write_lines(os.path.join(EXPECTED, "cabrillo-per-band-mode.out"),
                cabrillo_header +
                first_per_slot(qsos, list_lines, lambda c: (band_of(c), c.mode)) + trailer)
    write_lines(os.path.join(EXPECTED, "adif-table.out"), members_table(contacts, list_lines))
    list_size = sum(len(line) + 2 for line in list_lines)
    with open(os.path.join(EXPECTED, "bar.txt"), "w", encoding="utf-8") as out:
        out.write(bar_row(list_size, len(list_lines)) + "\n")


if __name__ == "__main__":
    main()
