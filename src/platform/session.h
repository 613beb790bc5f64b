// A session: the one frame driver. It owns the engine (and so the scene, physics and canvas
// routing), where the pointer comes from, and an optional player. Every way the game runs goes
// through it: the window and the screenshot mode (through FrameLoop), headless runs, the
// benchmarks and the tests. A replay or a recording taps the samples it reads.
//
//   Session s;                          // input: the session's own script
//   s.load(buildGameScene);
//   s.setPlayer(std::make_unique<Autoplay>());
//   s.runUntil([] { return done(); }, 60 * 60);
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/input.h"

namespace rf {

class Session;

// Plays the game through the pointer: before every step it writes this frame's samples into
// session.script() (a bot, a replay). It never touches the scene's objects directly.
class Player {
  public:
    virtual ~Player() = default;
    virtual void think(Session& session) = 0;
};

class Session {
  public:
    // `input` is where samples come from while no player is set (a window's events); null means
    // the session's own script, which tests write into.
    explicit Session(std::shared_ptr<InputSource> input = nullptr);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Engine& engine() { return engine_; }
    Scene& scene() { return engine_.scene(); }
    // The scripted pointer: what a player or a test pushes samples into.
    ScriptedInput& script() { return *script_; }
    std::shared_ptr<ScriptedInput> scriptPtr() const { return script_; }

    // A player takes over the pointer from the next step (the outside input is then ignored);
    // null gives it back.
    void setPlayer(std::unique_ptr<Player> player) { player_ = std::move(player); }
    // Where samples come from while no player is set, from the next step (see the constructor).
    void setInput(std::shared_ptr<InputSource> input) { outside_ = std::move(input); }
    Player* player() const { return player_.get(); }

    // Builds the scene with `builder` (first load); reloads run the same builder.
    void load(std::function<void(Scene&)> builder);

    // One game step: the player thinks, the engine steps, the observers hear of it.
    void step(double realSeconds = -1.0);
    void run(int frames) {
        for (int i = 0; i < frames; ++i)
            step();
    }
    // Steps until `done` holds or `maxFrames` pass; true when it held.
    bool runUntil(const std::function<bool()>& done, int maxFrames);
    // Steps taken since the session began.
    long frame() const { return frame_; }

    // Hears every pointer sample the engine reads, with the number of its step (a recorder).
    void setSampleTap(std::function<void(long frame, const PointerSample&)> tap) {
        sampleTap_ = std::move(tap);
    }
    // Decides the real seconds of each step before it runs: called with the step's number and the
    // wall-clock seconds the loop measured (< 0 headless); returns the seconds the engine uses
    // (< 0: the same as the game step). A recording or a replay makes real time repeatable here.
    void setStepTiming(std::function<double(long frame, double wallSeconds)> timing) {
        timing_ = std::move(timing);
    }
    // Called after every step, in the order added (level reports, state hashes).
    void addStepObserver(std::function<void(Session&)> observer) {
        observers_.push_back(std::move(observer));
    }

  private:
    class Source;
    PointerSample nextSample();

    std::shared_ptr<ScriptedInput> script_;
    std::shared_ptr<InputSource> outside_;  // null: the script
    Engine engine_;
    std::unique_ptr<Player> player_;
    std::function<void(long, const PointerSample&)> sampleTap_;
    std::function<double(long, double)> timing_;
    std::vector<std::function<void(Session&)>> observers_;
    long frame_ = 0;
};

}  // namespace rf
