#pragma once

// The three title lines that the start, run and help screens draw from row 1. Leaves colour 11
// set and the cursor at column 1 of row 4.
void drawTitleBlock();
