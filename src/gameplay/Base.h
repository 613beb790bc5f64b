// The tower root. One component hosts four jobs, each defined in its own folder: the player
// profile (profile/), the level builder and its decorations (level/), and the tower input
// (gameplay/). The profile lives in static fields so that it outlives every scene reload; the
// preference store is the truth across launches and every change is written to it at once.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "framework/SingletonManager.h"
#include "level/Theme.h"
#include "platform/clock.h"
#include "platform/game_object.h"
#include "platform/templates.h"

namespace rf {

class CSV;

class Base : public SingletonManager<Base> {
  public:
    static constexpr int kPackedCount = 20;
    using Packed = std::array<int, kPackedCount>;
    static constexpr const char* kDefaultSkins = "10000000000000000000";

    int executionOrder() const override { return 0; }
    void awake() override;
    void start() override;
    void update() override;

    // ---- profile (profile/Base_profile.cpp) ---------------------------------------------
    static int currentLevel;   // normal levels cleared; the player sees currentLevel + 1
    static int currentDepth;   // layers broken on depth levels, over all runs
    static int currentSpirit;  // stamina
    static int currentCoin;
    static int currentDiamond;
    static int currentCrown;
    static int currentReverseMoney;  // revive money, key "revivemoney"
    static int currentTickets;       // hell tickets; 3 when never stored
    static int currentSkin;          // selected skin id
    static std::string strSkin;      // 20 characters "0"/"1", character i = skin id i
    static std::string strMaterial;  // packed form of skinMaterial
    static Packed skinMaterial;      // materials collected per skin id
    static std::string strShopData;  // packed form of shopDatas
    static Packed shopDatas;         // counts per gift-item slot
    static std::string strHellData;  // packed form of hellDatas
    static Packed hellDatas;         // best percent per hell stage
    static int testedSkinStat;
    static int testSkinLevel;
    static int crazyStat;  // 1 = reopen the hell-mode box at the next menu start
    static bool isNoAds;
    static bool isVIP;
    static bool isInifiteSpirite;
    static bool isInifiteRevive;
    static int vibrateOn;  // 1 on, 0 off
    static int loginDays;
    static std::string firstTime;  // date stamps (Year#Month#Day#Minute#Second)
    static std::string lastTime;
    static std::string startTime;
    static int rewardsTimes;
    static int rewardsGot;
    static std::string lastrewards;
    static int noadboxCount;
    static int gametype;      // 0 normal, 1 challenge, 2 depth level
    static int currentColor;  // colour scheme of the level being built
    static int GameMode;      // 0 normal play, n > 0 hell stage n
    static std::string currentName;
    static int forceCount;  // smashes in this run
    static int showADCount;
    static bool gotHWGift;
    static std::string strOnlineSet;
    static float currentAngle2;  // copy of currentAngle, degrees

    bool reset = false;                // scene setting: wipe the store when the component wakes
    const CSV* currentdata = nullptr;  // the level table of this build

    void GetBaseData();
    static bool hasGotSkin(int index);
    static void SetSkinData(int index, bool got);
    static void setMaterialData(int skinid, int count);
    static void setShopData(int itemid, int count);
    static void setHellData(int id, int rate);
    static int getHellData(int id);
    static void AddUserSprite(int count, bool bMaxLimit);
    // A count the profile stores (level, stamina, currencies), never read below 0: a damaged or
    // hand-edited negative value would otherwise select a row before the first level or hold
    // stamina below what regeneration can ever make up.
    static int storedCount(const std::string& key, int def = 0);
    // The selected skin, a skin id 0..19 (0 for anything else).
    static int storedSkin();
    static void AddRiviveMoney(int count);
    static void AddHellTicket(int count);
    // Shows skin `id` for good (saved) or as a try-out (not saved).
    static void UISetSkin(int id);
    static void UITestSkin(int id);

    // Formats shared by the profile's writers and readers.
    static std::string dateStamp(const DateTime& t);  // 2019#3#7#5#9
    static std::string packList(const Packed& values);
    static std::optional<Packed> unpackList(const std::string& text);  // exactly 20 integers
    static std::string zeroList() { return packList(Packed{}); }
    // True when a stamp has at least 5 fields and its year, month and day are those of `t`.
    static bool sameDay(const std::string& stamp, const DateTime& t);

    static void resetStatics();

    // ---- level builder (level/Base_level.cpp) ------------------------------------------
    void deletePlatforms();
    void CreateLevel();
    void addStageBuff();
    // Removes the decoration pieces of platforms[platcount] that the level type and the chosen
    // theme do not keep.
    void HidePlatformsObject(int platcount);
    static void HidePlatformPer(ThemeType type, GameObject* piece);
    void HidePlatformsObjectOnStart(ThemeType type);
    void ThemeChangeFirstPlatform();
    // As above, with the chosen theme looked up once by the caller (finding it walks the scene,
    // and a tall tower asks for every layer twice).
    void HidePlatformsObject(int platcount, const Theme* chosen);
    static void HidePlatformPer(ThemeType type, GameObject* piece, const Theme* chosen);
    // Hangs a copy of `item` above layer `index` at `angleDegrees` on the circle the ball
    // traces, 5 units above the layer.
    GameObject* placePickup(const Template& item, int index, float angleDegrees);
    // The layer index a pickup draw from [lo, hi) resolves to on this tower: an empty or reversed
    // range gives lo, and the result never leaves the rings between the first platform and the
    // finish.
    int pickupLayer(int lo, int hi) const;
    int extraBoostsPlaced = 0;  // of the last build, for the level dump

    std::vector<Handle<GameObject>> platforms;  // entry 0: the first platform of the scene
    Handle<GameObject> firstPlatform;
    Handle<GameObject> mainBranch;
    std::vector<Template> begin, easy, mid, hard, harder, hell;
    Template finish;
    Template UnitGeom;
    Template boost;
    Template flash;
    Template pumpin;
    Handle<GameObject> m_Beginer_RightLeft;
    float currentYOffset = 0.0f;
    float constructAngle = 0.0f;
    std::array<int, 15> GradeCount{};

    // ---- tower input (gameplay/) --------------------------------------------------------
    float minSwipeDistX = 0.0f;
    float rotateSpeed = 360.0f;
    float maxRotSpeed = 200.0f;
    float currentAngle = 0.0f;
    float currentAngleSpeed = 0.0f;
    float startPosX = 0.0f;
    std::vector<float> speedHistory;
    void UpdateInput();
    void Revive(int index);

    // ---- run flow (gameplay/Base_flow.cpp) ----------------------------------------------
    void StartGame();

  private:
    void giftOfferUnlock();
};

}  // namespace rf
