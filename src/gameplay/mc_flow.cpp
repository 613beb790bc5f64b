// The run flow of the ball controller: start, death, revive, restart, win and the finish panel.
#include <algorithm>
#include <cmath>

#include "ads/Adverts.h"
#include "data/CSV.h"
#include "data/Config.h"
#include "framework/Debug.h"
#include "framework/SceneHelpers.h"
#include "frontend/LanguageLocalizationManager.h"
#include "frontend/LocalBoard.h"
#include "frontend/PlayerText.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/MainCamera.h"
#include "gameplay/mc.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/saturate.h"
#include "platform/services.h"
#include "platform/statics.h"
#include "platform/time.h"

namespace rf {

int mc::score = 0;
bool mc::go2Next = false;
mc::userstat mc::stat = mc::WAITTING;
mc::userstat mc::statbak = mc::WAITTING;
DateTime mc::startTime{};
double mc::_durTime = 0.0;
bool mc::NextProcess = false;

RF_STATIC_RESET(mc::resetStatics)

void mc::resetStatics() {
    score = 0;
    go2Next = false;
    stat = statbak = WAITTING;
    startTime = DateTime{};
    _durTime = 0.0;
    NextProcess = false;
}

namespace {
void setText(const Handle<Text>& h, const std::string& s) {
    if (Text* t = h.get()) t->text = s;
}
// Whole seconds from `from` to now, truncated; held inside int for a start never set (year 1).
int secondsSince(const DateTime& from) {
    // The clamp comes before the cast because converting a double beyond the range of int is
    // undefined.
    return static_cast<int>(std::clamp(Clock::localNow().secondsSince(from), -2.0e9, 2.0e9));
}
// Counters that belong to one level and are zeroed by saveWin. Restart clears the same ones except
// FailCount, so failures add up over the restarts of a level.
const char* const kLevelCounters[] = {"FailCount",  "ReviveCount",    "BoostCount",
                                      "FlashCount", "ReviveUseCount", "ADReviveUseCount"};
}  // namespace

// Gives 0 when there is no Base, so every "index < layerCount()" test fails before platforms is
// touched.
int mc::layerCount() const {
    Base* b = Base::Instance();
    return b ? static_cast<int>(b->platforms.size()) : 0;
}

void mc::awake() {
    if (ParticleSystem* bat = wBatEffect.get()) bat->stop(true, true);
    body = gameObject()->getComponent<Rigidbody>();
}

void mc::start() {
    loadSkinData();
    currentObjectLevel = Prefs::GetInt("currentObjectLevel", 0);
    UpdateObjects();
    currentPlatform.reset();
    setText(best, playerText("BEST_SCORE") + " " + std::to_string(Prefs::GetInt("bestScore", 0)));
    // -1 means not read yet; update fills it on reaching layer 1, just before it first raises the
    // stored record.
    hellRecordAtStart = -1;
    // The LL suffix widens the sum, because saveWin can leave currentLevel at the largest int,
    // where a plain + 1 would overflow.
    setText(levelFrom, std::to_string(Base::currentLevel + 1LL));
    setText(levelTo, std::to_string(Base::currentLevel + 2LL));
    SocialAuthenticate();
}

void mc::SocialAuthenticate() {
    GameService& service = Services::gameService();
    if (service.isSignedIn()) return;
    service.signIn([](bool ok) {
        Debug::LogDebug(std::string("Authentication finished: ") + (ok ? "True" : "False"));
    });
}

int mc::getNetState() {
    switch (Services::network().reachability()) {
        case Reachability::ViaCarrierDataNetwork:
            return 4;
        case Reachability::ViaLocalAreaNetwork:
            return 1;
        default:
            return 255;
    }
}

// Ends the run by death: freezes the ball, opens the restart menu and settles the record. GameMode
// 0 compares score with "bestScore"; the other modes compare the percentage of layers reached with
// the stage record. What is frozen here is set going again by Revive.
void mc::Fail() {
    ToDracula();
    if (Base::GameMode == 0) Prefs::SetInt("FailCount", Prefs::GetInt("FailCount", 0) + 1);
    stat = DEAD;
    UI* ui = UI::Instance();
    if (ui) {
        show(ui->InfoBox, false);
        show(ui->HelInfoBox, false);
    }
    isActive = false;
    scoreInRow = 0;
    // A kinematic body is no longer moved by gravity or contacts, so the ball stays where it died.
    if (Rigidbody* rb = body.get()) rb->isKinematic = true;
    show(restartBTN, false);
    show(restartMenu, true);
    restartBTNTime = 1.0f;
    play(death);
    transform().setLocalScale({2.3f, 1.7f, 2.3f});

    const int n = layerCount();
    // The last index is n - 1, so layer 10 of 41 gives 10 / 40 = 0.25, passed to ShowRevive as 25.
    // The n > 1 test keeps a missing or single layer from dividing by zero.
    const float progress =
        n > 1 ? static_cast<float>(currentPlayformId) / static_cast<float>(n - 1) : 0.0f;
    if (Prefs::HasKey("sessionsCount")) sessionsCount = Prefs::GetInt("sessionsCount", 0);
    for (int s : {5, 25, 100, 200, 500}) {
        if (sessionsCount == s && ui) ui->StartRateUs();
    }
    show(bestUI, false);
    showWidget(newRecord, false);
    // Read before a new best is stored, so in GameMode 0 the panel shows the old best beside the
    // new score.
    int bestSoFar = Prefs::GetInt("bestScore", 0);
    if (Base::GameMode == 0) {
        if (bestSoFar < score) {
            setText(newRecord, playerText("NEW_RECORD") + "\n" + std::to_string(score));
            showWidget(newRecord, true);
            Prefs::SetInt("bestScore", score);
        }
        setText(nowScore, std::to_string(score));
        setText(bestScore, std::to_string(bestSoFar));
        LocalBoard::record(score);
        if (ui) ui->ShowRevive(progress * 100.0f);
    } else {
        // Integer percentage, rounded toward zero: layer 13 of 41 gives 1300 / 40 = 32. The two
        // tests after it keep the result within 0..100.
        int p = n > 1 ? currentPlayformId * 100 / (n - 1) : 0;
        if (p < 0) p = 1;
        if (p > 99) p = 100;
        // The record is raised while the ball falls, so the run is measured against the record
        // it started from; compared with the live one it could never be beaten.
        bestSoFar = Base::getHellData(Base::GameMode);
        // With a record of 30 at the start and a live one already raised to 55, dying at 55 still
        // counts as new, since 30 < 55. When the start value was never read, update has not
        // touched the record and the live one serves.
        const int before = hellRecordAtStart >= 0 ? hellRecordAtStart : bestSoFar;
        if (before < p) {
            setText(newRecord, playerText("HELL_NEW_RECORD_XXX", std::to_string(p)));
            showWidget(newRecord, true);
            Base::setHellData(Base::GameMode, p);
            bestSoFar = p;
        }
        setText(nowScore, std::to_string(p) + "%");
        setText(bestScore, std::to_string(bestSoFar) + "%");
        show(restartADBTN, false);
    }
    show(reviveBTN, Base::GameMode == 0);
    if (Animator* a = animator.get()) a->play("die");
    if (ui) show(ui->gameScence, true);
    show(restartMenu, true);
    // Banks the stretch of play that just ended. Revive restarts startTime, so time spent on the
    // fail panel is left out of a revived run's total.
    _durTime += Clock::localNow().secondsSince(startTime);
}

// Puts the ball back into play after Fail, in GameMode 0 alone. Free revives raise "ReviveCount"
// too, so the price climbs 1, 2, 3 whichever kind is used, until a restart or a win zeroes it.
void mc::Revive(bool paid) {
    if (Base::GameMode != 0) return;
    // The price shown on the fail panel ("ReviveCount" + 1) is the price paid.
    const int price = Prefs::GetInt("ReviveCount", 0) + 1;
    Prefs::SetInt("ReviveCount", price);
    UI* ui = UI::Instance();
    if (ui) show(ui->InfoBox, true);
    // While the shield shows, a "Fail" piece does not kill; onCollisionEnter hides it at the end
    // of the next contact.
    show(reviveShield, true);
    transform().setLocalScale({1.816f, 1.816f, 1.816f});
    isActive = true;
    if (Rigidbody* rb = body.get()) {
        rb->isKinematic = false;
        // The ball starts from rest instead of carrying its earlier speed into the new drop.
        rb->velocity = Vec3(0);
    }
    show(restartMenu, false);
    // Goes back one layer, held at 0 so that the index handed to Base::Revive is not negative.
    currentPlayformId -= 1;
    if (currentPlayformId < 0) currentPlayformId = 0;
    transform().translate({0, 20, 0}, Space::World);
    if (Base* b = Base::Instance()) b->Revive(currentPlayformId);
    if (Animator* a = animator.get()) a->play("stand");
    // The camera rises by the same 20 units as the ball, which keeps the distance between them.
    if (MainCamera* cam = MainCamera::Instance())
        cam->transform().translate({0, 20, 0}, Space::World);
    startTime = Clock::localNow();
    stat = PLAYING;
    if (paid) Base::AddRiviveMoney(-price);
}

// Leaves the current run for a fresh one. GameMode 0 clears the level counters and charges the
// entry spirit; any other mode drops back to GameMode 0. Both then reload the scene through
// AddMoneyRestartRoutine.
void mc::Restart() {
    Adverts::interstitial();
    // Taken before startTime is overwritten on the next line; the other way round it would come
    // out as zero.
    const int elapsed = secondsSince(startTime);
    startTime = Clock::localNow();
    const int dur = static_cast<int>(_durTime);
    if (Base::GameMode == 0) {
        for (const char* key :
             {"ReviveCount", "BoostCount", "FlashCount", "ReviveUseCount", "ADReviveUseCount"}) {
            Prefs::SetInt(key, 0);
        }
        if (Base::currentSpirit > 0) {
            Base::currentSpirit -= Config::var(Config::EnterUseSpirit);
            setPrefs("spirit", Base::currentSpirit);
        }
    } else {
        stat = DEAD;
        Base::GameMode = 0;
    }
    // Needs more than 3 seconds played and a level past the protected ones: with ProtectLevel 5,
    // currentLevel 4 fails (5 < 5) and 5 passes (5 < 6).
    if (elapsed + dur > 3 && Config::var(Config::ProtectLevel) < Base::currentLevel + 1LL) {
        if (UI* ui = UI::Instance()) ui->OpenNOADBox(0, 0);
    }
    startRoutine(AddMoneyRestartRoutine());
}

// Counts the session, then reloads. score and _durTime are statics that outlive the scene, so they
// must be cleared by hand or the next run would start with them.
Routine mc::AddMoneyRestartRoutine() {
    stat = WAITTING;
    sessionsCount =
        (Prefs::HasKey("sessionsCount") ? Prefs::GetInt("sessionsCount", 0) : sessionsCount) + 1;
    Prefs::SetInt("sessionsCount", sessionsCount);
    score = 0;
    _durTime = 0;
    co_await waitSeconds(0.2);
    gameObject()->scene().reload();
    co_await nextFrame();
}

// Freezes the ball, stores the win, then leads to NextLevel: directly, or from either button of
// the skin box. NextProcess has to be raised before that, because NextLevel ends at once without
// it.
void mc::Win() {
    UI* ui = UI::Instance();
    if (ui) show(ui->InfoBox, false);
    NextProcess = true;
    ToDracula();
    play(openg);
    stat = EVENT;
    OnPlaySkinEffect(7, false);
    isActive = false;
    if (Rigidbody* rb = body.get()) rb->isKinematic = true;
    saveWin();
    if (Base::GameMode != 0) {
        startRoutine(NextLevel());
        return;
    }
    go2Next = true;
    const int skin = checkSkin();
    if (skin >= 0 && ui) {
        // The buttons may be pressed much later, so the callbacks hold handles and test them again
        // instead of keeping raw pointers.
        Handle<mc> self(this);
        Handle<UI> box(ui);
        ui->MessageBoxYes_No(
            "GETSKIN", "",
            [self, box, skin] {
                Base::UISetSkin(skin);
                if (mc* m = self.get()) m->startRoutine(m->NextLevel());
                if (UI* u = box.get()) u->CloseMessageBox(0);
            },
            [self, box] {
                if (mc* m = self.get()) m->startRoutine(m->NextLevel());
                if (UI* u = box.get()) u->CloseMessageBox(0);
            },
            skin + 1);
    }
    // The flag is used up only when no box is open; otherwise it stays set for a later win.
    const bool boxOpen = ui && ui->messagebox && ui->messagebox->activeSelf();
    if (!boxOpen && Prefs::GetInt("2018.11.7GiftShowFlag", 0) == 1) {
        Prefs::SetInt("2018.11.7GiftShowFlag", 0);
    }
    // When a skin was found, the buttons of the box start NextLevel, so the finish panel waits for
    // the player's answer.
    if (skin < 0) startRoutine(NextLevel());
}

// The win belongs to the player the moment the ball reaches the finish: the level counter, the
// stamina reward and the stage record are stored here, before the finish panel's wait or the
// skin box, so quitting or being killed during the finish sequence keeps them. The finish panel
// only shows what was saved.
void mc::saveWin() {
    for (const char* key : kLevelCounters)
        Prefs::SetInt(key, 0);
    Prefs::SetInt("GotPumpinCount", 0);
    if (Base::GameMode != 0) {
        // Reaching the finish is 100 percent of the stage. These modes leave currentLevel and the
        // spirit reward alone.
        Base::setHellData(Base::GameMode, 100);
        return;
    }
    // Depth levels advance the counter too: a depth level that could only be replayed would
    // hold the player on it for good.
    Base::currentLevel = saturatedSum(Base::currentLevel, 1);
    Prefs::SetInt("currentLevel", Base::currentLevel);
    Base::AddUserSprite(Config::var(Config::FinishGiveSpirit), true);
}

// Fills and opens the finish panel. NextProcess works as a one-shot latch: Win raises it and the
// first pass lowers it before its first wait, so a second start, from Next for example, ends
// without resetting the time or the panel.
Routine mc::NextLevel() {
    if (!NextProcess) co_return;
    NextProcess = false;
    co_await waitSeconds(0.2);
    // Adds the current stretch to those banked by Fail: 12 s since a revive and 30.7 s in _durTime
    // give 42.
    int secs = secondsSince(startTime) + static_cast<int>(_durTime);
    startTime = Clock::localNow();
    _durTime = 0;
    // A clock set back during the run could make the time negative; it is shown as 0.
    if (secs < 0) secs = 0;
    setText(finishTimeText, playerText("TIME_XXX", std::to_string(secs)));
    showWidget(finishSkinIcon, false);
    showWidget(finishSkinText, false);
    show(finishSkinBar, false);
    UI* ui = UI::Instance();
    if (Base::GameMode != 0) {
        setText(finishLevelText, playerText("STAGE_PASSED"));
        show(finishMenu, true);
    } else {
        const int give = Config::var(Config::FinishGiveSpirit);
        setText(finishLevelText, playerText("LEVEL_PASSED", std::to_string(Base::currentLevel)));
        setText(finishSpiritText, "+" + std::to_string(give));
        const CSV* skins = Config::Instance()->skindata();
        // Looks for one skin to advertise: the first row that is open, still marked '0' in strSkin
        // and has a goal to show. Row 0 is passed over, and the break keeps later rows from
        // overwriting the choice.
        for (int row = 1; row < skins->getCount(); ++row) {
            const int id = skins->getInt(row, "skinid");
            // The same id also indexes skinMaterial further down, so that list must be at least as
            // long as strSkin.
            if (id < 0 || id >= static_cast<int>(Base::strSkin.size())) continue;
            if (Base::strSkin[static_cast<size_t>(id)] != '0' || skins->getInt(row, "open") != 1)
                continue;
            const int level = skins->getInt(row, "level");
            const int material = skins->getInt(row, "material");
            const float cash = skins->getFloat(row, "cash");
            std::string text;
            float fill = 0;
            // The level goal comes first, then materials, then the shop. Level 20 with
            // currentLevel 15 reads 5 to go with the bar at 0.75; 3 of 10 materials reads 7 left
            // with the bar at 0.3.
            if (level > 0 && Base::currentLevel < level) {
                text = playerText("NEXT_SKIN_LEVELS", std::to_string(level - Base::currentLevel));
                fill = static_cast<float>(Base::currentLevel) / static_cast<float>(level);
            } else if (material > 0 && Base::skinMaterial[static_cast<size_t>(id)] < material) {
                const int owned = Base::skinMaterial[static_cast<size_t>(id)];
                text = playerText("MATERIALS_LEFT", std::to_string(material - owned));
                fill = static_cast<float>(owned) / static_cast<float>(material);
            } else if (cash > 0) {
                text = playerText("SKIN_IN_SHOP");
                fill = 1.0f;
            } else {
                continue;
            }
            setText(finishSkinText, text);
            if (Image* bar = finishSkinBarProcess.get()) bar->fillAmount = fill;
            if (Image* icon = finishSkinIcon.get()) {
                // The icon list is shifted by one against the skin ids: skin 0 uses icons[1].
                if (ui && static_cast<size_t>(id + 1) < ui->icons.size())
                    icon->sprite = ui->icons[static_cast<size_t>(id + 1)];
            }
            showWidget(finishSkinIcon, true);
            showWidget(finishSkinText, true);
            show(finishSkinBar, true);
            break;
        }
        show(finishMenu, true);
        stat = WAITTING;
        if (ui) ui->updateDataCurrency();
    }
    show(finishSpirit, Base::GameMode == 0);
    showWidget(finishSpiritText, Base::GameMode == 0);
    co_await waitSeconds(1.5);
}

void mc::Next() {
    startRoutine(NextLevel());
}

// GameMode 0 only needs a reload, because saveWin has already advanced the level; the other modes
// go through Restart, which returns them to GameMode 0.
void mc::NextStage() {
    if (Base::GameMode == 0) {
        gameObject()->scene().reload();
        if (Prefs::GetInt("currentLevel", 0) != 6) {
            if (UI* ui = UI::Instance()) ui->OpenNOADBox(0, 0);
        }
    } else {
        Restart();
    }
}

// Only switches objects on: level 2 shows entries 0 and 1, and the entries above keep whatever
// state they had.
void mc::UpdateObjects() {
    for (size_t i = 0; i < objects.size(); ++i) {
        if (GameObject* o = objects[i].get()) {
            if (static_cast<int>(i) < currentObjectLevel) o->setActive(true);
        }
    }
}

// A negative amount spends. The balance is not checked here, so the caller compares the price
// first, as LevelUp does.
void mc::AddMoney(int money) {
    currency += money;
    Prefs::SetInt("currency", currency);
}

// Buys the next object. All refusals come before AddMoney, so nothing is charged when the price is
// out of reach or no object is left. From level 2 it pays currencyList[2], moves to level 3 and
// animates objects[2].
void mc::LevelUp() {
    if (currentObjectLevel < 0 || currentObjectLevel >= static_cast<int>(currencyList.size()))
        return;
    const int price = currencyList[static_cast<size_t>(currentObjectLevel)];
    if (price > currency) return;
    if (currentObjectLevel >= static_cast<int>(objects.size())) {
        if (UI* ui = UI::Instance()) {
            if (Animator* a = ui->skinsComingSoon.get()) a->play("Base Layer.comingSoon");
        }
        return;
    }
    AddMoney(-price);
    currentObjectLevel += 1;
    Prefs::SetInt("currentObjectLevel", currentObjectLevel);
    UpdateObjects();
    if (GameObject* shown = objects[static_cast<size_t>(currentObjectLevel - 1)].get()) {
        if (auto* a = shown->getComponent<Animator>()) a->play("Base Layer.appear");
    }
}

}  // namespace rf
