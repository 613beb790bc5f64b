// The drawing checks' GL context: a hidden window of the default size, on SDL's offscreen driver
// where there is no display. Null where no GL context can be had; the check then skips.
#pragma once

#include <cstdlib>
#include <memory>

#include "platform/log.h"
#include "platform/sdl/window_sdl.h"

namespace rf::test {

inline std::unique_ptr<Window> openHiddenWindow() {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    PlatformLog::setQuiet(true);
    return Window::open({.vsync = false, .hidden = true, .controllers = false});
}

}  // namespace rf::test
