// The drawing checks' GL context and what they read back from it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/gl/gl_api.h"
#include "platform/log.h"
#include "platform/sdl/window_sdl.h"

namespace rf::test {

// A hidden window of the default size, on SDL's offscreen driver where there is no display. Null
// where no GL context can be had; the check then skips.
inline std::unique_ptr<Window> openHiddenWindow() {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    PlatformLog::setQuiet(true);
    return Window::open({.vsync = false, .hidden = true, .controllers = false});
}

// The drawable's pixels as the last frame left them, RGBA, bottom row first.
inline std::vector<uint8_t> readScreen(int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

}  // namespace rf::test
