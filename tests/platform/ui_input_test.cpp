// Canvas pointer routing: screen-to-canvas mapping, which widget a tap hits, and how a button
// takes a whole gesture away from the game.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/statics.h"
#include "platform/ui_input.h"

namespace rf {
namespace {

// What the game's own input code would see each frame.
struct Seen {
    int pressed = 0, held = 0, released = 0;
};
// Counts what Input reports during update, after the router has had its chance to hide a gesture.
// Zero in all three counters therefore means that the game saw nothing of it.
class GameInputProbe : public Behaviour {
  public:
    Seen* seen = nullptr;
    void update() override {
        seen->pressed += Input::pressed();
        seen->held += Input::held();
        seen->released += Input::released();
    }
};

class UiInputTest : public ::testing::Test {
  protected:
    // The reset comes first because the screen size set after it is static state too. The tests
    // add their widgets under the canvas made here, and its scaler turns the 540 x 960 window into
    // a factor of 0.5.
    void SetUp() override {
        Statics::resetAll();
        Screen::width = 540;
        Screen::height = 960;  // half of the 1080 x 1920 reference: 0.5 pixels per unit
        canvasObject = scene.createObject("Canvas");
        canvasObject->addComponent<Canvas>();
        canvasObject->addComponent<CanvasScaler>();
        GameObject* probe = scene.createObject("Probe");
        probe->addComponent<GameInputProbe>()->seen = &seen;
    }

    // A 200 x 200 reference-pixel button centred at `at` (canvas pixels from the centre).
    Button* button(const std::string& name, Vec2 at, int* clicks, Transform* parent = nullptr) {
        // Without a parent the button hangs directly under the fixture's canvas. The Image is the
        // graphic that a tap hits, and the Button turns that hit into a click; the counter behind
        // `clicks` must outlive the button.
        GameObject* go = scene.createObject(name, parent ? parent : &canvasObject->transform());
        auto* rt = go->addComponent<RectTransform>();
        rt->anchoredPosition = at;
        rt->sizeDelta = {200, 200};
        go->addComponent<Image>();
        auto* b = go->addComponent<Button>();
        b->addPersistentListener([clicks] { ++*clicks; });
        return b;
    }
    // An Image with no Button: it can cover other widgets but has no click of its own.
    Image* panel(const std::string& name, Vec2 at, Vec2 size) {
        GameObject* go = scene.createObject(name, &canvasObject->transform());
        auto* rt = go->addComponent<RectTransform>();
        rt->anchoredPosition = at;
        rt->sizeDelta = size;
        return go->addComponent<Image>();
    }
    // Queues four samples, one for each of the four frames run: down at `down`, held there, moved
    // to `up` while still down, then lifted at `up`. The engine's queue is used up by the end, so
    // a test can tap again.
    void tap(Vec2 down, Vec2 up) {
        input->press(down);
        input->moveTo(down);
        input->moveTo(up);
        input->push({false, up, 0});
        engine.run(4);
    }

    // Declaration order matters here: the engine is built from input, and scene and router are
    // references obtained from the engine.
    std::shared_ptr<ScriptedInput> input = std::make_shared<ScriptedInput>();
    Engine engine{input};
    Scene& scene = engine.scene();
    UiPointerRouter& router = engine.router();
    GameObject* canvasObject = nullptr;
    Seen seen;
    // The screen point over the canvas centre.
    const Vec2 centre{270, 480};
};

TEST(CanvasPlacementTest, MapsScreenPixelsToCentredReferencePixels) {
    struct Row {
        int w, h;
        float match;
        Vec2 screen;
        Vec2 canvas;
    };
    // The scale is window width / 1080 at match 0 and window height / 1920 at match 1. At 1280 x
    // 960 matched by height it is 0.5, so the canvas is 540 pixels wide and the side bars are
    // (1280 - 540) / 2 = 370, which is why screen x 370 maps to 0. At 540 x 1200 matched by width
    // the canvas is 960 high and the bars are 120.
    const Row rows[] = {
        {540, 960, 0.0f, {0, 0}, {0, 1920}},          // top-left corner
        {540, 960, 0.0f, {540, 960}, {1080, 0}},      // bottom-right corner
        {1080, 1920, 0.0f, {270, 480}, {270, 1440}},  // one to one, y flipped
        // A landscape window matched by height: the canvas is centred with bars either side.
        {1280, 960, 1.0f, {640, 480}, {540, 960}},
        {1280, 960, 1.0f, {370, 0}, {0, 1920}},
        // A tall window matched by width: bars above and below.
        {540, 1200, 0.0f, {0, 120}, {0, 1920}},
    };
    Scene scene;
    GameObject* go = scene.createObject("Canvas");
    auto* canvas = go->addComponent<Canvas>();
    auto* scaler = go->addComponent<CanvasScaler>();
    for (const Row& r : rows) {
        scaler->matchWidthOrHeight = r.match;
        // The window size is passed in rather than read from Screen, so this test needs neither an
        // engine nor the fixture.
        CanvasPlacement p = placeCanvas(*canvas, r.w, r.h);
        Vec2 got = p.toCanvas(r.screen, r.h);
        EXPECT_NEAR(got.x, r.canvas.x, 0.01f) << r.w << "x" << r.h << " at " << r.screen.x;
        EXPECT_NEAR(got.y, r.canvas.y, 0.01f) << r.w << "x" << r.h << " at " << r.screen.y;
    }
}

TEST_F(UiInputTest, TapOnButtonClicksItAndTheGameSeesNothing) {
    int clicks = 0;
    button("Play", {0, 0}, &clicks);
    // The release lies 10 pixels from the press on each axis, which is 20 reference pixels and
    // well inside the button's half size of 100, so it still counts as a click.
    tap(centre, centre + Vec2(10, 10));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(seen.pressed + seen.held + seen.released, 0);
    EXPECT_FALSE(router.capturing());
}

TEST_F(UiInputTest, PressOutsideAnyButtonReachesTheGameWhole) {
    int clicks = 0;
    button("Play", {0, 0}, &clicks);
    // The press is 250 pixels left of the centre, or 500 reference pixels, far outside the
    // button's half width of 100.
    tap({20, 20}, {200, 20});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(seen.pressed, 1);
    // Of the three down samples the first counts as pressed and the other two as held; the fourth
    // is the release.
    EXPECT_EQ(seen.held, 2);
    EXPECT_EQ(seen.released, 1);
}

TEST_F(UiInputTest, ReleaseAwayFromTheButtonCancelsTheClickButStillHidesTheGesture) {
    int clicks = 0;
    button("Play", {0, 0}, &clicks);
    // The button under the press owns the gesture until the release, wherever that happens, so the
    // game does not see a release without a press.
    tap(centre, {20, 20});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(seen.pressed + seen.held + seen.released, 0);
    // The next gesture elsewhere is the game's again.
    tap({20, 20}, {30, 20});
    EXPECT_EQ(seen.pressed, 1);
    EXPECT_EQ(seen.released, 1);
}

TEST_F(UiInputTest, ButtonsThatCannotTakeATapLetItThrough) {
    struct Case {
        const char* what;
        void (*spoil)(Button*);
    };
    // Each entry breaks one condition for taking a tap and leaves the others met, so a failure
    // points at that condition.
    const Case cases[] = {
        {"not interactable", [](Button* b) { b->interactable = false; }},
        {"object hidden", [](Button* b) { b->gameObject()->setActive(false); }},
        {"parent hidden",
         [](Button* b) { b->transform().parent()->gameObject()->setActive(false); }},
        {"graphic disabled",
         [](Button* b) { b->gameObject()->getComponent<Image>()->enabled = false; }},
        {"not a raycast target",
         [](Button* b) { b->gameObject()->getComponent<Image>()->raycastTarget = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole test, so the loop restores the statics, the screen size
        // and the counters itself before each case.
        Statics::resetAll();
        Screen::width = 540;
        Screen::height = 960;
        seen = {};
        GameObject* holder =
            scene.createObject(std::string("Holder ") + c.what, &canvasObject->transform());
        // Anchors at opposite corners with a zero sizeDelta make the holder fill the canvas, so a
        // button at {0, 0} still lies under the screen centre.
        holder->addComponent<RectTransform>()->setAnchors({0, 0}, {1, 1});
        holder->getComponent<RectTransform>()->sizeDelta = {0, 0};
        int clicks = 0;
        Button* b = button("Play", {0, 0}, &clicks, &holder->transform());
        c.spoil(b);
        tap(centre, centre);
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(seen.pressed, 1);
        EXPECT_EQ(seen.released, 1);
        // Removed at once so that the next case's tap meets a single button.
        scene.destroyImmediate(holder);
    }
}

TEST_F(UiInputTest, TopmostGraphicWins) {
    int under = 0, over = 0;
    button("Under", {0, 0}, &under);
    // Over spans -50 to 150 in reference pixels and Under -100 to 100. The first tap at 60 lies in
    // both, and the later one at -80 lies in Under alone.
    button("Over", {50, 0}, &over);                   // a later sibling overlapping the right half
    tap(centre + Vec2(30, 0), centre + Vec2(30, 0));  // 60 reference pixels right of centre
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    tap(centre - Vec2(40, 0), centre - Vec2(40, 0));  // only the lower button is there
    EXPECT_EQ(under, 1);
}

TEST_F(UiInputTest, PanelOverAButtonShieldsIt) {
    int clicks = 0;
    button("Play", {0, 0}, &clicks);
    panel("Dim", {0, 0}, {1080, 1920});
    tap(centre, centre);
    EXPECT_EQ(clicks, 0);
    // The panel is the topmost graphic and has no button, so it blocks the click without claiming
    // the gesture, which goes to the game.
    EXPECT_EQ(seen.pressed, 1);
}

TEST_F(UiInputTest, LabelInsideAButtonPressesTheButton) {
    int clicks = 0;
    Button* b = button("Play", {0, 0}, &clicks);
    GameObject* label = scene.createObject("Label", &b->transform());
    // The label covers the tapped centre and has no Button of its own, yet the tap must count for
    // the Button on its parent.
    label->addComponent<RectTransform>()->sizeDelta = {100, 50};
    label->addComponent<Text>()->text = "Play";
    tap(centre, centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiInputTest, HigherSortingOrderCanvasIsOnTop) {
    int low = 0, high = 0;
    button("Low", {0, 0}, &low);
    GameObject* top = scene.createObject("Top");
    top->addComponent<Canvas>()->sortingOrder = 5;
    top->addComponent<CanvasScaler>();
    canvasObject->getComponent<Canvas>()->sortingOrder = 1;
    button("High", {0, 0}, &high, &top->transform());
    // The high canvas was created later, but order, not creation, decides.
    canvasObject->getComponent<Canvas>()->sortingOrder = 9;
    tap(centre, centre);
    // Both buttons cover the centre. The first canvas has order 9 against 5, so Low wins although
    // High was created later.
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 0);
}

TEST_F(UiInputTest, ButtonDestroyedMidGestureKeepsTheGestureAndDoesNotClick) {
    int clicks = 0;
    Button* b = button("Play", {0, 0}, &clicks);
    input->press(centre);
    // Frame 1 delivers the press, so the button has captured the gesture before it is destroyed.
    // The deferred destroy takes effect at the end of frame 2, and the release in frame 3 finds no
    // button to click.
    engine.step();
    scene.destroy(b->gameObject());
    input->moveTo(centre);
    input->push({false, centre, 0});
    engine.run(3);
    EXPECT_EQ(clicks, 0);
    // The capture outlives its button; otherwise the game would see the tail of a gesture whose
    // press was hidden from it.
    EXPECT_EQ(seen.pressed + seen.held + seen.released, 0);
}

}  // namespace
}  // namespace rf
