/*
 * Swaps a level's look through change(): the old choice is dropped and the default background
 * hidden, then a theme is picked, the ambient light set and new background and effect objects made
 * under their parents. The choice is recorded last, so m_chooseTheme() gives null after a switch
 * that found no theme.
 */
#include "level/ChangeThemes.h"

#include "gameplay/mc.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace rf {

Theme* ChangeThemes::m_chooseTheme() {
    Scene* s = Scene::current();
    if (!s) return nullptr;
    GameObject* holder = s->find("colorScheme");
    if (!holder) return nullptr;
    auto* c = holder->getComponent<ChangeThemes>();
    return c ? c->m_chooseThemeInstance.get() : nullptr;
}

void ChangeThemes::change(int gameType, int index) {
    mc* ball = mc::Instance();
    if (ball) ball->isGlass = 0;
    if (GameObject* o = m_BackGroundBase.get()) o->setActive(false);
    m_chooseThemeInstance.reset();

    int i = index;
    // Indices up to 15 pass unchanged; 16 becomes 1 and 30 becomes 0, so 15 is reached only by
    // asking for 15 itself.
    if (i > 15) i %= 15;
    if (ball) {
        if (i >= 1 && i <= 4) {
            ball->isGlass = 1;
        } else if ((i >= 11 && i <= 14) || i % 5 == 0) {
            ball->isGlass = 2;
        }
    }

    GameObject* themeObject = nullptr;
    // A gameType of 1 or more, an index outside the list or an empty entry leads to the boss
    // theme.
    if (gameType < 1 && i >= 0 && i < kThemeCount)
        themeObject = m_Themes[static_cast<size_t>(i)].get();
    if (!themeObject) themeObject = m_BossTheme.get();
    Theme* theme = themeObject ? themeObject->getComponent<Theme>() : nullptr;
    if (!theme) return;

    RenderSettings::ambientLight =
        theme->m_ThemeLight == Color{0, 0, 0, 0} ? theme->m_baseLight : theme->m_ThemeLight;

    Scene& scene = gameObject()->scene();
    if (GameObject* parent = m_BackGroundParent.get()) {
        for (Transform* c : parent->transform().children())
            c->gameObject()->setActive(false);
        if (theme->m_BackGround) scene.instantiate(theme->m_BackGround, &parent->transform());
    }
    if (theme->m_Effect) {
        if (GameObject* parent = m_EffectParent.get()) {
            for (Transform* c : parent->transform().children())
                c->gameObject()->setActive(false);
            scene.instantiate(theme->m_Effect, &parent->transform());
        }
    }
    m_chooseThemeInstance = theme;
}

}  // namespace rf
