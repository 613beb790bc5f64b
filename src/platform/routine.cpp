/*
 * Records in a suspending routine's promise what it waits for and since which frame, for
 * Scene::runRoutines to test against the clocks.
 */
#include "platform/routine.h"

#include "platform/time.h"

namespace rf {

void WaitAwaiter::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = kind;
    p.suspendedFrame = Time::frameCount;
    switch (kind) {
        case WaitKind::ScaledSeconds:
            p.until = Time::time + seconds;
            break;
        case WaitKind::RealSeconds:
            p.until = Time::realtimeSinceStartup + seconds;
            break;
        // NextFrame needs no deadline: the frame stamp alone holds the routine until frameCount
        // has grown.
        default:
            p.until = 0.0;
            break;
    }
}

}  // namespace rf
