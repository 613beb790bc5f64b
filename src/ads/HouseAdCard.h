// The desktop's house advert as the player sees it: the "Loading Ads" box while the advert
// prepares, then a full-screen promo card (a skin or hell mode) with its countdown and close
// control. It drives the desktop advert provider once per frame with real time, so the advert
// runs on while the game is paused; on a phone the mediation package draws its own adverts and
// this component stays hidden.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ui.h"

namespace rf {

class HouseAdverts;

class HouseAdCard : public Behaviour {
  public:
    Handle<GameObject> card;       // the full-screen card, shown while an advert shows
    Handle<GameObject> skinPromo;  // promo art: a skin
    Handle<GameObject> hellPromo;  // promo art: hell mode
    Handle<Text> title;
    Handle<Text> body;
    Handle<Text> countdown;          // "Reward in 12 s" / "Closes in 3 s"
    Handle<Image> ring;              // fills as the advert runs
    Handle<GameObject> closeButton;  // shown once the advert may be closed
    Handle<Text> closeLabel;

    void update() override;
    // The close control.
    void OnClose();

    // The installed provider when it is the desktop's house adverts, else null.
    static HouseAdverts* provider();

  private:
    void showLoading(bool on);
    bool loadingShown_ = false;
};

}  // namespace rf
