/*
 * Builds the shop window with its skin and gift-pack tabs, the resource shop that hands out
 * stamina, coins and revive money, and the boxes that present a skin. Repeated cells are
 * registered as templates, whose factories create a cell and wire its fields; the list components
 * then fill them with data. buildShopPanels and buildSkinBoxes are the entry points, and both
 * leave their windows hidden. Listeners hold handles or look their target up at the tap, so they
 * do nothing once it is gone. Skin pictures are indexed differently from list to list, which is
 * the main thing to watch when changing them.
 */
#include "scene/canvas/ShopPanels.h"

#include <memory>

#include "data/Config.h"
#include "framework/SceneHelpers.h"
#include "frontend/GiftShop.h"
#include "frontend/NewAddNanGuaReward.h"
#include "frontend/ResourceShop.h"
#include "frontend/ShopShowControll.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "profile/Skins.h"
#include "scene/SkinPortrait.h"
#include "scene/canvas/ShopIcons.h"

namespace rf::canvas {
namespace {

// The plate colour shared by the header chips, the cells and the tab that is not open, so these
// read as one surface against the darker kSheet.
const Color kCell = Color::hex(0x1e2438);
const Color kSheet = Color::hex(0x0d0f1a);

// The currencies at the top of the shop, refreshed while it is open; each opens the resource
// shop of its kind.
class CurrencyStrip : public Behaviour {
  public:
    // Each handle is set from the label that chip() returns. A handle whose label is gone is
    // skipped in update(), so the chips can be removed one at a time.
    Handle<Text> coins, crowns, stamina, revive;
    // Copies the balances from Base's static fields on each update, so a purchase needs no call to
    // refresh the header.
    void update() override {
        auto set = [](const Handle<Text>& h, int v) {
            if (Text* t = h.get()) t->text = std::to_string(v);
        };
        set(coins, Base::currentCoin);
        set(crowns, Base::currentCrown);
        set(stamina, Base::currentSpirit);
        set(revive, Base::currentReverseMoney);
    }
};

// Draws a sprite untinted, since white leaves its colours alone, and lets taps pass through to the
// cell or button it lies on.
Image* picture(const CanvasRefs& c, Transform* parent, const std::string& name, const Box& box,
               const SpriteRef& sprite) {
    Image* img = ui::image(c.scene, parent, name, box, Color::white());
    img->sprite = sprite;
    img->raycastTarget = false;
    return img;
}

// An icon template: one picture filling its holder.
Template iconTemplate(const std::string& name, SpriteRef sprite, const std::string& badge = "") {
    // The factory captures name, sprite and badge by value because it can run long after this call
    // has returned. The name also forms the template's key, so each icon needs its own.
    return Templates::add("shop.icon." + name, [name, sprite, badge](Scene& s) {
        GameObject* o = s.createObject(name);
        auto* rt = o->addComponent<RectTransform>();
        // Anchors on opposite corners with a zero sizeDelta make the icon take the size of
        // whatever holder it is placed in, so one template serves the large skin cells and the
        // small price marks alike.
        rt->setAnchors({0, 0}, {1, 1});
        rt->sizeDelta = {0, 0};
        auto* img = o->addComponent<Image>();
        img->sprite = sprite;
        img->raycastTarget = false;
        // An empty badge adds no label, which is the case for all but the two endless icons.
        if (!badge.empty()) {
            // The endless packs: the resource's icon with an infinity mark in its corner.
            Text* t = ui::label(s, &o->transform(), "badge",
                                {.anchor = {1, 1}, .pos = {-10, -16}, .size = {90, 70}}, badge, 64,
                                kAccent, TextAnchor::MiddleCenter, true);
            t->outline = true;
        }
        return o;
    });
}

// A counter chip of the shop header: icon, number, and a "+" that opens the resource shop.
Text* chip(const CanvasRefs& c, Transform* parent, const std::string& name, float x, ShopIcon icon,
           std::function<void()> plus) {
    // The chips are placed 256 apart and are 240 wide, leaving 16 between them; a wider pill needs
    // new x values in buildShopWindow.
    GameObject* pill =
        ui::panel(c.scene, parent, name, {.anchor = {0.5f, 1}, .pos = {x, -250}, .size = {240, 96}},
                  kCell, 48);
    picture(c, &pill->transform(), "icon", {.anchor = {0, 0.5f}, .pos = {48, 0}, .size = {72, 72}},
            shopIcon(icon));
    Text* t = label(c, &pill->transform(), "value",
                    {.anchor = {0.5f, 0.5f}, .pos = {16, 0}, .size = {120, 70}}, "0",
                    {.size = 44, .bold = true});
    // An empty function means the currency cannot be topped up here: the chip gets neither a
    // button nor a "+". The crown chip uses this.
    if (plus) {
        auto* b = pill->addComponent<Button>();
        // The whole pill is the tap target; the "+" is just a label on it.
        b->addPersistentListener(std::move(plus));
        label(c, &pill->transform(), "plus",
              {.anchor = {1, 0.5f}, .pos = {-30, 0}, .size = {50, 70}}, "+",
              {.size = 56, .color = kGood, .bold = true});
    }
    return t;
}

// Returns a listener that opens the resource shop on one kind: 0 stamina, 1 coins, 2 revive money.
// The numbers must match the order of the BuyConfig lists in buildResourceShop.
std::function<void()> openResource(int type) {
    return [type] {
        // The box is searched for at the tap and not when the listener is made, because the shop
        // window is built before the resource shop exists. The search includes inactive objects
        // since the box is hidden while closed. If the scene, the box or its component is missing,
        // the tap does nothing.
        Scene* s = Scene::current();
        GameObject* o = s ? s->findIncludingInactive("ResourceBox") : nullptr;
        if (auto* shop = o ? o->getComponent<TiliAddChild>() : nullptr) shop->ShowType(type);
    };
}

// ---- the skin tab ------------------------------------------------------------------------------

Template skinCellTemplate(const CanvasRefs& c) {
    // Registers a picture template for each of the 20 skins first, so that list index and skin id
    // are the same here; byRow below then reorders them by table row.
    const std::vector<Template> pictures = [] {
        std::vector<Template> list;
        for (int id = 0; id < 20; ++id)
            list.push_back(iconTemplate("skin" + std::to_string(id), skinPicture(id)));
        return list;
    }();
    // Rows of the shipped table name skins 0..19 in order, so entry row - 1 is the picture of
    // the skin on that row; a table in another order still shows each row's own skin.
    const CSV* table = Config::Instance()->skindata();
    std::vector<Template> byRow;
    // Row 0 is skipped, so entry 0 belongs to row 1. If row 3 names skin 7, byRow[2] holds the
    // picture of skin 7.
    for (int row = 1; row < table->getCount(); ++row) {
        const int id = table->getInt(row, "skinid");
        // An id outside 0 to 19 still adds an empty template. Leaving the entry out would move the
        // pictures of all later rows up by one.
        byRow.push_back(id >= 0 && id < 20 ? pictures[static_cast<size_t>(id)] : Template());
    }
    CanvasRefs refs = c;
    // Both the refs and the picture list are captured by value, as cells can be created after this
    // function has returned. The factory fills in the fields of CSCell and leaves the
    // state-dependent parts hidden; which of them show is up to the cell.
    return Templates::add("shop.skinCell", [refs, byRow](Scene& s) {
        CanvasRefs cc = refs;
        GameObject* o = s.createObject("skinCell");
        o->addComponent<RectTransform>()->sizeDelta = {320, 360};
        auto* cell = o->addComponent<CSCell>();
        cell->iconList = byRow;
        Transform* t = &o->transform();
        // Children are added from back to front: plate, selection, picture, texts, then the bar,
        // the veil and the "in use" plate over them.
        GameObject* bg = ui::panel(s, t, "bgimg", {.size = {0, 0}, .stretch = true}, kCell, 36);
        cell->bgimg = bg;
        // A stretched size of -8 keeps the highlight 4 inside the plate on each side, and the
        // radius drops by the same 4, from 36 to 32, so the corners run parallel.
        GameObject* selected = ui::panel(s, t, "selected", {.size = {-8, -8}, .stretch = true},
                                         Color{1, 1, 1, 0.08f}, 32);
        cell->selected = selected;
        GameObject* icon =
            ui::panel(s, t, "icon", {.anchor = {0.5f, 1}, .pos = {0, -105}, .size = {180, 180}});
        // The image is added without a sprite, and its white at 0.75 alpha makes whatever sprite
        // it is given slightly transparent.
        Image* lockImg = icon->addComponent<Image>();
        lockImg->raycastTarget = false;
        lockImg->color = Color{1, 1, 1, 0.75f};
        cell->icon = icon;
        cell->iname =
            label(cc, t, "iname", {.anchor = {0.5f, 1}, .pos = {0, -228}, .size = {300, 56}}, "",
                  {.size = 42, .bold = true});
        cell->desc = label(cc, t, "desc", {.anchor = {0.5f, 0}, .pos = {0, 62}, .size = {300, 100}},
                           "", {.size = 32, .color = kSoft});
        // The bar, the description and the "in use" plate overlap at the foot of the cell, so they
        // are alternatives. The bar and the plate start off, leaving the description as the
        // default.
        GameObject* bar =
            ui::panel(s, t, "pbar", {.anchor = {0.5f, 0}, .pos = {0, 56}, .size = {270, 64}},
                      Color{0, 0, 0, 0.35f}, 32);
        Image* fill = ui::image(s, &bar->transform(), "process",
                                {.size = {-8, -8}, .stretch = true}, kAccent, 28);
        fill->type = ImageType::Filled;
        fill->raycastTarget = false;
        cell->process = fill;
        // Added after the fill so the progress text stays readable over it. It has its own field
        // because desc lies outside the bar and does not hide with it.
        cell->descbak =
            label(cc, &bar->transform(), "descbak", {.size = {0, 0}, .stretch = true}, "",
                  {.size = 34, .color = Color::white(), .bold = true, .outline = true});
        bar->setActive(false);
        cell->pbar = bar;
        // Not owned yet: a dim veil and a padlock over the picture.
        GameObject* veil =
            ui::panel(s, t, "veil", {.anchor = {0.5f, 1}, .pos = {0, -105}, .size = {190, 190}},
                      Color{0.05f, 0.06f, 0.1f, 0.45f}, 95);
        picture(cc, &veil->transform(), "lock",
                {.anchor = {1, 0}, .pos = {-28, 28}, .size = {64, 64}}, shopIcon(ShopIcon::Lock));
        // A list, so further parts that belong to the "not owned" state can be added here. The
        // padlock is a child of the veil and needs no entry.
        cell->notGetList = {veil};
        GameObject* choose = ui::panel(
            s, t, "choose", {.anchor = {0.5f, 0}, .pos = {0, 40}, .size = {220, 64}}, kGood, 32);
        label(cc, &choose->transform(), "text", {.size = {0, 0}, .stretch = true},
              tr("SKIN_IN_USE"), {.size = 36, .bold = true});
        choose->setActive(false);
        cell->choose = choose;
        // The click component is told which cell it belongs to through gobj, and the button on the
        // same object forwards the tap to it.
        auto* click = o->addComponent<SkinChooseOnClick>();
        click->gobj = o;
        auto* b = o->addComponent<Button>();
        // The listener keeps a handle instead of the raw pointer, and tests it on each tap.
        Handle<SkinChooseOnClick> hc(click);
        b->addPersistentListener([hc] {
            if (SkinChooseOnClick* x = hc.get()) x->OnClickSkin();
        });
        return o;
    });
}

// Builds the skin page and hands its SkinSetting to the window's controller. The shop table must
// be loadable at this point, because skinCellTemplate reads the skin rows at once.
void buildSkinTab(CanvasRefs& c, Transform* shop, ShopShowControll& ctl) {
    GameObject* page = layer(c, shop, "SkinSetting");
    auto* setting = page->addComponent<SkinSetting>();
    GameObject* back = ui::panel(
        c.scene, &page->transform(), "backgroundSkin",
        {.anchor = {0.5f, 1}, .pos = {0, -440}, .size = {1020, 1200}, .pivot = {0.5f, 1}});
    // Anchor and pivot both lie on the top edge, so when the list's height of 10 is changed it
    // extends downward and its top stays in place.
    GameObject* list =
        ui::panel(c.scene, &back->transform(), "layout",
                  {.anchor = {0.5f, 1}, .pos = {0, -10}, .size = {1000, 10}, .pivot = {0.5f, 1}});
    // The list holder, the cell template, the sizes and the page label must all be set before the
    // UpdateCells call below, which builds the cells from them.
    setting->itemList = list;
    setting->itemCell = skinCellTemplate(c);
    // Has to equal the sizeDelta in skinCellTemplate. Three cells and two gaps take 3 * 320 + 2 *
    // 16 = 992 of the list's 1000 width, so a wider cell or gap no longer leaves room for three.
    setting->cellSize = {320, 360};
    setting->gap = {16, 14};
    Handle<SkinSetting> hs(setting);
    // The page buttons pass only a step of -1 or 1; keeping the page within range is left to
    // turnPage.
    button(c, &page->transform(), "prev",
           {.anchor = {0.5f, 0}, .pos = {-300, 300}, .size = {150, 110}}, "<", style::neutral,
           [hs] {
               if (SkinSetting* x = hs.get()) x->turnPage(-1);
           });
    button(c, &page->transform(), "next",
           {.anchor = {0.5f, 0}, .pos = {300, 300}, .size = {150, 110}}, ">", style::neutral, [hs] {
               if (SkinSetting* x = hs.get()) x->turnPage(1);
           });
    setting->pageText =
        label(c, &page->transform(), "page",
              {.anchor = {0.5f, 0}, .pos = {0, 300}, .size = {300, 80}}, "1/1", style::caption);
    ctl.skin_setting = setting;
    // The list is built once the pictures exist; the window builds it again whenever a skin is
    // won, bought or chosen.
    setting->UpdateCells(true);
    // Hidden after the cells were built, so opening the tab has no list to build first.
    page->setActive(false);
}

// ---- the gift-pack tab ------------------------------------------------------------------------

Template giftCellTemplate(const CanvasRefs& c) {
    CanvasRefs refs = c;
    std::vector<SpriteRef> skinSprites;
    // Starts at 1, so skin s lies at index s - 1 here: skin 6 is entry 5. In UI.icons the same
    // skin is entry 7, and the lists must not be swapped for one another.
    for (int id = 1; id < 20; ++id)
        skinSprites.push_back(skinPicture(id));
    const Template noAds = iconTemplate("noads", shopIcon(ShopIcon::NoAds));
    const Template coin = iconTemplate("coin", shopIcon(ShopIcon::Coin));
    const Template crown = iconTemplate("crown", shopIcon(ShopIcon::Crown));
    const Template spirit = iconTemplate("spirit", shopIcon(ShopIcon::Stamina));
    const Template revive = iconTemplate("revive", shopIcon(ShopIcon::Revive));
    const Template spiritEndless = iconTemplate("spiritEndless", shopIcon(ShopIcon::Stamina), "∞");
    const Template reviveEndless = iconTemplate("reviveEndless", shopIcon(ShopIcon::Revive), "∞");
    // Registered without a sprite: one holder serves all skin packs, and the cell receives
    // skinSprites next to it to choose the picture from.
    const Template skin = iconTemplate("skinHolder", nullptr);
    // Captures by value everything it uses, templates and sprites included, so the factory stays
    // valid after this function returns. It builds a pack cell with empty texts and no purchase
    // action; both depend on the pack and come later.
    return Templates::add("shop.giftCell", [=](Scene& s) {
        CanvasRefs cc = refs;
        GameObject* o = s.createObject("giftCell");
        o->addComponent<RectTransform>()->sizeDelta = {470, 320};
        auto* cell = o->addComponent<initGiftItem1>();
        cell->_spirit = shopIcon(ShopIcon::Stamina);
        cell->_Crown = shopIcon(ShopIcon::Crown);
        cell->_Coin = shopIcon(ShopIcon::Coin);
        cell->_AD = shopIcon(ShopIcon::Advert);
        // The underscored sprites above are plain pictures, while these fields take templates that
        // are created as objects inside the cell. Giving one where the other belongs does not fit
        // the field's type.
        cell->_NoAds = noAds;
        cell->Coin = coin;
        cell->Crown = crown;
        cell->Spirit = spirit;
        cell->Revive = revive;
        cell->_spiritInifite = spiritEndless;
        cell->_reviveInifite = reviveEndless;
        cell->Skin = skin;
        cell->skinSprites = skinSprites;
        Transform* t = &o->transform();
        ui::panel(s, t, "plate", {.size = {0, 0}, .stretch = true}, kCell, 36);
        // Lies 3 inside the plate on each side, so a rim of the plate colour stays visible around
        // the backdrop picture.
        GameObject* img = ui::panel(s, t, "IMG", {.size = {-6, -6}, .stretch = true});
        Image* bgPic = img->addComponent<Image>();
        bgPic->cornerRadius = 34;
        bgPic->raycastTarget = false;
        cell->IMG = img;
        cell->BG = bgPic;
        cell->title =
            label(cc, t, "title", {.anchor = {0.5f, 1}, .pos = {0, -40}, .size = {440, 60}}, "",
                  {.size = 40, .bold = true});
        // The icon holder, the count, the money icon and the price are not stored in any field of
        // the cell. Keep their names and their order among the children unless initGiftItem1 is
        // checked and changed with them.
        ui::panel(s, t, "itemIcon", {.anchor = {0, 0.5f}, .pos = {120, 10}, .size = {150, 150}});
        label(cc, t, "count", {.anchor = {1, 0.5f}, .pos = {-120, 10}, .size = {220, 90}}, "",
              {.size = 56, .color = kAccent, .bold = true, .outline = true});
        // Created without a listener or caption; the cell gets the button through its field, and
        // the price is drawn by the children added below.
        Button* buy =
            button(cc, t, "moneyBack", {.anchor = {0.5f, 0}, .pos = {0, 62}, .size = {300, 96}}, "",
                   style::primary, nullptr);
        cell->button = buy;
        ui::panel(s, &buy->transform(), "moneyIcon",
                  {.anchor = {0, 0.5f}, .pos = {58, 0}, .size = {64, 64}});
        label(cc, &buy->transform(), "money",
              {.anchor = {0.5f, 0.5f}, .pos = {30, 0}, .size = {190, 80}}, "",
              {.size = 48, .color = kInk, .bold = true});
        // An advert pack: the advert mark and how many of its adverts were watched.
        GameObject* ad =
            ui::panel(s, &buy->transform(), "adPrice", {.size = {0, 0}, .stretch = true});
        picture(cc, &ad->transform(), "adIcon",
                {.anchor = {0, 0.5f}, .pos = {58, 0}, .size = {64, 64}},
                shopIcon(ShopIcon::Advert));
        cell->updateSeeAdText = label(cc, &ad->transform(), "seeAd",
                                      {.anchor = {0.5f, 0.5f}, .pos = {30, 0}, .size = {190, 80}},
                                      "0/1", {.size = 48, .color = kInk, .bold = true});
        // The cell is returned active and without a parent; placing it is the caller's part.
        return o;
    });
}

// Pictures behind pack cells (index 0 is none): soft two-colour plates.
std::vector<SpriteRef> packBackdrops() {
    static std::vector<SpriteRef> list = [] {
        // The null entry takes index 0, so the backdrops have indices 1 to 4 and a pack with index
        // 0 keeps its plain plate.
        std::vector<SpriteRef> out{nullptr};
        const std::pair<unsigned, unsigned> pairs[] = {
            {0x3a2e05, 0x6b4f0a}, {0x2d1b4e, 0x5a2d82}, {0x4a0d1a, 0x8a1c32}, {0x073b3a, 0x11706c}};
        int k = 1;
        for (auto [top, bottom] : pairs) {
            auto tex = std::make_shared<Texture>();
            tex->name = "shop.backdrop." + std::to_string(k);
            // The colour changes only from row to row, so 8 columns are enough and the image
            // stretches them over the cell.
            tex->width = 8;
            tex->height = 64;
            tex->rgba.resize(8 * 64 * 4);
            const Color a = Color::hex(top), b = Color::hex(bottom);
            for (int y = 0; y < 64; ++y) {
                // Dividing by 63, the last row, and not by 64 makes row 0 exactly the first colour
                // and row 63 exactly the second.
                const Color col = lerp(a, b, static_cast<float>(y) / 63.0f);
                for (int x = 0; x < 8; ++x) {
                    // Four bytes a pixel, row after row: x 2 in row 1 starts at (1 * 8 + 2) * 4 =
                    // 40. The width of 8 here must follow tex->width.
                    uint8_t* p = &tex->rgba[static_cast<size_t>((y * 8 + x) * 4)];
                    p[0] = static_cast<uint8_t>(col.r * 255);
                    p[1] = static_cast<uint8_t>(col.g * 255);
                    p[2] = static_cast<uint8_t>(col.b * 255);
                    p[3] = 255;
                }
            }
            tex->version = 1;
            auto sp = std::make_shared<Sprite>();
            sp->name = tex->name;
            sp->texture = tex;
            out.push_back(sp);
            ++k;
        }
        return out;
    }();
    return list;
}

// Builds the pack page: shelf buttons on top, the cell area, a note for an empty shelf and the
// page controls. The same addGiftItem is given to the controller and to UI, so both act on one
// list.
void buildGiftTab(CanvasRefs& c, Transform* shop, ShopShowControll& ctl) {
    GameObject* page = layer(c, shop, "shopObj");
    auto* gifts = page->addComponent<addGiftItem>();
    // Categories: everything bought with currencies, then each shelf.
    struct Shelf {
        const char* key;
        int category;
    };
    // The category numbers go to Add() unchanged; -1 selects across the shelves and is also what
    // the packs tab passes to ShowShop.
    const Shelf shelves[] = {{"SHOP_ALL", -1},
                             {"SHOP_STAMINA", 1},
                             {"SHOP_COINS", 2},
                             {"SHOP_NOADS", 3},
                             {"SHOP_SKINS", 5}};
    Handle<addGiftItem> hg(gifts);
    for (int i = 0; i < 5; ++i) {
        // Copied into a local so the listener captures the number itself; shelves lives only until
        // this function returns.
        const int category = shelves[i].category;
        button(c, &page->transform(), std::string("shelf") + std::to_string(i),
               {.anchor = {0.5f, 1},
                .pos = {-412.0f + 206.0f * static_cast<float>(i), -470},
                .size = {196, 84}},
               tr(shelves[i].key), {.fill = kCalm, .text = Color::white(), .size = 32},
               [hg, category] {
                   if (addGiftItem* g = hg.get()) g->Add(category);
               });
    }
    // These three nested panels are not stored in a field, so keep the names bg-2, background and
    // layout and their nesting unless addGiftItem is changed along with them.
    GameObject* bg2 = ui::panel(
        c.scene, &page->transform(), "bg-2",
        {.anchor = {0.5f, 1}, .pos = {0, -540}, .size = {1000, 1080}, .pivot = {0.5f, 1}});
    GameObject* background =
        ui::panel(c.scene, &bg2->transform(), "background", {.size = {0, 0}, .stretch = true});
    ui::panel(c.scene, &background->transform(), "layout",
              {.anchor = {0.5f, 1}, .pos = {0, -10}, .size = {1000, 10}, .pivot = {0.5f, 1}});
    Text* empty =
        label(c, &page->transform(), "empty", {.anchor = {0.5f, 0.5f}, .size = {900, 200}},
              tr("SHOP_EMPTY"), style::caption);
    // Starts off and is reached through emptyNote, so it can be switched on when a shelf has
    // nothing to offer.
    empty->gameObject()->setActive(false);
    gifts->emptyNote = empty->gameObject();
    button(c, &page->transform(), "prev",
           {.anchor = {0.5f, 0}, .pos = {-300, 300}, .size = {150, 110}}, "<", style::neutral,
           [hg] {
               if (addGiftItem* g = hg.get()) g->turnPage(-1);
           });
    button(c, &page->transform(), "next",
           {.anchor = {0.5f, 0}, .pos = {300, 300}, .size = {150, 110}}, ">", style::neutral, [hg] {
               if (addGiftItem* g = hg.get()) g->turnPage(1);
           });
    gifts->pageText =
        label(c, &page->transform(), "page",
              {.anchor = {0.5f, 0}, .pos = {0, 300}, .size = {300, 80}}, "1/1", style::caption);
    ctl.shopObj = page;
    ctl.gifts = gifts;
    c.ui._giftShop = gifts;
    page->setActive(false);
}

// ---- the window ------------------------------------------------------------------------------

void buildShopWindow(CanvasRefs& c) {
    UI& u = c.ui;
    GameObject* shop =
        ui::panel(c.scene, c.secondHost, "ShopBox", {.size = {0, 0}, .stretch = true}, kSheet);
    // UI holds both the window and, below, its controller: the first to show or hide it, the
    // second to choose the tab.
    u.ShopBox = shop;
    Transform* t = &shop->transform();
    auto* ctl = shop->addComponent<ShopShowControll>();
    u.shopShowControll = ctl;
    auto* table = shop->addComponent<GiftShopConfig>();
    // The pack cell template goes to GiftShopConfig on the window's root, not to addGiftItem on
    // the page, while the skin page gets its cell template directly.
    table->_T1_Item = giftCellTemplate(c);
    u.UIIMGS = packBackdrops();
    u.shopTitle =
        label(c, t, "shopTitle", {.anchor = {0.5f, 1}, .pos = {0, -130}, .size = {800, 110}},
              tr("SHOP"), style::title);

    // Sits on the window itself, so the balances are refreshed only while the window is active.
    auto* strip = shop->addComponent<CurrencyStrip>();
    strip->stamina = chip(c, t, "staminaChip", -384, ShopIcon::Stamina, openResource(0));
    strip->coins = chip(c, t, "coinChip", -128, ShopIcon::Coin, openResource(1));
    // No listener is given, so crowns are shown but cannot be topped up; the resource shop has no
    // list for them either.
    strip->crowns = chip(c, t, "crownChip", 128, ShopIcon::Crown, nullptr);
    strip->revive = chip(c, t, "reviveChip", 384, ShopIcon::Revive, openResource(2));

    // Tabs: the plate marks the open tab; the button of the other tab switches.
    auto tab = [&](const std::string& name, float x, const std::string& text,
                   std::function<void()> go) {
        // Plate and button share place and size, and the button is added later, so an active
        // button covers the plate. Hiding the button reveals the accent plate, which marks the tab
        // as open.
        GameObject* plate =
            ui::panel(c.scene, t, name + "Back",
                      {.anchor = {0.5f, 1}, .pos = {x, -370}, .size = {480, 110}}, kAccent, 55);
        label(c, &plate->transform(), "label", {.size = {0, 0}, .stretch = true}, text,
              {.size = 48, .color = kInk, .bold = true});
        Button* b =
            button(c, t, name + "Bt", {.anchor = {0.5f, 1}, .pos = {x, -370}, .size = {480, 110}},
                   text, {.fill = kCell, .text = Color::white(), .size = 48}, std::move(go));
        // The plate comes first and the button second; the structured bindings below depend on
        // that order.
        return std::pair<GameObject*, GameObject*>{plate, b->gameObject()};
    };
    Handle<ShopShowControll> hc(ctl);
    // The names cross over here: "gift" is the skin tab and opens with ShowGift, "shop" is the
    // pack tab and opens with ShowShop. The giftBack and giftBt fields therefore take the skin
    // tab's parts.
    auto [skinPlate, skinBt] = tab("gift", -250, tr("SHOP_TAB_SKINS"), [hc] {
        if (ShopShowControll* x = hc.get()) x->ShowGift();
    });
    auto [packPlate, packBt] = tab("shop", 250, tr("SHOP_TAB_PACKS"), [hc] {
        if (ShopShowControll* x = hc.get()) x->ShowShop(-1);
    });
    ctl->giftBack = skinPlate;
    ctl->giftBt = skinBt;
    ctl->shopBack = packPlate;
    ctl->shopBt = packBt;

    // Both pages hide themselves once built, so no tab is open until the controller shows one of
    // them.
    buildSkinTab(c, t, *ctl);
    buildGiftTab(c, t, *ctl);
    button(c, t, "close", {.anchor = {0.5f, 0}, .pos = {0, 140}, .size = {440, 120}}, tr("CLOSE"),
           style::neutral, c.onUi([](UI& x) { x.CloseGiftBox(); }));
    shop->setActive(false);
}

// One row of the resource shop: icon, amount and a buy button. Texts, picture and action are left
// empty because the same cell serves all three kinds.
Template resourceCellTemplate(const CanvasRefs& c) {
    CanvasRefs refs = c;
    return Templates::add("shop.resourceCell", [refs](Scene& s) {
        CanvasRefs cc = refs;
        GameObject* o = s.createObject("resourceCell");
        auto* rt = o->addComponent<RectTransform>();
        rt->sizeDelta = {780, 210};
        // No field of the component is set here, unlike in the other cells, so it depends on the
        // children as they are; keep their names and order when changing the layout.
        o->addComponent<initBuyCellItem>();
        Transform* t = &o->transform();
        ui::panel(s, t, "plate", {.size = {0, 0}, .stretch = true}, kCell, 40);
        GameObject* icon =
            ui::panel(s, t, "icon", {.anchor = {0, 0.5f}, .pos = {100, 0}, .size = {130, 130}});
        // The image starts without a sprite and ignores taps, so it never takes one meant for the
        // row.
        icon->addComponent<Image>()->raycastTarget = false;
        label(cc, t, "count", {.anchor = {0, 0.5f}, .pos = {290, 0}, .size = {200, 90}}, "",
              {.size = 60, .bold = true});
        Button* buy =
            button(cc, t, "buy", {.anchor = {1, 0.5f}, .pos = {-170, 0}, .size = {300, 120}}, "",
                   style::primary, nullptr);
        // The cell's button text; the buy control is its parent.
        label(cc, &buy->transform(), "text",
              {.anchor = {0.5f, 0.5f}, .pos = {0, 0}, .size = {260, 80}}, "",
              {.size = 46, .color = kInk, .bold = true});
        return o;
    });
}

void buildResourceShop(CanvasRefs& c) {
    // Its children in the order the shop reads them: 0 the card, 1 the body holding the cell
    // list as its child 0; the title and the close control after them, so they draw over the card.
    GameObject* root =
        ui::panel(c.scene, c.secondHost, "ResourceBox", {.size = {0, 0}, .stretch = true}, kDim);
    Transform* t = &root->transform();
    ui::panel(c.scene, t, "card", {.anchor = {0.5f, 0.5f}, .size = {900, 1160}}, kPanel, 60);
    GameObject* body = layer(c, t, "body");
    // The pivot on the top edge fixes the first row's place at 330 above the centre; a larger
    // height extends the list down toward the close button.
    ui::panel(c.scene, &body->transform(), "cells",
              {.anchor = {0.5f, 0.5f}, .pos = {0, 330}, .size = {800, 10}, .pivot = {0.5f, 1}});
    label(c, t, "title", {.anchor = {0.5f, 0.5f}, .pos = {0, 470}, .size = {800, 110}}, "",
          style::title);
    auto* shop = root->addComponent<TiliAddChild>();
    shop->ItemCell = resourceCellTemplate(c);
    auto* config = root->addComponent<BuyConfig>();
    // TCounts_0, TCounts_1 and TCounts_2 follow the type passed to openResource, and TSprites
    // lists its pictures in the same order. Type 1 thus pairs the coin icon with 100, 500 and
    // 1500. Reordering one without the others shows the wrong picture beside an amount.
    config->TCounts_0 = {1, 3, 10};
    config->TCounts_1 = {100, 500, 1500};
    config->TCounts_2 = {1, 3, 10};
    // One caption for each of the three entries; a fourth amount needs a fourth text.
    config->TTexts = {tr("CLAIM"), tr("CLAIM"), tr("CLAIM")};
    config->TSprites = {shopIcon(ShopIcon::Stamina), shopIcon(ShopIcon::Coin),
                        shopIcon(ShopIcon::Revive)};
    Handle<TiliAddChild> hs(shop);
    button(c, t, "close", {.anchor = {0.5f, 0.5f}, .pos = {0, -460}, .size = {420, 130}},
           tr("CLOSE"), style::neutral, [hs] {
               if (TiliAddChild* x = hs.get()) x->Close();
           });
    root->setActive(false);
}

// The counters of the menu and the fail panel open the resource shop; in a run they stay
// counters only, so a stray tap never covers the tower.
void makeCountersShopLinks(CanvasRefs& c) {
    auto link = [&](const char* path, int type) {
        // The path is resolved below the safe area when there is one and below the canvas root
        // otherwise, so it must be relative to whichever holds the counters.
        Transform* pill = c.safe ? c.safe->find(path) : c.root->find(path);
        if (!pill) return;
        auto* b = pill->gameObject()->getComponent<Button>();
        // An existing button is reused, so a pill does not end up with two of them.
        if (!b) b = pill->gameObject()->addComponent<Button>();
        std::function<void()> open = openResource(type);
        b->addPersistentListener([open] {
            // The state is read at the tap, not when the link is made, so the same counter opens
            // the shop before a run and after a death but ignores taps in between.
            if (mc::stat == mc::WAITTING || mc::stat == mc::DEAD) open();
        });
    };
    // The types are those of openResource: 0 opens stamina and 2 revive money.
    link("Counters/spiritPill", 0);
    link("Counters/revivePill", 2);
}

}  // namespace

// Fills the picture lists that UI and the pop-up strip read, then builds both windows and links
// the counters. Run it after the run screen and the counters exist; otherwise the strip keeps its
// own pictures and the counters get no link.
void buildShopPanels(CanvasRefs& c) {
    UI& u = c.ui;
    // UI.icons: 0 the locked icon, then skin s at s + 1.
    u.icons.clear();
    // The lock takes entry 0, so the 20 skins fill entries 1 to 20 and skin 6 is entry 7.
    u.icons.push_back(shopIcon(ShopIcon::Lock));
    for (int id = 0; id < 20; ++id)
        u.icons.push_back(skinPicture(id));
    // The reward pop-ups of a run, by the strip's picture order: boost, flash, stamina, revive
    // money, the pumpkin skin, fireworks, the bat skin.
    if (NewAddNanGuaReward* strip = c.ball.m_newAddNanGuaReward.get()) {
        // Replaces the list as a whole, so pictures put in earlier do not push the indices up. The
        // seven places keep their meaning; compared with the run screen's list, fireworks now has
        // its own token in place of the star.
        strip->m_SpriteList = {shopIcon(ShopIcon::Boost),
                               shopIcon(ShopIcon::Flash),
                               shopIcon(ShopIcon::Stamina),
                               shopIcon(ShopIcon::Revive),
                               skinPicture(6),
                               shopIcon(ShopIcon::Fireworks),
                               skinPicture(7)};
    }
    buildShopWindow(c);
    buildResourceShop(c);
    makeCountersShopLinks(c);
}

// Builds three boxes that lead into one another: the skin show box, the note that a try-out has
// begun, and the explanation of the pickups. Each is stored in UI, which opens and closes them.
void buildSkinBoxes(CanvasRefs& c) {
    UI& u = c.ui;
    // The skin show box: a skin not owned yet, how it is won, and a try-out.
    Modal showBox = modal(c, "skinBox", {880, 1140});
    u.skinBox = showBox.root;
    Transform* card = showBox.body();
    // All 20 pictures lie on the same spot and start hidden, so one must be activated at a time.
    // They are added in id order, and SKINSLIST must be empty before this loop so that an index in
    // it is also the skin id.
    for (int id = 0; id < 20; ++id) {
        Image* img =
            picture(c, card, "skin" + std::to_string(id),
                    {.anchor = {0.5f, 1}, .pos = {0, -280}, .size = {380, 380}}, skinPicture(id));
        img->gameObject()->setActive(false);
        u.SKINSLIST.emplace_back(img->gameObject());
    }
    u.SKINSSHOWTEXT =
        label(c, card, "SKINSSHOWTEXT", {.anchor = {0.5f, 1}, .pos = {0, -540}, .size = {800, 120}},
              "", style::heading);
    GameObject* bar =
        ui::panel(c.scene, card, "SKINSSHOWTBAR",
                  {.anchor = {0.5f, 1}, .pos = {0, -650}, .size = {640, 70}}, kPanelEdge, 35);
    // Inset by 4 on each side of the bar, with the radius reduced from 35 to 31 to match, so the
    // rim is even all round.
    Image* fill = ui::image(c.scene, &bar->transform(), "fill", {.size = {-8, -8}, .stretch = true},
                            kAccent, 31);
    fill->type = ImageType::Filled;
    u.SKINSSHOWTBAR = bar;
    u.SKINSSHOWTBARIMG = fill;
    u.SKINSSHOWTRATEEXT = label(c, &bar->transform(), "rate", {.size = {0, 0}, .stretch = true},
                                "0/0", {.size = 40, .bold = true, .outline = true});
    // The shown skin is the one in SKINSLIST that is active.
    auto shownSkin = [](UI& x) {
        for (size_t i = 0; i < x.SKINSLIST.size(); ++i) {
            if (shown(x.SKINSLIST[i])) return static_cast<int>(i);
        }
        // No active picture gives -1, which the try button treats as nothing to try.
        return -1;
    };
    button(c, card, "try", {.anchor = {0.5f, 0}, .pos = {-200, 260}, .size = {380, 130}},
           tr("SKIN_TRY"), style::positive, c.onUi([shownSkin](UI& x) {
               // The id has to be read before the box closes, because it is worked out from which
               // picture is showing. Without a shown skin the tap only closes the box; otherwise
               // the try-out starts first and the note about it follows.
               const int id = shownSkin(x);
               x.closeSkinShow();
               if (id < 0) return;
               Base::UITestSkin(id);
               x.showSkinChance();
           }));
    // Opens the skill box without closing this one, so closing it leads back to the skin.
    button(c, card, "powers", {.anchor = {0.5f, 0}, .pos = {200, 260}, .size = {380, 130}},
           tr("SKIN_POWERS"), style::neutral, c.onUi([](UI& x) { x.showSkillInfoBox(); }));
    button(c, card, "close", {.anchor = {0.5f, 0}, .pos = {0, 100}, .size = {420, 120}},
           tr("CLOSE"), style::neutral, c.onUi([](UI& x) { x.closeSkinShow(); }));
    u.SKINSHOWLIST = {showBox.root};
    showBox.root->setActive(false);

    // The skin-chance box: the try-out has begun.
    Modal chance = modal(c, "skinChanceBox", {820, 640});
    u.skinChanceBox = chance.root;
    label(c, chance.body(), "title", {.anchor = {0.5f, 1}, .pos = {0, -100}, .size = {760, 100}},
          tr("SKIN_TRY_TITLE"), style::heading);
    // The number of try-out runs is put into the text while the box is built, so a later change of
    // SkinTestCount does not appear until the canvas is built again.
    label(c, chance.body(), "text", {.anchor = {0.5f, 0.5f}, .pos = {0, 30}, .size = {720, 220}},
          tr("SKIN_TRY_TEXT", std::to_string(Config::var(Config::SkinTestCount))), style::body);
    button(c, chance.body(), "ok", {.anchor = {0.5f, 0}, .pos = {0, 100}, .size = {400, 130}},
           tr("OK"), style::primary, c.onUi([](UI& x) { x.closeSkinChance(); }));
    chance.root->setActive(false);

    // The skill-info box: what the pickups do.
    Modal skills = modal(c, "skillInfoBox", {880, 1000});
    u.skillInfoBox = skills.root;
    label(c, skills.body(), "title", {.anchor = {0.5f, 1}, .pos = {0, -100}, .size = {760, 100}},
          tr("SKIN_POWERS"), style::heading);
    // Each key serves as both the label's name and the text to translate. A new line needs the
    // loop bound raised too.
    const char* lines[] = {"SKILL_BOOST", "SKILL_FLASH", "SKILL_PUMPKIN"};
    for (int i = 0; i < 3; ++i) {
        label(c, skills.body(), lines[i],
              {.anchor = {0.5f, 1},
               .pos = {0, -260.0f - 180.0f * static_cast<float>(i)},
               .size = {780, 160}},
              tr(lines[i]), style::body);
    }
    button(c, skills.body(), "close", {.anchor = {0.5f, 0}, .pos = {0, 100}, .size = {400, 130}},
           tr("CLOSE"), style::neutral, c.onUi([](UI& x) { x.closeSkillInfoBox(); }));
    // Hidden like the other two, so none of the boxes shows until UI opens it.
    skills.root->setActive(false);
}

}  // namespace rf::canvas
