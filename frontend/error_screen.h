#pragma once

// The one screen that answers every failure once a job has been chosen. Keeps the current
// colour.
void showErrorScreen();
