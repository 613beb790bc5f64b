// Process state that must be wiped to stand for a fresh launch. Every class that keeps static
// fields registers a reset function here; tests call Statics::resetAll() between cases, which is
// the same as quitting the game and starting it again (the preference store aside).
#pragma once

#include <functional>

namespace rf {

class Statics {
  public:
    static void registerReset(std::function<void()> reset);
    static void resetAll();
};

// Registers `fn` once at static-initialisation time: RF_STATIC_RESET(Base::resetStatics);
#define RF_STATIC_RESET_CAT2(a, b) a##b
#define RF_STATIC_RESET_CAT(a, b) RF_STATIC_RESET_CAT2(a, b)
#define RF_STATIC_RESET(fn)                                                                        \
    namespace {                                                                                    \
    const bool RF_STATIC_RESET_CAT(rfStaticReset_,                                                 \
                                   __LINE__) = (::rf::Statics::registerReset([] { fn(); }), true); \
    }

}  // namespace rf
