// Colour schemes: each scheme recolours a handful of shared materials (the ball, ordinary and
// deadly ring pieces, the column, the background, the ball's trails). It also makes the first
// and the final choice of the level's theme.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/render.h"

namespace rf {

class colorManager : public Behaviour {
  public:
    static constexpr int kSchemeCount = 10;

    int color = 0;
    int shift = 0;
    bool isGlowing = false;
    MaterialRef mcRef;
    std::vector<MaterialRef> mcC;
    MaterialRef mcRefSuper;
    MaterialRef mcRefTransp;
    MaterialRef platformRef;
    std::vector<MaterialRef> platform;
    MaterialRef baseCylinderRef;
    std::vector<MaterialRef> baseCylinder;
    MaterialRef badassRef;
    std::vector<MaterialRef> BadassRefList;
    MaterialRef backgroundRef;
    std::vector<MaterialRef> background;
    MaterialRef trailRef;
    MaterialRef trailGlobal;
    Handle<SpriteRenderer> spot;

    // Starts before the other components of the scene: the theme it chooses dresses the first
    // platform when Base starts.
    int executionOrder() const override { return -1; }
    void start() override;
    void ChangeThemes();
    void ChangeColor();
    static void ChangeColor(Material& matRef, const Material& mat);
    void HuiseOn();
    void HuiseOff();

  private:
    void applyScheme(int k, bool withSpot);
};

class TextureChanger : public Behaviour {
  public:
    MaterialRef mat;
    TextureRef texturte;
    void start() override;
};

}  // namespace rf
