#include <cstdio>

int main() {
    std::puts("ringfall: starting");
    return 0;
}
