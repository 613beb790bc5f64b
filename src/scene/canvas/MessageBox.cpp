#include "frontend/UI.h"
#include "scene/canvas/Panels.h"

namespace rf::canvas {

void buildMessageBox(CanvasRefs& c) {
    UI& u = c.ui;
    Modal box = modal(c, "messagebox", {860, 640});
    u.messagebox = box.root;
    Transform* card = box.body();
    u.messageBG = ui::panel(c.scene, card, "messageBG", {.size = {0, 0}, .stretch = true}, Color{1, 1, 1, 0.04f}, 60);
    Text* title = label(c, card, "messageTitle", {.anchor = {0.5f, 1}, .pos = {0, -90}, .size = {760, 90}}, "", style::heading);
    title->gameObject()->setActive(false);
    u.messageTitle = title;
    u.messageText = label(c, card, "messageText", {.anchor = {0.5f, 0.5f}, .pos = {0, 40}, .size = {760, 260}}, "", {.size = 52});
    Image* icon = ui::image(c.scene, card, "messageICON", {.anchor = {0.5f, 1}, .pos = {0, -60}, .size = {140, 140}}, kAccent, 70);
    icon->gameObject()->setActive(false);
    u.messageICON = icon;
    u.messageYes = button(c, card, "messageYes", {.anchor = {0.5f, 0}, .pos = {-190, 100}, .size = {340, 130}}, "Yes",
                          {.fill = kGood, .text = Color::white(), .size = 52}, nullptr);
    u.messageNo = button(c, card, "messageNo", {.anchor = {0.5f, 0}, .pos = {190, 100}, .size = {340, 130}}, "No",
                         {.fill = kWarn, .text = Color::white(), .size = 52}, nullptr);
    u.messageYes->gameObject()->setActive(false);
    u.messageNo->gameObject()->setActive(false);
    u.messageClose = button(c, card, "messageClose", {.anchor = {0.5f, 0}, .pos = {0, 100}, .size = {380, 130}}, "OK",
                            {.fill = kAccent, .text = kInk, .size = 52}, c.onUi([](UI& x) { x.CloseMessageBox(1); }))
                         ->gameObject();
    box.root->setActive(false);
}

}  // namespace rf::canvas
