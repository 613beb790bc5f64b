// The desktop and phone window through SDL2, with its GL context and its pointer input.
//
// Supports: a portrait window (540 x 960 by default), resizable, fullscreen on request, vsync;
// an OpenGL 3.3 core context, or OpenGL ES 3.0 where core GL is missing; SDL's x11, wayland and
// offscreen (EGL) video drivers; the left mouse button and the first touch finger as the primary
// pointer, with the touch count; Screen::width/height kept to the drawable size in pixels
// (high-DPI aware); pausing the game (Time::timeScale 0, master volume 0) while the window has
// lost focus or is minimised, restoring the previous values when it comes back; quitting on
// window close; game controllers connecting and leaving (for the rumble bridge).
// Does not support: more than one window, the right and middle mouse buttons, the mouse wheel,
// a second finger as a pointer, keyboard input beyond Escape / Back and P (reported to the game
// as app events; the window closes when the game asks to quit).

#include "platform/sdl/window_sdl.h"

#include <SDL.h>

#include "platform/device.h"
#include "platform/log.h"
#include "platform/sdl/rumble_sdl.h"
#include "platform/window_state.h"

namespace rf {

// The latch plus which finger, if any, owns the pointer.
class WindowInput : public PointerLatch {
  public:
    bool touching = false;    // a finger owns the pointer; mouse events are ignored meanwhile
    SDL_FingerID finger = 0;  // the finger that is the pointer
    int fingers = 0;
};

std::unique_ptr<Window> Window::open(const WindowConfig& config) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        PlatformLog::error(std::string("window: SDL video did not start: ") + SDL_GetError());
        return nullptr;
    }
    if (config.controllers && !SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // Touch and mouse are told apart here, so SDL must not fake one from the other.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    // Back reaches the game as AC_BACK instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (config.hidden) flags |= SDL_WINDOW_HIDDEN;

    std::unique_ptr<Window> w(new Window());
    struct Attempt {
        int profile, major, minor;
        const char* what;
    };
    const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"},
                                {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"}};
    for (const Attempt& a : attempts) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
        if (!w->window_) continue;
        w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) {
            PlatformLog::info(std::string("window: ") + a.what + " context on " +
                              SDL_GetCurrentVideoDriver());
            break;
        }
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
    }
    if (!w->window_ || !w->context_) {
        PlatformLog::error(std::string("window: no GL context: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    if (config.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!config.vsync) SDL_GL_SetSwapInterval(0);
    w->input_ = std::make_shared<WindowInput>();
    if (config.publish) w->publish();
    return w;
}

void Window::publish() {
    updateScreenSize();
    refreshRumbleBridge();
}

void Window::openControllers() {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    refreshRumbleBridge();
}

Window::~Window() {
    setPaused(false);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    Device::setVibrationBridge(nullptr);
    closeRumbleBridge();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

void Window::setSize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
    updateScreenSize();
}

std::shared_ptr<InputSource> Window::input() const {
    return input_;
}

void Window::updateScreenSize() {
    Screen::width = std::max(1, drawableWidth());
    Screen::height = std::max(1, drawableHeight());
}

void Window::setPaused(bool paused) {
    pause_.set(paused);
}

bool Window::pumpEvents() {
    SDL_Event e;
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    // Mouse events come in window points; the game works in drawable pixels.
    float sx = static_cast<float>(drawableWidth()) / static_cast<float>(std::max(ww, 1));
    float sy = static_cast<float>(drawableHeight()) / static_cast<float>(std::max(wh, 1));
    WindowInput& in = *input_;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        quit_ = true;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        updateScreenSize();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focused_ = false;
                        AppEvents::post(AppEvent::FocusLost);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focused_ = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        minimised_ = true;
                        AppEvents::post(AppEvent::FocusLost);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        minimised_ = false;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                minimised_ = true;
                AppEvents::post(AppEvent::FocusLost);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                minimised_ = false;
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                // Escape and a phone's Back key mean the same: the game pauses, closes a box or
                // asks before quitting.
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    AppEvents::post(AppEvent::Back);
                if (e.key.keysym.sym == SDLK_p) AppEvents::post(AppEvent::PauseKey);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                    in.touching)
                    break;
                in.press({static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy},
                         1);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                    in.touching)
                    break;
                in.release(
                    {static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy}, 0);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || in.touching) break;
                in.move({static_cast<float>(e.motion.x) * sx, static_cast<float>(e.motion.y) * sy});
                break;
            case SDL_FINGERDOWN: {
                ++in.fingers;
                Vec2 at{e.tfinger.x * static_cast<float>(Screen::width),
                        e.tfinger.y * static_cast<float>(Screen::height)};
                if (!in.touching) {
                    in.touching = true;
                    in.finger = e.tfinger.fingerId;
                    in.press(at, in.fingers);
                } else {
                    in.setTouches(in.fingers);
                }
                break;
            }
            case SDL_FINGERMOTION:
                if (in.touching && e.tfinger.fingerId == in.finger) {
                    in.move({e.tfinger.x * static_cast<float>(Screen::width),
                             e.tfinger.y * static_cast<float>(Screen::height)});
                }
                break;
            case SDL_FINGERUP: {
                in.fingers = std::max(0, in.fingers - 1);
                Vec2 at{e.tfinger.x * static_cast<float>(Screen::width),
                        e.tfinger.y * static_cast<float>(Screen::height)};
                if (in.touching && e.tfinger.fingerId == in.finger) {
                    in.touching = false;
                    in.release(at, in.fingers);
                } else {
                    in.setTouches(in.fingers);
                }
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
                refreshRumbleBridge();
                break;
            default:
                break;
        }
    }
    setPaused(!focused_ || minimised_);
    return !quit_ && !AppEvents::quitRequested();
}

}  // namespace rf
