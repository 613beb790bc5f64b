#include "app/autoplay/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/autoplay/GameSession.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "gameplay/startGameWithAnimation.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/saturate.h"
#include "platform/time.h"
#include "scene/GameScene.h"

namespace rf {

namespace {

float wrap360(float a) {
    // The aim asks this thousands of times a frame, nearly always within a turn of the circle:
    // those answers need no fmod and come out the same to the bit (a - 360 is exact there).
    if (a >= 0.0f && a < 360.0f) return a;
    if (a >= 360.0f && a < 720.0f) return a - 360.0f;
    if (a > -360.0f && a < 0.0f) return a + 360.0f;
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

constexpr float kBallRadius = 0.8f;  // world units
constexpr float kRingRadius = 4.0f;  // where the ball stands
constexpr float kMargin = 2.0f;      // degrees kept clear beside the ball's footprint

}  // namespace

bool hellModeOpen() {
    return Base::currentLevel + 1 > 19;
}

PlayerModel PlayerModel::expert() {
    return PlayerModel{};
}

// About a quarter of a second to react, a thumb that turns the tower by at most 400 degrees a
// second, a few degrees off the aim, and a short rest between swipes.
PlayerModel PlayerModel::casual() {
    PlayerModel m;
    m.name = "casual";
    m.reactionFrames = 15;
    m.maxTurnPerFrame = 400.0f / 60.0f;
    m.aimNoise = 3.0f;
    m.pauseFrames = 5;
    return m;
}

// Slower to see and to move, further off the aim, and one swipe in seven starts the wrong way.
PlayerModel PlayerModel::novice() {
    PlayerModel m;
    m.name = "novice";
    m.reactionFrames = 24;
    m.maxTurnPerFrame = 270.0f / 60.0f;
    m.aimNoise = 7.0f;
    m.pauseFrames = 14;
    m.wrongWay = 0.15f;
    m.wrongWayFrames = 10;
    return m;
}

PlayerModel PlayerModel::swiper() {
    PlayerModel m;
    m.name = "random";
    m.random = true;
    return m;
}

bool PlayerModel::byName(const std::string& name, PlayerModel& out) {
    if (name == "expert")
        out = expert();
    else if (name == "casual")
        out = casual();
    else if (name == "novice")
        out = novice();
    else if (name == "random")
        out = swiper();
    else
        return false;
    return true;
}

namespace {

// The arc `mesh` placed by `local` covers at `radius`: the circle less the largest empty stretch
// between the angles of its vertices near the radius. False when no vertex is near it.
bool pieceArc(const Mesh& mesh, const Mat4& local, float radius, float& from, float& to) {
    std::vector<float> angles;
    for (const Vec3& v : mesh.vertices) {
        const Vec3 p = Vec3(local * Vec4(v, 1.0f));
        const float r = std::sqrt(p.x * p.x + p.z * p.z);
        if (std::fabs(r - radius) > 2.5f) continue;
        angles.push_back(wrap360(std::atan2(p.z, p.x) * kRad2Deg));
    }
    if (angles.empty()) return false;
    std::sort(angles.begin(), angles.end());
    float bestGap = 360.0f - angles.back() + angles.front();
    from = angles.front();
    to = angles.back();
    for (size_t i = 1; i < angles.size(); ++i) {
        const float g = angles[i] - angles[i - 1];
        if (g > bestGap) {
            bestGap = g;
            from = angles[i];
            to = angles[i - 1] + 360.0f;
        }
    }
    return true;
}

}  // namespace

size_t PieceArcCache::KeyHash::operator()(const Key& k) const {
    uint64_t h = reinterpret_cast<uintptr_t>(k.mesh) ^ (k.version * 0x9E3779B97F4A7C15ull);
    for (uint32_t b : k.bits)
        h = (h ^ b) * 0x100000001B3ull;
    return static_cast<size_t>(h ^ (h >> 29));
}

bool PieceArcCache::arcOf(const MeshRef& mesh, const Mat4& local, float radius, float& from,
                          float& to) {
    Key key{mesh.get(), mesh->version, {}};
    std::memcpy(key.bits.data(), &local[0][0], 16 * sizeof(float));
    std::memcpy(&key.bits[16], &radius, sizeof(float));
    auto it = entries_.find(key);
    // An entry whose mesh is gone may share its address with a new one: owners tell them apart.
    if (it != entries_.end() && !it->second.mesh.owner_before(mesh) &&
        !mesh.owner_before(it->second.mesh)) {
        from = it->second.from;
        to = it->second.to;
        return it->second.any;
    }
    // Bounded by the pieces of the templates in play; a long session of rebuilt meshes starts
    // over rather than keep what is gone.
    if (entries_.size() >= 4096) entries_.clear();
    Entry e{mesh, pieceArc(*mesh, local, radius, from, to), from, to};
    entries_.insert_or_assign(key, std::move(e));
    return entries_.at(key).any;
}

std::vector<Arc> layerArcs(const GameObject& layer, float radius, PieceArcCache* cache) {
    std::vector<Arc> arcs;
    for (Transform* t : layer.transform().children()) {
        GameObject* piece = t->gameObject();
        if (!piece->activeSelf() || !piece->alive()) continue;
        const std::string& tag = piece->tag();
        Arc::Kind kind;
        if (tag == "Fail")
            kind = Arc::Deadly;
        else if (tag == "Finish")
            kind = Arc::Finish;
        else if (tag == "Untagged" || tag == "chenshi")
            kind = Arc::Safe;
        else
            continue;
        auto* collider = piece->getComponent<MeshCollider>();
        auto* filter = piece->getComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh || (collider && !collider->enabled)) continue;
        const Mat4 local = t->localMatrix();
        float from = 0, to = 0;
        const bool any = cache ? cache->arcOf(filter->sharedMesh, local, radius, from, to)
                               : pieceArc(*filter->sharedMesh, local, radius, from, to);
        if (any) arcs.push_back({from, to, kind});
    }
    return arcs;
}

void Autoplay::LayerView::look(GameObject* at, PieceArcCache& pieces) {
    if (layer.get() == at) return;
    layer = at;
    arcs = layerArcs(*at, kRingRadius, &pieces);
    facts.fill(0);
    sorted = false;
}

void Autoplay::LayerView::sort(float foot) {
    if (sorted && foot == halfFoot) return;
    gaps.clear();
    ground.clear();
    for (int step = 0; step < 360; step += 2) {
        const uint8_t f = at(static_cast<float>(step), foot);
        if (!(f & kSolid))
            gaps.push_back(static_cast<int16_t>(step));
        else if (!(f & kDeadly) && (f & (kSafe | kFinish)))
            ground.push_back(static_cast<int16_t>(step));
    }
    sorted = true;
}

uint8_t Autoplay::LayerView::workOut(float a, float foot) const {
    uint8_t f = kKnown;
    for (const Arc& arc : arcs) {
        // An arc well clear of the whole footprint (by far more than any rounding of the sums
        // below) answers no to each of them: most arcs of a layer are.
        const float rel = wrap360(a - arc.from);
        const float clear = foot + 0.01f;
        if (rel > arc.to - arc.from + clear && rel < 360.0f - clear) continue;
        const uint8_t bit = arc.kind == Arc::Deadly ? kDeadly
                            : arc.kind == Arc::Safe ? kSafe
                                                    : kFinish;
        for (float d : {-foot, 0.0f, foot}) {
            if (inArc(arc, a + d)) {
                f |= bit;
                break;
            }
        }
        if (arc.kind == Arc::Deadly && inArc(arc, a - foot * 0.5f) && inArc(arc, a + foot * 0.5f))
            f |= kOnDeadly;
    }
    return f;
}

uint8_t Autoplay::LayerView::at(float a, float foot) {
    if (foot != halfFoot) {
        halfFoot = foot;
        facts.fill(0);
        sorted = false;
    }
    // The aim asks at whole degrees (the scan's steps, the walk to an opening's middle); the
    // ball's own angle is asked once a frame and is worked out each time.
    constexpr float kEnd = static_cast<float>(kLowest + static_cast<int>(sizeof facts));
    if (!(a >= static_cast<float>(kLowest) && a < kEnd)) return workOut(a, foot);
    const int whole = static_cast<int>(a);
    if (static_cast<float>(whole) != a) return workOut(a, foot);
    const int i = whole - kLowest;
    uint8_t& f = facts[static_cast<size_t>(i)];
    if (f == 0) f = workOut(a, foot);
    return f;
}

void Autoplay::tapButton(Scene& scene, const std::string& path) {
    if (GameObject* target = findOnCanvas(scene, path)) tapAt(scene, *target);
}

GameObject* Autoplay::findOnCanvas(Scene& scene, std::string_view path) {
    constexpr std::string_view kRoot = "Canvas";
    if (path.substr(0, kRoot.size() + 1) != "Canvas/") return scene.find(std::string(path));
    GameObject* canvas = canvas_.get();
    if (!canvas) {
        // A scene build makes a new canvas: look for its root once.
        for (const auto& o : scene.objects()) {
            if (!o->transform().parent() && o->name() == kRoot && o->alive()) {
                canvas = o.get();
                break;
            }
        }
        canvas_ = canvas;
    }
    if (!canvas || !canvas->activeInHierarchy()) return nullptr;
    Transform* t = canvas->transform().find(path.substr(kRoot.size() + 1));
    return t && t->gameObject()->activeInHierarchy() ? t->gameObject() : nullptr;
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
    const Vec2 at{r.x + r.width * 0.5f,
                  static_cast<float>(Screen::height) - (r.y + r.height * 0.5f)};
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
    auto open = [&](const char* path) { return findOnCanvas(scene, path) != nullptr; };
    if (open("Canvas/houseAdvert/card")) return;  // an advert runs its course
    const char* const dismiss[][2] = {
        {"Canvas/reviveGuide", "Canvas/reviveGuide/card/no"},
        {"Canvas/7day", "Canvas/7day/C/button"},
        {"Canvas/AnChanceToGetRevive", "Canvas/AnChanceToGetRevive/card/later"},
        {"Canvas/giftOffer", "Canvas/giftOffer/card/close"}};
    for (const auto& d : dismiss) {
        if (!open(d[0])) continue;
        if (open(d[1])) tapButton(scene, d[1]);  // the offer's close control comes after 5 s
        return;
    }
    if (shown(ui->hellModeBox)) {
        // The box opens again after every hell run: play the chosen stage once more, or close it.
        if (hellStage <= 0 || Base::currentTickets < 1 || !hellModeOpen()) {
            tapButton(scene, "Canvas/hellModeBox/card/close");
        } else if (findOnCanvas(scene,
                                "Canvas/hellModeBox/card/stage" + std::to_string(hellStage))) {
            tapButton(scene, "Canvas/hellModeBox/card/stage" + std::to_string(hellStage));
        } else if (auto* starter = scene.findObjectOfType<startGameWithAnimation>(true)) {
            // A stage whose button is not on screen starts as that button would start it.
            starter->StartAnimation(hellStage);
            cooldown_ = 40;
        }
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
        if (hellStage > 0 && Base::currentTickets > 0 && hellModeOpen())
            tapButton(scene, "Canvas/SafeArea/mainScence/MM/hell");
        else
            tapButton(scene, "Canvas/SafeArea/mainScence/MM/play");
        return;
    }
    if (mc::stat == mc::PLAYING && ball->isGameStarted && ball->isActive) steer(*ball, *base);
}

bool Autoplay::aim(mc& ball, Base& base, float& turn) {
    const int id = ball.currentPlayformId;
    if (id < 0 || id >= static_cast<int>(base.platforms.size())) return false;
    GameObject* layer = base.platforms[static_cast<size_t>(id)].get();
    if (!layer) return false;
    current_.look(layer, pieceArcs_);
    LayerView* view = &current_;
    planLayer_ = id;
    const Vec3 bp = ball.transform().position();
    const float vy = ball.body ? ball.body->velocity.y : 0.0f;
    float ringY = layer->transform().position().y;
    const float bottom = bp.y - kBallRadius;
    // Inside the ring's band the ball could catch a piece side-on: keep the tower still.
    const bool inBand = bottom < ringY + 1.2f && bp.y + kBallRadius > ringY - 0.2f;
    bool landing = vy < 0 && bottom < ringY + 1.0f + 2.5f;

    float yaw = yawOf(layer->transform().rotation());
    float ballAngle = wrap360(std::atan2(bp.z, bp.x) * kRad2Deg + yaw);
    const float halfFoot = std::asin(kBallRadius / kRingRadius) * kRad2Deg + kMargin;
    // Whether an arc of `kind` covers the footprint at `a`, its middle or an edge.
    auto covered = [&](float a, Arc::Kind kind) {
        const uint8_t bit = kind == Arc::Deadly ? kDeadly : kind == Arc::Safe ? kSafe : kFinish;
        return (view->at(a, halfFoot) & bit) != 0;
    };
    auto solid = [&](float a) { return (view->at(a, halfFoot) & kSolid) != 0; };
    // Frames until the ball's bottom comes down to `level` (the bounce's rhythm, which a player
    // knows by feel).
    const float drag = ball.body ? std::max(0.0f, ball.body->drag) : 0.0f;
    auto framesUntilDown = [&](float level) {
        float y = bottom, v = vy;
        int frames = 0;
        for (; frames < 240; ++frames) {
            const float dt = static_cast<float>(Time::kStep);
            v += Physics::gravity.y * dt;
            v *= std::max(0.0f, 1.0f - drag * dt);
            y += v * dt;
            if (v < 0 && y <= level) break;
        }
        return frames;
    };
    // A person looks through the gap the ball is dropping into at the ring below it, once the
    // ball will be through before a turn begun now takes effect.
    if (lookAhead_ && vy < 0 && !solid(ballAngle) &&
        id + 1 < static_cast<int>(base.platforms.size()) &&
        framesUntilDown(ringY - 0.2f - 2.0f * kBallRadius) <= model_.reactionFrames) {
        if (GameObject* below = base.platforms[static_cast<size_t>(id + 1)].get()) {
            next_.look(below, pieceArcs_);
            view = &next_;
            planLayer_ = id + 1;
            ringY = below->transform().position().y;
            landing = false;
            yaw = yawOf(below->transform().rotation());
            ballAngle = wrap360(std::atan2(bp.z, bp.x) * kRad2Deg + yaw);
        }
    }
    const std::vector<Arc>* arcs = &view->arcs;
    bool hasDeadly = false;
    for (const Arc& arc : *arcs)
        hasDeadly = hasDeadly || arc.kind == Arc::Deadly;
    // A person knows the rhythm of the bounce: a turn that cannot be finished before the ball
    // comes down (after the time it takes to react) is not started; a nearer spot is chosen.
    float reach = -1.0f;
    if (model_.maxTurnPerFrame > 0 && !suicidal) {
        reach =
            static_cast<float>(std::max(0, framesUntilDown(ringY + 1.0f) - model_.reactionFrames)) *
            model_.maxTurnPerFrame;
    }
    // The best landing angle: through a gap if there is one, else on safe ground, else the
    // finish; the one needing the smallest turn.
    float target = ballAngle;
    float bestCost = 1e9f;
    if (!suicidal) {
        // The first pass of the scan below, over the angles it would not skip: any gap costs less
        // than any ground (at most 180 against at least 400), so ground is looked at only when
        // no gap is in reach, and each list is in the scan's order, so ties go the same way.
        view->sort(halfFoot);
        for (const std::vector<int16_t>* list : {&view->gaps, &view->ground}) {
            const float kindCost = list == &view->gaps ? 0.0f : 400.0f;
            for (int16_t step : *list) {
                const float a = static_cast<float>(step);
                if (reach >= 0 && std::fabs(shortest(ballAngle, a)) > reach) continue;
                float cost = kindCost;
                cost += std::fabs(shortest(ballAngle, a));
                if (cost < bestCost) {
                    bestCost = cost;
                    target = a;
                }
            }
            if (bestCost < 1e8f) break;
        }
    }
    // Out of reach everywhere: anywhere safe is better than standing still over whatever comes.
    for (int pass = suicidal ? 0 : 1; pass < 2 && bestCost >= 1e8f; ++pass) {
        if (pass == 1 && reach < 0) break;
        const bool useReach = pass == 0 && reach >= 0;
        for (int step = 0; step < 360; step += 2) {
            const float a = static_cast<float>(step);
            const uint8_t f = view->at(a, halfFoot);
            float cost;
            if (suicidal) {
                // Onto a deadly piece when this ring has one; else down through a gap to the next,
                // but not so many in a row that the ball charges and would smash what it meets.
                // The whole footprint on the deadly piece: its edge alone may miss it.
                if (f & kOnDeadly)
                    cost = 0;
                else if (!(f & kSolid))
                    cost = hasDeadly ? 1e6f : (ball.isWarm() ? 300 : 100);
                else if (f & kSafe)
                    cost = 200;
                else
                    continue;
            } else if (useReach && std::fabs(shortest(ballAngle, a)) > reach) {
                continue;
            } else if (!(f & kSolid)) {
                cost = 0;
            } else if (!(f & kDeadly) && (f & (kSafe | kFinish))) {
                cost = 400;
            } else {
                continue;
            }
            // Nothing good within reach: off whatever is below by the shortest way.
            if (pass == 1) cost = 0;
            cost += std::fabs(shortest(ballAngle, a));
            if (cost < bestCost) {
                bestCost = cost;
                target = a;
            }
        }
    }
    if (aimAtCentre_ && bestCost < 1e8f) {
        // A person aims at the middle of the opening, not at its near edge: walk out to both
        // ends of the stretch of equally good angles around the target.
        auto kindAt = [&](float a) {
            const uint8_t f = view->at(a, halfFoot);
            if (!(f & kSolid)) return 0;
            if (!(f & kDeadly) && (f & (kSafe | kFinish))) return 1;
            return 2;
        };
        const int kind = kindAt(target);
        // Into a gap: its middle. Onto safe ground: a little way in from its edge.
        const float most = kind == 0 ? 180.0f : 8.0f;
        float lo = 0, hi = 0;
        while (lo > -most && kindAt(target + lo - 1.0f) == kind)
            lo -= 1.0f;
        while (hi < most && kindAt(target + hi + 1.0f) == kind)
            hi += 1.0f;
        target = wrap360(target + (kind == 0 ? 0.5f * (lo + hi) : (hi > -lo ? hi : lo)));
    }
    turn = shortest(ballAngle, target);
    holdNow_ = inBand;
    if (inBand && !lookAhead_) turn = 0;  // a person's hold is applied as it happens
    // About to land on something deadly with no time to aim: still move off it.
    if (landing && !covered(ballAngle, Arc::Deadly) && bestCost >= 400) turn = 0;

    return true;
}

void Autoplay::steer(mc& ball, Base& base) {
    if (model_.random) {
        swipeAtRandom();
        return;
    }
    if (model_.reactionFrames > 0 || model_.maxTurnPerFrame > 0 || model_.aimNoise > 0 ||
        model_.pauseFrames > 0 || model_.wrongWay > 0) {
        aimAtCentre_ = true;
        lookAhead_ = true;
        steerLikeAPerson(ball, base);
        return;
    }
    float turn = 0;
    if (!aim(ball, base, turn)) return;
    const float w = static_cast<float>(Screen::width);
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

uint64_t Autoplay::nextRandom() {
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Autoplay::uniform(float lo, float hi) {
    const double u = static_cast<double>(nextRandom() >> 11) * (1.0 / 9007199254740992.0);
    return lo + static_cast<float>(u) * (hi - lo);
}

void Autoplay::lift() {
    // Where the thumb rests: no movement on the last frame, so no fling.
    input_->push({false, {pointerX_, static_cast<float>(Screen::height) * 0.7f}, 0});
    dragging_ = false;
}

void Autoplay::dragBy(float turn, const Base& base) {
    const float w = static_cast<float>(Screen::width);
    const float y = static_cast<float>(Screen::height) * 0.7f;
    float dx = -turn * w / base.rotateSpeed;
    dx = std::clamp(dx, -base.maxRotSpeed + 1.0f, base.maxRotSpeed - 1.0f);
    const float next = pointerX_ + dx;
    if (next < w * 0.1f || next > w * 0.9f) {
        lift();  // out of room: the thumb goes back to the middle on the next swipe
        return;
    }
    pointerX_ = next;
    input_->moveTo({pointerX_, y});
    moved_ = moved_ || dx != 0;
}

void Autoplay::steerLikeAPerson(mc& ball, Base& base) {
    // What the player saw: the aim is taken from the tower as it was reactionFrames ago. The
    // thumb knows how far it has turned since, so the remaining turn is measured from now.
    Seen now;
    float turn = 0;
    now.act = aim(ball, base, turn) && turn != 0;
    now.rootTarget = base.currentAngle + turn;
    now.layer = planLayer_;
    seen_.push_back(now);
    const size_t delay = static_cast<size_t>(model_.reactionFrames) + 1;
    if (seen_.size() > delay) seen_.erase(seen_.begin());
    if (seen_.size() < delay) return;
    const Seen& s = seen_.front();
    if (pause_ > 0) {
        --pause_;
        return;
    }
    if (!dragging_) {
        if (!s.act || std::fabs(s.rootTarget - base.currentAngle) < 1.0f) return;
        pointerX_ = static_cast<float>(Screen::width) * 0.5f;
        input_->press({pointerX_, static_cast<float>(Screen::height) * 0.7f});
        dragging_ = true;
        moved_ = false;
        lockedTarget_ = s.rootTarget;
        lockedLayer_ = s.layer;
        // Box-Muller: the aim error of this swipe.
        const float u1 = std::max(1e-6f, uniform(0.0f, 1.0f));
        const float u2 = uniform(0.0f, 1.0f);
        swipeNoise_ = model_.aimNoise * std::sqrt(-2.0f * std::log(u1)) * std::cos(6.2831853f * u2);
        wrongLeft_ = uniform(0.0f, 1.0f) < model_.wrongWay ? model_.wrongWayFrames : 0;
        return;
    }
    if (!s.act || holdNow_) return;  // waiting for the ball: the thumb stays where it is
    // A swipe keeps its aim until the ball reaches another ring; a view that flips from one
    // side to the other on the same ring does not make the thumb dither.
    if (s.layer != lockedLayer_) {
        lockedTarget_ = s.rootTarget;
        lockedLayer_ = s.layer;
    }
    const float want = lockedTarget_ + swipeNoise_ - base.currentAngle;
    if (std::fabs(want) < 1.0f) {
        // Where the thumb meant to go, give or take its error: lift it and look again.
        lift();
        pause_ = model_.pauseFrames;
        return;
    }
    float step = want;
    if (model_.maxTurnPerFrame > 0)
        step = std::clamp(step, -model_.maxTurnPerFrame, model_.maxTurnPerFrame);
    if (wrongLeft_ > 0) {
        --wrongLeft_;
        step = -step;
    }
    dragBy(step, base);
}

void Autoplay::swipeAtRandom() {
    const float w = static_cast<float>(Screen::width);
    const float y = static_cast<float>(Screen::height) * 0.7f;
    if (randomLeft_ > 0) {
        --randomLeft_;
        if (dragging_) {
            const float next = pointerX_ + randomSpeed_;
            if (next < w * 0.02f || next > w * 0.98f) {
                randomLeft_ = 0;
                return;
            }
            pointerX_ = next;
            input_->moveTo({pointerX_, y});
        }
        return;
    }
    if (dragging_) {
        // End the drag: half the time still moving, which flings the tower on.
        if (randomFling_) pointerX_ = std::clamp(pointerX_ + randomSpeed_, 0.0f, w);
        input_->push({false, {pointerX_, y}, 0});
        dragging_ = false;
        randomLeft_ = static_cast<int>(uniform(5.0f, 60.0f));
        return;
    }
    pointerX_ = uniform(0.25f, 0.75f) * w;
    input_->press({pointerX_, y});
    dragging_ = true;
    randomSpeed_ = uniform(2.0f, 30.0f) * (uniform(0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f);
    randomLeft_ = static_cast<int>(uniform(3.0f, 25.0f));
    randomFling_ = uniform(0.0f, 1.0f) < 0.5f;
}

std::string formatReport(const LevelReport& r) {
    char buf[160];
    if (r.hell) {
        std::snprintf(buf, sizeof buf, "hell %2d  attempt %2d  %-4s  reached %3d%%  frames %6ld",
                      r.level, r.attempt, r.result.c_str(), r.reached, r.frames);
        return buf;
    }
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
        r.hell = Base::GameMode != 0;
        r.attempt = static_cast<int>(reports_.size()) + 1;
        if (Base* base = Base::Instance(); base && mc::Instance()) {
            const int n = static_cast<int>(base->platforms.size());
            const int id = mc::Instance()->currentPlayformId;
            r.reached = s == mc::EVENT ? 100 : n > 1 ? std::clamp(id * 100 / (n - 1), 0, 99) : 0;
        }
        reports_.push_back(r);
        stuck_ = stuck_ || frames_ > maxFrames_;
    }
}

std::vector<LevelReport> runAutoplay(const AutoplayOptions& o) {
    auto session = startGameSession({.seed = o.seed, .beforeLoad = o.beforeLoad});
    auto bot = std::make_unique<Autoplay>(o.player, o.seed);
    bot->hellStage = o.hellStage;
    session->setPlayer(std::move(bot));
    LevelTracker tracker(o.maxFramesPerLevel);
    const long limit = static_cast<long>(o.maxFramesPerLevel) * std::max(1, o.levels) * 4;
    for (long f = 0; f < limit && static_cast<int>(tracker.reports().size()) < o.levels; ++f) {
        // Out of tickets at the menu, or hell mode still closed: no hell attempt can start.
        // (A stage being started has its ticket spent already and GameMode set.)
        if (o.hellStage > 0 && !tracker.inRun() && mc::stat == mc::WAITTING &&
            Base::GameMode == 0 && (Base::currentTickets < 1 || !hellModeOpen())) {
            UI* ui = UI::Instance();
            if (ui && ui->MM && ui->MM->activeInHierarchy()) break;
        }
        const size_t before = tracker.reports().size();
        session->step();
        tracker.observe();
        if (o.onReport && tracker.reports().size() > before) o.onReport(tracker.reports().back());
        if (tracker.stuck()) break;  // report and stop
    }
    // Play on until the finish panel of the last win shows: the whole finish sequence has run
    // (a skin offer answered on the way), so nothing of the win is left to save.
    const bool endedOnAWin = static_cast<int>(tracker.reports().size()) >= o.levels &&
                             !tracker.stuck() && tracker.reports().back().result == "win";
    if (endedOnAWin) {
        session->runUntil(
            [] {
                mc* ball = mc::Instance();
                return ball && ball->finishMenu && ball->finishMenu->activeInHierarchy();
            },
            60 * 10);
    }
    return tracker.reports();
}

}  // namespace rf
