// The yardstick of start-up and memory: the same SDL window with the same GL context the game
// opens, swapped once, and nothing else. What it costs is the platform's and the driver's, which
// the game cannot remove. Prints one line once the swap is done, then waits for stdin to close.
#include <cstdio>
#include <cstdlib>

#include "platform/log.h"
#include "platform/sdl/window_sdl.h"

int main() {
    rf::PlatformLog::setQuiet(true);
    rf::WindowConfig config;
    auto window = rf::Window::open(config);
    if (!window) return 1;
    window->swap();
    std::puts("swapped");
    std::fflush(stdout);
    // Held open until stdin closes, so whoever measures it can read its memory first.
    while (std::getchar() != EOF) {
    }
    return 0;
}
