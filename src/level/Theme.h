// One visual theme: its type (which decides the decoration pieces that survive), background and
// effect templates, ambient light and the materials it gives ring pieces and column segments.
// Any material or template may be absent; an absent one is simply not applied.
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/render.h"
#include "platform/templates.h"

namespace rf {

enum class ThemeType {
    Defualt = 0,
    Boli = 1,
    Cake = 2,
    TaiKong = 3,
    ChenShi = 4,
    ShuiGuo = 5,
    ShuiGuo_HuoLongGuo = 6
};

class Theme : public Component {
  public:
    ThemeType m_ThemeType = ThemeType::Defualt;
    Template m_BackGround;
    Template m_Effect;
    MaterialRef m_ClinderMat;
    MaterialRef m_Panzi;     // ordinary pieces ("Untagged")
    MaterialRef x_Panzi;     // pieces tagged "chenshi"
    MaterialRef m_DiePanzi;  // deadly pieces ("Fail")
    Color m_baseLight{0.55f, 0.55f, 0.6f, 1.0f};
    Color m_ThemeLight{0, 0, 0, 0};  // (0, 0, 0, 0) means "use m_baseLight"
};

}  // namespace rf
