// The looks of the game: the sixteen level themes and the boss theme (materials, light,
// backdrop and ambient effect), and the ten colour schemes that recolour the shared materials.
#pragma once

namespace rf {

class ChangeThemes;
class Scene;
class Transform;
class colorManager;

// Creates the theme objects (children of the switcher's own object, "colorScheme") and fills
// the switcher:
//   m_Themes[i]        a "Theme i" object with a Theme for 14 of the 16 indices; 9 and 13 stay
//                      empty and fall back to the boss theme;
//   m_BossTheme        a dark red theme that reads differently at first sight;
//   m_BackGroundParent "BackGround", under `viewAnchor` (the object the backdrop follows, in
//                      practice the main camera; null: the "Main Camera" object if there is one,
//                      else the scene root), holding the backdrops in front of the anchor;
//   m_BackGroundBase   "BackGroundBase" under it: the default backdrop in the scheme's colour;
//   m_EffectParent     "Effect", also under the anchor, for the ambient particle effects.
void installThemes(Scene& scene, ChangeThemes& themes, Transform* viewAnchor = nullptr);

// Fills every scheme list of the colour manager with ten materials (one per palette, "_Color"
// and "_SpecColor" set) and points its references at the shared materials the content is built
// with, so applying a scheme recolours every ring piece, column segment and backdrop.
void installColorSchemes(colorManager& colors);

}  // namespace rf
