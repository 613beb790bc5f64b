/*
 * Builds one message box for all messages and stores its parts in UI, so each message can reuse
 * them. The box has two sets of buttons over the same bottom strip, Yes with No or a single OK,
 * and starts with only OK visible. A small component on the canvas root uses the box to confirm a
 * data wipe.
 */
#include "frontend/UI.h"
#include "scene/canvas/Icons.h"
#include "scene/canvas/Panels.h"

namespace rf::canvas {

namespace {

// After a data wipe the fresh canvas says so once.
class DeletedNotice : public Behaviour {
  public:
    void start() override {
        if (!UI::dataJustDeleted) return;
        // The flag is static, so it carries over from one canvas to the next. Clearing it here
        // keeps a later canvas from repeating the notice.
        UI::dataJustDeleted = false;
        if (UI* u = UI::Instance()) u->MessageBox("DATA_DELETED", "", nullptr);
    }
};

}  // namespace

void buildMessageBox(CanvasRefs& c) {
    UI& u = c.ui;
    Modal box = modal(c, "messagebox", {860, 680});
    u.messagebox = box.root;
    Transform* card = box.body();
    u.messageBG = ui::panel(c.scene, card, "messageBG",
                            {.anchor = {0.5f, 1}, .pos = {0, -16}, .size = {828, 8}}, kAccent, 4);
    Text* title =
        label(c, card, "messageTitle", {.anchor = {0.5f, 1}, .pos = {0, -90}, .size = {760, 90}},
              "", style::heading);
    title->gameObject()->setActive(false);
    u.messageTitle = title;
    u.messageText =
        label(c, card, "messageText", {.anchor = {0.5f, 0.5f}, .pos = {0, 30}, .size = {760, 260}},
              "", {.size = 48});
    Image* icon = iconImage(c, card, "messageICON",
                            {.anchor = {0.5f, 1}, .pos = {0, -90}, .size = {140, 140}}, Icon::Gift);
    // The icon and the title share the place at -90, so showing both would overlap them.
    icon->gameObject()->setActive(false);
    u.messageICON = icon;
    // Yes and No are built without an action (nullptr) and are hidden below.
    u.messageYes =
        button(c, card, "messageYes", {.anchor = {0.5f, 0}, .pos = {-190, 90}, .size = {340, 130}},
               tr("YES"), {.fill = kGood, .text = Color::white(), .size = 50}, nullptr);
    u.messageNo =
        button(c, card, "messageNo", {.anchor = {0.5f, 0}, .pos = {190, 90}, .size = {340, 130}},
               tr("NO"), {.fill = kWarn, .text = Color::white(), .size = 50}, nullptr);
    u.messageYes->gameObject()->setActive(false);
    u.messageNo->gameObject()->setActive(false);
    u.messageClose =
        button(c, card, "messageClose", {.anchor = {0.5f, 0}, .pos = {0, 90}, .size = {380, 130}},
               tr("OK"), {.fill = kAccent, .text = kInk, .size = 50},
               c.onUi([](UI& x) { x.CloseMessageBox(1); }))
            ->gameObject();
    // On the canvas root rather than the box, because the box is switched off on the next line and
    // the notice must run while it is closed.
    c.root->gameObject()->addComponent<DeletedNotice>();
    box.root->setActive(false);
}

}  // namespace rf::canvas
