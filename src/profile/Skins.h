// Skins: the persistent holder of the shown skin, the list of skin models, and each skin's
// effect templates that become the ball's effect slots while it is shown.
#pragma once

#include <array>
#include <vector>

#include "platform/animation.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/templates.h"

namespace rf {

// On the scene object "NowSkinIndex": the index of the skin model now shown.
class NowSkinIndex : public Component {
public:
    int NowIndex = 0;
};

// On the scene object "SkinsList": the skin models by skin id, and the bat model of skin 7.
class SkinsListInfo : public Behaviour {
public:
    std::vector<Handle<GameObject>> Skins;
    Handle<GameObject> Batman;
    void awake() override;
};

// On each skin model: its nine effect templates, in slot order, and the live objects of the
// effects that the ball shows and hides rather than makes (trails, revive shield).
class ActiveSkinEffect : public Component {
public:
    Template _littlePot, _largePot, _littleChongCi, _bigChongCi, _GloalColor, _EndEffect,
        _ReviveEffect, _FinishEffect, _BoomEffect;
    Handle<GameObject> littleTrail;   // live object of _littleChongCi
    Handle<GameObject> bigTrail;      // live object of _bigChongCi
    Handle<GameObject> reviveShield;  // live object of _ReviveEffect

    void ActiveSkin();
};

// The skin list screen's selection (the list itself is drawn by the shop screens).
class SkinSetting : public Behaviour {
public:
    void SetSkin(int id);
    int GetSkin();
    void UpdateCells(bool notify);
    int cellsBuilt = 0;  // how often the list was rebuilt
};

class SkinChooseOnClick : public Behaviour {
public:
    void OnClick(int i);
};

// The one core of the four ways of showing a skin; `persistentHolder` marks a holder made here to
// survive scene loads.
void showSkinModel(int id, bool persistentHolder);
NowSkinIndex* skinHolder(bool create, bool persistent, int startIndex);

}  // namespace rf
