// The stamina display and its regeneration clock. While stamina is below SpiritMax the start of
// the current period lives in the store under "LastSpiritAddTime" (clock text), so time spent
// with the game closed counts on the next launch; at or above the maximum the key holds "null"
// and the countdown reads "MAX". The clock only advances while a TiliUpdate exists.
#pragma once

#include "platform/clock.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace rf {

class TiliUpdate : public Behaviour {
  public:
    Handle<Text> timeText;   // countdown "mm:ss", or "MAX" when full
    Handle<Text> countText;  // the stamina count in decimal
    DateTime _timeLastAdd;   // start of the current period; mirrors "LastSpiritAddTime"

    void awake() override;
    void update() override;

    static constexpr const char* kClockKey = "LastSpiritAddTime";
    static constexpr const char* kFull = "null";  // stored while no period runs

  private:
    bool warnedNoPeriod_ = false;  // a RespiritTime below 1 is reported once, not every frame
};

}  // namespace rf
