// The player profile: statics of Base mirrored under fixed keys of the preference store.
#include <charconv>

#include "data/CSV.h"
#include "data/Config.h"
#include "framework/Debug.h"
#include "framework/InternalUtil.h"
#include "framework/SceneHelpers.h"
#include "frontend/PlayerText.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "level/ChangeThemes.h"
#include "platform/prefs.h"
#include "platform/saturate.h"
#include "platform/scene.h"
#include "platform/statics.h"
#include "platform/time.h"
#include "profile/Skins.h"

namespace rf {

int Base::currentLevel = 0;
int Base::currentDepth = 0;
int Base::currentSpirit = 0;
int Base::currentCoin = 0;
int Base::currentDiamond = 0;
int Base::currentCrown = 0;
int Base::currentReverseMoney = 0;
int Base::currentTickets = 0;
int Base::currentSkin = 0;
std::string Base::strSkin = Base::kDefaultSkins;
std::string Base::strMaterial = Base::zeroList();
Base::Packed Base::skinMaterial{};
std::string Base::strShopData = Base::zeroList();
Base::Packed Base::shopDatas{};
std::string Base::strHellData = Base::zeroList();
Base::Packed Base::hellDatas{};
int Base::testedSkinStat = 0;
int Base::testSkinLevel = 0;
int Base::crazyStat = 0;
bool Base::isNoAds = false;
bool Base::isVIP = false;
bool Base::isInifiteSpirite = false;
bool Base::isInifiteRevive = false;
int Base::vibrateOn = 1;
int Base::loginDays = 0;
std::string Base::firstTime;
std::string Base::lastTime;
std::string Base::startTime;
int Base::rewardsTimes = 0;
int Base::rewardsGot = 0;
std::string Base::lastrewards;
int Base::noadboxCount = 0;
int Base::gametype = 0;
int Base::currentColor = 0;
int Base::GameMode = 0;
std::string Base::currentName;
int Base::forceCount = 0;
int Base::showADCount = 0;
bool Base::gotHWGift = false;
std::string Base::strOnlineSet = "0";
float Base::currentAngle2 = 0.0f;

// resetStatics has to assign the same values as the definitions above. A static added there but
// not here would keep its old value through a reset.
RF_STATIC_RESET(Base::resetStatics)

void Base::resetStatics() {
    currentLevel = currentDepth = currentSpirit = currentCoin = currentDiamond = 0;
    currentCrown = currentReverseMoney = currentTickets = currentSkin = 0;
    strSkin = kDefaultSkins;
    strMaterial = strShopData = strHellData = zeroList();
    skinMaterial = shopDatas = hellDatas = Packed{};
    testedSkinStat = testSkinLevel = crazyStat = 0;
    isNoAds = isVIP = isInifiteSpirite = isInifiteRevive = false;
    vibrateOn = 1;
    loginDays = 0;
    firstTime.clear();
    lastTime.clear();
    startTime.clear();
    rewardsTimes = rewardsGot = 0;
    lastrewards.clear();
    noadboxCount = gametype = currentColor = GameMode = 0;
    currentName.clear();
    forceCount = showADCount = 0;
    gotHWGift = false;
    strOnlineSet = "0";
    currentAngle2 = 0.0f;
}

// ---- formats ----------------------------------------------------------------------------

std::string Base::dateStamp(const DateTime& t) {
    // Fields are unpadded and the hour is not among them: 7 March 2024, 14:05:09 gives
    // "2024#3#7#5#9". A stamp therefore tells days apart but cannot order two moments of one day.
    return std::to_string(t.year()) + "#" + std::to_string(t.month()) + "#" +
           std::to_string(t.day()) + "#" + std::to_string(t.minute()) + "#" +
           std::to_string(t.second());
}

// Compares the first three fields as text, which works because dateStamp writes them without
// padding. A stamp with fewer than five fields also gives false, so a caller that must tell
// "another day" from "damaged" has to check the field count itself, as GetBaseData does.
bool Base::sameDay(const std::string& stamp, const DateTime& t) {
    std::vector<std::string> f = splitText(stamp, '#');
    if (f.size() < 5) return false;
    return f[0] == std::to_string(t.year()) && f[1] == std::to_string(t.month()) &&
           f[2] == std::to_string(t.day());
}

std::string Base::packList(const Packed& values) {
    std::string s;
    for (int i = 0; i < kPackedCount; ++i) {
        s += std::to_string(values[static_cast<size_t>(i)]);
        // No comma after the last value, because unpackList accepts exactly kPackedCount parts.
        if (i + 1 < kPackedCount) s += ',';
    }
    return s;
}

std::optional<Base::Packed> Base::unpackList(const std::string& text) {
    std::vector<std::string> parts = splitText(text, ',');
    if (parts.size() != kPackedCount) return std::nullopt;
    Packed out{};
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        // from_chars skips no leading blanks and stops at the first character that is not part of
        // the number, so " 3" fails through ec and "3x" through end. A number too large for an int
        // also fails through ec.
        auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), out[i]);
        // A damaged entry makes the whole list count as absent: a half-read list would mix
        // stored and made-up values.
        if (ec != std::errc() || end != p.data() + p.size() || p.empty()) return std::nullopt;
    }
    return out;
}

// ---- creation and load ------------------------------------------------------------------

void Base::awake() {
    InternalUtil::Initialize();
    Time::targetFrameRate = 60;
    speedHistory.clear();
    // The wipe comes before GetBaseData so that the load sees an empty store and falls back to its
    // defaults. Clearing the flag keeps the next awake from wiping again.
    if (reset) {
        Prefs::DeleteAll();
        reset = false;
    }
    GetBaseData();
}

// Needs currentLevel to be loaded already. Once the key is 1 further calls write nothing, so the
// unlock outlasts a later change of the level or of GiftStartLevel.
void Base::giftOfferUnlock() {
    if (Config::var(Config::GiftStartLevel) <= currentLevel &&
        Prefs::GetInt("2018.11.8GiftUIHasShow", 0) == 0) {
        Prefs::SetInt("2018.11.8GiftUIHasShow", 1);
    }
}

namespace {
// Reads a packed list key; a text that is not 20 integers is replaced by zeros and stored again.
void loadRepairedList(const char* key, std::string& text, Base::Packed& values) {
    // An absent key reads as "" and takes the repair path too, since it cannot yield 20 numbers.
    // That is the normal first launch, which is why only a non-empty text is logged.
    text = Prefs::GetString(key, "");
    if (auto parsed = Base::unpackList(text)) {
        values = *parsed;
        return;
    }
    if (!text.empty()) Debug::LogWarning(std::string("[Base] damaged ") + key + " reset: " + text);
    text = Base::zeroList();
    values = Base::Packed{};
    Prefs::SetString(key, text);
}
}  // namespace

void Base::GetBaseData() {
    noadboxCount = Prefs::GetInt("noadboxCount", 0);
    isNoAds = Prefs::GetInt("NoAds", 0) != 0;
    loadRepairedList("strShopData", strShopData, shopDatas);
    loadRepairedList("strHellData", strHellData, hellDatas);
    if (!Prefs::HasKey("vibrateOn")) Prefs::SetInt("vibrateOn", 1);
    vibrateOn = Prefs::GetInt("vibrateOn", 1);

    rewardsGot = Prefs::GetInt("rewardsGot", 0);
    firstTime = Prefs::GetString("firstTime", "");
    lastTime = Prefs::GetString("lastTime", "");
    startTime = Prefs::GetString("startTime", "");
    loginDays = storedCount("loginDays");
    rewardsTimes = storedCount("rewardsTimes");
    lastrewards = Prefs::GetString("lastrewards", "");

    const DateTime now = Clock::localNow();
    // The day count must be settled before lastTime is overwritten below. If the stored stamp is
    // from 7 March and loginDays is 4, a load on 8 March makes it 5, and a second load that day
    // leaves it at 5. With either stamp absent the count starts again at 1.
    if (lastTime.empty() || firstTime.empty()) {
        loginDays = 1;
        // A first launch starts with adverts on; a store that already holds the flag (its
        // "firstTime" lost) keeps what the player has.
        if (!Prefs::HasKey("NoAds")) Prefs::SetInt("NoAds", 0);
        Prefs::SetInt("loginDays", 1);
        firstTime = dateStamp(now);
        Prefs::SetString("firstTime", firstTime);
    } else if (splitText(lastTime, '#').size() >= 5 && !sameDay(lastTime, now)) {
        loginDays += 1;
        Prefs::SetInt("loginDays", loginDays);
    }
    lastTime = dateStamp(now);
    Prefs::SetString("lastTime", lastTime);
    loginDays = storedCount("loginDays");

    currentSpirit = storedCount("currentSpirit");
    currentCoin = storedCount("currentCoin");
    currentDiamond = storedCount("currentDiamond");
    currentCrown = storedCount("currentCrown");
    // The key differs from the static's name; AddRiviveMoney writes under the same "revivemoney".
    currentReverseMoney = storedCount("revivemoney");
    isVIP = Prefs::GetInt("vip", 0) != 0;
    isInifiteSpirite = Prefs::GetInt("inifiteSpirite", 0) != 0;
    isInifiteRevive = Prefs::GetInt("inifiteRevive", 0) != 0;
    currentLevel = storedCount("currentLevel");
    // A store without this key starts the player with 3 tickets, unlike the other counts, which
    // start at 0.
    currentTickets = storedCount("currentTickets", 3);
    currentDepth = storedCount("currentDepth");
    currentName = "release";

    if (UI* ui = UI::Instance()) ui->updateDataCurrency();

    currentdata = Config::Instance()->basedata();
    // Table rows start at 1 and the levels repeat after 300: level 0 uses row 1, level 299 row
    // 300, and level 300 row 1 again. storedCount has ruled out a negative level, whose remainder
    // could give a row below 1.
    const int row = currentLevel % 300 + 1;
    gametype = currentdata->getInt(row, "type");
    currentColor = currentdata->getInt(row, "color");

    if (mc* ball = mc::Instance()) {
        const Color c = gametype == 1 ? Color::white() : Color::black();
        for (Text* t : {ball->scoreText.get(), ball->levelFrom.get(), ball->levelTo.get()}) {
            if (t) t->color = c;
        }
    }
    if (gametype == 1) {
        if (UI* ui = UI::Instance()) {
            if (Text* stage = ui->stageText.get()) {
                stage->text = playerText("CHALLENGE");
                stage->gameObject()->setActive(true);
            }
        }
    }
    // Only the first platform is cleared of these pieces. They are switched off rather than
    // destroyed, and an empty platform list is accepted because the load may run before there are
    // any.
    if (!platforms.empty()) {
        if (GameObject* first = platforms[0].get()) {
            for (Transform* piece : first->transform().children()) {
                GameObject* go = piece->gameObject();
                if (go->compareTag("candy") || go->compareTag("zhizhu")) go->setActive(false);
            }
        }
    }
    testedSkinStat = Prefs::GetInt("testedSkinStat", 0);
    testSkinLevel = Prefs::GetInt("testSkinLevel", 0);
}

// ---- writers ----------------------------------------------------------------------------

bool Base::hasGotSkin(int index) {
    // strSkin holds one character per skin, '1' for owned. An index outside the string counts as
    // not owned.
    return index >= 0 && index < static_cast<int>(strSkin.size()) &&
           strSkin[static_cast<size_t>(index)] == '1';
}

// An index outside strSkin changes and stores nothing, but the skin list is still refreshed.
// Passing false takes a skin away again.
void Base::SetSkinData(int index, bool got) {
    if (index >= 0 && index < static_cast<int>(strSkin.size())) {
        strSkin[static_cast<size_t>(index)] = got ? '1' : '0';
        Prefs::SetString("strSkin", strSkin);
    }
    if (Scene* s = Scene::current()) {
        if (GameObject* list = s->find("SkinSetting")) {
            if (auto* setting = list->getComponent<SkinSetting>()) setting->UpdateCells(false);
        }
    }
}

namespace {
// The writers below call this before touching anything, so a bad id leaves both the array and the
// store as they were and shows up only in the log.
bool validSlot(int id, const char* writer) {
    if (id >= 0 && id < Base::kPackedCount) return true;
    Debug::LogError(std::string("[Base] ") + writer + " id out of range: " + std::to_string(id));
    return false;
}
}  // namespace

// Adds count to the slot instead of replacing it: a slot holding 5 becomes 8 with a count of 3.
// The whole list is then packed again, since the store keeps it as one text. The sum goes through
// saturatedSum because a plain + could overflow.
void Base::setMaterialData(int skinid, int count) {
    if (!validSlot(skinid, "setMaterialData")) return;
    skinMaterial[static_cast<size_t>(skinid)] =
        saturatedSum(skinMaterial[static_cast<size_t>(skinid)], count);
    strMaterial = packList(skinMaterial);
    Prefs::SetString("strMaterial", strMaterial);
}

// Also adds to what the slot holds, so callers pass the change and not the new total.
void Base::setShopData(int itemid, int count) {
    if (!validSlot(itemid, "setShopData")) return;
    shopDatas[static_cast<size_t>(itemid)] =
        saturatedSum(shopDatas[static_cast<size_t>(itemid)], count);
    strShopData = packList(shopDatas);
    Prefs::SetString("strShopData", strShopData);
}

// Unlike the two writers above, this replaces the slot. It does not compare with the stored rate,
// so the caller must pass the value that is to be kept.
void Base::setHellData(int id, int rate) {
    if (!validSlot(id, "setHellData")) return;
    hellDatas[static_cast<size_t>(id)] = rate;
    strHellData = packList(hellDatas);
    Prefs::SetString("strHellData", strHellData);
}

// Ids outside the array read as 0 without a log entry. HellStage asks for every row of its table,
// so a table longer than the array shows 0% for the extra stages.
int Base::getHellData(int id) {
    return id >= 0 && id < kPackedCount ? hellDatas[static_cast<size_t>(id)] : 0;
}

// With bMaxLimit the total may not pass the maximum, but an excess already held is kept. With a
// maximum of 20, 18 plus 5 ends at 20, while 25 plus 3 stays at 25, because over is 5 and the
// limit becomes 25. A negative count still lowers the total.
void Base::AddUserSprite(int count, bool bMaxLimit) {
    if (!bMaxLimit) {
        mc::setPrefs("spirit", saturatedSum(currentSpirit, count));
        return;
    }
    const int max = Config::var(Config::SpiritMax);
    int over = currentSpirit - max;
    if (over < 1) over = 0;
    currentSpirit = saturatedSum(currentSpirit, count);
    if (currentSpirit > saturatedSum(max, over)) currentSpirit = saturatedSum(max, over);
    mc::setPrefs("spirit", currentSpirit);
}

// mc::setPrefs is given the new total, not the amount added.
void Base::AddRiviveMoney(int count) {
    mc::setPrefs("revivemoney", saturatedSum(currentReverseMoney, count));
}

void Base::AddHellTicket(int count) {
    mc::setPrefs("currentTickets", saturatedSum(currentTickets, count));
}

// Negative stored values read as 0, and so does a negative default. GetBaseData relies on this
// when it derives the table row from currentLevel.
int Base::storedCount(const std::string& key, int def) {
    return std::max(0, Prefs::GetInt(key, def));
}

// The result is always a valid index into a packed list; a stored id outside that range falls back
// to skin 0.
int Base::storedSkin() {
    const int id = Prefs::GetInt("currentSkin", 0);
    return id >= 0 && id < kPackedCount ? id : 0;
}

}  // namespace rf
