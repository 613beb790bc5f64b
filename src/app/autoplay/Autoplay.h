// The autoplay bot. It plays only through the pointer, as a thumb would: it reads the tower (the
// arcs of the pieces of the ring under the ball) and the ball's height and speed, and drags the
// tower so that a gap, or else a safe piece, is under the ball when it comes down. It taps the
// play, restart and next-level buttons through the canvas like a player.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/session.h"
#include "platform/ui_input.h"

namespace rf {

class mc;
class Base;

struct Arc {
    float from, to;  // degrees in the layer's own frame, from < to, to - from < 360
    enum Kind { Safe, Deadly, Finish } kind;
};

// The arcs the pieces of a layer cover at the ball's radius, in the layer's frame.
std::vector<Arc> layerArcs(const GameObject& layer, float radius);

class Autoplay : public Player {
public:
    // Decides this frame's pointer sample and queues it in the session's script.
    void think(Session& session) override;

    int taps() const { return taps_; }
    // Taps the centre of a canvas object as a thumb would (queued in the session's script; the
    // bot waits until the tap has played out).
    void tap(Session& session, const GameObject& target);
    // Aims for deadly pieces instead of gaps (to show the fail panel in screenshots and tests).
    bool suicidal = false;
    // Leaves the finish panel and the fail panel alone (the caller taps on when it wants).
    bool holdPanels = false;
    // Takes its hands off: no decision and no pointer change while set.
    bool paused = false;

private:
    void tapButton(Scene& scene, const std::string& path);
    void tapAt(Scene& scene, const GameObject& target);
    void steer(mc& ball, Base& base);

    ScriptedInput* input_ = nullptr;  // the session's script, set by each think()
    bool dragging_ = false;
    float pointerX_ = 0.0f;
    int cooldown_ = 0;  // frames to wait after a tap before the next decision
    int taps_ = 0;
    Handle<GameObject> cachedLayer_;
    std::vector<Arc> cachedArcs_;
};

// One line per level of a headless autoplay run.
struct LevelReport {
    int level = 0;            // level number shown to the player (or hell stage)
    std::string result;       // "win" or "fail"
    int score = 0;            // run score at the end
    long frames = 0;          // frames the level took
    int smashed = 0;          // layers smashed (charged contacts and boosts)
};

struct AutoplayOptions {
    int levels = 3;
    uint64_t seed = 1;
    int maxFramesPerLevel = 60 * 120;
    // Called with each level's report as soon as the level ends (a win is already stored then).
    std::function<void(const LevelReport&)> onReport;
    // Runs on the session before the scene is built (a recorder).
    std::function<void(Session&)> beforeLoad;
};

// Watches a session and writes one report per level played: a run starts when the ball is in
// play and ends when it finishes, dies or runs past maxFramesPerLevel (then `stuck` is set).
class LevelTracker {
public:
    explicit LevelTracker(int maxFramesPerLevel) : maxFrames_(maxFramesPerLevel) {}
    // Call after every step.
    void observe();
    const std::vector<LevelReport>& reports() const { return reports_; }
    bool stuck() const { return stuck_; }
    bool inRun() const { return inRun_; }

private:
    int maxFrames_;
    std::vector<LevelReport> reports_;
    bool inRun_ = false;
    bool stuck_ = false;
    long frames_ = 0;
    int level_ = 0;
};

// Plays `levels` levels from the current profile with the bot in a headless game session;
// returns one report per level.
std::vector<LevelReport> runAutoplay(const AutoplayOptions& options);
std::string formatReport(const LevelReport& r);

}  // namespace rf
