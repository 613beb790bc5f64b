/*
 * Forwards the frame loop's calls to the page, the renderer and the optional mixer; draw() uses
 * the canvas size settled by the latest pumpEvents(), which therefore comes first in a frame.
 */
#include "platform/web/frame_host_web.h"

#include <emscripten.h>

#include "platform/render_backend.h"
#include "platform/web/audio_web.h"
#include "platform/web/page_web.h"

namespace rf {

BrowserFrameHost::BrowserFrameHost(BrowserPage& page, RenderBackend& renderer, WebAudioMixer* mixer)
    : page_(page), renderer_(renderer), mixer_(mixer) {}

bool BrowserFrameHost::pumpEvents() {
    page_.beginFrame();
    return true;
}

double BrowserFrameHost::seconds() {
    return emscripten_get_now() / 1000.0;
}

void BrowserFrameHost::draw(Scene& scene) {
    if (mixer_) mixer_->update();
    renderer_.drawFrame(scene, page_.drawableWidth(), page_.drawableHeight());
}

}  // namespace rf
