// The play control's start of a run: the ticket and stamina checks, then the camera's start
// animation, at whose end the run begins.
#pragma once

#include "platform/animation.h"
#include "platform/component.h"
#include "platform/game_object.h"

namespace rf {

class startGameWithAnimation : public Behaviour {
  public:
    Handle<Animation> anim;
    bool isPlay = false;

    void StartAnimation(int GameMode);
    // True from the start of the camera's start animation until the run begins.
    bool starting() const;
    void update() override;
};

// The first-play swipe hint: the first touch dismisses it for good.
class RightLeftBeginerDone : public Behaviour {
  public:
    void update() override;
    void OnClick();
};

}  // namespace rf
