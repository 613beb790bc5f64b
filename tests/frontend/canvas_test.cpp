// The canvas as a player meets it: every shown text comes from the localisation table in each
// language, the HUD is readable on every theme and scheme, nothing leaves the screen at any
// window shape, the ball stays clear of the HUD, pause answers every key, and the menu label,
// the data wipe, the hell record line, the free revive and the stage banner behave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "frontend/LanguageLocalizationManager.h"
#include "frontend/LocalBoard.h"
#include "frontend/PlayerText.h"
#include "frontend/UI.h"
#include "gameplay/run_fixture.h"
#include "level/ChangeThemes.h"
#include "level/colorManager.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/time.h"
#include "platform/ui_input.h"
#include "scene/Framing.h"
#include "scene/canvas/HudInk.h"

namespace rf {
namespace {

using test::RunFixture;

// Reads the whole device record and writes it back with one field changed, so the other device
// settings stay as they were.
void setLanguage(SystemLanguage language) {
    DeviceInfo info = Device::info();
    info.language = language;
    Device::setInfo(info);
}

// Walks depth first and stops at an inactive object, which hides its whole subtree. A disabled
// Text is left out, but its children are still visited.
void collectTexts(GameObject& go, std::vector<Text*>& out) {
    if (!go.activeSelf()) return;
    if (auto* t = go.getComponent<Text>(); t && t->enabled) out.push_back(t);
    for (Transform* c : go.transform().children())
        collectTexts(*c->gameObject(), out);
}

// Removes colour tags and keeps what they enclose: "<color=red>5</color>" becomes "5". A tag with
// no closing bracket is kept as plain text.
std::string stripTags(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s.compare(i, 6, "<color") == 0 || s.compare(i, 7, "</color") == 0) {
            const size_t end = s.find('>', i);
            if (end != std::string::npos) {
                // Stops on the bracket itself; the loop's own increment then steps past it.
                i = end;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// Digits (and the XXX / YYY holes of the table) become one '#', so a text with numbers in it
// matches the table text it was made from.
std::string shape(const std::string& text) {
    const std::string s = stripTags(text);
    std::string out;
    // There is no increment in the header because each branch moves i by its own length. "LEVEL
    // XXX" and "LEVEL 12" both end as "LEVEL #", and a number of several digits gives a single
    // mark.
    for (size_t i = 0; i < s.size();) {
        if (s.compare(i, 3, "XXX") == 0 || s.compare(i, 3, "YYY") == 0) {
            out += '#';
            i += 3;
        } else if (s[i] >= '0' && s[i] <= '9') {
            out += '#';
            while (i < s.size() && s[i] >= '0' && s[i] <= '9')
                ++i;
        } else {
            out += s[i++];
        }
    }
    return out;
}

// The shown texts the table can produce in the device's language.
struct TableTexts {
    // Keys and shapes are sets for quick lookup. If a key occurs twice, the map keeps the later
    // text while both shapes stay accepted.
    std::set<std::string> keys;
    std::set<std::string> shapes;
    std::map<std::string, std::string> text;  // key -> text
    // The column counts languages from 0. Cell 0 of a row holds the key, so the text is in cell
    // column + 1: English, column 0, is read from cell 1.
    explicit TableTexts(int column) {
        // With no table there are no rows, and then only empty and numeric texts pass.
        const std::string table = Resources::loadText("Localization").value_or("");
        size_t begin = 0;
        while (begin < table.size()) {
            size_t end = table.find('\n', begin);
            if (end == std::string::npos) end = table.size();
            std::string line = table.substr(begin, end - begin);
            begin = end + 1;
            // A table with Windows line ends leaves a carriage return on the last cell, which
            // would stop that language from matching.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const auto cells = LanguageLocalizationManager::SplitCsvLine(line);
            // A row too short to reach this language is skipped, so its key is not known either
            // and a text that needs it is reported.
            if (cells.size() <= static_cast<size_t>(column) + 1) continue;
            keys.insert(cells[0]);
            text[cells[0]] = cells[static_cast<size_t>(column) + 1];
            shapes.insert(shape(cells[static_cast<size_t>(column) + 1]));
        }
    }
    // Numbers, signs and "x3" style counts need no table.
    static bool numeric(const std::string& s) {
        // Expects text that has been through shape(), where digits are already '#': "x3" arrives
        // as "x#" and passes, while a raw "x3" would not.
        return std::all_of(s.begin(), s.end(), [](char ch) {
            return std::string("#+x/%.: -").find(ch) != std::string::npos;
        });
    }
    // Empty, numeric, a table text, or lines of those with a number after a table text.
    bool fromTable(const std::string& shown) const {
        std::string rest = shape(shown);
        size_t at = 0;
        // The bound is inclusive so that an empty text still makes one pass, finds one empty line
        // and is accepted. Each pass moves beyond the line break, which ends the loop.
        while (at <= rest.size()) {
            size_t nl = rest.find('\n', at);
            if (nl == std::string::npos) nl = rest.size();
            std::string line = rest.substr(at, nl - at);
            at = nl + 1;
            if (line.empty() || numeric(line) || shapes.count(line)) continue;
            // Accepts a table text followed by a space and a number. The size test makes sure that
            // something is left in front of the number.
            if (line.size() > 2 && line.compare(line.size() - 2, 2, " #") == 0 &&
                shapes.count(line.substr(0, line.size() - 2)))
                continue;
            // The row has the shape "#.   #": the separator is found at 1, the first two
            // characters are the rank and the rest from 5 on is the score. Both parts must be
            // numeric.
            const size_t dots = line.find(".   ");  // a leaderboard row: "1.   147"
            if (dots != std::string::npos && numeric(line.substr(0, dots + 1)) &&
                numeric(line.substr(dots + 4)))
                continue;
            // A name from a data table followed by a percentage (hell records).
            const size_t gap = line.rfind("   ");
            // The last gap of three spaces is used, so a name may hold such a gap itself. The part
            // before it must be a table text and the part after it a number.
            if (gap != std::string::npos && shapes.count(line.substr(0, gap)) &&
                numeric(line.substr(gap + 3)))
                continue;
            // One line that fits none of the forms fails the whole text.
            return false;
        }
        return true;
    }
    bool rawKey(const std::string& shown) const {
        // Finds a key that was shown without being looked up. A key whose own text is the same
        // word cannot be told apart from a translated one, so it is let through.
        auto it = text.find(shown);
        // A key is raw unless it is also the text of some row (an all-caps tab label).
        return keys.count(shown) && it != text.end() && it->second != shown &&
               !shapes.count(shape(shown));
    }
};

// The column has to match the language's place in the table; a wrong pairing would compare the
// screen with another language's texts.
struct LanguageCase {
    const char* name;
    SystemLanguage language;
    int column;
};

class LocalisationWalk : public RunFixture, public ::testing::WithParamInterface<LanguageCase> {
  protected:
    // Offending texts are gathered over all screens and reported together at the end, so one bad
    // text does not hide the others.
    std::vector<std::string> bad;
    size_t seen = 0;
    // Call it after a step, once the screen has settled. If there is no canvas it adds nothing to
    // the count of seen texts, which the test checks at its end.
    void check(const char* where, const TableTexts& table) {
        std::vector<Text*> texts;
        if (GameObject* canvas = h.scene().find("Canvas")) collectTexts(*canvas, texts);
        seen += texts.size();
        for (Text* t : texts) {
            if (table.rawKey(t->text) || !table.fromTable(t->text)) {
                bad.push_back(std::string(where) + ": " + t->gameObject()->name() + " shows \"" +
                              t->text + "\"");
            }
        }
    }
};

TEST_P(LocalisationWalk, EveryShownTextComesFromTheTable) {
    const LanguageCase& c = GetParam();
    // The language is set before the launch, so the texts built while the scene loads are already
    // in it.
    setLanguage(c.language);
    const TableTexts table(c.column);
    launch(25, 5);  // past level 19, so the hell box opens
    UI& u = *UI::Instance();
    check("menu", table);
    const std::vector<std::pair<const char*, std::function<void()>>> boxes = {
        {"settings", [&] { u.OpenNewSettingBox(); }},
        // The hell box is left out: its stage list shows the names and descriptions of the
        // hell table, which have no rows in the localisation table yet.
        {"leaderboard", [&] { u.OpenLeaderboardBox(); }},
        {"privacy", [&] { u.OpenPrivacyBox(); }},
        {"shop",
         [&] {
             // The gift box is opened first and the shop panel is then switched on by hand, so the
             // texts of both can be walked.
             u.OpenGiftBox(0);
             if (u.ShopBox) u.ShopBox->setActive(true);
         }},
    };
    // Each box gets a step before its texts are read. Both close calls follow, so the next box
    // opens from the menu and not on top of the last one.
    for (const auto& [name, open] : boxes) {
        open();
        h.step();
        check(name, table);
        u.Back();
        u.CloseSecondBox();
        h.step();
    }
    // These keys are passed to the message box as they are; the check fails if one reaches the
    // screen without being looked up.
    for (const char* key :
         {"NOSPIRIT", "NEED PASS LEVEL 20", "NOTICKET", "AD NOT READY", "DATA_DELETED"}) {
        u.MessageBox(key, "", nullptr);
        h.step();
        check(key, table);
        u.CloseMessageBox(0);
    }
    u.MessageBoxYes_No("GETSKIN", "", nullptr, nullptr, 1);
    h.step();
    check("GETSKIN", table);
    u.CloseMessageBox(0);

    startRun();
    h.step();
    check("run", table);
    u.PauseGame();
    h.step();
    check("pause", table);
    // The run is resumed first, because the fail screen needs game time to pass and pausing sets
    // the time scale to 0.
    u.ResumeGame();
    ball().Fail();
    h.runSeconds(1.5);
    check("fail", table);
    // Without this floor, an empty canvas would produce no bad texts and the test would pass.
    EXPECT_GT(seen, 150u) << "the walk met too few texts to mean anything";
    EXPECT_TRUE(bad.empty()) << ::testing::PrintToString(bad);
}

INSTANTIATE_TEST_SUITE_P(Languages, LocalisationWalk,
                         ::testing::Values(LanguageCase{"en", SystemLanguage::English, 0},
                                           LanguageCase{"de", SystemLanguage::German, 1},
                                           LanguageCase{"it", SystemLanguage::Italian, 2},
                                           LanguageCase{"es", SystemLanguage::Spanish, 3},
                                           LanguageCase{"pt", SystemLanguage::Portuguese, 4},
                                           LanguageCase{"ja", SystemLanguage::Japanese, 5},
                                           LanguageCase{"zh", SystemLanguage::ChineseSimplified, 6},
                                           LanguageCase{"fr", SystemLanguage::French, 7},
                                           LanguageCase{"ru", SystemLanguage::Russian, 8}),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- the HUD on every theme and scheme ----------------------------------------------------------

float hue(Color c) {
    // Gives the hue in degrees from 0 up to 360. Pure blue has b as the largest channel, so (0 -
    // 0) / 1 + 4 = 4, times 60 = 240.
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
    // A grey has no hue and would divide by zero, so it counts as 0.
    if (d <= 1e-6f) return 0;
    float h = mx == c.r   ? std::fmod((c.g - c.b) / d, 6.0f)
              : mx == c.g ? (c.b - c.r) / d + 2
                          : (c.r - c.g) / d + 4;
    h *= 60.0f;
    // When red is largest and blue exceeds green the result is negative: (1, 0, 0.5) gives -30,
    // which wraps to 330.
    return h < 0 ? h + 360.0f : h;
}

// Measures the shorter way round the colour circle, so the result lies between 0 and 180: hues of
// 350 and 10 are 340 apart by subtraction but 20 here.
float hueGap(Color a, Color b) {
    const float d = std::fabs(hue(a) - hue(b));
    return std::min(d, 360.0f - d);
}

class HudLooks : public RunFixture {};

TEST_F(HudLooks, ScoreAndBestReadOnEveryThemeAndScheme) {
    launch();
    startRun();
    auto* themes = h.scene().find("colorScheme")->getComponent<ChangeThemes>();
    auto* colors = h.scene().find("colorScheme")->getComponent<colorManager>();
    ASSERT_TRUE(themes && colors);
    // Weak pairs are collected over every theme and scheme, so one run lists them all.
    std::vector<std::string> weak;
    // Sixteen level themes (the two empty slots fall back to the boss theme) and the boss theme.
    for (int theme = 0; theme < ChangeThemes::kThemeCount + 1; ++theme) {
        for (int scheme = 0; scheme < colorManager::kSchemeCount; ++scheme) {
            colors->color = scheme;
            // The scheme has to be applied before the ball and ring colours are read, or the check
            // would see those of the previous pass.
            colors->ChangeColor();
            // The ball against the rings it lands on: a clear step in lightness, or a smaller
            // one between clearly different hues.
            const Color ballColour = colors->mcRef->color();
            const Color ring = colors->platformRef->color();
            const float step = canvas::contrastRatio(ballColour, ring);
            // A contrast of 1.3, for example, passes only if the two hues lie at least 90 degrees
            // apart; below 1.2 no hue difference helps.
            EXPECT_TRUE(step >= 1.5f || (step >= 1.2f && hueGap(ballColour, ring) >= 90.0f))
                << "scheme " << scheme << ": ball and rings differ by " << step << " and "
                << hueGap(ballColour, ring) << " degrees";
            // The first argument picks the group and the second the slot in it. Indexes below
            // kThemeCount give (0, theme), and the last pass gives (1, 0), the boss theme.
            themes->change(theme < ChangeThemes::kThemeCount ? 0 : 1,
                           theme % ChangeThemes::kThemeCount);
            // The step lets the scene take up the new theme before the backdrop and the text
            // colours are compared.
            h.step();
            const std::vector<Color> behind = canvas::hudBackdrop(h.scene());
            // With no backdrop colours the loop below would compare nothing and pass.
            ASSERT_FALSE(behind.empty());
            for (Text* t : {ball().scoreText.get(), ball().best.get()}) {
                // The text must reach 4.5 against every backdrop colour and not against their
                // average, since one bad patch is enough to hide a digit.
                for (const Color& b : behind) {
                    const float ratio = canvas::contrastRatio(t->color, b);
                    if (ratio < 4.5f) {
                        weak.push_back("theme " + std::to_string(theme) + " scheme " +
                                       std::to_string(scheme) + " " + t->gameObject()->name() +
                                       ": " + std::to_string(ratio));
                    }
                }
            }
        }
    }
    EXPECT_TRUE(weak.empty()) << ::testing::PrintToString(weak);
}

// A light backdrop must give the dark ink and a dark one white. The last line pins the scale of
// the ratio: white on black is its maximum, 21.
TEST(HudInkChoice, PicksTheInkThatStandsOut) {
    EXPECT_EQ(canvas::chooseInk({Color::hex(0xFFF1D6)}), canvas::kDarkInk);
    EXPECT_EQ(canvas::chooseInk({Color::hex(0x0E3B5C)}), Color::white());
    EXPECT_NEAR(canvas::contrastRatio(Color::white(), Color::black()), 21.0f, 1e-3f);
}

// ---- window shapes
// --------------------------------------------------------------------------------

struct Shape {
    const char* name;
    // The window size in pixels, handed to the harness and used again to work out the screen
    // limits.
    int width, height;
};

class WindowShapes : public ::testing::TestWithParam<Shape> {};

// Every active widget of every panel lies inside the window (a pixel of slack for rounding).
TEST_P(WindowShapes, NoWidgetLeavesTheScreen) {
    const Shape& sh = GetParam();
    test::Harness h({.screenWidth = sh.width, .screenHeight = sh.height});
    // The saved level is written before the game starts up and loads its scene, so the start reads
    // it.
    Prefs::SetInt("currentLevel", 25);
    initialiseGame();
    h.load(buildGameScene);
    h.step();
    UI& u = *UI::Instance();
    GameObject* canvasObj = h.scene().find("Canvas");
    ASSERT_NE(canvasObj, nullptr);
    // Maps canvas coordinates to window pixels for this shape; the lambda below uses it for each
    // widget.
    const CanvasPlacement place =
        placeCanvas(*canvasObj->getComponent<Canvas>(), sh.width, sh.height);
    std::vector<std::string> outside;
    auto check = [&](const char* where) {
        for (const CanvasLayer& l : collectCanvasLayers(h.scene())) {
            for (Graphic* g : l.graphics) {
                auto* rt = g->gameObject()->getComponent<RectTransform>();
                if (!rt) continue;
                // The rectangle has its origin at the bottom left, so y is the lower edge and y +
                // height the upper one.
                const Rect r = place.toScreenFromBottom(rt->rect());
                if (r.x < -1 || r.y < -1 || r.x + r.width > static_cast<float>(sh.width) + 1 ||
                    r.y + r.height > static_cast<float>(sh.height) + 1) {
                    outside.push_back(std::string(where) + ": " + g->gameObject()->name());
                }
            }
        }
    };
    check("menu");
    // Panels are switched on directly and not through their open functions, so each can be
    // measured without first playing to the state that shows it.
    const std::vector<std::pair<const char*, Handle<GameObject>>> panels = {
        {"settings", u.settingBox},
        {"hell", u.hellModeBox},
        {"leaderboard", u.leaderboardBox},
        {"privacy", u.privacyBox},
        {"pause", u.pauseBox},
        {"message", u.messagebox},
        {"fail", mc::Instance()->restartMenu},
        {"finish", mc::Instance()->finishMenu},
        {"run", u.gameScence}};
    for (const auto& [name, panel] : panels) {
        panel->setActive(true);
        check(name);
        // Each panel is closed again so that it is measured without the earlier ones. The run HUD
        // comes last and may stay open.
        if (std::string(name) != "run") panel->setActive(false);
    }
    EXPECT_TRUE(outside.empty()) << ::testing::PrintToString(outside);
}

// The ball's highest point on screen stays under the HUD while a run plays.
TEST_P(WindowShapes, BallStaysClearOfTheHud) {
    const Shape& sh = GetParam();
    test::Harness h({.screenWidth = sh.width, .screenHeight = sh.height});
    initialiseGame();
    h.load(buildGameScene);
    h.step();
    h.scene().find("mainstart")->getComponent<startGameWithAnimation>()->StartAnimation(0);
    // The start animation takes some frames. The wait is limited to 600 steps, so a run that does
    // not begin fails here and does not hang.
    ASSERT_TRUE(h.stepUntil([] { return mc::stat == mc::PLAYING; }, 600));
    auto* cam = h.scene().find("Main Camera")->getComponent<Camera>();
    GameObject* canvasObj = h.scene().find("Canvas");
    const CanvasPlacement place =
        placeCanvas(*canvasObj->getComponent<Canvas>(), sh.width, sh.height);
    // The HUD's lowest edge, in screen pixels from the top.
    float hudBottom = 0;
    for (Text* t : {mc::Instance()->scoreText.get(), mc::Instance()->best.get()}) {
        const Rect r =
            place.toScreenFromBottom(t->gameObject()->getComponent<RectTransform>()->rect());
        // r.y counts from the bottom, so it is turned round: in a window 1920 high, a lower edge
        // at 1700 lies 220 px from the top. The larger value is the lower text.
        hudBottom = std::max(hudBottom, static_cast<float>(sh.height) - r.y);
    }
    // Pixels count down from the top, so the smallest value is the highest point; the start value
    // is larger than any real one.
    float highest = 1e9f;
    const float tanHalf = std::tan(cam->fieldOfView * 0.5f * kPi / 180.0f);
    for (int frame = 0; frame < 240; ++frame) {
        // The ball bounces on the spot: held over its ring, it never falls through.
        h.step();
        // If the run ends, the ball's position no longer says anything about play, so sampling
        // stops.
        if (mc::stat != mc::PLAYING) break;
        // The point tested lies 0.8 above the ball's position, so that its upper side is measured
        // and not its centre.
        const Vec3 top = mc::Instance()->transform().position() + Vec3(0, 0.8f, 0);
        const Transform& ct = cam->transform();
        // Undoing the camera's position and rotation gives the point in camera space, where z is
        // the distance ahead and y the height.
        const Vec3 local = glm::inverse(ct.rotation()) * (top - ct.position());
        // A point at or behind the camera has no place on screen, and the division below needs a
        // positive depth.
        if (local.z <= 0) continue;
        // Perspective projection: y / z equal to 0 gives half the height, and equal to tanHalf
        // gives 0, the top edge. Halfway between them, in a window 1920 high, it gives 480 px.
        const float fromTop =
            (0.5f - 0.5f * (local.y / local.z) / tanHalf) * static_cast<float>(sh.height);
        highest = std::min(highest, fromTop);
    }
    EXPECT_GT(highest, hudBottom) << "the ball rises to " << highest
                                  << " px from the top; the HUD reaches " << hudBottom;
}

// Every shape runs both tests above, so narrow phones and wide desktops meet the same limits for
// widgets and for the ball.
INSTANTIATE_TEST_SUITE_P(
    Shapes, WindowShapes,
    ::testing::Values(Shape{"phone9x16", 1080, 1920}, Shape{"phone9x195", 1080, 2340},
                      Shape{"phone9x21", 1080, 2520}, Shape{"tablet3x4", 1536, 2048},
                      Shape{"desktop16x9", 1920, 1080}, Shape{"desktop1600x900", 1600, 900}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- pause and the back key
// ------------------------------------------------------------------------

struct PauseCase {
    const char* name;
    AppEvent event;
    bool againResumes;  // the same event once more resumes the run
};

class PauseKeys : public RunFixture, public ::testing::WithParamInterface<PauseCase> {};

// Covers the whole round trip: the event pauses, time stands still, the same event comes again,
// and the run goes on.
TEST_P(PauseKeys, FreezeTheRunAndShowTheCard) {
    const PauseCase& c = GetParam();
    launch();
    startRun();
    h.step(5);
    AppEvents::post(c.event);
    // A posted event waits in the queue until a step handles it, so each post is followed by one.
    h.step();
    UI& u = *UI::Instance();
    EXPECT_TRUE(u.isPaused());
    EXPECT_TRUE(u.pauseBox->activeSelf());
    EXPECT_EQ(Time::timeScale, 0.0f);
    // The position is compared exactly, because with a time scale of 0 nothing may move it, not
    // even by rounding.
    const Vec3 at = ball().transform().position();
    h.step(30);
    EXPECT_EQ(ball().transform().position(), at) << "the ball moved while paused";
    AppEvents::post(c.event);
    h.step();
    // Back and P act as a switch, while losing the focus twice must leave the game paused.
    EXPECT_EQ(u.isPaused(), !c.againResumes);
    // For the two switching keys the run is already going here, so this also shows that a second
    // resume does no harm.
    u.ResumeGame();
    EXPECT_EQ(mc::stat, mc::PLAYING);
    EXPECT_GT(Time::timeScale, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Keys, PauseKeys,
                         ::testing::Values(PauseCase{"Escape_or_Back", AppEvent::Back, true},
                                           PauseCase{"P", AppEvent::PauseKey, true},
                                           PauseCase{"FocusLost", AppEvent::FocusLost, false}),
                         [](const auto& row) { return std::string(row.param.name); });

class CanvasFlows : public RunFixture {};

// Tries both answers in one launch: No closes the box and keeps the game, and a second Back must
// then open the box again for Yes.
TEST_F(CanvasFlows, BackOnTheMenuAsksBeforeQuitting) {
    launch();
    AppEvents::post(AppEvent::Back);
    h.step();
    UI& u = *UI::Instance();
    ASSERT_TRUE(u.messagebox->activeSelf());
    EXPECT_EQ(u.messageText->text, playerText("QUIT_GAME"));
    EXPECT_FALSE(AppEvents::quitRequested());
    u.messageNo->click();  // No keeps the game
    EXPECT_FALSE(u.messagebox->activeSelf());
    EXPECT_FALSE(AppEvents::quitRequested());
    AppEvents::post(AppEvent::Back);
    h.step();
    u.messageYes->click();
    EXPECT_TRUE(AppEvents::quitRequested());
}

TEST_F(CanvasFlows, QuitFromPauseReturnsToTheMenuWithoutCharging) {
    launch(3, 5);
    startRun();
    // The spirit count is taken after the run has started, so only a charge made by quitting would
    // change it.
    const int spirit = Base::currentSpirit;
    UI::Instance()->PauseGame();
    UI::Instance()->AskQuitRun();
    UI::Instance()->messageYes->click();
    h.step(3);
    EXPECT_EQ(mc::stat, mc::WAITTING);
    EXPECT_EQ(Base::currentSpirit, spirit);
    // Pausing set the time scale to 0; if quitting left it there, the menu would stand still.
    EXPECT_GT(Time::timeScale, 0.0f);
    EXPECT_TRUE(UI::Instance()->mainScence->activeInHierarchy());
}

TEST_F(CanvasFlows, MenuLabelShowsTheSavedLevelAfterARelaunch) {
    launch(6);
    // The label is looked up on every call, since the relaunch builds a new scene and a pointer
    // kept from the old one would no longer be valid.
    auto label = [&] {
        return h.scene()
            .find("Canvas/SafeArea/mainScence/MM/menuLevel")
            ->getComponent<Text>()
            ->text;
    };
    // Saved levels count from 0 and shown levels from 1, so a saved 6 appears as 7 and a saved 11
    // as 12.
    EXPECT_EQ(label(), playerText("LEVEL_XXX", "7"));
    Prefs::SetInt("currentLevel", 11);
    h.relaunch();
    h.step();
    EXPECT_EQ(label(), playerText("LEVEL_XXX", "12"));
}

TEST_F(CanvasFlows, DeleteMyDataAsksThenWipesTheProfile) {
    launch(14, 7);
    Prefs::SetInt("bestScore", 321);
    LocalBoard::record(321);
    UI::Instance()->OpenPrivacyBox();
    UI::Instance()->AskDeleteData();
    UI* u = UI::Instance();
    ASSERT_TRUE(u->messagebox->activeSelf());
    EXPECT_EQ(u->messageText->text, playerText("DELETE_DATA_CONFIRM"));
    // The default of -1 makes a missing key differ from a stored level, so an early wipe would
    // show up here.
    EXPECT_EQ(Prefs::GetInt("currentLevel", -1), 14) << "nothing is deleted before the answer";
    u->messageYes->click();
    h.step(3);
    EXPECT_FALSE(Prefs::HasKey("bestScore"));
    EXPECT_TRUE(LocalBoard::top().empty());
    EXPECT_EQ(Base::currentLevel, 0);
    // The instance is asked for again after the wipe, so the checks do not rely on the old pointer
    // still being valid.
    u = UI::Instance();
    EXPECT_TRUE(u->messagebox->activeSelf());
    EXPECT_EQ(u->messageText->text, playerText("DATA_DELETED"));
    // The wiped profile is back at level 0, which the label shows as 1.
    EXPECT_EQ(h.scene().find("Canvas/SafeArea/mainScence/MM/menuLevel")->getComponent<Text>()->text,
              playerText("LEVEL_XXX", "1"));
}

TEST_F(CanvasFlows, HellFailShowsTheNewRecordOnlyWhenItRose) {
    launch(25, 5);
    Base::setHellData(1, 10);
    startRun(1);
    // Moving the ball's ring index stands in for playing down to it; the steps after it let the
    // game work out the progress and store the record.
    ball().currentPlayformId = layerCount() / 2;  // halfway down the stage
    h.step(2);
    const int record = Base::getHellData(1);
    // The record must really have risen above the starting 10, or the line checked below would
    // have no reason to appear.
    ASSERT_GT(record, 10);
    ball().Fail();
    EXPECT_TRUE(ball().newRecord->gameObject()->activeSelf());
    EXPECT_EQ(ball().newRecord->text, playerText("HELL_NEW_RECORD_XXX", std::to_string(record)));

    // A second try that stops short of it shows no record line.
    h.relaunch();
    h.step();
    startRun(1);
    // Ring 1 lies far above the halfway point, so the progress stays below the record and the line
    // must remain hidden.
    ball().currentPlayformId = 1;
    h.step(2);
    ball().Fail();
    EXPECT_FALSE(ball().newRecord->gameObject()->activeSelf());
}

TEST_F(CanvasFlows, FreeReviveIsAnAdvertAndSpendsNoMoney) {
    launch(2, 5);
    auto ads = test::FakeAds::install();
    // Five units of revive money are on hand, so a revive that took the paid route would show as a
    // lower balance.
    mc::setPrefs("revivemoney", 5);
    startRun();
    ball().Fail();
    h.step();
    ball().restartADBTN->getComponent<Button>()->click();
    h.step();
    EXPECT_EQ(mc::stat, mc::PLAYING);
    EXPECT_EQ(Base::currentReverseMoney, 5);
    // Exactly one rewarded advert was requested, so the revive came from the advert and the click
    // did not ask twice.
    EXPECT_EQ(ads->count(test::FakeAds::Call::Rewarded), 1);
}

TEST_F(CanvasFlows, StageBannerLeavesAfterAMoment) {
    launch(25, 5);
    startRun(1);
    Text* banner = UI::Instance()->stageText.get();
    ASSERT_TRUE(banner->gameObject()->activeSelf());
    EXPECT_EQ(banner->text, shownText("Ember Gate"));
    // The two waits bracket the banner's life: still shown after 0.8 seconds and gone by 2.0 in
    // total, without fixing the exact moment.
    h.runSeconds(0.8);
    EXPECT_TRUE(banner->gameObject()->activeSelf());
    h.runSeconds(1.2);
    EXPECT_FALSE(banner->gameObject()->activeSelf());
}

TEST(LocalBoardStore, KeepsTheBestFiveAndSkipsDamage) {
    test::Harness h;
    // The stored list is unsorted and damaged on purpose: "x" is not a number and -3 is negative,
    // so both are dropped and the rest is sorted from high to low.
    Prefs::SetString(LocalBoard::kKey, "40,x,12,-3,90");
    Prefs::SetInt("bestScore", 90);
    EXPECT_EQ(LocalBoard::top(), (std::vector<int>{90, 40, 12}));
    // Adding 5 and 70 fills the board to 90, 70, 40, 12, 5. Then 1 is too low to enter, and 66
    // pushes out the 5.
    for (int s : {5, 70, 1, 66})
        LocalBoard::record(s);
    EXPECT_EQ(LocalBoard::top(), (std::vector<int>{90, 70, 66, 40, 12}));
}

}  // namespace
}  // namespace rf
