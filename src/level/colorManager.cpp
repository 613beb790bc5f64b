/*
 * Recolours shared materials in place from lists of scheme materials. start() and ChangeThemes()
 * read the stored level, work out a config row and a scheme number, have the scene's theme
 * switcher choose a theme and then call applyScheme(). The scheme number stays in color, from
 * which ChangeColor() and HuiseOff() paint again. HuiseOn() lends the ball and its trails the
 * colours of mcRefSuper until HuiseOff() puts palette colours back.
 */
#include "level/colorManager.h"

#include "data/CSV.h"
#include "data/Config.h"
#include "framework/Debug.h"
#include "gameplay/Base.h"
#include "level/ChangeThemes.h"
#include "platform/prefs.h"
#include "platform/scene.h"

namespace rf {
namespace {

ChangeThemes* switcher() {
    Scene* s = Scene::current();
    GameObject* holder = s ? s->find("colorScheme") : nullptr;
    return holder ? holder->getComponent<ChangeThemes>() : nullptr;
}

// Entry k of a scheme list; a scheme index the lists do not hold falls back to k mod size.
const Material* entry(const std::vector<MaterialRef>& list, int k, const char* name) {
    if (list.empty()) return nullptr;
    const int size = static_cast<int>(list.size());
    if (k < 0 || k >= size) {
        Debug::LogError(std::string("[colorManager] no scheme ") + std::to_string(k) + " in " +
                        name + "; using " + std::to_string(((k % size) + size) % size));
        // C++ % keeps the sign of k, so size is added before the second modulo: with 10 entries,
        // -3 gives 7 and 12 gives 2.
        k = ((k % size) + size) % size;
    }
    return list[static_cast<size_t>(k)].get();
}

// An unset target, an empty list or an empty list entry leaves the target's colours as they are.
void copyInto(const MaterialRef& dst, const Material* src) {
    if (dst && src) colorManager::ChangeColor(*dst, *src);
}

}  // namespace

void colorManager::ChangeColor(Material& matRef, const Material& mat) {
    matRef.setColor("_Color", mat.getColor("_Color"));
    matRef.setColor("_SpecColor", mat.getColor("_SpecColor"));
    matRef.setColor(mat.color());
}

void colorManager::applyScheme(int k, bool withSpot) {
    // mcRef has to be repainted before the trails and the spot, which read their colours back from
    // it and not from the scheme.
    copyInto(mcRef, entry(mcC, k, "mcC"));
    copyInto(platformRef, entry(platform, k, "platform"));
    copyInto(baseCylinderRef, entry(baseCylinder, k, "baseCylinder"));
    copyInto(badassRef, entry(BadassRefList, k, "BadassRefList"));
    copyInto(backgroundRef, entry(background, k, "background"));
    if (mcRefTransp && mcRefSuper) {
        mcRefTransp->setColor("_SpecColor", mcRefSuper->getColor("_SpecColor"));
        mcRefTransp->setColor("_Color", mcRefSuper->getColor("_SpecColor"));
    }
    if (mcRef) {
        const Color spec = mcRef->getColor("_SpecColor");
        if (trailRef) trailRef->setColor("_Color", spec);
        if (trailGlobal) trailGlobal->setColor("_Color", spec);
        if (withSpot) {
            if (SpriteRenderer* s = spot.get()) s->color = spec;
        }
    }
    if (mcRefTransp && mcRefSuper) mcRefTransp->setColor(mcRefSuper->getColor("_Color"));
    if (mcRef) {
        if (trailRef) trailRef->setColor(mcRef->getColor("_Color"));
        if (trailGlobal) trailGlobal->setColor(mcRef->getColor("_Color"));
    }
}

void colorManager::start() {
    const int L = Base::storedCount("currentLevel");
    Base::currentLevel = L;
    color = L % 10;
    // Rows run from 1 to 300 and then repeat: level 27 uses row 28, level 299 row 300 and level
    // 300 row 1 again.
    const int row = L % 300 + 1;
    Config* config = Config::Instance();
    // The rf:: is needed because the member function ChangeThemes() hides the class of that name
    // in here.
    rf::ChangeThemes* themes = switcher();
    if (themes) themes->change(config->basedata()->getInt(row, "type"), row);
    if (Base::GameMode != 0 && themes) {
        themes->change(config->helldata()->getInt(Base::GameMode, "type"), row);
    }
    const int c = config->basedata()->getInt(row, "color");
    Base::currentColor = c;
    // A colour of 1 or more in the row overrides the level's last digit; with 0 there, level 27
    // keeps scheme 7.
    if (c >= 1) color = c;
    applyScheme(color, false);
}

void colorManager::ChangeThemes() {
    const int L = Base::storedCount("currentLevel");
    const int row = L % 300 + 1;
    Config* config = Config::Instance();
    color = L % 10;
    const int t = config->basedata()->getInt(row, "type");
    rf::ChangeThemes* themes = switcher();
    if (Base::GameMode == 0) {
        const int c = config->basedata()->getInt(row, "color");
        Base::currentColor = c;
        if (c > 0) color = c;
        if (themes) themes->change(t, row);
    } else {
        // A non-zero GameMode takes scheme 0, and its theme index comes from the mode's own row,
        // not from the level's.
        color = 0;
        if (themes) {
            themes->change(config->helldata()->getInt(Base::GameMode, "type"),
                           config->helldata()->getInt(Base::GameMode, "color"));
        }
    }
    applyScheme(color, false);
}

void colorManager::ChangeColor() {
    // shift does not alter the scheme applied here; HuiseOff() adds it to the level when it picks
    // the ball's main colour.
    ++shift;
    applyScheme(color, true);
}

void colorManager::HuiseOn() {
    isGlowing = true;
    if (!mcRef || !mcRefSuper) return;
    mcRef->setColor("_Color", mcRefSuper->getColor("_Color"));
    mcRef->setColor("_SpecColor", mcRefSuper->getColor("_SpecColor"));
    const Color spec = mcRef->getColor("_SpecColor");
    if (trailRef) trailRef->setColor("_Color", spec);
    if (trailGlobal) trailGlobal->setColor("_Color", spec);
    mcRef->setColor(mcRefSuper->getColor("_Color"));
    if (trailRef) trailRef->setColor(mcRef->getColor("_Color"));
    if (trailGlobal) trailGlobal->setColor(mcRef->getColor("_Color"));
}

void colorManager::HuiseOff() {
    isGlowing = false;
    if (!mcRef) return;
    const Material* scheme = entry(mcC, color, "mcC");
    if (scheme) {
        mcRef->setColor("_Color", scheme->getColor("_Color"));
        mcRef->setColor("_SpecColor", scheme->getColor("_SpecColor"));
    }
    // Read only after the scheme's colours are back, or the trails would keep the specular colour
    // set by HuiseOn().
    const Color spec = mcRef->getColor("_SpecColor");
    if (trailRef) trailRef->setColor("_Color", spec);
    if (trailGlobal) trailGlobal->setColor("_Color", spec);
    // The main colour follows (shift + level number) while the specular colour stays on the
    // scheme: the ball's hue walks through the palettes as the player progresses.
    const int k = ((shift + Base::currentLevel) % 10 + 10) % 10;
    // With shift 2 and level 19, k is 21 % 10 = 1, whatever scheme color holds.
    if (const Material* walk = entry(mcC, k, "mcC")) mcRef->setColor(walk->getColor("_Color"));
    if (trailRef) trailRef->setColor(mcRef->getColor("_Color"));
    if (trailGlobal) trailGlobal->setColor(mcRef->getColor("_Color"));
}

void TextureChanger::start() {
    if (mat) mat->setTexture("_Texture", texturte);
}

}  // namespace rf
