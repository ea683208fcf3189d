#pragma once

// The colours of the PC text palette (0 to 15) that the program draws with.
namespace PcColour {

inline constexpr int lightGrey = 7;
inline constexpr int lightCyan = 11;
inline constexpr int lightRed = 12;
inline constexpr int yellow = 14;
inline constexpr int white = 15; // the colour after the screen is set up

} // namespace PcColour
