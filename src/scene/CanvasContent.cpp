#include "scene/CanvasContent.h"

#include "frontend/UI.h"
#include "gameplay/mc.h"
#include "platform/audio.h"
#include "scene/SoundContent.h"
#include "scene/canvas/OfferPanels.h"
#include "scene/canvas/Panels.h"
#include "scene/canvas/ShopPanels.h"

namespace rf {

namespace {

struct PanelEntry {
    const char* name;
    void (*build)(canvas::CanvasRefs&);
};

// Drawing order, back to front: the HUD and screens first, the boxes over them, the message box
// over everything. A panel that needs another's widgets (a secondary box needs its host) comes
// after it.
const PanelEntry kPanels[] = {
    {"counters", canvas::buildCounters},
    {"menu", canvas::buildMenu},
    {"run", canvas::buildRunScreen},
    {"fail", canvas::buildFailPanel},
    {"finish", canvas::buildFinishPanel},
    {"hell", canvas::buildHellBox},
    {"settings", canvas::buildSettingsBox},
    {"secondary", canvas::buildSecondBoxes},
    {"shop", canvas::buildShopPanels},
    {"skinBoxes", canvas::buildSkinBoxes},
    {"advert", canvas::buildAdvertBox},
    {"sevenDay", canvas::buildSevenDayPanel},
    {"timedOffer", canvas::buildTimedOffer},
    {"reviveOffers", canvas::buildReviveOffers},
    {"leaderboard", canvas::buildLeaderboardCard},
    {"privacy", canvas::buildPrivacyCard},
    {"pause", canvas::buildPauseCard},
    {"message", canvas::buildMessageBox},
    {"houseAdvert", canvas::buildHouseAdvert},
    {"flyingIcon", canvas::buildFlyingIcon},
};

}  // namespace

UI* buildCanvas(Scene& s, mc& ball, Base& base) {
    GameObject* canvasObj = s.createObject("Canvas");
    canvasObj->addComponent<Canvas>();
    auto* scaler = canvasObj->addComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->expand = true;
    // UI's awake looks up the advert box children, so they exist before it wakes (the whole
    // scene recipe runs inside one build scope).
    auto* u = canvasObj->addComponent<UI>();
    u->_mc = &ball;
    GameObject* clickObj = s.createObject("click", &canvasObj->transform());
    auto* a = clickObj->addComponent<AudioSource>();
    a->clip = soundClip("click");
    u->click = a;

    canvas::CanvasRefs refs{
        .scene = s, .ui = *u, .ball = ball, .base = base, .root = &canvasObj->transform()};
    GameObject* safe = canvas::layer(refs, refs.root, "SafeArea");
    safe->addComponent<canvas::SafeAreaFitter>();
    refs.safe = &safe->transform();
    for (const PanelEntry& p : kPanels)
        p.build(refs);
    return u;
}

}  // namespace rf
