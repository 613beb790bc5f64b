// The ball's motion and contacts: the drag schedule, the bounce impulse, the classification of
// every contact by the tag of the touched piece, pickups, boost and flash.
#include "framework/InternalUtil.h"
#include "framework/PerformanceRecoder.h"
#include "framework/SceneHelpers.h"
#include "frontend/PlayerText.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/MainCamera.h"
#include "gameplay/mc.h"
#include "level/colorManager.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/saturate.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace rf {

namespace {}  // namespace

// One more than currentLevel, and also the value scoreInRow falls back to after an ordinary
// landing, so the warm and charged limits scale with the level.
int mc::ringValue() const {
    return saturatedSum(Base::currentLevel, 1);
}
// In 64 bits: at the highest levels three ring values pass the largest int.
bool mc::isWarm() const {
    return scoreInRow > 2LL * ringValue();
}
// Both limits are strict: at currentLevel 4 the ring value is 5, so the ball is warm from 11 and
// charged from 16.
bool mc::isCharged() const {
    return scoreInRow > 3LL * ringValue();
}

// Drag grows with depth: with the default 0.2 and 0.6, the middle layer gives 0.4. With fewer than
// two layers it stays at startDrag.
float mc::scheduleDrag() const {
    const int n = layerCount();
    const float t =
        n > 1 ? static_cast<float>(currentPlayformId) / static_cast<float>(n - 1) : 0.0f;
    return lerp(startDrag, finalDrag, t);
}

void mc::update() {
    PerformanceSection timing("mc");
    const float dt = Time::deltaTime;
    dropTime += dt;
    if (Text* t = scoreNowText.get()) t->text = std::to_string(scoreNow);
    if (Text* t = scoreText.get()) t->text = std::to_string(score);

    Base* base = Base::Instance();
    const int n = layerCount();
    if (Base::GameMode != 0) {
        if (UI* ui = UI::Instance()) {
            if (Text* t = ui->HELLCURRENTTEXT.get()) t->text = std::to_string(currentPlayformId);
            if (Text* t = ui->HELLREMAINTEXT.get())
                t->text = playerText("REMAIN_XXX", std::to_string(n - 1 - currentPlayformId));
        }
        if (currentPlayformId >= 1 && n >= 2) {
            int p = currentPlayformId * 100 / (n - 1);
            if (p >= 100) p = 100;
            // The starting record must be read before the next line raises the live one, since
            // Fail measures the run against it.
            if (hellRecordAtStart < 0) hellRecordAtStart = Base::getHellData(Base::GameMode);
            if (p > Base::getHellData(Base::GameMode)) Base::setHellData(Base::GameMode, p);
        }
    }

    Rigidbody* rb = body.get();
    const float D = scheduleDrag();
    if (flashTime <= 0) {
        // dropTime counts from the last contact, so drag falls the longer the ball drops, even
        // below zero: with D at 0.4, 0.99 s of fall gives 0.4 - 0.89 = -0.49.
        if (rb) rb->drag = D - lerp(0.1f, 1.68f, dropTime / 1.98f);
    } else {
        // During a flash the drag set by Flash is left alone; the plain schedule value returns on
        // the frame the timer runs out.
        flashTime -= dt;
        if (flashTime <= 0) {
            flashTime = 0;
            if (rb) rb->drag = D;
        }
    }

    if (base && currentPlayformId >= 0 && currentPlayformId < n) {
        if (GameObject* layer = base->platforms[static_cast<size_t>(currentPlayformId)].get()) {
            // Only the current layer is compared, so this calls passLayer at most once per frame,
            // however far the ball fell.
            if (transform().position().y < layer->transform().position().y) passLayer();
        }
    }

    const bool shieldHidden = !shown(reviveShield);
    // A boost counts as charged whatever the streak; otherwise the streak has to be long enough
    // with neither shield nor flash active.
    const bool charged = isInBoost || (shieldHidden && flashTime <= 0 && isCharged());
    if (charged) {
        show(bigTrail, true);
    } else {
        if (colorManager* cm = colorSchemen.get()) cm->HuiseOff();
        if (ParticleSystem* glow = psGlow.get()) glow->gameObject()->setActive(false);
        show(bigTrail, false);
    }
    // Reads the big trail's state, so it must come after the block above; that order keeps both
    // trails from showing together.
    show(littleTrail, shieldHidden && flashTime <= 0 && !shown(bigTrail) && isWarm());

    // With no scoreNow left the material stops bouncing, and a repeated landing on the same piece
    // ends the run.
    if (mat) mat->bounciness = scoreNow != 0 ? 0.9f : 0.0f;
}

// Carries out the bounces that contacts ask for. onCollisionEnter only sets a flag, and the
// velocity is replaced here, so each bounce leaves at the same speed however hard the ball hit. If
// both flags are set, the start push of 10 wins because it is written last.
void mc::lateUpdate() {
    Rigidbody* rb = body.get();
    if (setUpvelocity) {
        if (rb) rb->velocity = {0, 60, 0};
        setUpvelocity = false;
    }
    if (setStartUp) {
        if (rb) rb->velocity = {0, 10, 0};
        setStartUp = false;
    }
}

namespace {
// The splash mark: a copy of the skin's mark template on the touched piece, under the ball.
void leaveSplashMark(mc& ball) {
    GameObject* piece = ball.currentPlatform.get();
    // The mark template is slot 4, so the list needs at least five entries; a shorter list leaves
    // no mark.
    if (!piece || ball.skinEffectList.size() < 5 || !ball.skinEffectList[4]) return;
    const Vec3 at = ball.transform().position();
    GameObject* mark = ball.gameObject()->scene().instantiate(
        ball.skinEffectList[4], &piece->transform(),
        {at.x, piece->transform().position().y + 1.5f, at.z}, identityQuat());
    if (!mark) return;
    mark->transform().setLocalScale({1.001f, 1.001f, 1.001f});
    // A random turn of the decal about the ring's vertical, so no two marks look alike.
    const int r = Random::range(-180, 180);
    mark->transform().setLocalRotation(angleAxis(static_cast<float>(r), {0, 1, 0}));
    mark->setActive(true);
}

void shatterFeedback(mc& ball) {
    if (ball.isGlass < 1) return;
    ball.OnPlaySkinEffect(8, false);
    ball.mcshark(3.0f, 0.26f);
    if (ball.isGlass == 1) play(ball.gbreak);
    if (ball.isGlass == 2) play(ball.sbreak);
}
}  // namespace

// Sorts a contact by the tag of the piece, the shield and the charge: it wins, dies, breaks the
// layer or bounces. tail marks a contact as settled so that the later branches skip it, while the
// closing steps run in every case.
void mc::onCollisionEnter(Collision& collision) {
    GameObject* piece = collision.collider ? collision.collider->gameObject() : nullptr;
    if (!piece) return;
    GameObject* layer =
        piece->transform().parent() ? piece->transform().parent()->gameObject() : nullptr;
    Base* base = Base::Instance();
    GameObject* current = nullptr;
    if (base && currentPlayformId >= 0 && currentPlayformId < layerCount())
        current = base->platforms[static_cast<size_t>(currentPlayformId)].get();
    const std::string& tag = piece->tag();
    // Read once and kept, because the shield is hidden at the end: it covers one whole contact.
    const bool shield = shown(reviveShield);

    dropTime = 0;
    ToDracula();
    // A shielded landing breaks the current layer whatever piece was hit, except the finish.
    if (shield && tag != "Finish" && current) startRoutine(destroyLayerRoutine(current, true));

    bool tail = false;
    if (tag == "Fail" && !shield) {
        if (isCharged()) {
            // Remembering the piece here lets the same-piece branch below match within this very
            // contact, and that branch asks for the bounce.
            currentPlatform = piece;
            scoreInRow = ringValue();
            ForceDestroy(layer, true);
            shatterFeedback(*this);
            OnPlaySkinEffect(1, false);
        } else {
            OnPlaySkinEffect(1, false);
            playScenceEndEffect();
            if (Base::gametype == 2) {
                Win();
            } else {
                Fail();
            }
        }
    }
    if (tag == "Finish") {
        Win();
        scoreInRow = 0;
        tail = true;
    }
    // Landing again on the piece touched last does not break the layer, charged or not. With
    // scoreNow at 0 the run ends here: a win for gametype 2, a death otherwise.
    if (!tail && currentPlatform.get() == piece) {
        OnPlaySkinEffect(shown(littleTrail) ? 1 : 0, false);
        scoreInRow = ringValue();
        leaveSplashMark(*this);
        setUpvelocity = true;
        if (scoreNow == 0) {
            playScenceEndEffect();
            if (Base::gametype == 2) {
                Win();
            } else {
                Fail();
            }
        } else {
            play(splash);
        }
        tail = true;
    }
    if (!tail) {
        currentPlatform = piece;
        // The charge is tested before scoreInRow drops back to the ring value, which would clear
        // it. This branch asks for no bounce of its own, unlike the one below.
        if (isCharged()) {
            shatterFeedback(*this);
            ForceDestroy(layer, true);
            scoreInRow = ringValue();
            OnPlaySkinEffect(1, false);
        } else {
            scoreInRow = ringValue();
            leaveSplashMark(*this);
            play(splash);
            setUpvelocity = true;
            OnPlaySkinEffect(shown(littleTrail) ? 1 : 0, false);
        }
    }

    if (ParticleSystem* ps = psSplash.get()) ps->play();
    // Any contact ends a flash and puts the drag back on the schedule.
    FlashDone();
    if (Base::vibrateOn == 1) {
        if (InternalUtil* util = InternalUtil::Instance()) util->vibrate_start(20, 0, -1);
    }
    show(reviveShield, false);
    // About one contact in five plays a random effect.
    if (Random::range(0, 100) < 20) playRandomScenceEffect();
}

// Handles the pickups by tag. The trigger is a child of the pickup, so it is the parent that gets
// hidden, which also keeps it from being collected twice.
void mc::onTriggerEnter(Collider& other) {
    GameObject* trigger = other.gameObject();
    if (!trigger) return;
    GameObject* holder =
        trigger->transform().parent() ? trigger->transform().parent()->gameObject() : nullptr;
    const std::string tag = trigger->tag();
    auto hideHolder = [&] {
        if (holder) holder->setActive(false);
    };
    if (tag == "Boost") {
        Boost();
        hideHolder();
    } else if (tag == "Flash") {
        Flash();
        hideHolder();
    } else if (tag == "crown") {
        // The saturated sum stops a full counter from wrapping to a negative number.
        setPrefs("crown", saturatedSum(Base::currentCrown, 1));
        play(crown);
        OnPlayScenceEffect(5, false);
        hideHolder();
    } else if (tag == "diamond") {
        setPrefs("diamond", saturatedSum(Base::currentDiamond, 1));
        play(diamond);
        OnPlayScenceEffect(4, false);
        hideHolder();
    } else if (tag == "coin") {
        setPrefs("coin", saturatedSum(Base::currentCoin, 1));
        play(gold);
        OnPlayScenceEffect(3, false);
        hideHolder();
    } else if (tag == "pumpin") {
        play(diamond);
        hideHolder();
        pumpin();
    }
}

void mc::Boost() {
    OnPlayScenceEffect(1, false);
    isInBoost = true;
    startRoutine(boostRoutine());
    // Ends a running flash, whose heavy drag would hold the ball back during the boost.
    FlashDone();
    ToBatMan();
    Prefs::SetInt("BoostCount", Prefs::GetInt("BoostCount", 0) + 1);
}

// Breaks the current layer five times, 0.15 real seconds apart, about 0.75 s in all. The layer is
// looked up again in each cycle because currentPlayformId may have moved on. The streak grows by
// one ring value per cycle: at ring value 4, five cycles add 20.
Routine mc::boostRoutine() {
    for (int cycle = 0; cycle < 5; ++cycle) {
        scoreInRow = saturatedSum(scoreInRow, ringValue());
        Base* base = Base::Instance();
        GameObject* current = nullptr;
        if (base && currentPlayformId >= 0 && currentPlayformId < layerCount())
            current = base->platforms[static_cast<size_t>(currentPlayformId)].get();
        ForceDestroy(current, false);
        co_await waitRealSeconds(0.15);
    }
    isInBoost = false;
}

void mc::Flash() {
    ToDracula();
    Base* base = Base::Instance();
    if (base && currentPlayformId >= 0 && currentPlayformId < layerCount()) {
        if (GameObject* current = base->platforms[static_cast<size_t>(currentPlayformId)].get())
            startRoutine(destroyLayerRoutine(current, false));
    }
    OnPlayScenceEffect(2, false);
    // As long as this is above zero, update leaves the drag of 6.2 in place, so the ball sinks
    // slowly for up to 3.6 s or until the next contact.
    flashTime = 3.6f;
    if (Rigidbody* rb = body.get()) rb->drag = 6.2f;
    show(psFlash, true);
    isInBoost = false;
    Prefs::SetInt("FlashCount", Prefs::GetInt("FlashCount", 0) + 1);
}

// Can be called with no flash running, as each contact does; it then just resets the drag to the
// schedule without the fall term.
void mc::FlashDone() {
    flashTime = 0;
    if (Rigidbody* rb = body.get()) rb->drag = scheduleDrag();
    show(psFlash, false);
}

// The shake follows the vibration setting. The camera is found by object name, so renaming "Main
// Camera" in the scene would silently stop it.
void mc::mcshark(float level, float time) {
    if (Base::vibrateOn != 1) return;
    Scene* s = Scene::current();
    GameObject* cam = s ? s->find("Main Camera") : nullptr;
    if (!cam) return;
    if (auto* c = cam->getComponent<MainCamera>()) c->shake(level, time);
}

}  // namespace rf
