// The window loop: events, fixed game steps from an accumulator of real time, one render after
// each batch of steps, sound, swap.
//
// Supports: SDL's high-resolution counter for real time; Time::kStep game steps (at most
// maxStepsPerFrame per rendered frame, so a stall slows the game instead of freezing it);
// Time::targetFrameRate as a frame cap when vsync is off; the canvas pointer router; a frame
// limit and a per-frame callback (screenshots, benchmarks, scripted runs).
// Does not support: variable game steps, interpolation between steps.

#include "platform/sdl/app_loop_sdl.h"

#include <SDL.h>

#include <algorithm>

#include "platform/engine.h"
#include "platform/render_backend.h"
#include "platform/sdl/audio_sdl.h"
#include "platform/sdl/window_sdl.h"
#include "platform/time.h"
#include "platform/ui_input.h"

namespace rf {

void runWindowLoop(Window& window, Engine& engine, RenderBackend& renderer, AudioMixer* mixer,
                   UiPointerRouter* router, const LoopOptions& options) {
    if (router) router->attach(engine);
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double accumulator = Time::kStep;  // the first frame steps once at once
    double realPending = 0.0;
    const Uint64 begun = last;
    for (long frame = 0; options.maxFrames < 0 || frame < options.maxFrames; ++frame) {
        if (!window.pumpEvents()) break;
        Uint64 now = SDL_GetPerformanceCounter();
        if (options.maxSeconds >= 0 && static_cast<double>(now - begun) / freq >= options.maxSeconds) break;
        double elapsed = static_cast<double>(now - last) / freq;
        last = now;
        // A long stall (a debugger, a dragged window) is not caught up step by step.
        elapsed = std::min(elapsed, 0.25);
        realPending += elapsed;
        int steps = 0;
        if (options.fixedPace) {
            steps = 1;
            realPending = Time::kStep;
        } else {
            accumulator += elapsed;
            while (accumulator >= Time::kStep && steps < options.maxStepsPerFrame) {
                accumulator -= Time::kStep;
                ++steps;
            }
            if (steps == options.maxStepsPerFrame) accumulator = std::min(accumulator, Time::kStep);
        }
        for (int i = 0; i < steps; ++i) {
            if (options.beforeStep) options.beforeStep();
            engine.step(realPending / steps);
        }
        if (steps > 0) realPending = 0.0;

        engine.scene().runGui();
        if (mixer) mixer->update();
        renderer.drawFrame(engine.scene(), window.drawableWidth(), window.drawableHeight());
        if (options.afterRender) options.afterRender(frame);
        window.swap();
        if (options.afterSwap) options.afterSwap(frame);

        // Without vsync the frame rate the game asked for is kept by sleeping.
        if (Time::targetFrameRate > 0 && SDL_GL_GetSwapInterval() == 0) {
            double budget = 1.0 / Time::targetFrameRate;
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    if (router) engine.setPreUpdate(nullptr);
}

}  // namespace rf
