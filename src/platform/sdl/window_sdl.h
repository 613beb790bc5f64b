// The desktop and phone window through SDL2, with its GL context and its pointer input.
// What the port supports and does not is listed at the top of window_sdl.cpp.
#pragma once

#include <memory>
#include <string>

#include "platform/input.h"
#include "platform/window_state.h"

struct SDL_Window;

namespace rf {

struct WindowConfig {
    std::string title = "Ringfall";
    int width = 540;  // window points
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
    bool hidden = false;  // offscreen rendering for screenshots and benchmarks
    // False: Screen and the vibration bridge are left as they are until publish(), so the game's
    // scene can be built on another thread while the window and its GL context come up.
    bool publish = true;
    // False: game controllers (the rumble bridge) come up only with openControllers(). Their
    // start scans the devices (about 2 ms here), which a window need not wait for.
    bool controllers = true;
};

class WindowInput;

class Window {
  public:
    // Opens the window and makes its GL context current; null (with a log line) on failure.
    static std::unique_ptr<Window> open(const WindowConfig& config = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles every pending event. False once the player asked to close the window.
    bool pumpEvents();
    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }
    // True while focus is lost or the window is minimised.
    bool paused() const { return pause_.paused(); }

    int drawableWidth() const;
    int drawableHeight() const;
    void swap();
    // Resizes the window (points); Screen follows at once.
    void setSize(int width, int height);

    // The pointer samples of this window, for Engine.
    std::shared_ptr<InputSource> input() const;
    // Tells the game about the window: Screen takes its drawable size and the vibration bridge
    // its controller. Done by open() unless WindowConfig::publish is false.
    void publish();
    // Starts game controllers, if not yet started, and hands one with rumble to the vibration
    // bridge; those already plugged in are announced as if plugged in now.
    void openControllers();

    SDL_Window* handle() const { return window_; }

  private:
    Window() = default;
    void setPaused(bool paused);
    void updateScreenSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::shared_ptr<WindowInput> input_;
    bool quit_ = false;
    FocusPause pause_;
    bool focused_ = true;
    bool minimised_ = false;
};

}  // namespace rf
