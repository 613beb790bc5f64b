/*
 * Builds the reward and offer panels, the house advert and the hell stage cell from plates, labels
 * and buttons. Each builder lays out the objects, hands the parts that change later to a component
 * as fields, and leaves the panel hidden; the components hold the logic. Presses reach them
 * through handles, so a button that outlives its target does nothing. The buttons that open the
 * timed offer and the seven-day panel hang on the menu if UI already holds one, otherwise on the
 * canvas root, so the menu has to be built first for them to land there.
 */
#include "scene/canvas/OfferPanels.h"

#include <string>

#include "ads/HouseAdCard.h"
#include "frontend/Activity7day.h"
#include "frontend/GiftShop.h"
#include "frontend/TimeCountDownShowGift.h"
#include "frontend/UI.h"
#include "profile/HellStage.h"
#include "profile/ReviveOffers.h"

namespace rf::canvas {

namespace {

const Color kHell = Color::hex(0x9d0208);
const Color kHellDeep = Color::hex(0x370617);
const Color kReceived = Color::hex(0x2a9d8f);

// Takes the scene from the canvas refs to keep the calls below short. A radius of half the side
// turns a square into a disc, which is how the coins and balls are drawn.
GameObject* plate(const CanvasRefs& c, Transform* parent, const std::string& name, const Box& box,
                  Color color, float radius) {
    return ui::panel(c.scene, parent, name, box, color, radius);
}

// A button whose press calls `f` on component T of `target` while both are alive.
template <class T>
std::function<void()> on(T* target, void (T::*f)()) {
    // The press keeps a handle, not the raw pointer, since the component may be destroyed before
    // the button.
    Handle<T> h(target);
    return [h, f] {
        if (T* t = h.get()) (t->*f)();
    };
}

// The offer-only row of pack `nid` in the gift table, or null.
const GiftItemConfigInstanceCSV* offerRow(int nid) {
    GiftShopConfig* table = GiftShopConfig::instance();
    if (!table) return nullptr;
    for (const auto& row : table->_Gifts) {
        // A row with the same nID but another type is passed over, and the first match wins. The
        // result points into _Gifts, so read it at once and do not keep it.
        if (row.nID == nid && row.nType == 4) return &row;
    }
    return nullptr;
}

}  // namespace

// ---- hell stage cell -------------------------------------------------------------------------

Template hellStageCell() {
    // The lambda captures nothing and gets its scene as an argument, so a cell does not depend on
    // the canvas being built. Texts such as "1" and "0%" are start values; StageCell holds the
    // labels that change.
    return Template("hell.stageCell", [](Scene& s) {
        GameObject* o = s.createObject("stageCell");
        auto* rt = o->addComponent<RectTransform>();
        rt->sizeDelta = {420, 140};
        auto* bg = o->addComponent<Image>();
        bg->color = kPanelEdge;
        bg->cornerRadius = 30;
        auto* cell = o->addComponent<StageCell>();
        o->addComponent<SkinStageCheck>();
        Transform* t = &o->transform();
        ui::panel(s, t, "badge", {.anchor = {0, 0.5f}, .pos = {58, 8}, .size = {84, 84}}, kHell,
                  42);
        // Uses the same box as the badge and is created after it, so the number is centred on the
        // disc and drawn over it.
        cell->number =
            ui::label(s, t, "number", {.anchor = {0, 0.5f}, .pos = {58, 8}, .size = {84, 84}}, "1",
                      42, Color::white(), TextAnchor::MiddleCenter, true);
        cell->name =
            ui::label(s, t, "name", {.anchor = {0, 1}, .pos = {205, -34}, .size = {200, 48}}, "",
                      30, Color::white(), TextAnchor::MiddleLeft, true);
        cell->desc =
            ui::label(s, t, "desc", {.anchor = {0, 1}, .pos = {205, -86}, .size = {200, 56}}, "",
                      22, Color{1, 1, 1, 0.7f}, TextAnchor::MiddleLeft);
        ui::label(s, t, "bestCaption", {.anchor = {1, 1}, .pos = {-58, -30}, .size = {110, 32}},
                  tr("STAGE_BEST"), 22, Color{1, 1, 1, 0.6f});
        cell->rate =
            ui::label(s, t, "rate", {.anchor = {1, 0.5f}, .pos = {-58, 0}, .size = {110, 60}}, "0%",
                      42, kAccent, TextAnchor::MiddleCenter, true);
        ui::panel(s, t, "rateTrack", {.anchor = {0.5f, 0}, .pos = {0, 12}, .size = {380, 8}},
                  Color{1, 1, 1, 0.12f}, 4);
        // Lies exactly over the track and is uncovered from one side by fillAmount, which runs
        // from 0 to 1: at 0.25 it shows 95 of its 380 units. Keep the two boxes equal, or the bar
        // will no longer match its track.
        Image* bar = ui::image(s, t, "rateBar",
                               {.anchor = {0.5f, 0}, .pos = {0, 12}, .size = {380, 8}}, kAccent, 4);
        bar->type = ImageType::Filled;
        bar->fillMethod = FillMethod::Horizontal;
        bar->fillAmount = 0;
        cell->rateBar = bar;
        // Taps are read by the list (a drag scrolls it); no part of the cell is a button.
        return o;
    });
}

// ---- seven-day panel ---------------------------------------------------------------------------

void buildSevenDayPanel(CanvasRefs& c) {
    Modal m = modal(c, "7day", {980, 1560});
    // The component sits on the root, which is also the object hidden at the end. The menu button
    // finds it through SevenDayPanel::find(), not through a stored pointer.
    auto* panel = m.root->addComponent<SevenDayPanel>();
    m.root->addComponent<Activity7dayConfig>();
    Transform* card = m.body();
    label(c, card, "title", {.anchor = {0.5f, 1}, .pos = {0, -95}, .size = {900, 100}},
          tr("SEVEN_DAY_TITLE"), style::title);
    label(c, card, "subtitle", {.anchor = {0.5f, 1}, .pos = {0, -175}, .size = {900, 60}},
          tr("SEVEN_DAY_TEXT"), style::caption);
    // Days 1 to 6 form two rows of three; day 7 is a wide cell below them.
    for (int d = 1; d <= 7; ++d) {
        const bool wide = d == 7;
        // The column is (d - 1) % 3 and the row on the next line is (d - 1) / 3. Day 5 gives
        // column 1 and row 1, so it stands at x 0 and y -770. Day 7 skips this and takes its fixed
        // place.
        const float x = wide ? 0.0f : -300.0f + 300.0f * static_cast<float>((d - 1) % 3);
        const float y = wide ? -1210.0f : -400.0f - 370.0f * static_cast<float>((d - 1) / 3);
        const Vec2 size = wide ? Vec2{880, 300} : Vec2{280, 340};
        // The slot is fully clear and only fixes the day's place and size. Its name is the bare
        // day number, "1" to "7", and the visible cell is a child stretched over it.
        GameObject* slot =
            plate(c, card, std::to_string(d), {.anchor = {0.5f, 1}, .pos = {x, y}, .size = size},
                  Color::clear(), 0);
        GameObject* cellObj =
            plate(c, &slot->transform(), "cell", {.size = {0, 0}, .stretch = true}, kPanelEdge, 36);
        Transform* cell = &cellObj->transform();
        label(c, cell, "Text_has_get", {.anchor = {0.5f, 1}, .pos = {0, -42}, .size = {260, 56}},
              d == 7 ? tr("7_DAY") : tr("X_DAY", std::to_string(d)), {.size = 40, .bold = true});
        GameObject* notGot = layer(c, cell, "HasNotGet");
        label(c, &notGot->transform(), "Text_has_not_get",
              {.anchor = {0.5f, 1}, .pos = {0, -42}, .size = {260, 56}},
              d == 7 ? tr("7_DAY") : tr("X_DAY", std::to_string(d)), {.size = 40, .bold = true});
        notGot->setActive(false);  // the same day label; the visible one is Text_has_get
        // The reward: a revive coin with its count.
        const float coin = wide ? 120.0f : 90.0f;
        plate(c, cell, "coin",
              {.anchor = {0.5f, 0.5f},
               .pos = {wide ? -90.0f : 0.0f, wide ? 45.0f : 20.0f},
               .size = {coin, coin}},
              kWarn, coin / 2);
        // The plus sign uses the coin's own box, so move both together. Its font is 60% of the
        // coin's side: 72 for the coin of 120 on day 7, 54 for the coins of 90.
        label(c, cell, "coinMark",
              {.anchor = {0.5f, 0.5f},
               .pos = {wide ? -90.0f : 0.0f, wide ? 45.0f : 20.0f},
               .size = {coin, coin}},
              "+", {.size = static_cast<int>(coin * 0.6f), .bold = true});
        label(c, cell, "count",
              {.anchor = {0.5f, 0},
               .pos = {wide ? 90.0f : 0.0f, wide ? 190.0f : 90.0f},
               .size = {220, 70}},
              "x1", {.size = 52, .color = kAccent, .bold = true, .outline = true});
        if (wide) {
            label(c, cell, "loopHint", {.anchor = {0.5f, 0}, .pos = {0, 95}, .size = {820, 50}},
                  tr("SEVEN_DAY_LOOP"), style::caption);
        }
        // The mask, the received mark and the today strip are created after the reward so that
        // they are drawn over it.
        GameObject* mask =
            plate(c, cell, "mengban", {.size = {0, 0}, .stretch = true}, Color{0, 0, 0, 0.55f}, 36);
        // The mask covers the whole cell, so it must not catch touches meant for what lies below.
        mask->getComponent<Image>()->raycastTarget = false;
        GameObject* got =
            plate(c, cell, "picHasGot", {.anchor = {0.5f, 0.5f}, .pos = {0, 0}, .size = {130, 130}},
                  kReceived, 65);
        label(c, &got->transform(), "tick", {.size = {0, 0}, .stretch = true}, tr("RECEIVED_MARK"),
              {.size = 40, .bold = true});
        // The strip is 24 narrower than the cell, 12 on each side: 256 wide on a normal day, 856
        // on day 7.
        GameObject* nice =
            plate(c, cell, "nice", {.anchor = {0.5f, 0}, .pos = {0, 26}, .size = {size.x - 24, 44}},
                  kAccent, 22);
        label(c, &nice->transform(), "today", {.size = {0, 0}, .stretch = true}, tr("TODAY"),
              {.size = 30, .color = kInk, .bold = true});
        // All three state marks start off, so a cell looks plain until its state is applied.
        got->setActive(false);
        nice->setActive(false);
        mask->setActive(false);
        // Added once the whole cell exists. It is handed no reference to the parts, so treat their
        // names and nesting as something it may rely on when changing the layout.
        cellObj->addComponent<Acitivity7DayInit>();
    }
    // The panel's button: white while the weekly loop reward is open, grey once it was taken.
    GameObject* holder = layer(c, &m.root->transform(), "C");
    // Hangs from a layer on the root, not from the card, so its place counts from the centre of
    // that layer, while the titles and day slots are measured down from the card's top.
    button(c, &holder->transform(), "button",
           {.anchor = {0.5f, 0.5f}, .pos = {0, -700}, .size = {480, 130}}, tr("CONTINUE"),
           {.fill = Color::white(), .text = kInk, .size = 56}, on(panel, &SevenDayPanel::Close));
    m.root->setActive(false);
}

// ---- timed offer -------------------------------------------------------------------------------

void buildTimedOffer(CanvasRefs& c) {
    // The packs come from the gift table; the shop may not have put one in the scene yet.
    if (!c.scene.findObjectOfType<GiftShopConfig>(true))
        c.scene.createObject("giftTable", c.root)->addComponent<GiftShopConfig>();
    Modal m = modal(c, "giftOffer", {960, 1500});
    // Lives on the panel's root and gets three clock labels in all: the large one here and one in
    // each pack.
    auto* offer = m.root->addComponent<TimeCountDownShowGift>();
    Transform* card = m.body();
    plate(c, card, "ribbon", {.anchor = {0.5f, 1}, .pos = {0, -100}, .size = {960, 150}}, kWarn, 0);
    label(c, card, "title", {.anchor = {0.5f, 1}, .pos = {0, -100}, .size = {900, 110}},
          tr("OFFER_TITLE"), style::title);
    label(c, card, "endsIn", {.anchor = {0.5f, 1}, .pos = {0, -240}, .size = {900, 60}},
          tr("OFFER_ENDS_IN"), style::caption);
    offer->timeLeft =
        label(c, card, "timeLeft", {.anchor = {0.5f, 1}, .pos = {0, -320}, .size = {900, 110}},
              "00:15:00", {.size = 96, .color = kAccent, .bold = true, .outline = true});
    // One entry per pack: nid finds the table row and is what the buy button passes on, key is the
    // text key of the name, and y is the plate's place below the card's top.
    struct PackView {
        int nid;
        const char* key;
        Color ball;
        float y;
    };
    // Plates are 360 high and their places differ by 390, which leaves 30 between them. The order
    // matters too, because the loop picks the clock field by index.
    const PackView packs[] = {
        {TimeCountDownShowGift::kPackA, "OFFER_PACK_A", Color::hex(0x9bf6ff), -620},
        {TimeCountDownShowGift::kPackB, "OFFER_PACK_B", Color::hex(0xffd6a5), -1010}};
    // Copied into both buy buttons, so a press after the offer is gone does nothing.
    Handle<TimeCountDownShowGift> h(offer);
    // The count is tied to the array above and to the two clock fields below. A third pack would
    // need its own field and more room on the card.
    for (size_t i = 0; i < 2; ++i) {
        const PackView& p = packs[i];
        GameObject* pc =
            plate(c, card, "pack" + std::to_string(p.nid),
                  {.anchor = {0.5f, 1}, .pos = {0, p.y}, .size = {860, 360}}, kPanelEdge, 40);
        Transform* pt = &pc->transform();
        // The skin the pack holds, drawn as the ball itself with a highlight.
        plate(c, pt, "ball", {.anchor = {0, 0.5f}, .pos = {150, 0}, .size = {200, 200}}, p.ball,
              100);
        plate(c, pt, "shine", {.anchor = {0, 0.5f}, .pos = {115, 40}, .size = {60, 60}},
              Color{1, 1, 1, 0.7f}, 30);
        label(c, pt, "name", {.anchor = {0, 1}, .pos = {540, -70}, .size = {460, 70}}, tr(p.key),
              {.size = 50, .bold = true});
        // Looked up once, while the panel is built, so a later change in the table does not reach
        // this label. Without a table or a matching row the price reads "?", and the pack is still
        // laid out.
        const GiftItemConfigInstanceCSV* row = offerRow(p.nid);
        const std::string price = row ? std::to_string(row->money.usecrown) : "?";
        label(c, pt, "price", {.anchor = {0, 1}, .pos = {540, -140}, .size = {460, 60}},
              tr("OFFER_PRICE", price), {.size = 42, .color = kAccent});
        Text* clock =
            label(c, pt, "clock", {.anchor = {0, 0}, .pos = {540, 150}, .size = {460, 50}}, "",
                  style::caption);
        // The first pack's clock goes to timeLeft2 and the second's to timeLeft3; timeLeft is the
        // large one above.
        if (i == 0) offer->timeLeft2 = clock;
        if (i == 1) offer->timeLeft3 = clock;
        // The press must capture the number itself: p refers to a local array that is gone when
        // the builder returns.
        const int nid = p.nid;
        button(c, pt, "buy", {.anchor = {0, 0}, .pos = {540, 70}, .size = {340, 110}}, tr("BUY"),
               style::positive, [h, nid] {
                   if (TimeCountDownShowGift* g = h.get()) g->buyPack(nid);
               });
    }
    // Only hides the root. Nothing is destroyed, so the panel can be opened again from the
    // launcher's button.
    Button* close =
        button(c, card, "close", {.anchor = {0.5f, 0}, .pos = {0, 100}, .size = {420, 130}},
               tr("LATER"), style::neutral, [r = Handle<GameObject>(m.root)] {
                   if (GameObject* o = r.get()) o->setActive(false);
               });
    offer->_close = close->gameObject();

    // The menu's button to the offer, shown while it runs, and the launcher that opens it.
    GameObject* menu = c.ui.mainScence.get();
    // Without a menu the button goes on the canvas root, where it no longer appears and disappears
    // with the menu screen.
    Transform* mt = menu ? &menu->transform() : c.root;
    // On the canvas root, because it has to work while the offer's own root is hidden. It holds
    // that root, the menu button and the button's clock.
    auto* launcher = c.root->gameObject()->addComponent<GiftOfferLauncher>();
    launcher->offer = m.root;
    Button* ob =
        button(c, mt, "offerButton", {.anchor = {1, 0.5f}, .pos = {-110, 120}, .size = {170, 170}},
               tr("OFFER_BUTTON"), {.fill = kWarn, .text = Color::white(), .size = 30},
               on(launcher, &GiftOfferLauncher::OpenOffer));
    launcher->offerButton = ob->gameObject();
    launcher->offerButtonTime = label(
        c, &ob->transform(), "time", {.anchor = {0.5f, 0}, .pos = {0, -30}, .size = {200, 44}}, "",
        {.size = 32, .color = kAccent, .bold = true, .outline = true});
    ob->gameObject()->setActive(false);
    m.root->setActive(false);
}

// ---- revive offers
// ---------------------------------------------------------------------------------

void buildReviveOffers(CanvasRefs& c) {
    // The hourly revive-money offer; the check that shows it sits on the canvas, whose children
    // are the offer and the seven-day panel.
    Modal hourly = modal(c, "AnChanceToGetRevive", {860, 900});
    auto* see = hourly.root->addComponent<seeAdGetRevive>();
    Transform* hc = hourly.body();
    label(c, hc, "title", {.anchor = {0.5f, 1}, .pos = {0, -100}, .size = {800, 100}},
          tr("HOURLY_TITLE"), style::title);
    plate(c, hc, "coin", {.anchor = {0.5f, 1}, .pos = {0, -300}, .size = {200, 200}}, kWarn, 100);
    // The 3 is written by hand here and again in the text below. Neither reads it from
    // seeAdGetRevive, so keep both in step with the reward.
    label(c, hc, "coinCount", {.anchor = {0.5f, 1}, .pos = {0, -300}, .size = {200, 200}}, "+3",
          {.size = 80, .bold = true});
    label(c, hc, "text", {.anchor = {0.5f, 1}, .pos = {0, -500}, .size = {780, 130}},
          tr("HOURLY_TEXT", "3"), style::body);
    // Two handles, because the component and the panel's root are separate targets: "watch" needs
    // both, "later" only the root.
    Handle<seeAdGetRevive> hs(see);
    Handle<GameObject> hr(hourly.root);
    button(c, hc, "watch", {.anchor = {0.5f, 0}, .pos = {-190, 100}, .size = {340, 130}},
           tr("WATCH_AD"), style::positive, [hs, hr] {
               // The panel goes away before the component is called. Hiding only switches the root
               // off, so the component on it still exists for the next line.
               if (GameObject* o = hr.get()) o->setActive(false);
               if (seeAdGetRevive* s = hs.get()) s->onClick(true);
           });
    button(c, hc, "later", {.anchor = {0.5f, 0}, .pos = {190, 100}, .size = {340, 130}},
           tr("LATER"), style::neutral, [hr] {
               if (GameObject* o = hr.get()) o->setActive(false);
           });
    hourly.root->setActive(false);
    c.root->gameObject()->addComponent<M_ChanceToGetReviveShowCheck>();

    // The guided revive over the fail panel.
    Modal guide = modal(c, "reviveGuide", {860, 820});
    Transform* gc = guide.body();
    // Two components share this panel: this one, on the card, holds the two labels that can
    // change, and guidRevive, on the root, takes the press.
    auto* labels = guide.card->addComponent<FirstReviveInit>();
    label(c, gc, "title", {.anchor = {0.5f, 1}, .pos = {0, -100}, .size = {800, 100}},
          tr("GUIDE_TITLE"), style::title);
    // "80%" here and "(-1)" below are start values; FirstReviveInit holds both labels so that it
    // can rewrite them.
    labels->m_per = label(c, gc, "per", {.anchor = {0.5f, 1}, .pos = {0, -260}, .size = {800, 170}},
                          "80%", style::big);
    label(c, gc, "text", {.anchor = {0.5f, 1}, .pos = {0, -420}, .size = {780, 100}},
          tr("GUIDE_TEXT"), style::body);
    auto* guided = guide.root->addComponent<guidRevive>();
    Button* rv =
        button(c, gc, "revive", {.anchor = {0.5f, 0}, .pos = {-190, 100}, .size = {340, 140}},
               tr("REVIVE"), style::primary, on(guided, &guidRevive::OnClick));
    // A child of the revive button, so the cost moves with it and is drawn on its face near the
    // lower edge.
    labels->m_pay =
        label(c, &rv->transform(), "pay", {.anchor = {0.5f, 0}, .pos = {0, 18}, .size = {300, 40}},
              "(-1)", {.size = 32, .color = kInk});
    // Refusing only hides the guide; no component is told about it.
    Handle<GameObject> hg(guide.root);
    button(c, gc, "no", {.anchor = {0.5f, 0}, .pos = {190, 100}, .size = {340, 140}},
           tr("NO_THANKS"), style::neutral, [hg] {
               if (GameObject* o = hg.get()) o->setActive(false);
           });
    guide.root->setActive(false);

    // The menu's button to the seven-day panel.
    GameObject* menu = c.ui.mainScence.get();
    Transform* mt = menu ? &menu->transform() : c.root;
    // The press captures nothing and looks the panel up at that moment, so it does not matter
    // which of the two is built first. If no panel is found, the press does nothing.
    button(c, mt, "sevenDayButton", {.anchor = {0, 0.5f}, .pos = {110, 120}, .size = {170, 170}},
           tr("SEVEN_DAY_BUTTON"), {.fill = kGood, .text = Color::white(), .size = 30}, [] {
               if (SevenDayPanel* p = SevenDayPanel::find()) p->Open();
           });
}

// ---- the house advert
// ------------------------------------------------------------------------------

void buildHouseAdvert(CanvasRefs& c) {
    // The host stays active (it draws nothing) so the card's component runs every frame.
    GameObject* host = layer(c, c.root, "houseAdvert");
    auto* card = host->addComponent<HouseAdCard>();
    // Stretched over the whole host with an opaque colour, so it hides the canvas behind it. This
    // is the object to switch on and off, not the host.
    GameObject* sheet = plate(c, &host->transform(), "card", {.size = {0, 0}, .stretch = true},
                              Color::hex(0x0b0d17), 0);
    card->card = sheet;
    Transform* t = &sheet->transform();
    plate(c, t, "tag", {.anchor = {0, 1}, .pos = {130, -90}, .size = {200, 64}},
          Color{1, 1, 1, 0.15f}, 32);
    label(c, t, "tagText", {.anchor = {0, 1}, .pos = {130, -90}, .size = {200, 64}}, tr("AD_HOUSE"),
          {.size = 32, .color = kSoft, .bold = true});

    // The promo's stage: a lit plate the art stands on.
    plate(c, t, "stage", {.anchor = {0.5f, 0.62f}, .pos = {0, -20}, .size = {1000, 980}},
          Color::hex(0x1b2140), 60);
    plate(c, t, "glow", {.anchor = {0.5f, 0.62f}, .pos = {0, 0}, .size = {640, 640}},
          Color::hex(0x262f5a), 320);
    plate(c, t, "strip", {.anchor = {0.5f, 0}, .pos = {0, 0}, .size = {1080, 640}},
          Color::hex(0x121629), 0);
    // Promo art: a skin (a row of balls) or hell mode (a red tower of rings).
    GameObject* skin = layer(c, t, "skinPromo");
    const Color balls[] = {Color::hex(0x9bf6ff), Color::hex(0xffd6a5), Color::hex(0xcaffbf),
                           Color::hex(0xbdb2ff), Color::hex(0xffadad)};
    // Centres run from -400 to 400 in steps of 200. The middle ball is 300 wide and the others 150
    // and 60 lower, so it overlaps its neighbours: it spans -150 to 150 while the next one starts
    // at 125. Later balls are drawn over earlier ones.
    for (int i = 0; i < 5; ++i) {
        const float x = -400.0f + 200.0f * static_cast<float>(i);
        const float r = i == 2 ? 300.0f : 150.0f;
        plate(c, &skin->transform(), "ball" + std::to_string(i),
              {.anchor = {0.5f, 0.62f}, .pos = {x, i == 2 ? 0.0f : -60.0f}, .size = {r, r}},
              balls[i], r / 2);
        // The highlight scales with the ball and sits up and to the left of its centre. For the
        // middle ball, with r 300, it is 84 wide and shifted 54 left and 60 up.
        plate(c, &skin->transform(), "shine" + std::to_string(i),
              {.anchor = {0.5f, 0.62f},
               .pos = {x - r * 0.18f, (i == 2 ? 0.0f : -60.0f) + r * 0.2f},
               .size = {r * 0.28f, r * 0.28f}},
              Color{1, 1, 1, 0.75f}, r * 0.14f);
    }
    card->skinPromo = skin;
    GameObject* hell = layer(c, t, "hellPromo");
    plate(c, &hell->transform(), "column",
          {.anchor = {0.5f, 0.62f}, .pos = {0, -40}, .size = {120, 700}}, kHellDeep, 20);
    // Rings go from the top down and get narrower: 520 wide at height 280 for the first, 320 wide
    // at -320 for the sixth. Colours alternate by index.
    for (int i = 0; i < 6; ++i) {
        const float w = 520.0f - 40.0f * static_cast<float>(i);
        plate(c, &hell->transform(), "ring" + std::to_string(i),
              {.anchor = {0.5f, 0.62f},
               .pos = {0, 280.0f - 120.0f * static_cast<float>(i)},
               .size = {w, 56}},
              i % 2 == 0 ? kHell : kWarn, 28);
    }
    // Its centre at 350 and radius of 45 put its lowest point at 305, just inside the top ring,
    // whose upper edge is at 308, so it seems to rest on the ring.
    plate(c, &hell->transform(), "ball",
          {.anchor = {0.5f, 0.62f}, .pos = {90, 350}, .size = {90, 90}}, kAccent, 45);
    card->hellPromo = hell;

    // Title, body and countdown start empty; the card component holds the labels to fill them for
    // the promo being shown.
    card->title =
        label(c, t, "title", {.anchor = {0.5f, 0.32f}, .pos = {0, 40}, .size = {1000, 120}}, "",
              {.size = 90, .bold = true, .outline = true});
    card->body = label(c, t, "body", {.anchor = {0.5f, 0.32f}, .pos = {0, -80}, .size = {900, 130}},
                       "", style::body);
    plate(c, t, "ringTrack", {.anchor = {0.5f, 0}, .pos = {0, 420}, .size = {150, 150}},
          Color{1, 1, 1, 0.12f}, 75);
    // Same box as the track, so the two circles match. The fill goes round the full circle, and
    // its amount is not set here, unlike the stage cell's bar, which starts at 0.
    Image* ring =
        ui::image(c.scene, t, "ring", {.anchor = {0.5f, 0}, .pos = {0, 420}, .size = {150, 150}},
                  kAccent, 75);
    ring->type = ImageType::Filled;
    ring->fillMethod = FillMethod::Radial360;
    card->ring = ring;
    card->countdown =
        label(c, t, "countdown", {.anchor = {0.5f, 0}, .pos = {0, 300}, .size = {900, 70}}, "",
              {.size = 48, .color = kSoft});
    Button* close =
        button(c, t, "close", {.anchor = {0.5f, 0}, .pos = {0, 150}, .size = {560, 130}},
               tr("AD_CLOSE"), style::neutral, on(card, &HouseAdCard::OnClose));
    // The button's object and its label are stored apart, so the component can switch the one and
    // rewrite the other.
    card->closeButton = close->gameObject();
    // Child 0 of a button is its label. Were there no child, closeLabel would simply stay unset.
    if (Transform* l = close->transform().child(0))
        card->closeLabel = l->gameObject()->getComponent<Text>();
    // Hides the sheet only. Switching off the host as well would stop the component that has to
    // bring the sheet back.
    sheet->setActive(false);
}

}  // namespace rf::canvas
