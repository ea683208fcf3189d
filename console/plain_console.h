#pragma once

// The console of a run without the screen: nothing is drawn and no key is read, but breaks and
// ends arrive as they do for the screen (Ctrl+C, SIGTERM, SIGHUP, SIGQUIT; on Windows the
// console's control events), through the same handlers.
namespace PlainConsole {

// Installs the handlers, once. Fails with ConsoleFailure when they cannot be set.
void watchBreaks();
// Whether a break has come, or the program has been asked to end, since watchBreaks.
bool breakRequested();
// Whether standard output, or standard error, goes to a terminal (on Windows, a console).
bool outputIsTerminal();
bool errorIsTerminal();

} // namespace PlainConsole
