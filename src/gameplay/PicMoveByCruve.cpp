#include "gameplay/PicMoveByCruve.h"

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace rf {

void PicMoveByCruve::init(int type) {
    m_DertaPos = m_targetPos - transform().position();
    m_ZeroPos = transform().position();
    _f_time = 0.0f;
    if (auto* image = gameObject()->getComponent<Image>()) {
        if (type == 3) image->sprite = ticket;
        if (type == 2) image->sprite = sprite;
        if (type == 1) image->sprite = revive;
    }
}

void PicMoveByCruve::update() {
    _f_time += Time::deltaTime;
    const float u = _f_time * 1.15f;
    const float a = m_picMoveCurve ? m_picMoveCurve(u) : u;
    if (a >= 0 && a <= 1) transform().setPosition(m_ZeroPos + a * m_DertaPos);
    if (u > 1) transform().setLocalScale(transform().localScale() * 1.1f);
    if (u > 1.15f) {
        gameObject()->setActive(false);
        gameObject()->scene().destroy(gameObject());
    }
}

}  // namespace rf
