#pragma once

// Where the console's window closes as the program ends (a console of the program's own on
// Windows), asks for a key and waits for it, so that the window stays until it has been read.
// The keys typed before the request (during a run, say) are dropped first: only a key pressed
// after it closes the window. On the program's screen the request stands in row 30 of the last
// screen; outside it (after text printed as plain lines, such as the usage) it is a line below
// the text. A break, or the window closed, ends the wait.
void keepWindowForReading();
