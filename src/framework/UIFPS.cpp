/*
 * Finds or adds a text widget on awake, then measures the real time between updates, gathers the
 * rates of an interval and writes their mean when its countdown runs out.
 */
#include "framework/UIFPS.h"

#include <algorithm>
#include <cstdio>

#include "platform/game_object.h"
#include "platform/time.h"

namespace rf {

void UIFPS::awake() {
    Text* text = gameObject()->getComponent<Text>();
    if (!text) {
        text = gameObject()->addComponent<Text>();
        text->font = "Arial";
        text->fontSize = 40;
        text->bold = true;
        text->alignment = TextAnchor::MiddleLeft;
        text->color = Color(0.0f, 1.0f, 0.0f);
        text->wrap = false;
        text->text = "FPS: 99, 99 ms";
    }
    _text = Handle<Text>(text);
}

void UIFPS::update() {
    const float now = static_cast<float>(Time::realtimeSinceStartup);
    const float step = now - _lastFrameTime;
    // Two updates at the same instant (a stalled wall clock) would divide by zero; such a frame
    // has no rate of its own and is left out.
    if (step > 0.0f) {
        _leftTime -= step;
        _frames += 1;
        // A 0.02 s step at timeScale 1 adds 50; at timeScale 0 a frame adds nothing but is still
        // counted, so the shown rate sinks.
        _accumultatedTime += Time::timeScale / step;
        _maxTime = std::max(_maxTime, step);
        if (_leftTime <= 0.0f) {
            if (Text* text = _text.get()) {
                char buf[96];
                // The time is the interval spread over its frames: 50 frames in 1 s give 20.00 ms.
                std::snprintf(
                    buf, sizeof buf, "FPS: %.2f, %.2f ms",
                    static_cast<double>(_accumultatedTime / static_cast<float>(_frames)),
                    static_cast<double>(_updateInterval / static_cast<float>(_frames) * 1000.0f));
                text->text = buf;
            }
            _accumultatedTime = 0.0f;
            _maxTime = 0.0f;
            _leftTime = _updateInterval;
            _frames = 0;
        }
    }
    _lastFrameTime = now;
}

}  // namespace rf
