// Theme switching: chooses the theme of a level (a level theme by index, or the boss theme),
// lights the scene with it, and puts up its background and effect objects. Lives on the scene
// object named "colorScheme".
#pragma once

#include <array>

#include "level/Theme.h"
#include "platform/game_object.h"

namespace rf {

class ChangeThemes : public Component {
  public:
    static constexpr int kThemeCount = 16;

    Handle<GameObject> m_BackGroundParent;
    Handle<GameObject> m_EffectParent;
    Handle<GameObject> m_BackGroundBase;  // default background, off whenever a theme is chosen
    Handle<GameObject> m_BossTheme;       // carries a Theme
    std::array<Handle<GameObject>, kThemeCount> m_Themes;  // an entry may be empty
    Handle<Theme> m_chooseThemeInstance;

    // The chosen theme of the scene's "colorScheme" object; null before the first choice.
    static Theme* m_chooseTheme();
    void change(int gameType, int index);
};

}  // namespace rf
