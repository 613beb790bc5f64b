// The debug overlay: a frame-rate counter, the frame's phase times and an on-screen log, created on
// first request as a global object (it survives scene loads). Nothing in the game requests it; a
// developer build or a test does.
#pragma once

#include "framework/GlobalObject.h"
#include "framework/UIFPS.h"
#include "framework/UILogger.h"

namespace rf {

class UIDebug : public GlobalObject<UIDebug> {
  public:
    Handle<UIFPS> _fps;
    Handle<UILogger> _logger;

    // Builds the child "FPS" with its counter, and beside it "Phases" with the frame's phase
    // times, unless the object brings a counter; takes the logger of the child "Log".
    void awake() override;
};

}  // namespace rf
