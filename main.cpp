#include "frontend/program_flow.h"

int main() {
    runProgram();
}
