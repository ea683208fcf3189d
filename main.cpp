#include <cstdio>

int main() {
    std::puts("callsieve: this build is incomplete; the program is not assembled yet.");
    return 1;
}
