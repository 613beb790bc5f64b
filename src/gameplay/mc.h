// The ball controller. Its run flow, motion and contacts, scoring and skins are defined in the
// folders of those jobs; the profile setter and the skin data load live in profile/.
#pragma once

#include <string>
#include <vector>

#include "framework/SingletonManager.h"
#include "platform/clock.h"
#include "platform/game_object.h"
#include "platform/ui.h"

namespace rf {

class mc : public SingletonManager<mc> {
public:
    enum userstat { WAITTING = 0, PLAYING = 1, EVENT = 2, ADING = 3, DEAD = 4 };

    int executionOrder() const override { return 1; }
    void start() override;

    // ---- statics of the run (they survive scene reloads) --------------------------------
    static int score;
    static bool go2Next;
    static userstat stat;
    static userstat statbak;
    static DateTime startTime;
    static double _durTime;
    static bool NextProcess;

    // ---- profile (profile/mc_profile.cpp) -----------------------------------------------
    // Sets one currency or flag, static and key together, and refreshes the currency display.
    // A negative value is refused whole; an unknown name stores nothing.
    static void setPrefs(const std::string& name, int value);
    // The skin ownership string, the selected skin and the materials, from the store.
    static void loadSkinData();
    void AddMoney(int money);

    int currency = 0;                 // upgrade currency of this scene
    int currentObjectLevel = 0;
    Handle<Text> scoreText;
    Handle<Text> levelFrom;
    Handle<Text> levelTo;

    // ---- level and theme state read by the builder (level/) -----------------------------
    int isGlass = 0;                  // shatter set of the theme: 0 none, 1 glass, 2 stone
    Handle<class colorManager> colorSchemen;
    std::vector<Handle<GameObject>> frontScenceEffect;
    std::vector<Handle<GameObject>> backScenceEffect;
    bool isActive = true;
    bool isGameStarted = false;
    void playFrontScenceEffect();
    void playBackScenceEffect();

    static void resetStatics();
};

}  // namespace rf
