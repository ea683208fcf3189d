#pragma once

// Where the console's window closes as the program ends (a console of its own on Windows), asks
// for a key in row 30 of the last screen and waits for it, so that the screen can be read. A
// break, or the window closed, ends the wait.
void keepWindowForReading();
