// The autoplay bot. It plays only through the pointer, as a thumb would: it reads the tower (the
// arcs of the pieces of the ring under the ball) and the ball's height and speed, and drags the
// tower so that a gap, or else a safe piece, is under the ball when it comes down. It taps the
// play, restart and next-level buttons through the canvas like a player.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/render.h"
#include "platform/session.h"
#include "platform/ui_input.h"

namespace rf {

class mc;
class Base;

struct Arc {
    float from, to;  // degrees in the layer's own frame, from < to, to - from < 360
    enum Kind { Safe, Deadly, Finish } kind;
};

// The arc each ring piece covers at a radius, remembered by its mesh and its place in its layer:
// every layer built from one template has the same pieces in the same places, so the angles of a
// piece's vertices are worked out once, not once for every layer the ball reaches.
class PieceArcCache {
  public:
    // The arc of `mesh` placed by `local` (false: no vertex near the radius), as layerArcs
    // works it out.
    bool arcOf(const MeshRef& mesh, const Mat4& local, float radius, float& from, float& to);

  private:
    struct Key {
        const Mesh* mesh;
        uint64_t version;
        std::array<uint32_t, 17> bits;  // the local matrix and the radius, bit for bit
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        std::weak_ptr<Mesh> mesh;  // tells a mesh from a later one at the same address
        bool any;
        float from, to;
    };
    std::unordered_map<Key, Entry, KeyHash> entries_;
};

// The arcs the pieces of a layer cover at the ball's radius, in the layer's frame. `cache`, when
// given, keeps the arc of each piece for the next layer with the same pieces.
std::vector<Arc> layerArcs(const GameObject& layer, float radius, PieceArcCache* cache = nullptr);

// How a player's thumb plays. The expert is the bot at its best: it sees and acts in the same
// frame and turns as far as one drag can. The others stand for people: they act on what they saw
// a moment ago, their finger has a top speed, their aim is off by a few degrees, they lift the
// thumb between swipes, and some start a swipe the wrong way. The random player swipes blindly.
struct PlayerModel {
    std::string name = "expert";
    int reactionFrames = 0;        // frames between seeing the tower and acting on it
    float maxTurnPerFrame = 0.0f;  // degrees of tower turn the finger makes per frame; 0: no limit
    float aimNoise = 0.0f;         // degrees, spread of where each swipe ends against its aim
    int pauseFrames = 0;           // thumb lifted between two swipes
    float wrongWay = 0.0f;         // chance that a swipe starts the wrong way
    int wrongWayFrames = 0;        // how long it takes to notice
    bool random = false;           // swipes without looking

    static PlayerModel expert();
    static PlayerModel casual();
    static PlayerModel novice();
    static PlayerModel swiper();
    // "expert", "casual", "novice" or "random"; false for any other name.
    static bool byName(const std::string& name, PlayerModel& out);
};

// The hell box opens once level 20 is reached (the menu says so otherwise).
bool hellModeOpen();

class Autoplay : public Player {
  public:
    Autoplay() = default;
    // A player of the given kind; `seed` drives its noise, so the same seed plays the same way.
    Autoplay(PlayerModel model, uint64_t seed)
        : model_(std::move(model)), rng_(seed ^ 0x9E3779B97F4A7C15ull) {}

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
    // The hell stage to play from the hell box (0: close the box and play levels).
    int hellStage = 0;
    const PlayerModel& model() const { return model_; }

  private:
    void tapButton(Scene& scene, const std::string& path);
    // An active object by its path from the canvas ("Canvas/7day/C/button"), as Scene::find
    // finds it, without going through every piece of the tower on each frame.
    GameObject* findOnCanvas(Scene& scene, std::string_view path);
    void tapAt(Scene& scene, const GameObject& target);
    void steer(mc& ball, Base& base);
    // The turn the bot wants now (degrees of tower turn), or false to keep the tower still.
    bool aim(mc& ball, Base& base, float& turn);
    void steerLikeAPerson(mc& ball, Base& base);
    void swipeAtRandom();
    void lift();
    // Drags the pointer so the tower turns by `turn` degrees this frame.
    void dragBy(float turn, const Base& base);
    uint64_t nextRandom();
    float uniform(float lo, float hi);

    ScriptedInput* input_ = nullptr;  // the session's script, set by each think()
    bool dragging_ = false;
    float pointerX_ = 0.0f;
    int cooldown_ = 0;  // frames to wait after a tap before the next decision
    int taps_ = 0;
    // A layer as the aim sees it: its arcs, read when the ball first comes to it and kept while
    // it is over it, and what the aim has asked of them at whole degrees so far. Every answer
    // is a function of the arcs and the ball's footprint alone, so a frame asks each only once.
    struct LayerView {
        Handle<GameObject> layer;
        std::vector<Arc> arcs;
        float halfFoot = 0;  // degrees; the footprint the answers were worked out for
        // Whole degrees from kLowest on; bits of Fact, 0 while not yet asked.
        std::array<uint8_t, 1080> facts{};
        static constexpr int kLowest = -360;
        // The scan's angles (every second degree from 0) in order: those with nothing under
        // the footprint, and those with only safe ground or the finish under it. Made with the
        // first scan of the layer.
        bool sorted = false;
        std::vector<int16_t> gaps, ground;

        void look(GameObject* at, PieceArcCache& pieces);
        // What the arcs hold at angle `a` (degrees, any turn of the circle).
        uint8_t at(float a, float foot);
        uint8_t workOut(float a, float foot) const;
        void sort(float foot);
    };
    enum Fact : uint8_t {
        kKnown = 1,
        kDeadly = 2,    // some deadly arc covers the footprint's middle or an edge
        kSafe = 4,      // likewise a safe arc
        kFinish = 8,    // likewise the finish
        kOnDeadly = 16  // one deadly arc covers both ends of the inner half of the footprint
    };
    static constexpr uint8_t kSolid = kDeadly | kSafe | kFinish;
    PieceArcCache pieceArcs_;
    LayerView current_;
    Handle<GameObject> canvas_;  // the canvas root of the scene as last built

    PlayerModel model_;
    uint64_t rng_ = 0x2545F4914F6CDD1Dull;
    struct Seen {
        bool act = false;
        float rootTarget = 0;  // the tower angle the player wants, as it saw the tower
        int layer = 0;         // the ring that aim is about
    };
    std::vector<Seen> seen_;  // the last reactionFrames + 1 decisions, oldest first
    int pause_ = 0;           // frames left with the thumb lifted
    float swipeNoise_ = 0;    // this swipe's aim error
    int wrongLeft_ = 0;       // frames left of a swipe going the wrong way
    bool moved_ = false;      // the current swipe has turned the tower
    int randomLeft_ = 0;      // frames left of the random player's current drag or rest
    float randomSpeed_ = 0;   // its drag speed, pixels per frame
    bool randomFling_ = false;
    bool aimAtCentre_ = false;
    bool lookAhead_ = false;
    bool holdNow_ = false;
    int planLayer_ = 0;
    float lockedTarget_ = 0;
    int lockedLayer_ = -1;  // the ball is passing a ring: no turn this frame, whatever the plan
    LayerView next_;        // the layer below, for a person looking through the gap
};

// One line per level of a headless autoplay run.
struct LevelReport {
    int level = 0;       // level number shown to the player (or hell stage)
    std::string result;  // "win" or "fail"
    int score = 0;       // run score at the end
    long frames = 0;     // frames the level took
    int smashed = 0;     // layers smashed (charged contacts and boosts)
    int reached = 0;     // percent of the tower passed (hell stages)
    bool hell = false;
    int attempt = 0;  // 1, 2, ... within the run
};

struct AutoplayOptions {
    int levels = 3;  // levels to play, or attempts at the hell stage
    uint64_t seed = 1;
    int maxFramesPerLevel = 60 * 120;
    PlayerModel player = PlayerModel::expert();
    int hellStage = 0;  // > 0: play this hell stage from the hell box instead of levels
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

// Plays `levels` levels from the current profile in a headless engine whose scene is the game's
// scene; returns one report per level.
std::vector<LevelReport> runAutoplay(const AutoplayOptions& options);
std::string formatReport(const LevelReport& r);

}  // namespace rf
