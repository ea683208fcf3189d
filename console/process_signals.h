#pragma once

// The signal dispositions of the whole process, set once as it starts, before any file is
// opened and anything is written.
namespace ProcessSignals {

// A write to a pipe that nobody reads (standard error, say) or past the file size limit then
// fails as a write (EPIPE, EFBIG), like a full disk, instead of ending the process. Windows
// has no such signals.
void setAtStart();

// Ends the process as a program that keeps the default action of SIGPIPE ends when the reader
// of its output has gone: by that signal, status 141 in the shell. On Windows, which has no
// such signal, with status 141 all the same.
[[noreturn]] void endAsClosedPipe();

} // namespace ProcessSignals
