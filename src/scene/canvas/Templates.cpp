/*
 * Registers scene templates as builder functions: each builder is handed a scene, assembles one
 * game object with its components and returns it. The pop-up captures its name and image flag by
 * value, so builder and clip keep their own copies.
 */
#include "frontend/NewAddCoreText.h"
#include "gameplay/PicMoveByCruve.h"
#include "gameplay/mc.h"
#include "platform/animation.h"
#include "scene/canvas/Icons.h"
#include "scene/canvas/Panels.h"

namespace rf::canvas {

// A pop-up that rises and fades over its clip, then removes itself.
Template popupTemplate(const std::string& name, bool withImage) {
    return Templates::add(name, [name, withImage](Scene& s) {
        GameObject* o = s.createObject(name);
        auto* rt = o->addComponent<RectTransform>();
        rt->sizeDelta = {220, 110};
        if (withImage) {
            auto* img = o->addComponent<Image>();
            img->raycastTarget = false;
        } else {
            auto* t = o->addComponent<Text>();
            t->fontSize = 72;
            t->bold = true;
            t->outline = true;
            t->color = Color::white();
            t->raycastTarget = false;
        }
        auto* anim = o->addComponent<Animation>();
        // Quick and tall, so pop-ups from gaps passed a quarter second apart do not overlap.
        anim->clips["rise"] = {"rise", 0.7f, false, [withImage](GameObject& g, float t) {
                                   if (auto* r = g.getComponent<RectTransform>())
                                       r->anchoredPosition = {0, 40 + 300 * t};
                                   // Fully opaque up to t = 0.6, then a straight fade that reaches
                                   // 0 at t = 1; at t = 0.8 alpha is 1 - 0.2 / 0.4 = 0.5.
                                   const float a = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
                                   if (withImage) {
                                       if (auto* i = g.getComponent<Image>()) i->color.a = a;
                                   } else if (auto* x = g.getComponent<Text>()) {
                                       x->color.a = a;
                                   }
                               }};
        anim->defaultClip = "rise";
        anim->playOnStart = true;
        auto* hide = o->addComponent<HideOnAnimationEnd>();
        hide->anim = anim;
        // Must stay the same as the clip's key above, since the clip is referred to by name here.
        hide->strName = "rise";
        return o;
    });
}

void buildFlyingIcon(CanvasRefs& c) {
    c.ball.m_PicMoveTemplate = Templates::add("pickup.flyingIcon", [](Scene& sc) {
        GameObject* o = sc.createObject("flyingIcon");
        auto* rt = o->addComponent<RectTransform>();
        rt->sizeDelta = {90, 90};
        auto* img = o->addComponent<Image>();
        // The image starts out as the star; the three other sprites are handed to the flight
        // component below.
        img->sprite = iconSprite(Icon::Star);
        img->raycastTarget = false;
        auto* flight = o->addComponent<PicMoveByCruve>();
        flight->sprite = iconSprite(Icon::Stamina);
        flight->revive = iconSprite(Icon::ReviveMoney);
        flight->ticket = iconSprite(Icon::Ticket);
        return o;
    });
}

}  // namespace rf::canvas
