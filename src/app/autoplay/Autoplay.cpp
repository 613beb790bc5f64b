#include "app/autoplay/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/saturate.h"
#include "platform/render.h"
#include "app/autoplay/GameSession.h"
#include "scene/GameScene.h"

namespace rf {

namespace {

float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}
// Signed shortest turn from a to b, in (-180, 180].
float shortest(float from, float to) {
    float d = wrap360(to - from);
    return d > 180.0f ? d - 360.0f : d;
}
bool inArc(const Arc& arc, float a) {
    const float rel = wrap360(a - arc.from);
    return rel <= arc.to - arc.from;
}

constexpr float kBallRadius = 0.8f;   // world units
constexpr float kRingRadius = 4.0f;   // where the ball stands
constexpr float kMargin = 2.0f;       // degrees kept clear beside the ball's footprint

}  // namespace

std::vector<Arc> layerArcs(const GameObject& layer, float radius) {
    std::vector<Arc> arcs;
    for (Transform* t : layer.transform().children()) {
        GameObject* piece = t->gameObject();
        if (!piece->activeSelf() || !piece->alive()) continue;
        const std::string& tag = piece->tag();
        Arc::Kind kind;
        if (tag == "Fail") kind = Arc::Deadly;
        else if (tag == "Finish") kind = Arc::Finish;
        else if (tag == "Untagged" || tag == "chenshi") kind = Arc::Safe;
        else continue;
        auto* collider = piece->getComponent<MeshCollider>();
        auto* filter = piece->getComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh || (collider && !collider->enabled)) continue;
        const Mat4 local = t->localMatrix();
        std::vector<float> angles;
        for (const Vec3& v : filter->sharedMesh->vertices) {
            const Vec3 p = Vec3(local * Vec4(v, 1.0f));
            const float r = std::sqrt(p.x * p.x + p.z * p.z);
            if (std::fabs(r - radius) > 2.5f) continue;
            angles.push_back(wrap360(std::atan2(p.z, p.x) * kRad2Deg));
        }
        if (angles.empty()) continue;
        std::sort(angles.begin(), angles.end());
        // The arc is the circle less its largest empty stretch.
        float bestGap = 360.0f - angles.back() + angles.front();
        float from = angles.front(), to = angles.back();
        for (size_t i = 1; i < angles.size(); ++i) {
            const float g = angles[i] - angles[i - 1];
            if (g > bestGap) {
                bestGap = g;
                from = angles[i];
                to = angles[i - 1] + 360.0f;
            }
        }
        arcs.push_back({from, to, kind});
    }
    return arcs;
}

void Autoplay::tapButton(Scene& scene, const std::string& path) {
    if (GameObject* target = scene.find(path)) tapAt(scene, *target);
}

void Autoplay::tap(Session& session, const GameObject& target) {
    input_ = &session.script();
    tapAt(session.scene(), target);
}

void Autoplay::tapAt(Scene& scene, const GameObject& target) {
    auto* rt = target.getComponent<RectTransform>();
    GameObject* canvasObj = scene.find("Canvas");
    auto* canvas = canvasObj ? canvasObj->getComponent<Canvas>() : nullptr;
    if (!rt || !canvas) return;
    const CanvasPlacement place = placeCanvas(*canvas, Screen::width, Screen::height);
    const Rect r = place.toScreenFromBottom(rt->rect());
    const Vec2 at{r.x + r.width * 0.5f, static_cast<float>(Screen::height) - (r.y + r.height * 0.5f)};
    input_->clear();
    input_->press(at);
    input_->release();
    input_->idle(2);
    dragging_ = false;
    cooldown_ = 40;  // let the tap take effect (the start animation lasts about half a second)
    ++taps_;
}

void Autoplay::think(Session& session) {
    input_ = &session.script();
    Scene& scene = session.scene();
    if (paused) return;
    if (cooldown_ > 0) {
        --cooldown_;
        return;
    }
    if (input_->pending() > 0) return;
    UI* ui = UI::Instance();
    mc* ball = mc::Instance();
    Base* base = Base::Instance();
    if (!ui || !ball || !base) return;
    auto shown = [](const Handle<GameObject>& h) { return h && h->activeInHierarchy(); };

    if (shown(ui->messagebox)) {
        // Accept what the game offers (a new skin), or close a plain message.
        if (ui->messageYes && ui->messageYes->gameObject()->activeInHierarchy()) {
            tapButton(scene, "Canvas/messagebox/card/messageYes");
        } else {
            tapButton(scene, "Canvas/messagebox/card/messageClose");
        }
        return;
    }
    if (shown(ui->ShopBox)) {
        tapButton(scene, "Canvas/secondFuncBox/ShopBox/close");
        return;
    }
    // The boxes around the menu and the fail panel: the bot declines every offer.
    auto open = [&](const char* path) {
        GameObject* o = scene.find(path);
        return o && o->activeInHierarchy();
    };
    if (open("Canvas/houseAdvert/card")) return;  // an advert runs its course
    const char* const dismiss[][2] = {{"Canvas/reviveGuide", "Canvas/reviveGuide/card/no"},
                                      {"Canvas/7day", "Canvas/7day/C/button"},
                                      {"Canvas/AnChanceToGetRevive", "Canvas/AnChanceToGetRevive/card/later"},
                                      {"Canvas/giftOffer", "Canvas/giftOffer/card/close"}};
    for (const auto& d : dismiss) {
        if (!open(d[0])) continue;
        if (open(d[1])) tapButton(scene, d[1]);  // the offer's close control comes after 5 s
        return;
    }
    if (shown(ball->finishMenu)) {
        if (!holdPanels) tapButton(scene, "Canvas/finishMenu/next");
        return;
    }
    if (shown(ball->restartMenu)) {
        if (holdPanels) return;
        if (shown(ball->restartBTN)) tapButton(scene, "Canvas/restartMenu/restartBTN");
        return;
    }
    if (mc::stat == mc::WAITTING && shown(ui->mainScence) && shown(ui->MM)) {
        tapButton(scene, "Canvas/mainScence/MM/play");
        return;
    }
    if (mc::stat == mc::PLAYING && ball->isGameStarted && ball->isActive) steer(*ball, *base);
}

void Autoplay::steer(mc& ball, Base& base) {
    const int id = ball.currentPlayformId;
    if (id < 0 || id >= static_cast<int>(base.platforms.size())) return;
    GameObject* layer = base.platforms[static_cast<size_t>(id)].get();
    if (!layer) return;
    if (cachedLayer_.get() != layer) {
        cachedLayer_ = layer;
        cachedArcs_ = layerArcs(*layer, kRingRadius);
    }
    const float w = static_cast<float>(Screen::width);
    const Vec3 bp = ball.transform().position();
    const float vy = ball.body ? ball.body->velocity.y : 0.0f;
    const float ringY = layer->transform().position().y;
    const float bottom = bp.y - kBallRadius;
    // Inside the ring's band the ball could catch a piece side-on: keep the tower still.
    const bool inBand = bottom < ringY + 1.2f && bp.y + kBallRadius > ringY - 0.2f;
    const bool landing = vy < 0 && bottom < ringY + 1.0f + 2.5f;

    const float yaw = yawOf(layer->transform().rotation());
    const float ballAngle = wrap360(std::atan2(bp.z, bp.x) * kRad2Deg + yaw);
    const float halfFoot = std::asin(kBallRadius / kRingRadius) * kRad2Deg + kMargin;
    auto covered = [&](float a, Arc::Kind kind) {
        for (const Arc& arc : cachedArcs_) {
            if (arc.kind != kind) continue;
            for (float d : {-halfFoot, 0.0f, halfFoot}) {
                if (inArc(arc, a + d)) return true;
            }
        }
        return false;
    };
    auto solid = [&](float a) {
        for (const Arc& arc : cachedArcs_) {
            for (float d : {-halfFoot, 0.0f, halfFoot}) {
                if (inArc(arc, a + d)) return true;
            }
        }
        return false;
    };
    bool hasDeadly = false;
    for (const Arc& arc : cachedArcs_) hasDeadly = hasDeadly || arc.kind == Arc::Deadly;
    // The best landing angle: through a gap if there is one, else on safe ground, else the
    // finish; the one needing the smallest turn.
    float target = ballAngle;
    float bestCost = 1e9f;
    for (int step = 0; step < 360; step += 2) {
        const float a = static_cast<float>(step);
        float cost;
        if (suicidal) {
            // Onto a deadly piece when this ring has one; else down through a gap to the next,
            // but not so many in a row that the ball charges and would smash what it meets.
            // The whole footprint on the deadly piece: its edge alone may miss it.
            bool onDeadly = false;
            for (const Arc& arc : cachedArcs_) {
                if (arc.kind == Arc::Deadly && inArc(arc, a - halfFoot * 0.5f) && inArc(arc, a + halfFoot * 0.5f))
                    onDeadly = true;
            }
            if (onDeadly) cost = 0;
            else if (!solid(a)) cost = hasDeadly ? 1e6f : (ball.isWarm() ? 300 : 100);
            else if (covered(a, Arc::Safe)) cost = 200;
            else continue;
        } else if (!solid(a)) {
            cost = 0;
        } else if (!covered(a, Arc::Deadly) && (covered(a, Arc::Safe) || covered(a, Arc::Finish))) {
            cost = 400;
        } else {
            continue;
        }
        cost += std::fabs(shortest(ballAngle, a));
        if (cost < bestCost) {
            bestCost = cost;
            target = a;
        }
    }
    float turn = shortest(ballAngle, target);
    if (inBand) turn = 0;
    // About to land on something deadly with no time to aim: still move off it.
    if (landing && !covered(ballAngle, Arc::Deadly) && bestCost >= 400) turn = 0;

    // Turning the tower by `turn` moves the ball's angle in the layer by the same amount; a
    // drag of dx pixels turns the tower by -dx / width * rotateSpeed degrees.
    float dx = -turn * w / base.rotateSpeed;
    dx = std::clamp(dx, -base.maxRotSpeed + 1.0f, base.maxRotSpeed - 1.0f);
    if (std::fabs(turn) < 0.5f) dx = 0;

    const float y = static_cast<float>(Screen::height) * 0.7f;
    if (!dragging_) {
        pointerX_ = w * 0.5f;
        input_->press({pointerX_, y});
        dragging_ = true;
        return;
    }
    const float next = pointerX_ + dx;
    if (next < w * 0.1f || next > w * 0.9f) {
        // Lift the thumb where it rests (no fling) and put it down again in the middle.
        input_->push({false, {pointerX_, y}, 0});
        dragging_ = false;
        return;
    }
    pointerX_ = next;
    input_->moveTo({pointerX_, y});
}

std::string formatReport(const LevelReport& r) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "level %3d  %-4s  score %6d  frames %6ld  smashed %3d", r.level,
                  r.result.c_str(), r.score, r.frames, r.smashed);
    return buf;
}

void LevelTracker::observe() {
    ++frames_;
    const mc::userstat s = mc::stat;
    if (!inRun_ && s == mc::PLAYING) {
        inRun_ = true;
        frames_ = 0;
        level_ = Base::GameMode == 0 ? saturatedSum(Base::currentLevel, 1) : Base::GameMode;
    }
    if (inRun_ && (s == mc::EVENT || s == mc::DEAD || frames_ > maxFrames_)) {
        inRun_ = false;
        LevelReport r;
        r.level = level_;
        r.result = s == mc::EVENT ? "win" : "fail";
        r.score = mc::score;
        r.frames = frames_;
        r.smashed = Base::forceCount;
        reports_.push_back(r);
        stuck_ = stuck_ || frames_ > maxFrames_;
    }
}

std::vector<LevelReport> runAutoplay(const AutoplayOptions& o) {
    auto session = startGameSession({.seed = o.seed, .beforeLoad = o.beforeLoad});
    session->setPlayer(std::make_unique<Autoplay>());
    LevelTracker tracker(o.maxFramesPerLevel);
    const long limit = static_cast<long>(o.maxFramesPerLevel) * std::max(1, o.levels) * 4;
    for (long f = 0; f < limit && static_cast<int>(tracker.reports().size()) < o.levels; ++f) {
        const size_t before = tracker.reports().size();
        session->step();
        tracker.observe();
        if (o.onReport && tracker.reports().size() > before) o.onReport(tracker.reports().back());
        if (tracker.stuck()) break;  // report and stop
    }
    return tracker.reports();
}

}  // namespace rf
