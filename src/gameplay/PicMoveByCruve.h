// The flying reward icon: it moves from where it was made to its HUD counter along a curve,
// grows during its last moment and removes itself.
#pragma once

#include <functional>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/render.h"

namespace rf {

class PicMoveByCruve : public Behaviour {
  public:
    Vec3 m_targetPos{0};
    // Progress curve: its output 0..1 maps the start to the target. Ease out by default.
    std::function<float(float)> m_picMoveCurve = [](float u) {
        const float t = clamp01(u);
        return 1.0f - (1.0f - t) * (1.0f - t);
    };
    Vec3 m_DertaPos{0};
    Vec3 m_ZeroPos{0};
    float _f_time = 0.0f;
    SpriteRef revive, sprite, ticket;

    void init(int type);
    void update() override;

    // Where the icon is: the centre of its widget rectangle in canvas pixels when it is a
    // widget, else its world position.
    Vec3 position() const;
    void setPosition(const Vec3& p);
    // The point an object stands for as a flight target, in the same space.
    static Vec3 targetPoint(const GameObject& target);
};

}  // namespace rf
