// What every panel builder of the canvas shares: the references a panel wires itself to, the
// style definitions of labels, buttons and cards, and the lookup of shown text in the
// localisation table. Panels are laid out in reference pixels of a 1080-wide portrait canvas.
#pragma once

#include <functional>
#include <string>

#include "platform/scene.h"
#include "platform/ui.h"
#include "scene/Framing.h"
#include "scene/UiBuilder.h"

namespace rf {

class mc;
class Base;
class UI;
class startGameWithAnimation;

namespace canvas {

using ui::Box;

// ---- palette -------------------------------------------------------------------------------
inline const Color kPanel = Color::hex(0x0f1220);  // card body: opaque, so nothing shows through
inline const Color kPanelEdge = Color::hex(0x1e2438);  // inner plates and bars on a card
inline const Color kDim{0, 0, 0, 0.62f};               // backdrop behind a card
inline const Color kAccent = Color::hex(0xffc93c);
inline const Color kGood = Color::hex(0x2ec4b6);
inline const Color kWarn = Color::hex(0xef476f);
inline const Color kCalm = Color::hex(0x577590);
inline const Color kInk = Color::hex(0x1d1d2c);  // text on light buttons
inline const Color kSoft{1, 1, 1, 0.85f};

// ---- styles --------------------------------------------------------------------------------
struct LabelStyle {
    int size = 48;
    Color color = Color::white();
    bool bold = false;
    bool outline = false;
    TextAnchor align = TextAnchor::MiddleCenter;
};

struct ButtonStyle {
    Color fill = kAccent;
    Color text = kInk;
    int size = 52;
    float radius = -1;  // < 0: fully rounded ends
};

struct CardStyle {
    Color fill = kPanel;
    Color backdrop = kDim;  // clear: no backdrop
    float radius = 60;
};

namespace style {
inline const LabelStyle title{.size = 76, .color = Color::white(), .bold = true};
inline const LabelStyle heading{.size = 60, .color = kAccent, .bold = true};
inline const LabelStyle body{.size = 48, .color = Color::white()};
inline const LabelStyle caption{.size = 40, .color = kSoft};
inline const LabelStyle value{.size = 56, .color = Color::white(), .bold = true};
inline const LabelStyle big{.size = 150, .color = Color::white(), .bold = true};

inline const ButtonStyle primary{.fill = kAccent, .text = kInk, .size = 60};
inline const ButtonStyle positive{.fill = kGood, .text = Color::white(), .size = 50};
inline const ButtonStyle danger{.fill = kWarn, .text = Color::white(), .size = 50};
inline const ButtonStyle neutral{.fill = kCalm, .text = Color::white(), .size = 48};

inline const CardStyle card{};
inline const CardStyle sheet{.fill = Color::hex(0x0d0f1a), .backdrop = Color::clear(), .radius = 0};
}  // namespace style

// ---- shared references ----------------------------------------------------------------------
// One per canvas build. Panels fill the UI and ball fields that point at their widgets.
struct CanvasRefs {
    Scene& scene;
    UI& ui;
    mc& ball;
    Base& base;
    Transform* root = nullptr;                  // the canvas
    startGameWithAnimation* starter = nullptr;  // the play control, set by the menu panel
    Transform* secondHost = nullptr;            // parent of the secondary boxes (shop and the like)
    Transform* safe = nullptr;  // the safe-area layer: HUD and screens anchor to its edges

    // Runs `f` on the UI controller / ball if it is still alive when the button is pressed.
    std::function<void()> onUi(std::function<void(UI&)> f) const;
    std::function<void()> onBall(std::function<void(mc&)> f) const;
    // Starts a run through the play control (0 a level, n ≥ 1 a hell stage).
    std::function<void()> startRun(int mode) const;
};

// ---- localisation -----------------------------------------------------------------------------
// The player text of `key` in the device's language. A key the table lacks is shown as it is
// and logged once, so a missing row is visible but never blanks a label.
std::string tr(const std::string& key);
// As above with every "XXX" replaced by `x` (and "YYY" by `y` when given).
std::string tr(const std::string& key, const std::string& x);
std::string tr(const std::string& key, const std::string& x, const std::string& y);

// ---- behaviours shared by panels
// ------------------------------------------------------------------- Keeps a stretched layer
// inside the screen's safe area (notches, rounded corners, bars), so everything anchored to its
// edges stays visible on any phone.
class SafeAreaFitter : public Behaviour {
  public:
    void awake() override { fit(); }
    void update() override { fit(); }
    void fit();
};

// A label whose text is computed each frame and written when it changes (values that load
// after the canvas is built, such as the saved level).
class LiveLabel : public Behaviour {
  public:
    std::function<std::string()> source;
    void start() override { refresh(); }
    void update() override { refresh(); }
    void refresh();
};

// Shows its object for `hold` seconds after each time it is switched on, fades it over `fade`
// seconds and switches it off: a banner that never stays over the play.
class BannerFade : public Behaviour {
  public:
    float hold = 1.0f;
    float fade = 0.5f;
    void onEnable() override;
    void update() override;

  private:
    float age_ = 0.0f;
    float baseAlpha_ = -1.0f;
};

// ---- widgets ------------------------------------------------------------------------------------
// Stretches over the parent with no picture: a screen or a grouping node.
GameObject* layer(const CanvasRefs& c, Transform* parent, const std::string& name);
Text* label(const CanvasRefs& c, Transform* parent, const std::string& name, const Box& box,
            const std::string& text, const LabelStyle& st);
Button* button(const CanvasRefs& c, Transform* parent, const std::string& name, const Box& box,
               const std::string& text, const ButtonStyle& st, std::function<void()> onClick);

// A modal: a full-screen backdrop (which also swallows taps meant for what lies below) holding
// an opaque card. The backdrop is the object to show and hide; the builder hides it when done.
struct Modal {
    GameObject* root = nullptr;
    GameObject* card = nullptr;
    Transform* body() const { return &card->transform(); }
};
Modal modal(const CanvasRefs& c, const std::string& name, Vec2 cardSize,
            const CardStyle& st = style::card, Vec2 anchor = {0.5f, 0.5f});

}  // namespace canvas
}  // namespace rf
