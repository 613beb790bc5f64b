/*
 * Flies an icon in a straight line from where it stood at init to m_targetPos, paced by _f_time
 * through m_picMoveCurve. Set m_targetPos before init, which turns it into the offset that update
 * scales. Reads and moves go through targetPoint and setPosition, so widgets and world objects
 * share one path.
 */
#include "gameplay/PicMoveByCruve.h"

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace rf {

Vec3 PicMoveByCruve::targetPoint(const GameObject& target) {
    if (auto* rt = target.getComponent<RectTransform>()) {
        const Rect r = rt->rect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0};
    }
    return target.transform().position();
}

Vec3 PicMoveByCruve::position() const {
    return targetPoint(*gameObject());
}

void PicMoveByCruve::setPosition(const Vec3& p) {
    auto* rt = gameObject()->getComponent<RectTransform>();
    if (!rt) {
        transform().setPosition(p);
        return;
    }
    // Move the pivot so the rectangle's centre lands on p.
    const Vec3 now = position();
    rt->anchoredPosition += Vec2(p.x - now.x, p.y - now.y);
}

void PicMoveByCruve::init(int type) {
    m_DertaPos = m_targetPos - position();
    m_ZeroPos = position();
    _f_time = 0.0f;
    if (auto* image = gameObject()->getComponent<Image>()) {
        if (type == 3) image->sprite = ticket;
        if (type == 2) image->sprite = sprite;
        if (type == 1) image->sprite = revive;
    }
}

void PicMoveByCruve::update() {
    _f_time += Time::deltaTime;
    // u reaches 1 after about 0.87 s and 1.15 after 1 s, so the icon swells for some 0.13 s before
    // it is destroyed.
    const float u = _f_time * 1.15f;
    const float a = m_picMoveCurve ? m_picMoveCurve(u) : u;
    if (a >= 0 && a <= 1) setPosition(m_ZeroPos + a * m_DertaPos);
    if (u > 1) transform().setLocalScale(transform().localScale() * 1.1f);
    if (u > 1.15f) {
        gameObject()->setActive(false);
        gameObject()->scene().destroy(gameObject());
    }
}

}  // namespace rf
