// The game's log, the frame-section timer and the diagnostics overlays.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "framework/Debug.h"
#include "framework/Fps.h"
#include "framework/PerformanceRecoder.h"
#include "framework/UIDebug.h"
#include "framework/UIFPS.h"
#include "framework/UILogger.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/statics.h"
#include "platform/templates.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "scene/framework_templates.h"

namespace rf {
namespace {

// Drives the in-game log, the section timer and the on-screen counters, and checks what they store
// and show. A line logged through Debug goes to a short static list, to the platform log and to
// the Text of an active object named LogUI; the section timer reports slow sections through that
// same log, so its tests read the list too. The widget tests add components to objects of a fresh
// scene and then advance the engine by chosen amounts of time. Log, section record and time scale
// are static state, so SetUp must reset them before a test adds anything of its own.
class Diagnostics : public ::testing::Test {
  protected:
    void SetUp() override {
        Statics::resetAll();
        Templates::clear();
        ImmediateGui::clear();
        // The sink captures this fixture, so it may not outlive it; TearDown swaps in an empty one
        // before the members are destroyed.
        PlatformLog::setSink(
            [this](LogLevel, std::string_view line) { platformLines.emplace_back(line); });
    }
    void TearDown() override { PlatformLog::setSink({}); }

    static std::vector<std::string> shown() {
        return {Debug::logList().begin(), Debug::logList().end()};
    }
    Text* textObject(const std::string& name, Transform* parent = nullptr) {
        return scene.createObject(name, parent)->addComponent<Text>();
    }

    // Declared before scene, which binds to a reference taken from it: members are initialised in
    // order of declaration, so swapping the two would read an engine that does not exist yet.
    Engine engine{std::make_shared<ScriptedInput>()};
    Scene& scene = engine.scene();
    std::vector<std::string> platformLines;
};

// ---- Debug ------------------------------------------------------------------------------------

TEST_F(Diagnostics, LogKeepsTheLastElevenLines) {
    for (int i = 1; i <= 12; ++i)
        Debug::Log("line " + std::to_string(i));
    std::vector<std::string> want;
    for (int i = 2; i <= 12; ++i)
        want.push_back("line " + std::to_string(i));
    EXPECT_EQ(shown(), want);
    // Every plain line reached the platform log, the dropped one included.
    EXPECT_EQ(platformLines.size(), 12u);
    EXPECT_EQ(platformLines.front(), "line 1");
}

TEST_F(Diagnostics, PrefixesAndWhichLinesReachThePlatformLog) {
    // Warnings and errors reach the platform's error stream as well (they never did, so a
    // damaged table went unheard outside the game's window).
    struct Case {
        void (*log)(const std::string&);
        std::string listed;
        LogLevel level;
    };
    const Case cases[] = {
        {&Debug::Log, "x", LogLevel::Info},
        {&Debug::LogWarning, "[Warning] x", LogLevel::Error},
        {&Debug::LogError, "[Error] x", LogLevel::Error},
    };
    for (const Case& c : cases) {
        // Starts each round with an empty list; otherwise the comparison with a single listed line
        // would also see the rounds before it.
        Statics::resetAll();
        std::vector<std::pair<LogLevel, std::string>> got;
        // Replaces the fixture's sink for this round, because the level is needed here as well as
        // the text.
        PlatformLog::setSink([&](LogLevel level, std::string_view line) {
            got.emplace_back(level, std::string(line));
        });
        c.log("x");
        EXPECT_EQ(shown(), std::vector<std::string>{c.listed});
        ASSERT_EQ(got.size(), 1u) << c.listed;
        EXPECT_EQ(got[0].first, c.level) << c.listed;
        EXPECT_EQ(got[0].second, c.listed);
    }
}

TEST_F(Diagnostics, LogUiShowsTheWindowEachLineEndedByNewline) {
    Text* logUi = textObject("LogUI");
    for (int i = 1; i <= 12; ++i)
        Debug::Log(std::to_string(i));
    Debug::LogError("bad");
    // Thirteen lines were logged and the last eleven stay: ten numbers, 3 to 12, and the error,
    // which takes one place like a plain line and keeps its prefix.
    EXPECT_EQ(logUi->text, "3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n[Error] bad\n");
}

TEST_F(Diagnostics, LogUiIsLeftAloneWhenHiddenAndLoggingNeedsNoScene) {
    Text* logUi = textObject("LogUI");
    logUi->text = "before";
    logUi->gameObject()->setActive(false);
    Debug::Log("hidden");
    EXPECT_EQ(logUi->text, "before");

    // An object named LogUI without a text widget shows nothing and breaks nothing.
    logUi->gameObject()->setName("old");
    // The first object was renamed beforehand, so this is the sole LogUI and the lookup cannot
    // land on the one that has a Text.
    scene.createObject("LogUI");
    Debug::Log("no widget");

    EXPECT_EQ(logUi->text, "before");

    Scene::setCurrent(nullptr);
    Debug::Log("no scene");
    // Puts the fixture's scene back at once, so that only the one log call runs without a current
    // scene.
    Scene::setCurrent(&scene);
    EXPECT_EQ(Debug::logList().back(), "no scene");
}

// ---- PerformanceRecoder -----------------------------------------------------------------------

TEST_F(Diagnostics, FirstStartOnlyRecordsSecondReportsAndClears) {
    PerformanceRecoder::SetStart("mc");
    // A label not yet in the record is entered with 0, which SetEnd later overwrites with the
    // measured time.
    EXPECT_EQ(PerformanceRecoder::datas().at("mc"), 0);
    EXPECT_TRUE(Debug::logList().empty());

    PerformanceRecoder::SetEnd("mc", 70);
    PerformanceRecoder::SetStart("Base");
    PerformanceRecoder::SetEnd("Base", 3);
    // The label is already in the record, and that is what marks a new frame: mc with 70 is
    // reported, Base with 3 is too short, then the whole record is cleared. The restarted label is
    // not entered again until its SetEnd.
    PerformanceRecoder::SetStart("mc");  // a new frame
    EXPECT_TRUE(PerformanceRecoder::datas().empty()) << "every section is forgotten, not only mc";
    EXPECT_EQ(shown(), std::vector<std::string>{"<mc> : 70 ms"});
    EXPECT_EQ(platformLines, std::vector<std::string>{"<mc> : 70 ms"});
}

TEST_F(Diagnostics, SectionsOfFiftyMillisecondsOrMoreAreReportedOnce) {
    // Four frames of the four timed classes; "UI" runs at 49 ms every frame and is never slow.
    const std::vector<std::vector<std::pair<std::string, int64_t>>> frames = {
        {{"Base", 10}, {"mc", 50}, {"MainCamera", 0}, {"UI", 49}},
        {{"Base", 120}, {"mc", 1}, {"MainCamera", 49}, {"UI", 49}},
        {{"Base", 1}, {"mc", 1}, {"MainCamera", 1}, {"UI", 49}},
        {{"Base", 1}, {"mc", 1}, {"MainCamera", 1}, {"UI", 49}},
    };
    std::vector<std::vector<std::string>> reports;
    for (const auto& frame : frames) {
        // At most two lines are logged in the whole test, well under eleven, so none is pushed out
        // and the old size stays a valid start for the new lines.
        size_t before = Debug::logList().size();
        for (const auto& [label, ms] : frame) {
            // Base leads every frame, so its SetStart is the call that finds a known label and
            // reports. In the second frame it reports mc at 50 and clears the record; the labels
            // after it are then new again and report nothing.
            PerformanceRecoder::SetStart(label);
            PerformanceRecoder::SetEnd(label, ms);
        }
        std::vector<std::string> lines(Debug::logList().begin() + static_cast<long>(before),
                                       Debug::logList().end());
        reports.push_back(lines);
    }
    // The report of a frame appears at the start of the next one.
    const std::vector<std::vector<std::string>> want = {
        {}, {"<mc> : 50 ms"}, {"<Base> : 120 ms"}, {}};
    EXPECT_EQ(reports, want);
}

TEST_F(Diagnostics, SectionHelperRecordsItsLabelAndStartsAFrame) {
    PerformanceRecoder::SetStart("UI");
    PerformanceRecoder::SetEnd("UI", 80);
    {
        PerformanceSection section("mc");
        // A different label does not end the frame, so the 80 ms of UI stay in the record,
        // unreported, while mc is entered with 0.
        EXPECT_EQ(PerformanceRecoder::datas().at("mc"), 0);
    }
    {
        PerformanceSection section("UI");  // UI ran before: the frame's report comes first
        EXPECT_EQ(Debug::logList().back(), "<UI> : 80 ms");
        EXPECT_TRUE(PerformanceRecoder::datas().empty());
    }
    // The record was empty inside the block, so this entry was written when the section went out
    // of scope. Its time is really measured and may be 0 ms, hence only a lower bound below.
    ASSERT_EQ(PerformanceRecoder::datas().count("UI"), 1u);
    EXPECT_GE(PerformanceRecoder::datas().at("UI"), 0);
}

// ---- Fps --------------------------------------------------------------------------------------

TEST_F(Diagnostics, FpsOverATwoSecondWindow) {
    // Leaves an entry behind, so that the empty record checked further down proves that Fps
    // cleared it.
    PerformanceRecoder::SetStart("mc");
    Fps* fps = scene.createObject("fps")->addComponent<Fps>();
    // 120 frames of 2.01 s in all: the scaled step is kStep * timeScale.
    Time::timeScale = static_cast<float>(2.01 / 120.0 / Time::kStep);
    engine.run(119);
    EXPECT_EQ(Fps::instance.get(), fps);
    EXPECT_TRUE(PerformanceRecoder::datas().empty()) << "starting clears the section record";
    EXPECT_EQ(fps->m_FPS, 0.0f) << "the window is not over yet";
    EXPECT_EQ(fps->m_FrameCount, 119);

    engine.step();
    // 120 frames / 2.01 s = 59.70 per second, and 2.01 s / 120 = 16.75 ms. The division uses the
    // time that really passed, not the nominal two seconds.
    EXPECT_NEAR(fps->m_FPS, 59.70f, 0.005f);
    EXPECT_NEAR(fps->m_FrameTime, 16.75f, 0.005f);
    EXPECT_EQ(fps->m_FrameCount, 0);
    EXPECT_EQ(fps->timePassed, 0.0f);
    EXPECT_EQ(fps->label(), "FPS: 59.70, 16.75 ms");

    Screen::width = 1080;
    scene.runGui();
    ASSERT_EQ(ImmediateGui::labels().size(), 1u);
    const GuiLabel& label = ImmediateGui::labels().front();
    EXPECT_EQ(label.rect, (Rect{500.0f, 0.0f, 200.0f, 200.0f}));
    EXPECT_EQ(label.text, "FPS: 59.70, 16.75 ms");
    EXPECT_EQ(label.fontSize, 40);
    EXPECT_EQ(label.color, Color(1.0f, 0.5f, 0.0f));
}

// ---- UIFPS ------------------------------------------------------------------------------------

TEST_F(Diagnostics, UifpsAddsItsOwnTextOrUsesTheObjects) {
    UIFPS* own = scene.createObject("own")->addComponent<UIFPS>();
    Text* text = own->_text.get();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->gameObject(), own->gameObject());
    EXPECT_EQ(text->font, "Arial");
    EXPECT_EQ(text->fontSize, 40);
    EXPECT_TRUE(text->bold);
    EXPECT_EQ(text->alignment, TextAnchor::MiddleLeft);
    EXPECT_EQ(text->color, Color(0.0f, 1.0f, 0.0f));
    EXPECT_FALSE(text->wrap);
    EXPECT_EQ(text->text, "FPS: 99, 99 ms");

    // A Text that is there before UIFPS is added gets adopted: no second one appears, and its
    // wording is not replaced by the preset.
    GameObject* go = scene.createObject("given");
    Text* given = go->addComponent<Text>();
    given->text = "mine";
    UIFPS* fps = go->addComponent<UIFPS>();
    EXPECT_EQ(fps->_text.get(), given);
    EXPECT_EQ(go->getComponents<Text>().size(), 1u);
    EXPECT_EQ(given->text, "mine");
}

TEST_F(Diagnostics, UifpsRefreshesEveryIntervalOfRealTime) {
    struct Case {
        float timeScale;
        const char* first;   // after the first frame: 60 frames preset + 1, interval already over
        const char* second;  // after four frames of 0.25 s
    };
    // The numbers fit a rate of timeScale / real seconds per frame, averaged over the counted
    // frames, and a time of 1000 / frames. At scale 1 a frame of 0.25 s gives 4, so first 4 / 61 =
    // 0.07 and 1000 / 61 = 16.39 ms, then 16 / 4 = 4.00 and 1000 / 4 = 250 ms. Scale 0.5 halves
    // the rate but not the time.
    const Case cases[] = {
        {1.0f, "FPS: 0.07, 16.39 ms", "FPS: 4.00, 250.00 ms"},
        {0.5f, "FPS: 0.03, 16.39 ms", "FPS: 2.00, 250.00 ms"},
    };
    for (const Case& c : cases) {
        Statics::resetAll();
        Time::timeScale = c.timeScale;
        UIFPS* fps = scene.createObject("fps")->addComponent<UIFPS>();
        Text* text = fps->_text.get();
        ASSERT_NE(text, nullptr);
        engine.step(0.25);
        EXPECT_EQ(text->text, c.first);
        for (int i = 0; i < 3; ++i)
            engine.step(0.25);
        EXPECT_EQ(text->text, c.first) << "a quarter of the interval is still left";
        // The fourth frame since the refresh completes the interval of one second. Quarters are
        // exact in floating point, so no rounding can shift the refresh by a frame.
        engine.step(0.25);
        EXPECT_EQ(text->text, c.second);
        scene.destroy(fps->gameObject());
        engine.step(0.0);
    }
}

TEST_F(Diagnostics, UifpsSkipsAFrameOfNoRealTime) {
    UIFPS* fps = scene.createObject("fps")->addComponent<UIFPS>();
    engine.step(0.0);
    EXPECT_EQ(fps->_text->text, "FPS: 99, 99 ms");
    // A frame of no time is not counted, and its rate would need a division by zero. The next
    // frame therefore still shows the result for 61 frames.
    EXPECT_EQ(fps->_frames, 60);
    engine.step(0.25);
    EXPECT_EQ(fps->_text->text, "FPS: 0.07, 16.39 ms");
}

// ---- UILogger ---------------------------------------------------------------------------------

TEST_F(Diagnostics, UiLoggerKeepsElevenLinesAndSetTextReplacesThem) {
    GameObject* go = scene.createObject("Log");
    // The text child has to exist before the logger is added, since the logger looks it up and
    // empties it on creation.
    Text* text = textObject("text", &go->transform());
    text->text = "placeholder";
    UILogger* logger = go->addComponent<UILogger>();
    EXPECT_EQ(logger->_text.get(), text);
    EXPECT_EQ(text->text, "") << "emptied when created";

    std::string want;
    for (int i = 1; i <= 12; ++i) {
        logger->appendText(std::to_string(i));
        if (i >= 2) want += std::to_string(i) + "\n";
    }
    EXPECT_EQ(logger->_textList.size(), 11u);
    EXPECT_EQ(text->text, want);

    logger->setText("only");
    EXPECT_EQ(text->text, "only\n");

    text->gameObject()->setActive(false);
    // While the widget is hidden the line enters the list but the Text is not rewritten. The next
    // append with the widget visible rebuilds the text from the whole list, so the hidden line
    // turns up then.
    logger->appendText("while hidden");
    EXPECT_EQ(text->text, "only\n");
    text->gameObject()->setActive(true);
    logger->appendText("shown");
    EXPECT_EQ(text->text, "only\nwhile hidden\nshown\n");
}

TEST_F(Diagnostics, UiLoggerWithoutTextChildKeepsLines) {
    UILogger* logger = scene.createObject("Log")->addComponent<UILogger>();
    EXPECT_FALSE(logger->_text);
    logger->appendText("a");
    EXPECT_EQ(logger->_textList, std::deque<std::string>{"a"});
}

// ---- UIDebug ----------------------------------------------------------------------------------

TEST_F(Diagnostics, UiDebugBuildsItsCounterAndTakesTheLog) {
    // GetInstance builds the object from its registered template, and SetUp has emptied the
    // registry, so registration must come first.
    registerFrameworkTemplates();
    UIDebug* debug = UIDebug::GetInstance();
    ASSERT_NE(debug, nullptr);
    EXPECT_EQ(debug->transform().parent()->gameObject()->name(), "GameManagers");

    Transform* fpsChild = debug->transform().find("FPS");
    ASSERT_NE(fpsChild, nullptr);
    auto* rect = fpsChild->gameObject()->getComponent<RectTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->sizeDelta, Vec2(200.0f, 50.0f));
    EXPECT_EQ(rect->anchorMin, Vec2(0.0f, 1.0f));
    EXPECT_EQ(rect->anchorMax, Vec2(0.0f, 1.0f));
    EXPECT_EQ(rect->anchoredPosition, Vec2(150.0f, -120.0f));
    UIFPS* fps = fpsChild->gameObject()->getComponent<UIFPS>();
    ASSERT_NE(fps, nullptr);
    EXPECT_EQ(debug->_fps.get(), fps);
    ASSERT_TRUE(fps->_text);

    Transform* log = debug->transform().find("Log");
    ASSERT_NE(log, nullptr);
    UILogger* logger = log->gameObject()->getComponent<UILogger>();
    EXPECT_EQ(debug->_logger.get(), logger);
    Transform* text = debug->transform().find("Log/text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(logger->_text.get(), text->gameObject()->getComponent<Text>());

    // Sends a line through the logger to show that the Text it found is the one it writes to.
    logger->appendText("hello");
    EXPECT_EQ(logger->_text->text, "hello\n");
    engine.run(2);
    EXPECT_NE(fps->_text->text, "FPS: 99, 99 ms") << "the counter runs";
}

TEST_F(Diagnostics, UiDebugKeepsAnFpsChildItBringsAlong) {
    Templates::add("UIDebug", [](Scene& s) {
        GameObject* root = s.createObject("UIDebug");
        // UIDebug is added before the FPS child exists, yet must still find it. Its search for
        // children thus has to wait until the factory is done; searching at this point would find
        // none and build a second counter, making the child count 2.
        root->addComponent<UIDebug>();
        GameObject* fps = s.createObject("FPS", &root->transform());
        fps->addComponent<UIFPS>();
        return root;
    });
    UIDebug* debug = UIDebug::GetInstance();
    ASSERT_NE(debug, nullptr);
    EXPECT_EQ(debug->transform().childCount(), 1u);
    EXPECT_EQ(debug->_fps.get(),
              debug->transform().find("FPS")->gameObject()->getComponent<UIFPS>());
    EXPECT_FALSE(debug->_logger) << "no Log child, no logger";
}

}  // namespace
}  // namespace rf
