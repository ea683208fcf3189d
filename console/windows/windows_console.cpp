// The Windows console under the port: key events read with ReadConsoleInputW, the grid written
// as cells with WriteConsoleOutputW, breaks and ends from the console's control handler
// (WindowsSignals). No virtual-terminal sequences, so that every console shows it the same.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <exception>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "console/console_failure.h"
#include "console/console_port.h"
#include "console/grid_text.h"
#include "console/windows/wide_glyphs.h"
#include "console/windows/windows_cells.h"
#include "console/windows/windows_keys.h"
#include "console/windows/windows_signals.h"

namespace {

// How often a window too small for the grid is measured again.
constexpr DWORD sizeWatchMs = 250;

WindowsKeys::KeyEvent keyEventOf(const KEY_EVENT_RECORD& record) {
    return {record.bKeyDown != FALSE, record.wVirtualKeyCode, record.wVirtualScanCode,
            static_cast<char16_t>(record.uChar.UnicodeChar), record.dwControlKeyState};
}

CHAR_INFO charInfoOf(const GridCell& cell) {
    const WindowsCells::ConsoleCell console = WindowsCells::cellOf(cell);
    CHAR_INFO info{};
    info.Char.UnicodeChar = static_cast<WCHAR>(console.character);
    info.Attributes = console.attributes;
    return info;
}

class WindowsConsole final : public ConsolePort {
  public:
    ~WindowsConsole() override { close(); }

    void open() override {
        input_ = GetStdHandle(STD_INPUT_HANDLE);
        output_ = GetStdHandle(STD_OUTPUT_HANDLE);
        if (!GetConsoleMode(input_, &savedInputMode_) ||
            !GetConsoleCursorInfo(output_, &savedCursor_)) {
            throw ConsoleFailure("no console");
        }
        WindowsSignals::install();
        // Key events one by one, without echo or line editing, and resize events; Ctrl+C stays
        // with the control handler.
        DWORD mode = savedInputMode_ &
                     ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                         ENABLE_MOUSE_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT);
        SetConsoleMode(input_, mode | ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT);
        CONSOLE_CURSOR_INFO hidden = savedCursor_;
        hidden.bVisible = FALSE;
        SetConsoleCursorInfo(output_, &hidden);
        WindowsSignals::consoleTaken();
        open_ = true;
        drawn_ = false;
        shown_.reset();
        if (!giveBackAtEnd_) {
            giveBackAtEveryEnd();
            giveBackAtEnd_ = true;
        }
        current_ = this;
    }

    void close() override {
        if (!open_) {
            return;
        }
        open_ = false;
        FlushConsoleInputBuffer(input_);
        SetConsoleCursorInfo(output_, &savedCursor_);
        SetConsoleMode(input_, savedInputMode_);
        leaveLastScreen();
        current_ = nullptr;
        WindowsSignals::consoleGivenBack();
    }

    ConsoleSize size() override {
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (!GetConsoleScreenBufferInfo(output_, &info)) {
            return {};
        }
        return {info.srWindow.Bottom - info.srWindow.Top + 1,
                info.srWindow.Right - info.srWindow.Left + 1};
    }

    void present(const CellGrid& grid) override {
        std::optional<WindowsCells::CellRect> rect =
            shown_ ? WindowsCells::changedRect(*shown_, grid) : WindowsCells::CellRect{};
        if (!rect) {
            return;
        }
        if (!shown_) {
            origin_ = windowOrigin();
        }
        std::vector<CHAR_INFO> cells;
        cells.reserve(grid.size());
        for (const GridCell& cell : grid) {
            cells.push_back(charInfoOf(cell));
        }
        SMALL_RECT region{static_cast<SHORT>(origin_.X + rect->left),
                          static_cast<SHORT>(origin_.Y + rect->top),
                          static_cast<SHORT>(origin_.X + rect->right),
                          static_cast<SHORT>(origin_.Y + rect->bottom)};
        WriteConsoleOutputW(output_, cells.data(), {gridColumns, gridRows},
                            {static_cast<SHORT>(rect->left), static_cast<SHORT>(rect->top)},
                            &region);
        shown_ = grid;
        drawn_ = true;
        rowsInUse_ = GridText::rowsInUse(grid);
        keptLines_.reset();
    }

    void presentNotice(std::string_view text) override {
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (!GetConsoleScreenBufferInfo(output_, &info)) {
            return;
        }
        origin_ = clearWindow(info);
        std::wstring wide;
        for (const char c : text) {
            wide.push_back(wideGlyph(static_cast<unsigned char>(c)));
        }
        DWORD done = 0;
        WriteConsoleOutputCharacterW(output_, wide.data(), static_cast<DWORD>(wide.size()), origin_,
                                     &done);
        drawn_ = true;
        shown_.reset();
        keptLines_.reset();
    }

    void leaveAsLines(const CellGrid& grid) override {
        keptLines_.emplace();
        for (int row = 0; row < gridRows; ++row) {
            const std::span<const GridCell> cells = GridText::usedCells(grid, row);
            if (cells.empty()) {
                continue;
            }
            for (const GridCell& cell : cells) {
                keptLines_->push_back(wideGlyph(cell.code));
            }
            keptLines_->append(L"\r\n");
        }
    }

    std::optional<KeyUnit> pollKey() override {
        readPendingRecords();
        if (keys_.empty()) {
            return std::nullopt;
        }
        const KeyUnit unit = keys_.front();
        keys_.pop_front();
        return unit;
    }

    void wait(int timeoutMs) override {
        const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
        const HANDLE handles[] = {input_, WindowsSignals::wakeEvent()};
        readPendingRecords();
        // The classic console reports a window that grows or shrinks only when its buffer
        // changes too: a window too small for the grid is looked at now and then.
        const ConsoleSize before = size();
        const bool watchSize = before.rows < gridRows || before.columns < gridColumns;
        while (keys_.empty() && !WindowsSignals::breakPending() &&
               !WindowsSignals::endRequested() && !resized_) {
            DWORD left = INFINITE;
            if (timeoutMs >= 0) {
                const ULONGLONG now = GetTickCount64();
                if (now >= deadline) {
                    return;
                }
                left = static_cast<DWORD>(deadline - now);
            }
            const DWORD slice = watchSize ? std::min(left, sizeWatchMs) : left;
            const DWORD woken = WaitForMultipleObjects(2, handles, FALSE, slice);
            if (woken == WAIT_TIMEOUT && slice != left) {
                resized_ = size() != before;
                continue;
            }
            if (woken != WAIT_OBJECT_0) {
                return; // the handler's event, the timeout, or a console gone
            }
            // Key releases and focus events also wake the wait: read them away.
            readPendingRecords();
        }
    }

    void discardInput() override {
        FlushConsoleInputBuffer(input_);
        keys_.clear();
    }

    ConsoleEvents takeEvents() override {
        ConsoleEvents events;
        events.breakKey = WindowsSignals::takeBreak();
        events.endRequested = WindowsSignals::endRequested();
        events.resized = std::exchange(resized_, false);
        return events;
    }

    std::int64_t now() override { return static_cast<std::int64_t>(GetTickCount64()); }

    // The console's processes: this program alone when the window was made for it.
    bool closesWithProgram() override {
        DWORD processes[2];
        return GetConsoleProcessList(processes, 2) == 1;
    }

    // The buffer grown to hold the window first, then the window, from its top left cell. A
    // console that keeps its own size (Windows Terminal) refuses or ignores this.
    void growTo(ConsoleSize wanted) override {
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (!GetConsoleScreenBufferInfo(output_, &info)) {
            return;
        }
        const ConsoleSize now = size();
        const auto rows = static_cast<SHORT>(std::max(now.rows, wanted.rows));
        const auto columns = static_cast<SHORT>(std::max(now.columns, wanted.columns));
        const COORD buffer{std::max(info.dwSize.X, columns), std::max(info.dwSize.Y, rows)};
        if ((buffer.X != info.dwSize.X || buffer.Y != info.dwSize.Y) &&
            !SetConsoleScreenBufferSize(output_, buffer)) {
            return;
        }
        const auto left = static_cast<SHORT>(std::min<int>(info.srWindow.Left, buffer.X - columns));
        const auto top = static_cast<SHORT>(std::min<int>(info.srWindow.Top, buffer.Y - rows));
        const SMALL_RECT window{left, top, static_cast<SHORT>(left + columns - 1),
                                static_cast<SHORT>(top + rows - 1)};
        SetConsoleWindowInfo(output_, TRUE, &window);
    }

  private:
    static void giveBack() {
        if (current_ != nullptr) {
            current_->close();
        }
    }

    // However the process ends: by exit, by an exception nobody caught, or by a crash.
    static void giveBackAtEveryEnd() {
        std::atexit(giveBack);
        previousTerminate_ = std::set_terminate([] {
            giveBack();
            previousTerminate_();
        });
        SetUnhandledExceptionFilter([](EXCEPTION_POINTERS*) -> LONG {
            giveBack();
            return EXCEPTION_CONTINUE_SEARCH;
        });
    }

    static wchar_t wideGlyph(unsigned char code) {
        return static_cast<wchar_t>(WideGlyphs::glyphOf(code));
    }

    // Blanks the visible window; returns its top left cell.
    COORD clearWindow(const CONSOLE_SCREEN_BUFFER_INFO& info) {
        const COORD origin{info.srWindow.Left, info.srWindow.Top};
        const int width = info.srWindow.Right - info.srWindow.Left + 1;
        for (SHORT row = info.srWindow.Top; row <= info.srWindow.Bottom; ++row) {
            DWORD done = 0;
            FillConsoleOutputCharacterW(output_, L' ', width, {origin.X, row}, &done);
            FillConsoleOutputAttribute(output_, 7, width, {origin.X, row}, &done);
        }
        return origin;
    }

    // The cursor to the start of the row below the grid's last row that shows anything (row 30
    // at the most), with nothing written after it, so that the shell's prompt comes under the
    // last screen and nothing scrolls; or the kept lines written from the window's top.
    void leaveLastScreen() {
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (!drawn_ || !GetConsoleScreenBufferInfo(output_, &info)) {
            return; // nothing drawn: the cursor stays below the text printed before
        }
        if (keptLines_) {
            SetConsoleCursorPosition(output_, clearWindow(info));
            DWORD written = 0;
            WriteConsoleW(output_, keptLines_->data(), static_cast<DWORD>(keptLines_->size()),
                          &written, nullptr);
            return;
        }
        const auto row = static_cast<SHORT>(origin_.Y + std::min(rowsInUse_, gridRows - 1));
        SetConsoleCursorPosition(output_,
                                 {origin_.X, std::min(row, static_cast<SHORT>(info.dwSize.Y - 1))});
    }

    COORD windowOrigin() {
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (!GetConsoleScreenBufferInfo(output_, &info)) {
            return {0, 0};
        }
        return {info.srWindow.Left, info.srWindow.Top};
    }

    // Turns the records waiting in the console's input into key units, without waiting.
    void readPendingRecords() {
        DWORD count = 0;
        while (GetNumberOfConsoleInputEvents(input_, &count) && count > 0) {
            std::array<INPUT_RECORD, 64> records;
            DWORD read = 0;
            if (!ReadConsoleInputW(input_, records.data(), static_cast<DWORD>(records.size()),
                                   &read)) {
                return;
            }
            for (DWORD i = 0; i < read; ++i) {
                take(records[i]);
            }
        }
    }

    void take(const INPUT_RECORD& record) {
        if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
            resized_ = true;
            shown_.reset();
            return;
        }
        if (record.EventType != KEY_EVENT) {
            return;
        }
        const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
        if (const std::optional<KeyUnit> unit = WindowsKeys::unitOf(keyEventOf(key))) {
            keys_.insert(keys_.end(), std::max<WORD>(key.wRepeatCount, 1), *unit);
        }
    }

    static inline WindowsConsole* current_ = nullptr; // the open console, given back at exit
    static inline bool giveBackAtEnd_ = false;
    static inline std::terminate_handler previousTerminate_ = nullptr;

    HANDLE input_ = nullptr;
    HANDLE output_ = nullptr;
    DWORD savedInputMode_ = 0;
    CONSOLE_CURSOR_INFO savedCursor_{};
    bool open_ = false;
    bool drawn_ = false; // since the open: a grid or a notice
    bool resized_ = false;
    std::optional<CellGrid> shown_;         // what the console shows; none: unknown
    COORD origin_{0, 0};                    // the buffer cell under the grid's top left
    int rowsInUse_ = 0;                     // of the grid presented last
    std::optional<std::wstring> keptLines_; // written at the close in the window's place
    std::deque<KeyUnit> keys_;
};

} // namespace

std::unique_ptr<ConsolePort> makeSystemConsole() {
    return std::make_unique<WindowsConsole>();
}
