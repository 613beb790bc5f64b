/*
 * Turns the recorded phase timings into one line of text, pairing each phase's name with its mean
 * per frame.
 */
#include "platform/frame_profile.h"

#include <cstdio>

namespace rf {

const char* framePhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input:
            return "input";
        case FramePhase::Start:
            return "start";
        case FramePhase::Physics:
            return "physics";
        case FramePhase::Update:
            return "update";
        case FramePhase::Routines:
            return "routines";
        case FramePhase::LateUpdate:
            return "late update";
        case FramePhase::Destroy:
            return "destroy";
        case FramePhase::Render:
            return "render";
        // With no default case, compilers that check enum switches can flag a phase added without
        // a name.
        case FramePhase::Count:
            break;
    }
    return "?";
}

std::string FrameProfile::summary() const {
    std::string out;
    char buf[48];
    for (size_t i = 0; i < kFramePhaseCount; ++i) {
        const auto p = static_cast<FramePhase>(i);
        // At most 47 characters fit: "late update" and its two spaces take 13, leaving 34 for the
        // number before snprintf cuts it.
        std::snprintf(buf, sizeof buf, "%s%s %.3f", i ? " " : "", framePhaseName(p), meanMs(p));
        out += buf;
    }
    return out + " ms";
}

}  // namespace rf
