// Skins: the persistent holder of the shown skin, the list of skin models, and each skin's
// effect templates that become the ball's effect slots while it is shown.
#pragma once

#include <array>
#include <vector>

#include "platform/animation.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/templates.h"
#include "platform/ui.h"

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

// One cell of the skin list.
class CSCell : public Behaviour {
  public:
    int id = 0;
    bool open = false;
    bool active = false;  // owned
    Handle<GameObject> icon;
    Handle<Text> iname, desc, descbak;
    Handle<GameObject> choose, selected, bgimg, pbar;
    Handle<Image> process;
    std::vector<Handle<GameObject>> notGetList;  // shown only for skins not owned
    std::vector<Template> iconList;              // skin pictures, index = row - 1
    int type = 0;                                // 0 level, 1 dig, 2 days, 3 cash, 4 material
    int now = 0;
    int need = 0;
};

// The skin list screen (object "SkinSetting"). Cells are laid out in pages of `columns` x `rows`.
class SkinSetting : public Behaviour {
  public:
    Handle<GameObject> itemList;  // parent of the cells
    Template itemCell;
    bool isChange = false;
    Handle<GameObject> copyLast;
    int columns = 3, rows = 3;
    Vec2 cellSize{320, 420};
    Vec2 gap{16, 16};
    int page = 0;
    Handle<Text> pageText;  // "2/3"

    void SetSkin(int id);
    int GetSkin();
    void UpdateCells(bool notify);
    void onClickCell(CSCell* thiscell);
    void CheckSkin();
    void mUpdate(bool Force);
    void update() override { mUpdate(false); }
    void turnPage(int delta);
    int pageCount() const;
    int cellsBuilt = 0;  // how often the list was rebuilt
    std::vector<CSCell*> cells() const;
};

class SkinChooseOnClick : public Behaviour {
  public:
    Handle<GameObject> gobj;  // the clicked cell
    void OnClick(int i);
    void OnClickSkin();
};

// Closes a skin panel: hides the grandparent of the control it sits on.
class HideSkinUI : public Behaviour {
  public:
    void OnClick();
};

// The one core of the four ways of showing a skin; `persistentHolder` marks a holder made here to
// survive scene loads.
void showSkinModel(int id, bool persistentHolder);
NowSkinIndex* skinHolder(bool create, bool persistent, int startIndex);

}  // namespace rf
