/*
 * Builds two menu cards, the leaderboard and the privacy policy, as modals that start hidden.
 * Their roots are stored in UI, and the buttons do nothing but call UI methods. The leaderboard
 * builder creates a fixed set of text rows once and gives handles to them to a LeaderboardRows
 * component, which fills or hides them whenever it is enabled. No row is added later, so the
 * number made by the builder caps what the card can show.
 */
#include "data/CSV.h"
#include "data/Config.h"
#include "frontend/LocalBoard.h"
#include "frontend/PlayerText.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "scene/canvas/Icons.h"
#include "scene/canvas/Panels.h"

namespace rf::canvas {

namespace {

// The board's rows, rebuilt whenever the card opens (scores change between openings).
class LeaderboardRows : public Behaviour {
  public:
    // In rank order: index i shows entry i of LocalBoard::top(). Each text must stay a direct
    // child of its plate, because onEnable hides the parent.
    std::vector<Handle<Text>> scoreRows;
    // The index is a place on the card, not a stage number: stages without a record leave no gap.
    std::vector<Handle<Text>> hellRows;
    Handle<Text> empty;
    void onEnable() override;
};

// Scores map to rows one to one, while hell records are packed towards the top, so the second part
// keeps its own row counter.
void LeaderboardRows::onEnable() {
    const std::vector<int> scores = LocalBoard::top();
    for (size_t i = 0; i < scoreRows.size(); ++i) {
        Text* t = scoreRows[i].get();
        if (!t) continue;
        // The row's plate is the text's parent: a free row shows nothing.
        if (Transform* plate = t->transform().parent())
            plate->gameObject()->setActive(i < scores.size());
        // The rank is the index plus one: index 0 with a score of 120 gives "1.   120". The bound
        // is tested again because there may be fewer scores than rows.
        if (i < scores.size()) t->text = std::to_string(i + 1) + ".   " + std::to_string(scores[i]);
    }
    if (Text* t = empty.get()) t->gameObject()->setActive(scores.empty());
    const CSV* hell = Config::Instance()->helldata();
    size_t row = 0;
    // Entry 0 of the table is skipped. The loop ends when the table or the rows run out, so with
    // four rows a fifth stage with a record is left out.
    for (int n = 1; n < hell->getCount() && row < hellRows.size(); ++n) {
        const int rate = Base::getHellData(n);
        if (rate <= 0) continue;
        if (Text* t = hellRows[row].get()) {
            t->text = shownText(hell->getString(n, "name")) + "   " + std::to_string(rate) + "%";
            t->gameObject()->setActive(true);
        }
        // Reached only for a stage with a record, and also when the row's text is gone, so a dead
        // handle costs one line but does not shift the others.
        ++row;
    }
    // Taken before the loop below moves row on. With two records that loop starts at 2 and hides
    // the rest; with none it starts at 0 and keeps the first row for the notice.
    const bool none = row == 0;
    for (; row < hellRows.size(); ++row) {
        if (Text* t = hellRows[row].get()) {
            // An empty board says so on its first row.
            t->gameObject()->setActive(none && row == 0);
            if (none && row == 0) t->text = playerText("NO_SCORES_YET");
        }
    }
}

}  // namespace

void buildLeaderboardCard(CanvasRefs& c) {
    UI& u = c.ui;
    Modal board = modal(c, "leaderboardBox", {880, 1400});
    u.leaderboardBox = board.root;
    Transform* card = board.body();
    iconImage(c, card, "icon", {.anchor = {0.5f, 1}, .pos = {0, -100}, .size = {120, 120}},
              Icon::Podium, kAccent);
    label(c, card, "title", {.anchor = {0.5f, 1}, .pos = {0, -220}, .size = {800, 100}},
          tr("LEADERBOARD"), style::title);
    label(c, card, "where", {.anchor = {0.5f, 1}, .pos = {0, -290}, .size = {800, 50}},
          tr("KEPT_ON_DEVICE"), style::caption);
    auto* rows = board.card->addComponent<LeaderboardRows>();
    label(c, card, "scoresTitle", {.anchor = {0.5f, 1}, .pos = {0, -370}, .size = {760, 60}},
          tr("BEST_SCORES"), style::heading);
    // Shares the place of the first score plate at -450, so onEnable shows one or the other.
    rows->empty =
        label(c, card, "empty", {.anchor = {0.5f, 1}, .pos = {0, -450}, .size = {760, 60}},
              tr("NO_SCORES_YET"), style::body);
    // Plates are 64 high and step by 74: row 0 stands at -450, row 1 at -524. The hell title is
    // fixed at -860 and a row 5 would stand at -820, so a larger LocalBoard::kSize means moving
    // the title too.
    for (int i = 0; i < LocalBoard::kSize; ++i) {
        GameObject* plate = ui::panel(c.scene, card, "score" + std::to_string(i),
                                      {.anchor = {0.5f, 1},
                                       .pos = {0, -450.0f - 74.0f * static_cast<float>(i)},
                                       .size = {620, 64}},
                                      kPanelEdge, 32);
        rows->scoreRows.push_back(
            label(c, &plate->transform(), "text", {.size = {0, 0}, .stretch = true}, "",
                  {.size = 40, .color = i == 0 ? kAccent : Color::white(), .bold = true}));
    }
    label(c, card, "hellTitle", {.anchor = {0.5f, 1}, .pos = {0, -860}, .size = {760, 60}},
          tr("HELL_RECORDS"), {.size = 52, .color = kWarn, .bold = true});
    for (int i = 0; i < 4; ++i) {
        rows->hellRows.push_back(label(c, card, "hell" + std::to_string(i),
                                       {.anchor = {0.5f, 1},
                                        .pos = {0, -930.0f - 60.0f * static_cast<float>(i)},
                                        .size = {760, 56}},
                                       "", style::body));
    }
    button(c, card, "close", {.anchor = {0.5f, 0}, .pos = {0, 100}, .size = {420, 130}},
           tr("CLOSE"), style::neutral, c.onUi([](UI& x) { x.CloseLeaderboardBox(); }));
    board.root->setActive(false);
}

void buildPrivacyCard(CanvasRefs& c) {
    UI& u = c.ui;
    Modal privacy = modal(c, "privacyBox", {900, 1300});
    u.privacyBox = privacy.root;
    Transform* card = privacy.body();
    iconImage(c, card, "icon", {.anchor = {0.5f, 1}, .pos = {0, -100}, .size = {120, 120}},
              Icon::Shield, kGood);
    label(c, card, "title", {.anchor = {0.5f, 1}, .pos = {0, -220}, .size = {820, 100}},
          tr("PRIVACY_POLICY"), style::title);
    label(c, card, "text", {.anchor = {0.5f, 1}, .pos = {0, -560}, .size = {780, 560}},
          tr("PRIVACY_TEXT"), {.size = 38, .color = kSoft, .align = TextAnchor::UpperLeft});
    Button* wipe =
        button(c, card, "delete", {.anchor = {0.5f, 0}, .pos = {0, 270}, .size = {600, 130}},
               tr("DELETE_MY_DATA"), {.fill = kWarn, .text = Color::white(), .size = 44},
               c.onUi([](UI& x) { x.AskDeleteData(); }));
    // Child 0 is the button's own label. It moves 30 to the right to make room for the bin icon at
    // the left edge.
    if (Transform* l = wipe->transform().child(0))
        l->gameObject()->getComponent<RectTransform>()->anchoredPosition = {30, 0};
    iconImage(c, &wipe->transform(), "icon",
              {.anchor = {0, 0.5f}, .pos = {70, 0}, .size = {64, 64}}, Icon::Trash);
    button(c, card, "close", {.anchor = {0.5f, 0}, .pos = {0, 100}, .size = {420, 130}},
           tr("CLOSE"), style::neutral, c.onUi([](UI& x) { x.ClosePrivacyBox(); }));
    privacy.root->setActive(false);
}

}  // namespace rf::canvas
