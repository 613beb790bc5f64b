// Vibration through a game controller's rumble motors.
//
// Supports: the first connected SDL game controller that reports rumble; installs itself as
// Device's vibration bridge while one is connected and removes itself (no bridge) otherwise;
// "start" as one pulse of the given length after the given delay.
// Does not support: repeating patterns (repeat is ignored: one pulse), phone vibrators (on a phone
// the platform's own bridge takes this place), trigger rumble.

#include "platform/sdl/rumble_sdl.h"

#include <SDL.h>

#include <memory>

#include "platform/device.h"
#include "platform/log.h"

namespace rf {

namespace {

SDL_GameController* gController = nullptr;

class RumbleBridge : public VibrationBridge {
  public:
    void start(int milliseconds, int delay, int /*repeat*/) override {
        if (!gController || milliseconds <= 0) return;
        if (delay > 0) {
            // The pulse after a delay: SDL's timer thread only pushes an event-free rumble call.
            pendingMs_ = static_cast<Uint32>(milliseconds);
            SDL_AddTimer(static_cast<Uint32>(delay), &RumbleBridge::later, this);
            return;
        }
        SDL_GameControllerRumble(gController, 0xA000, 0xC000, static_cast<Uint32>(milliseconds));
    }
    void stop() override {
        if (gController) SDL_GameControllerRumble(gController, 0, 0, 0);
    }

  private:
    static Uint32 later(Uint32 /*interval*/, void* self) {
        auto* b = static_cast<RumbleBridge*>(self);
        if (gController) SDL_GameControllerRumble(gController, 0xA000, 0xC000, b->pendingMs_);
        return 0;
    }
    Uint32 pendingMs_ = 0;
};

// One bridge object for the process, so a timer never outlives the object it points at.
std::shared_ptr<RumbleBridge> bridge() {
    static auto b = std::make_shared<RumbleBridge>();
    return b;
}

}  // namespace

void refreshRumbleBridge() {
    if (gController && !SDL_GameControllerGetAttached(gController)) {
        SDL_GameControllerClose(gController);
        gController = nullptr;
    }
    if (!gController) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (!SDL_IsGameController(i)) continue;
            SDL_GameController* c = SDL_GameControllerOpen(i);
            if (c && SDL_GameControllerHasRumble(c)) {
                gController = c;
                PlatformLog::info(
                    std::string("vibration: rumble through ") +
                    (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "a controller"));
                break;
            }
            if (c) SDL_GameControllerClose(c);
        }
    }
    if (gController) {
        Device::setVibrationBridge(bridge());
    } else {
        Device::setVibrationBridge(nullptr);
    }
}

void closeRumbleBridge() {
    if (gController) SDL_GameControllerClose(gController);
    gController = nullptr;
}

}  // namespace rf
