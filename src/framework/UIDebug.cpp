#include "framework/UIDebug.h"

#include "framework/UIPhaseProfile.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace rf {

void UIDebug::awake() {
    if (!_fps) _fps = Handle<UIFPS>(gameObject()->getComponentInChildren<UIFPS>(true));
    if (!_fps && !transform().find("FPS")) {
        GameObject* fps = gameObject()->scene().createObject("FPS", &transform());
        auto* rect = fps->addComponent<RectTransform>();
        rect->sizeDelta = {200.0f, 50.0f};
        rect->setAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rect->anchoredPosition = {150.0f, -120.0f};
        _fps = Handle<UIFPS>(fps->addComponent<UIFPS>());
        // Where each frame's time goes, under the counter it built (an object that brings its
        // own counter brings its own layout too).
        GameObject* phases = gameObject()->scene().createObject("Phases", &transform());
        auto* line = phases->addComponent<RectTransform>();
        line->sizeDelta = {900.0f, 36.0f};
        line->setAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        line->anchoredPosition = {500.0f, -165.0f};
        phases->addComponent<UIPhaseProfile>();
    }
    if (!_logger) {
        if (Transform* child = transform().find("Log")) {
            _logger = Handle<UILogger>(child->gameObject()->getComponent<UILogger>());
        }
    }
}

}  // namespace rf
