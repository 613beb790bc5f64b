// The desktop frame host for FrameLoop.
//
// Supports: SDL's high-resolution counter for real time; drawing through any RenderBackend into
// the window's drawable size; the sound mixer fed once per presented frame; SDL_Delay for the
// frame cap when the swap interval is 0.
// Does not support: more than one window.

#include "platform/sdl/frame_host_sdl.h"

#include <SDL.h>

#include "platform/render_backend.h"
#include "platform/sdl/audio_sdl.h"
#include "platform/sdl/window_sdl.h"

namespace rf {

SdlFrameHost::SdlFrameHost(Window& window, RenderBackend& renderer, AudioMixer* mixer)
    : window_(window), renderer_(renderer), mixer_(mixer) {}

bool SdlFrameHost::pumpEvents() {
    return window_.pumpEvents();
}

double SdlFrameHost::seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlFrameHost::draw(Scene& scene) {
    if (mixer_) mixer_->update();
    renderer_.drawFrame(scene, window_.drawableWidth(), window_.drawableHeight());
}

void SdlFrameHost::swap() {
    window_.swap();
}

bool SdlFrameHost::vsync() const {
    return SDL_GL_GetSwapInterval() != 0;
}

void SdlFrameHost::sleep(double seconds) {
    if (seconds > 0) SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
}

}  // namespace rf
