// The daily login grant: the first start of this component on a new local calendar day gives
// 10 stamina (uncapped), zeroes the per-day counters and stamps "lastrewards"; the very first
// grant of the profile also gives 3 revive money. The seven-day panel only shows the count.
#pragma once

#include "platform/component.h"

namespace rf {

class M_7dayShowCheck : public Behaviour {
  public:
    static constexpr int kDailySpirit = 10;
    static constexpr int kFirstLoginReviveMoney = 3;

    void start() override;
};

}  // namespace rf
