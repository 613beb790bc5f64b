// The ball controller. Its jobs are defined in the files of those jobs: the run flow
// (gameplay/mc_flow.cpp), motion and contacts (gameplay/mc_motion.cpp), layer passing, breaking
// and scoring (gameplay/mc_score.cpp), skins (profile/mc_skins.cpp) and its part of the profile
// (profile/mc_profile.cpp).
#pragma once

#include <string>
#include <vector>

#include "framework/SingletonManager.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/game_object.h"
#include "platform/particles.h"
#include "platform/render.h"
#include "platform/templates.h"
#include "platform/ui.h"

namespace rf {

class colorManager;
class Rigidbody;
class NewAddCoreText;
class NewAddNanGuaReward;
struct PhysicMaterial;

class mc : public SingletonManager<mc> {
  public:
    enum userstat { WAITTING = 0, PLAYING = 1, EVENT = 2, ADING = 3, DEAD = 4 };

    int executionOrder() const override { return 1; }
    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onCollisionEnter(Collision& collision) override;
    void onTriggerEnter(Collider& other) override;

    // ---- statics of the run (they survive scene reloads) --------------------------------
    static int score;
    static bool go2Next;
    static userstat stat;
    static userstat statbak;
    static DateTime startTime;
    static double _durTime;
    static bool NextProcess;

    // ---- run flow -----------------------------------------------------------------------
    bool isActive = true;
    bool isGameStarted = false;
    int hellRecordAtStart = -1;  // the stage record before this hell run raised it; -1 not yet read
    Handle<GameObject> restartMenu;
    Handle<GameObject> restartBTN;
    float restartBTNTime = 1.0f;
    Handle<GameObject> reviveBTN;
    Handle<GameObject> restartADBTN;
    Handle<GameObject> finishMenu;
    Handle<Text> finishLevelText;
    Handle<Text> finishTimeText;
    Handle<GameObject> finishSpirit;
    Handle<Text> finishSpiritText;
    Handle<Image> finishSkinIcon;
    Handle<Text> finishSkinText;
    Handle<GameObject> finishSkinBar;
    Handle<Image> finishSkinBarProcess;
    Handle<Text> newRecord;
    Handle<Text> nowScore;
    Handle<Text> bestScore;
    Handle<Text> best;
    Handle<Text> levelFrom;
    Handle<Text> levelTo;
    Handle<Image> progression;
    Handle<GameObject> bestUI;
    Handle<AudioSource> death;
    Handle<AudioSource> openg;
    int sessionsCount = 0;
    std::vector<Handle<GameObject>> objects;
    std::vector<int> currencyList;
    int currentObjectLevel = 0;
    int currency = 0;

    void Fail();
    // Continues the run after a death. A paid revive spends the price shown on the fail panel
    // ("ReviveCount" + 1); a free one (an advert revive) spends nothing.
    void Revive(bool paid = true);
    void Restart();
    Routine AddMoneyRestartRoutine();
    void Win();
    // Stores what a win grants at once (called by Win; NextLevel only shows it).
    void saveWin();
    Routine NextLevel();
    void Next();
    void NextStage();
    void LevelUp();
    void AddMoney(int money);
    void UpdateObjects();
    void SocialAuthenticate();
    int getNetState();

    // ---- motion and contacts ------------------------------------------------------------
    float dropTime = 0.0f;
    float startDrag = 0.2f;
    float finalDrag = 0.6f;
    float flashTime = 0.0f;
    bool isInBoost = false;
    bool setUpvelocity = false;
    bool setStartUp = false;
    Handle<GameObject> currentPlatform;
    int currentPlayformId = 0;
    int scoreInRow = 1;
    int scoreNow = 3;
    int isGlass = 0;  // shatter set of the theme: 0 none, 1 glass, 2 stone
    std::shared_ptr<PhysicMaterial> mat;
    std::vector<Template> skinEffectList;
    Handle<colorManager> colorSchemen;
    Handle<ParticleSystem> psSplash;
    Handle<ParticleSystem> psGlow;
    Handle<GameObject> psFlash;
    Handle<GameObject> wEffS;
    Handle<GameObject> wEffM;
    Handle<AudioSource> splash, crown, diamond, gold, gbreak, sbreak;
    Handle<Text> scoreNowText;
    Handle<Text> scoreText;
    Handle<Animator> animator;
    Handle<Rigidbody> body;
    // The live copies of the two trails and the revive shield (skin effect slots 2, 3 and 6).
    Handle<GameObject> littleTrail;
    Handle<GameObject> bigTrail;
    Handle<GameObject> reviveShield;

    void Boost();
    void Flash();
    void FlashDone();
    Routine boostRoutine();
    void mcshark(float level, float time);
    int ringValue() const;
    bool isWarm() const;
    bool isCharged() const;
    int layerCount() const;
    float scheduleDrag() const;  // D of the drag schedule, without the fall term

    // ---- layer passing, breaking and scoring --------------------------------------------
    Handle<AudioSource> pass;
    Template psPickup;
    Handle<ParticleSystem> extraSplash;
    Handle<NewAddCoreText> m_newAddCoreText;
    MaterialRef mcMat;
    Handle<GameObject> wPlatforms;
    std::vector<Template> wScenceEffect;
    std::vector<Template> endScenceEffect;
    std::vector<Template> randomScenceEffect;
    std::vector<Handle<GameObject>> frontScenceEffect;
    std::vector<Handle<GameObject>> backScenceEffect;
    Handle<ParticleSystem> wFireworks;
    Handle<AudioSource> fireworks;
    Handle<NewAddNanGuaReward> m_newAddNanGuaReward;
    Template m_PicMoveTemplate;

    void passLayer();
    void ForceDestroy(GameObject* platform, bool isBounce);
    Routine destroyLayerRoutine(Handle<GameObject> layer, bool force);
    void destroyCurrent();
    void addDepth();
    void pumpin();
    void picMove(const std::string& strName);
    void OnPlayScenceEffect(int id, bool followBall);
    void playScenceEndEffect();
    void playRandomScenceEffect();
    void playFrontScenceEffect();
    void playBackScenceEffect();

    // ---- skins (profile/mc_skins.cpp) ---------------------------------------------------
    bool isBat = false;
    float last = 0.0f;
    Handle<ParticleSystem> wBatEffect;
    int checkSkin();
    void getSkinMarerial(int id);
    void OnPlaySkinEffect(int id, bool followBall);
    void ToBatMan();
    void ToDracula();

    // ---- profile (profile/mc_profile.cpp) -----------------------------------------------
    // Sets one currency or flag, static and key together, and refreshes the currency display.
    // A negative value is refused whole; an unknown name stores nothing.
    static void setPrefs(const std::string& name, int value);
    // The skin ownership string, the selected skin and the materials, from the store.
    static void loadSkinData();

    static void resetStatics();
};

}  // namespace rf
