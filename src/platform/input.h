// The pointer input model: the primary pointer (first touch, or the left mouse button) with its
// three events (pressed this frame, held, released this frame), its position in screen pixels
// (origin at the top-left corner, y down), the number of touches, and the screen size. A source
// (SDL events in a window, a script in tests and the bot) fills the state once per frame.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/math.h"

namespace rf {

struct PointerSample {
    bool down = false;   // the pointer is pressed at the end of this frame
    Vec2 position{0};    // pixels
    int touchCount = 0;  // touches on the screen (0 or 1 with a mouse)
};

class Input {
  public:
    static bool pressed() { return pressed_; }    // went down this frame
    static bool held() { return held_; }          // down this frame and the one before
    static bool released() { return released_; }  // went up this frame
    static bool isDown() { return down_; }
    static Vec2 position() { return position_; }
    static int touchCount() { return touchCount_; }

    // Unity-style names used by the game's input code.
    static bool getMouseButtonDown(int button) { return button == 0 && pressed_; }
    static bool getMouseButton(int button) { return button == 0 && (pressed_ || held_); }
    static bool getMouseButtonUp(int button) { return button == 0 && released_; }
    static Vec2 mousePosition() { return position_; }

    // Derives this frame's events from the sample that ends it.
    static void beginFrame(const PointerSample& sample);
    // Drops every press from now on (a tap taken by a button does not also reach the game).
    static void consume();
    static void resetStatics();

  private:
    static bool pressed_, held_, released_, down_;
    static Vec2 position_;
    static int touchCount_;
};

// Screen pixels kept clear of notches, rounded corners and system bars, per edge.
struct ScreenInsets {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class Screen {
  public:
    static int width;                // pixels
    static int height;               // pixels
    static ScreenInsets safeInsets;  // set by the platform where it knows them; zero on a desktop
    static void resetStatics();
};

// What the app shell reports beside the pointer: the back key (Escape, a phone's Back), the
// pause key and the window losing focus. The game takes them once per frame; the shell quits
// only when the game asks.
enum class AppEvent { Back, PauseKey, FocusLost };

class AppEvents {
  public:
    static void post(AppEvent e);
    // The events since the last call, oldest first.
    static std::vector<AppEvent> take();
    static void requestQuit() { quit_ = true; }
    static bool quitRequested() { return quit_; }
    static void resetStatics();

  private:
    static std::vector<AppEvent> pending_;
    static bool quit_;
};

// Where pointer samples come from.
class InputSource {
  public:
    virtual ~InputSource() = default;
    virtual PointerSample sample() = 0;
};

// A queue of samples, one per frame; the last one repeats once the queue runs dry. Tests and the
// bot drive the game through it, exactly as a finger would.
class ScriptedInput : public InputSource {
  public:
    PointerSample sample() override;
    void push(const PointerSample& s) { queue_.push_back(s); }
    void press(Vec2 at);
    void moveTo(Vec2 at);  // while pressed
    void release();
    // A drag from `from` to `to` over `frames` frames (press, moves, release on the last frame).
    void drag(Vec2 from, Vec2 to, int frames);
    void idle(int frames);
    size_t pending() const { return queue_.size(); }
    void clear() { queue_.clear(); }

  private:
    std::deque<PointerSample> queue_;
    PointerSample last_;
};

}  // namespace rf
