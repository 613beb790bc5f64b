/*
 * Registers builders for two global objects under fixed names. Each builder creates a root object,
 * hangs its components and child objects on it and returns the root, which is the handle to the
 * whole tree.
 */
#include "scene/framework_templates.h"

#include "framework/UIDebug.h"
#include "framework/UILogger.h"
#include "frontend/LanguageLocalizationManager.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/templates.h"
#include "platform/ui.h"

namespace rf {

void registerFrameworkTemplates() {
    Templates::add("LanguageLocalizationManager", [](Scene& s) {
        GameObject* root = s.createObject("LanguageLocalizationManager");
        root->addComponent<LanguageLocalizationManager>();
        return root;
    });

    // A canvas of its own, drawn above the game's, with the log along the bottom; the frame-rate
    // counter is added by UIDebug itself.
    Templates::add("UIDebug", [](Scene& s) {
        GameObject* root = s.createObject("UIDebug");
        root->addComponent<RectTransform>();
        root->addComponent<Canvas>()->sortingOrder = 100;
        root->addComponent<CanvasScaler>();
        root->addComponent<UIDebug>();

        GameObject* log = s.createObject("Log", &root->transform());
        auto* logRect = log->addComponent<RectTransform>();
        // Anchored to the full width of the bottom edge; with the pivot also at the bottom, the
        // 600 units of height extend upwards.
        logRect->setAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
        logRect->pivot = {0.5f, 0.0f};
        logRect->sizeDelta = {0.0f, 600.0f};
        log->addComponent<UILogger>();

        GameObject* text = s.createObject("text", &log->transform());
        auto* textRect = text->addComponent<RectTransform>();
        textRect->setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        // With stretched anchors the size is relative to the parent: -40 leaves 20 units free on
        // the left and right, at full height.
        textRect->sizeDelta = {-40.0f, 0.0f};
        auto* widget = text->addComponent<Text>();
        widget->fontSize = 28;
        widget->alignment = TextAnchor::LowerLeft;
        widget->color = Color(1.0f, 1.0f, 0.0f);
        // Keeps the text from catching touches meant for what lies beneath it.
        widget->raycastTarget = false;
        return root;
    });
}

}  // namespace rf
