#pragma once

// Resets of the keyboard state that the program itself never needs (tests).
namespace KeyInput {

// Function-key texts, pending expansion, break flag and the typed bytes not yet taken.
void resetInput();

} // namespace KeyInput
