// Floating reward pop-ups: "+n" score labels, and the reward pictures of the pumpkin. At most
// three of each kind are alive; a fourth replaces the oldest.
#pragma once

#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/templates.h"

namespace rf {

class NewAddCoreText : public Behaviour {
  public:
    Template m_template;                            // a pop-up carrying a Text widget
    std::vector<Handle<GameObject>> _ListAddScore;  // live copies, oldest first

    void AddText(int nScore);
};

class NewAddNanGuaReward : public Behaviour {
  public:
    Template m_template;  // a pop-up carrying an Image widget
    std::vector<Handle<GameObject>> _List;
    std::vector<SpriteRef>
        m_SpriteList;  // boost, flash, spirit, revivemoney, frank, lihua, vampire

    void Add(const std::string& spriteName);
    static int spriteIndex(const std::string& name);
};

// Removes its pop-up once its clip has played.
class HideOnAnimationEnd : public Behaviour {
  public:
    Handle<Animation> anim;
    std::string strName;
    bool isPlay = false;
    void update() override;
};

class PlayAnimationOnstart : public Behaviour {
  public:
    Handle<Animation> m_anim;
    std::string m_name;
    void start() override;
};

class ActiveSelf : public Behaviour {
  public:
    void OnClick();
};

}  // namespace rf
