#pragma once

// What the start menu's keys ask for.
enum class MenuChoice { unique, allRecords, help, quit };
