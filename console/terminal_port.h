#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct TerminalSize {
    int rows = 0;
    int columns = 0;

    friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// The terminal under the console: the only place where bytes reach or leave it. The real one
// works on the process's terminal; tests put a fake in its place.
class TerminalPort {
  public:
    virtual ~TerminalPort() = default;

    // Takes the terminal over: raw input, signal handlers. Fails with ConsoleFailure when there
    // is no terminal.
    virtual void open() = 0;
    // Raw input again, after the program was stopped and continued.
    virtual void resume() = 0;
    // The bytes written just before the terminal gets its own settings back, however the
    // program ends.
    virtual void setFarewell(std::string_view bytes) = 0;
    // Writes the farewell, then gives the terminal its own settings back. Does nothing when not
    // open.
    virtual void close() = 0;

    virtual TerminalSize size() = 0;
    virtual bool utf8() = 0;
    virtual unsigned char eraseCode() = 0;

    // Writes all bytes at once. A terminal that has gone away is reported through
    // ConsoleSignals::terminalLost().
    virtual void write(std::string_view bytes) = 0;
    // The bytes typed so far; never waits.
    virtual std::string read() = 0;
    // Returns when a byte has been typed, a signal has arrived or timeoutMs (-1: no limit) has
    // passed.
    virtual void wait(int timeoutMs) = 0;
    // Drops every byte typed and not yet read.
    virtual void discardInput() = 0;
    // A monotonic clock, in milliseconds.
    virtual std::int64_t now() = 0;
};
