/*
 * Advances the game one step at a time: a player first writes its samples, a timing hook may
 * replace the real seconds, and then the engine steps. The engine pulls its pointer samples back
 * through Source, which forwards to nextSample.
 */
#include "platform/session.h"

namespace rf {

// What the engine reads: the session picks the source of each sample and lets the tap hear it.
class Session::Source : public InputSource {
  public:
    explicit Source(Session& s) : session_(s) {}
    PointerSample sample() override { return session_.nextSample(); }

  private:
    Session& session_;
};

Session::Session(std::shared_ptr<InputSource> input)
    : script_(std::make_shared<ScriptedInput>()),
      outside_(std::move(input)),
      engine_(std::make_shared<Source>(*this)) {}

Session::~Session() = default;

PointerSample Session::nextSample() {
    // A player outranks the outside input, and the script also serves when there is no outside
    // source.
    InputSource& from = (player_ || !outside_) ? static_cast<InputSource&>(*script_) : *outside_;
    const PointerSample s = from.sample();
    if (sampleTap_) sampleTap_(frame_, s);
    return s;
}

void Session::load(std::function<void(Scene&)> builder) {
    scene().setBuilder(std::move(builder));
    scene().load();
}

void Session::step(double realSeconds) {
    if (player_) player_->think(*this);
    if (timing_) realSeconds = timing_(frame_, realSeconds);
    engine_.step(realSeconds);
    // Counted after the engine step: during the first step the tap and the timing hook get 0,
    // while observers already read 1.
    ++frame_;
    for (auto& o : observers_)
        o(*this);
}

bool Session::runUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        step();
    }
    return done();
}

}  // namespace rf
