#pragma once

#include "frontend/menu_choice.h"

// The start sequence: takes over the screen, resets the keyboard, gives F1, F2 and F10 their
// texts and draws the title block and the menu. Ends with the cursor at row 11, column 1 and
// colour 7.
void drawStartScreen();

// Waits for ESC, "+", "@" or "#" (F10, F1 and F2 deliver the last three); other keys are
// discarded.
MenuChoice waitMenuChoice();
