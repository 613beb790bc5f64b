/*
 * Passes the name straight to the synth and keeps nothing itself.
 */
#include "scene/SoundContent.h"

#include "platform/synth.h"

namespace rf {

AudioClipRef soundClip(const std::string& name) {
    return Synth::clipInBackground(name);
}

}  // namespace rf
