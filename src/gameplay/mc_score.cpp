// Layer passing, smashing and breaking, the score, the depth counter, the pumpkin roll, the
// flying reward icon and the scene effects.
#include <algorithm>
#include <cmath>

#include "data/CSV.h"
#include "data/Config.h"
#include "framework/Debug.h"
#include "framework/SceneHelpers.h"
#include "frontend/NewAddCoreText.h"
#include "frontend/NewAddNanGuaReward.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/PicMoveByCruve.h"
#include "gameplay/mc.h"
#include "level/ChangeThemes.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/saturate.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace rf {

namespace {
// Takes the ball past the tower's layers, pays for them and breaks them up. passLayer handles a
// plain pass and ForceDestroy a smash; both look up Base::platforms at currentPlayformId, add
// scoreInRow to the score and start destroyLayerRoutine. That routine detaches the layer's pieces
// at once, tumbles them for a second and then clears them away. A smash also hands the layer's
// pickups to onTriggerEnter, which may start another smash before the first has finished its
// bookkeeping, so the order of steps matters here. The scene effects are picked by an id or by
// Base::gametype.
GameObject* makePickupBurst(mc& ball, const Vec3& at) {
    GameObject* parent = ball.wEffS.get();
    return ball.gameObject()->scene().instantiate(
        ball.psPickup, parent ? &parent->transform() : nullptr, at, angleAxis(-90.0f, {1, 0, 0}));
}
void addScoreText(mc& ball, int n) {
    if (NewAddCoreText* t = ball.m_newAddCoreText.get()) t->AddText(n);
}
}  // namespace

// currentPlayformId must already be a valid index into Base::platforms on entry; the clamp near
// the end keeps it below the layer count for the next call.
void mc::passLayer() {
    Base* base = Base::Instance();
    if (!base) return;
    const int n = layerCount();
    GameObject* current = base->platforms[static_cast<size_t>(currentPlayformId)].get();
    if (!current) return;
    const int rv = ringValue();
    if (AudioSource* p = pass.get()) {
        // The pitch climbs with the streak, using scoreInRow before this pass changes it: with a
        // ring value of 5, a scoreInRow of 5 gives 1.2, 10 gives 1.4 and 15 gives 1.6.
        p->pitch = 1.0f + 0.2f * static_cast<float>(scoreInRow) / static_cast<float>(rv);
        p->play();
    }
    // Whether the last contact was on this layer is read before the break starts: the break
    // moves the layer's pieces to the holder at once, and would hide the contact.
    GameObject* piece = currentPlatform.get();
    const bool bouncedHere = piece && piece->transform().parent() == &current->transform();
    startRoutine(destroyLayerRoutine(current, false));
    if (UI* ui = UI::Instance()) ui->Play();
    if (GameObject* b = bestUI.get()) b->setActive(false);

    // A contact on this layer breaks the chain: the pass pays rv and leaves scoreInRow at rv.
    // Otherwise the layer pays the current scoreInRow, which grows by rv only afterwards. With rv
    // 3 and scoreInRow 3, three clean passes pay 3, 6 and 9; a pass after a bounce pays 3, and so
    // does the clean one that follows it.
    if (bouncedHere) {
        makePickupBurst(*this, piece->transform().position());
        currentPlayformId += 1;
        scoreInRow = rv;
        score = saturatedSum(score, rv);
        addScoreText(*this, scoreInRow);
    } else {
        makePickupBurst(*this, current->transform().position());
        currentPlayformId += 1;
        score = saturatedSum(score, scoreInRow);
        addScoreText(*this, scoreInRow);
        scoreInRow = saturatedSum(scoreInRow, rv);
    }
    // With n at 20, a pass from index 19 gives 20, which is logged and put back to 19.
    if (currentPlayformId >= n) {
        Debug::LogError("[mc] passed beyond the last layer: " + std::to_string(currentPlayformId));
        currentPlayformId = n - 1;
    }
    if (Animator* a = animator.get()) {
        // A dash already playing is not restarted, and the death animation is never cut off by a
        // pass.
        if (!a->isInState("die") && !a->isInState("dash")) a->play("dash");
    }
    // The contact belonged to the layer just left, so it is forgotten before the next one is
    // judged.
    currentPlatform.reset();
}

// A smash pays scoreInRow but, unlike passLayer, does not raise it, so a string of smashes pays
// the same for each layer unless something else changes the streak. isBounce chooses between the
// splash with setUpvelocity and the rising pass sound.
void mc::ForceDestroy(GameObject* /*platform*/, bool isBounce) {
    // Always the current layer: the callers' layer is the current one.
    Base* base = Base::Instance();
    const int n = layerCount();
    if (!base || currentPlayformId < 0 || currentPlayformId >= n) return;
    GameObject* current = base->platforms[static_cast<size_t>(currentPlayformId)].get();
    if (!current) return;
    // The break below may collect a boost lying on this layer, whose first cycle smashes on at
    // once; moving past this layer (not one more than wherever that left the index) keeps every
    // layer the ball can meet a layer that was broken or is still current.
    const int broken = currentPlayformId;
    Base::forceCount += 1;
    if (ParticleSystem* ps = extraSplash.get()) ps->play();
    score = saturatedSum(score, scoreInRow);
    addScoreText(*this, scoreInRow);
    if (GameObject* burst = makePickupBurst(*this, current->transform().position())) {
        if (auto* ps = burst->getComponent<ParticleSystem>()) ps->play();
    }
    if (Base::gametype != 2) {
        Theme* theme = ChangeThemes::m_chooseTheme();
        if (!theme || !theme->m_Panzi) {
            // This has to come before destroyLayerRoutine, which moves the pieces out of the layer
            // and would leave no children to recolour. Pieces with the three pickup tags keep
            // their own look.
            for (Transform* t : current->transform().children()) {
                GameObject* piece = t->gameObject();
                if (piece->compareTag("Boost") || piece->compareTag("Flash") ||
                    piece->compareTag("pumpin"))
                    continue;
                if (auto* r = piece->getComponent<MeshRenderer>()) r->setSharedMaterial(mcMat);
            }
        }
    }
    startRoutine(destroyLayerRoutine(current, true));
    if (isBounce) {
        play(splash);
        setUpvelocity = true;
    } else if (AudioSource* p = pass.get()) {
        p->pitch = 1.0f + 0.2f * static_cast<float>(scoreInRow) / static_cast<float>(ringValue());
        p->play();
    }
    // With broken at 7 the index becomes 8 if nothing else moved it; if a collected boost has
    // already taken it to 9, it stays 9.
    currentPlayformId = std::max(currentPlayformId, broken + 1);
    if (currentPlayformId >= n) currentPlayformId = n - 1;
}

// Everything before the first co_await happens in one go: detaching, switching off colliders and
// collecting. Only the tumble is spread over frames, and because objects can be destroyed between
// frames, the layer and its pieces are held as handles and looked up again each time.
Routine mc::destroyLayerRoutine(Handle<GameObject> layerHandle, bool force) {
    GameObject* layer = layerHandle.get();
    if (!layer || layer->compareTag("Finish")) co_return;
    // It stands after the Finish check, so a layer tagged Finish adds no depth.
    if (Base::gametype == 2) addDepth();
    float time = 0.0f;
    float speed = 0.0f;
    // The loop below moves the pieces itself, so the layer's Animator is stopped first.
    if (auto* anim = layer->getComponent<Animator>()) anim->enabledPlayer = false;
    // The list is taken before the reparenting, which empties the layer; the frame loop still
    // needs the pieces afterwards.
    std::vector<Handle<GameObject>> pieces;
    for (Transform* t : layer->transform().children())
        pieces.emplace_back(t->gameObject());
    GameObject* holder = wPlatforms.get();
    for (auto& h : pieces) {
        // Without their mesh colliders the tumbling pieces no longer get in the ball's way.
        if (auto* collider = h->getComponent<MeshCollider>()) collider->enabled = false;
    }
    for (auto& h : pieces)
        h->transform().setParent(holder ? &holder->transform() : nullptr, true);
    // Read once, so the side a piece turns to is judged against where the ball was at the break,
    // not where it has fallen to since.
    const float ballX = transform().position().x;
    // A smash collects what lies on the layer as if the ball had touched it, by passing each box
    // collider to onTriggerEnter. Pieces already switched off are skipped, so nothing is collected
    // twice, and the handle is looked up for each piece because an earlier pickup may have changed
    // the scene.
    if (force) {
        for (auto& h : pieces) {
            GameObject* piece = h.get();
            if (!piece || !piece->activeSelf()) continue;
            const std::string& tag = piece->tag();
            if (tag != "coin" && tag != "crown" && tag != "diamond" && tag != "boost" &&
                tag != "flash")
                continue;
            for (BoxCollider* box : piece->getComponentsInChildren<BoxCollider>(true))
                onTriggerEnter(*box);
            piece->setActive(false);
        }
    }
    while (time < 1.0f) {
        const float dt = Time::deltaTime;
        time += dt;
        // Gravity adds up over the frames, so the fall speeds up: with gravity.y at -10 and dt at
        // 0.02, speed goes -0.2, -0.4 and the steps are -0.004, -0.008.
        speed += dt * Physics::gravity.y;
        // This frame's turns, the same for every piece (a smashed ring has a dozen or more).
        const Quat pitch = angleAxis(45.0f * dt, {1, 0, 0});
        const Quat yawLeft = angleAxis(-90.0f * dt, {0, 1, 0});
        const Quat yawRight = angleAxis(90.0f * dt, {0, 1, 0});
        const Quat roll = angleAxis(20.0f * dt, {0, 0, 1});
        for (auto& h : pieces) {
            GameObject* piece = h.get();
            if (!piece) continue;
            auto* filter = piece->getComponent<MeshFilter>();
            if (!filter || !filter->sharedMesh) continue;
            Transform& tr = piece->transform();
            // Only x and z of this are used, so the drop comes from speed alone. It is taken
            // afresh each frame, so the path bends as the piece turns.
            const Vec3 forward = tr.forward() * dt * 100.0f;
            // The mesh centre, not the piece's own position, tells which side of the ball it lies
            // on, and it is read before this frame's move.
            const Vec3 c = tr.transformPoint(filter->sharedMesh->bounds.center);
            tr.translate({forward.x, speed * dt, forward.z}, Space::World);
            // As rotate() about the piece's own axes would turn it.
            tr.setLocalRotation(tr.localRotation() * pitch);
            tr.setLocalRotation(tr.localRotation() * (c.x - ballX >= 0 ? yawLeft : yawRight));
            tr.setLocalRotation(tr.localRotation() * roll);
        }
        co_await nextFrame();
    }
    for (auto& h : pieces) {
        if (GameObject* piece = h.get()) piece->setActive(false);
    }
    Scene& scene = gameObject()->scene();
    // This takes everything under the three parents, including pieces of a later break that are
    // still in the air; the delay of 2 seconds outlasts their one-second tumble.
    for (GameObject* parent : {wPlatforms.get(), wEffM.get(), wEffS.get()}) {
        if (!parent) continue;
        for (Transform* c : parent->transform().children())
            scene.destroy(c->gameObject(), 2.0f);
    }
    if (GameObject* l = layerHandle.get()) l->setActive(false);
}

// Only breaks the layer: the score and currentPlayformId stay as they are, and its pickups are not
// collected because force is false.
void mc::destroyCurrent() {
    Base* base = Base::Instance();
    if (!base || currentPlayformId < 0 || currentPlayformId >= layerCount()) return;
    startRoutine(
        destroyLayerRoutine(base->platforms[static_cast<size_t>(currentPlayformId)], false));
}

void mc::addDepth() {
    // The static and the stored depth are both raised before checkSkin runs, so it sees the new
    // value in either place.
    Base::currentDepth = saturatedSum(Base::currentDepth, 1);
    Prefs::SetInt("currentDepth", Base::currentDepth);
    checkSkin();
}

// The count is stored before the draw. Base::addStageBuff subtracts it from the configured box
// count, so each pumpkin opened leaves fewer to place in later levels.
void mc::pumpin() {
    Prefs::SetInt("GotPumpinCount", Prefs::GetInt("GotPumpinCount", 0) + 1);
    const CSV* table = Config::Instance()->pumpindata();
    int total = 0;
    for (int r = 1; r < table->getCount(); ++r)
        total += table->getInt(r, "rate");
    const int roll = total > 0 ? Random::range(0, total) : 0;
    // Rows are read from 1, so 0 stands for no row chosen, as when the rates add up to nothing,
    // and ends in the fireworks.
    int chosen = 0;
    int sum = 0;
    for (int r = 1; r < table->getCount(); ++r) {
        sum += table->getInt(r, "rate");
        // With rates 10, 30 and 60, a roll of 25 passes row 1, where the sum is 10, and stops at
        // row 2, where it is 40.
        if (sum >= roll) {
            chosen = r;
            break;
        }
    }
    UI* ui = UI::Instance();
    auto reward = [&](const char* picture) {
        if (NewAddNanGuaReward* strip = m_newAddNanGuaReward.get()) strip->Add(picture);
    };
    auto fireworksReward = [&] {
        if (ParticleSystem* f = wFireworks.get()) f->play();
        play(fireworks);
        reward("lihua");
    };
    // The tip shows what is left to the goal, read after getSkinMarerial has run: a goal of 9 with
    // 4 held shows 5.
    auto material = [&](int skin, int goal, int icon, const char* picture) {
        getSkinMarerial(skin);
        reward(picture);
        if (!ui) return;
        if (Text* t = ui->skinText.get())
            t->text = std::to_string(goal - Base::skinMaterial[static_cast<size_t>(skin)]);
        if (Image* i = ui->skinIcon.get()) {
            if (static_cast<size_t>(icon) < ui->icons.size())
                i->sprite = ui->icons[static_cast<size_t>(icon)];
        }
        if (GameObject* tip = ui->skinTip.get()) tip->setActive(true);
        ui->skinTipTime = 2.6f;
    };
    const bool has6 = Base::hasGotSkin(6);
    const bool has7 = Base::hasGotSkin(7);
    switch (chosen) {
        case 2:
            Boost();
            reward("boost");
            break;
        case 3:
            Flash();
            reward("flash");
            break;
        case 4:
            Base::AddUserSprite(1, false);
            if (ui) ui->updateDataCurrency();
            picMove("spirit");
            break;
        case 6:
            // Row 6 works towards skin 6 until it is owned, then towards skin 7, and gives
            // fireworks once both are owned. Row 7 knows only skin 7.
            if (!has6) {
                material(6, 9, 7, "frank");
            } else if (!has7) {
                material(7, 66, 8, "vampire");
            } else {
                fireworksReward();
            }
            break;
        case 7:
            if (!has7) {
                material(7, 66, 8, "vampire");
            } else {
                fireworksReward();
            }
            break;
        // Row 0, rows 1 and 5 and those past 7 all end here.
        default:
            fireworksReward();
            break;
    }
}

void mc::picMove(const std::string& strName) {
    Scene& scene = gameObject()->scene();
    GameObject* canvas = scene.find("Canvas");
    GameObject* icon =
        scene.instantiate(m_PicMoveTemplate, canvas ? &canvas->transform() : nullptr);
    if (!icon) return;
    icon->setActive(true);
    const char* targetTag = nullptr;
    int type = 0;
    UI* ui = UI::Instance();
    if (strName == "spirit") {
        targetTag = "spriteTargetPos";
        type = 2;
    } else if (strName == "revivemoney") {
        targetTag = "reveiveTargetPos";
        type = 1;
    } else if (strName == "ticket" && ui && ui->hellModeBox &&
               ui->hellModeBox->activeInHierarchy()) {
        targetTag = "ticketTargerpos";
        type = 3;
    }
    if (!targetTag) return;
    GameObject* target = scene.findWithTag(targetTag);
    auto* flight = icon->getComponent<PicMoveByCruve>();
    if (!target || !flight) return;
    // targetPoint gives the target in the space the icon itself uses, canvas pixels for a widget
    // and world position otherwise.
    flight->m_targetPos = PicMoveByCruve::targetPoint(*target);
    flight->init(type);
}

// The effect starts at the ball but hangs under wEffM, so it does not follow the ball whatever
// followBall says, and the end of the next layer break schedules it for destruction. An id out of
// range or an empty slot plays nothing.
void mc::OnPlayScenceEffect(int id, bool /*followBall*/) {
    if (id < 0 || id >= static_cast<int>(wScenceEffect.size()) ||
        !wScenceEffect[static_cast<size_t>(id)])
        return;
    GameObject* parent = wEffM.get();
    GameObject* e = gameObject()->scene().instantiate(wScenceEffect[static_cast<size_t>(id)],
                                                      parent ? &parent->transform() : nullptr,
                                                      transform().position(), identityQuat());
    if (e) e->setActive(true);
}

void mc::playScenceEndEffect() {
    // A negative level type falls back to slot 0; type 2 needs a list of at least three.
    const size_t g = static_cast<size_t>(std::max(0, Base::gametype));
    if (endScenceEffect.size() < g + 1 || !endScenceEffect[g]) return;
    GameObject* parent = wEffS.get();
    GameObject* e = gameObject()->scene().instantiate(endScenceEffect[g],
                                                      parent ? &parent->transform() : nullptr,
                                                      transform().position(), identityQuat());
    if (e) e->setActive(true);
}

void mc::playRandomScenceEffect() {
    const size_t g = static_cast<size_t>(std::max(0, Base::gametype));
    if (randomScenceEffect.size() < g + 1 || !randomScenceEffect[g]) return;
    GameObject* parent = wEffM.get();
    const float yaw = Random::range(0.0f, 360.0f);
    GameObject* e = gameObject()->scene().instantiate(
        randomScenceEffect[g], parent ? &parent->transform() : nullptr, transform().position(),
        angleAxis(yaw, {0, 1, 0}));
    if (e) e->setActive(true);
}

namespace {
// These objects are switched, not spawned, so all go off first or the last level's effect would
// stay on. A list too short for the level type leaves them all off.
void showForLevelType(std::vector<Handle<GameObject>>& list) {
    for (auto& h : list) {
        if (GameObject* o = h.get()) o->setActive(false);
    }
    const size_t g = static_cast<size_t>(std::max(0, Base::gametype));
    if (list.size() >= g + 1) {
        if (GameObject* o = list[g].get()) o->setActive(true);
    }
}
}  // namespace

void mc::playFrontScenceEffect() {
    showForLevelType(frontScenceEffect);
}
void mc::playBackScenceEffect() {
    showForLevelType(backScenceEffect);
}

}  // namespace rf
