// Animation players as state with time: an Animator with named states (the ball's "stand",
// "dash", "die") and a clip player with normalised time (pop-ups, the start camera move). A clip
// may carry a function that poses its object at a normalised time, so content can move things.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/component.h"

namespace rf {

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
    // Poses the animated object at normalised time t in [0, 1] (optional).
    std::function<void(GameObject&, float t)> apply;
};

// A state machine of named states; play() jumps to a state at once.
class Animator : public Behaviour {
  public:
    std::map<std::string, AnimationClip> states;
    bool enabledPlayer = true;

    void play(const std::string& state);
    const std::string& currentState() const { return state_; }
    bool isInState(const std::string& state) const { return state_ == state; }
    // Elapsed time of the current state over its length; grows past 1 for a finished clip.
    float normalizedTime() const;
    void update() override;

  private:
    std::string state_;
    float time_ = 0.0f;
};

// A clip player. A clip that is not looping stops when it ends and its normalised time goes back
// to 0; while it plays the normalised time runs from 0 to 1.
class Animation : public Behaviour {
  public:
    std::map<std::string, AnimationClip> clips;
    std::string defaultClip;
    bool playOnStart = false;

    // Plays `clip`, stopping every other clip of this player.
    void play(const std::string& clip);
    void play() { play(defaultClip); }
    void stop();
    bool isPlaying() const { return !playing_.empty(); }
    bool isPlaying(const std::string& clip) const { return playing_ == clip; }
    // The clip's normalised time: 0 when it is not playing.
    float normalizedTime(const std::string& clip) const;

    void start() override;
    void update() override;

  private:
    std::string playing_;
    float time_ = 0.0f;
};

}  // namespace rf
