#pragma once

// What the start menu's keys ask for: one of the five jobs, the help screen, or the end.
enum class MenuChoice { unique, allRecords, perBand, perBandMode, summary, help, quit };
