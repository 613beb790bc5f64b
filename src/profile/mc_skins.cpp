// Skins: unlocking, materials, showing a skin, its effects, and the bat form of skin 7.
#include "data/CSV.h"
#include "data/Config.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "profile/Skins.h"

namespace rf {

// Unlocks the first skin in table order whose condition is met and returns its id, or -1 if there
// is none. One call grants at most one skin, so two skins won together need two calls.
int mc::checkSkin() {
    const CSV* table = Config::Instance()->skindata();
    for (int row = 1; row < table->getCount(); ++row) {
        const int id = table->getInt(row, "skinid");
        const int level = table->getInt(row, "level");
        const int dig = table->getInt(row, "dig");
        const int material = table->getInt(row, "material");
        // The upper bound protects the skinMaterial index below.
        if (id < 0 || id >= Base::kPackedCount || Base::hasGotSkin(id)) continue;
        // One met condition is enough, and a column of 0 does not count as a condition. A level
        // skin is won one level early: level 10 is reached when currentLevel is 9. The 1LL makes
        // the sum 64-bit, so it cannot overflow.
        const bool won = (level > 0 && level <= Base::currentLevel + 1LL) ||
                         (dig > 0 && dig <= Base::currentDepth) ||
                         (material > 0 && material <= Base::skinMaterial[static_cast<size_t>(id)]);
        if (won) {
            Base::SetSkinData(id, true);
            return id;
        }
    }
    return -1;
}

void mc::getSkinMarerial(int id) {
    if (Base::hasGotSkin(id)) return;
    // The material is recorded before checkSkin compares the counts. The skin that checkSkin
    // returns need not be the one named by id, as it takes the first one won.
    Base::setMaterialData(id, 1);
    const int skin = checkSkin();
    if (skin < 0) return;
    UI* ui = UI::Instance();
    if (!ui) return;
    Handle<UI> box(ui);
    ui->MessageBoxYes_No(
        "GETSKIN", "",
        [box, skin] {
            // Yes wears the new skin and closes the box; No only closes it. In both cases the skin
            // is already unlocked.
            Base::UISetSkin(skin);
            if (UI* u = box.get()) u->CloseMessageBox(0);
        },
        [box] {
            if (UI* u = box.get()) u->CloseMessageBox(0);
        },
        -1);
}

// Makes effect id from the list that ActiveSkin filled for the shown skin. An id out of range or
// an empty template makes nothing, and the method returns before the animation step.
void mc::OnPlaySkinEffect(int id, bool followBall) {
    if (id < 0 || id >= static_cast<int>(skinEffectList.size()) ||
        !skinEffectList[static_cast<size_t>(id)])
        return;
    Scene& scene = gameObject()->scene();
    GameObject* e = nullptr;
    if (followBall) {
        // buildBall places wEffM under the tower, so an effect made here turns with the tower. The
        // other branch uses wEffS and places the effect at the ball's present position.
        GameObject* parent = wEffM.get();
        e = scene.instantiate(skinEffectList[static_cast<size_t>(id)],
                              parent ? &parent->transform() : nullptr);
        if (e) e->transform().setLocalScale({1.001f, 1.001f, 1.001f});
    } else {
        GameObject* parent = wEffS.get();
        e = scene.instantiate(skinEffectList[static_cast<size_t>(id)],
                              parent ? &parent->transform() : nullptr, transform().position(),
                              identityQuat());
    }
    if (!e) return;
    // Set after parenting, so the effect starts unrotated in the world even when its parent has
    // been turned.
    e->transform().setRotation(identityQuat());
    e->setActive(true);
    if (isActive) {
        if (Animator* a = animator.get()) a->play("stand");
    }
    last = Base::currentAngle2;
}

namespace {
SkinsListInfo* skinsList() {
    Scene* s = Scene::current();
    GameObject* o = s ? s->find("SkinsList") : nullptr;
    return o ? o->getComponent<SkinsListInfo>() : nullptr;
}
// The bat form needs skin 7 to be worn or a try-out to be running. At least 8 models must exist,
// so that index 7 is present. A true result also means that skinsList() is not null, which the two
// methods below rely on.
bool batAllowed() {
    SkinsListInfo* list = skinsList();
    return (Base::currentSkin == 7 || Base::testedSkinStat == 1) && list && list->Skins.size() >= 8;
}
}  // namespace

void mc::ToBatMan() {
    // The isBat test makes repeated calls harmless: the burst plays once per change.
    if (!batAllowed() || isBat) return;
    if (ParticleSystem* bat = wBatEffect.get()) bat->play();
    isBat = true;
    if (GameObject* b = skinsList()->Batman.get()) b->setActive(true);
}

void mc::ToDracula() {
    if (!batAllowed() || !isBat) return;
    isBat = false;
    if (GameObject* b = skinsList()->Batman.get()) b->setActive(false);
}

// ---- showing a skin --------------------------------------------------------------------

NowSkinIndex* skinHolder(bool create, bool persistent, int startIndex) {
    Scene* s = Scene::current();
    if (!s) return nullptr;
    GameObject* o = s->find("NowSkinIndex");
    if (!o) {
        if (!create) return nullptr;
        o = s->createObject("NowSkinIndex");
        // startIndex and persistent matter only when the holder is made here. One that already
        // exists keeps its index and its lifetime.
        o->addComponent<NowSkinIndex>()->NowIndex = startIndex;
        if (persistent) o->setDontDestroyOnLoad(true);
    }
    return o->getComponent<NowSkinIndex>();
}

// Swaps the visible model: hides the one the holder names, shows the one for id, then hands its
// effects to the ball. An id outside the list leaves the models and the index as they are.
void showSkinModel(int id, bool persistentHolder) {
    SkinsListInfo* list = skinsList();
    NowSkinIndex* holder = skinHolder(true, persistentHolder, 0);
    if (!list || !holder) return;
    if (id < 0 || id >= static_cast<int>(list->Skins.size())) return;
    if (holder->NowIndex >= 0 && holder->NowIndex < static_cast<int>(list->Skins.size())) {
        // The old model is hidden before the new one is shown, so choosing the skin already shown
        // leaves it visible.
        if (GameObject* old = list->Skins[static_cast<size_t>(holder->NowIndex)].get())
            old->setActive(false);
    }
    if (GameObject* model = list->Skins[static_cast<size_t>(id)].get()) {
        model->setActive(true);
        if (auto* fx = model->getComponent<ActiveSkinEffect>()) fx->ActiveSkin();
    }
    holder->NowIndex = id;
}

void Base::UISetSkin(int id) {
    showSkinModel(id, false);
    currentSkin = id;
    Prefs::SetInt("currentSkin", id);
}

// Shows the model without touching currentSkin or the store, so the skin the player wears is still
// known when the try-out ends.
void Base::UITestSkin(int id) {
    showSkinModel(id, false);
}

void SkinSetting::SetSkin(int id) {
    showSkinModel(id, true);
    Base::currentSkin = id;
    Prefs::SetInt("currentSkin", id);
}

// Returns the index of the model being shown, which during a try-out differs from the worn skin.
// It makes a holder with index 0 if there is none.
int SkinSetting::GetSkin() {
    NowSkinIndex* h = skinHolder(true, true, 0);
    return h ? h->NowIndex : 0;
}

void SkinChooseOnClick::OnClick(int i) {
    showSkinModel(i, true);
    Prefs::SetInt("currentSkin", i);
}

void SkinsListInfo::awake() {
    // A holder that came through from an earlier scene wins over the store. Only without one is a
    // new holder started from the stored skin.
    NowSkinIndex* holder = skinHolder(false, true, 0);
    if (!holder) holder = skinHolder(true, true, Base::storedSkin());
    if (!holder) return;
    // A try-out lasts SkinTestCount levels from the level it began on; then the ball goes back to
    // the skin the player wears.
    if (Base::testedSkinStat == 1 &&
        Base::currentLevel >= Base::testSkinLevel + Config::var(Config::SkinTestCount)) {
        // With a try-out begun at level 5 and a SkinTestCount of 2, this runs from level 7 on.
        Base::testedSkinStat = 0;
        Prefs::SetInt("testedSkinStat", 0);
        holder->NowIndex = Prefs::GetInt("currentSkin", 0);
    }
    const int now = holder->NowIndex;
    // Index 0 and an index outside the list both end in the other branch, which shows skin 0.
    if (now != 0 && now > 0 && now < static_cast<int>(Skins.size())) {
        if (GameObject* zero = Skins.empty() ? nullptr : Skins[0].get()) zero->setActive(false);
        if (GameObject* model = Skins[static_cast<size_t>(now)].get()) {
            model->setActive(true);
            if (auto* fx = model->getComponent<ActiveSkinEffect>()) fx->ActiveSkin();
        }
    } else if (!Skins.empty()) {
        if (GameObject* zero = Skins[0].get()) {
            if (auto* fx = zero->getComponent<ActiveSkinEffect>()) fx->ActiveSkin();
            zero->setActive(true);
        }
    }
}

void ActiveSkinEffect::ActiveSkin() {
    Scene* s = Scene::current();
    GameObject* ballObj = s ? s->findWithTag("mc") : nullptr;
    mc* ball = ballObj ? ballObj->getComponent<mc>() : nullptr;
    if (!ball) return;
    // The order fixes the effect numbers that OnPlaySkinEffect takes: _littlePot is 0, _GloalColor
    // is 4 and _BoomEffect is 8.
    ball->skinEffectList = {_littlePot, _largePot,     _littleChongCi, _bigChongCi, _GloalColor,
                            _EndEffect, _ReviveEffect, _FinishEffect,  _BoomEffect};
    ball->littleTrail = littleTrail;
    ball->bigTrail = bigTrail;
    ball->reviveShield = reviveShield;
    // The animator belongs to this skin's model, so it has to change with the skin or animations
    // would play on a hidden model.
    ball->animator = gameObject()->getComponent<Animator>();
}

}  // namespace rf
