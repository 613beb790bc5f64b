// Scene singletons and global objects: what is cached, what is found again after a reload, and
// what a missing template does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/Debug.h"
#include "framework/GlobalObject.h"
#include "framework/SingletonManager.h"
#include "framework/UIDebug.h"
#include "frontend/LanguageLocalizationManager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/statics.h"
#include "platform/templates.h"
#include "scene/framework_templates.h"

namespace rf {
namespace {

// The load number tells two instances apart after a reload, where comparing pointers would not do:
// a new object may land at the old address.
class SceneManager : public SingletonManager<SceneManager> {
  public:
    int load = 0;  // which scene load built it
};

class Keeper : public GlobalObject<Keeper> {};

// Each test gets a new engine and scene, while the statics, templates, preferences and log sink
// are process-wide and are put back by hand in SetUp.
class Singletons : public ::testing::Test {
  protected:
    void SetUp() override {
        Statics::resetAll();
        Templates::clear();
        Prefs::setCurrent(Prefs::openInMemory());
        // The sink captures this, so TearDown has to clear it before the fixture dies; otherwise a
        // later log line would write into a destroyed vector.
        PlatformLog::setSink(
            [this](LogLevel, std::string_view line) { platformLines.emplace_back(line); });
    }
    void TearDown() override { PlatformLog::setSink({}); }

    // A scene whose every load holds one SceneManager stamped with the load number.
    void loadManagerScene() {
        // The builder runs again on each load, so every reload makes a new manager with a higher
        // number: 1 for the first load, 2 after one reload.
        scene.setBuilder([](Scene& s) {
            s.createObject("other");
            auto* m = s.createObject("manager")->addComponent<SceneManager>();
            m->load = s.loadCount();
        });
        scene.load();
    }
    void reload() {
        scene.reload();
        engine.step();
    }
    // Counts by name among live objects only, so one that is destroyed but still listed by the
    // scene does not add to the result.
    int objectsNamed(const std::string& name) const {
        return static_cast<int>(
            std::count_if(scene.objects().begin(), scene.objects().end(),
                          [&](const auto& o) { return o->alive() && o->name() == name; }));
    }

    Engine engine{std::make_shared<ScriptedInput>()};
    // A reference into the engine, so it must stay declared after it: members are initialised in
    // the order of declaration.
    Scene& scene = engine.scene();
    std::vector<std::string> platformLines;
};

TEST_F(Singletons, SceneInstanceIsSearchedOnceAndFoundAgainAfterReload) {
    loadManagerScene();
    // The search counter is compared with this starting value, so the test does not depend on it
    // being zero.
    const int searches = SceneManager::searchCount();
    SceneManager* first = SceneManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SceneManager::Instance(), first);
    // Two calls cost one search, which shows that the second one was answered from the cache.
    EXPECT_EQ(SceneManager::searchCount(), searches + 1);
    EXPECT_EQ(first->load, 1);

    reload();
    SceneManager* second = SceneManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->load, 2) << "the new scene's object, not the destroyed one";
    EXPECT_EQ(SceneManager::searchCount(), searches + 2);
}

// Walks one scene through its states in order: empty, only an inactive manager, an active one
// beside it, that one destroyed, and at last the hidden one switched on.
TEST_F(Singletons, SceneInstanceSkipsInactiveAndDestroyedObjects) {
    EXPECT_EQ(SceneManager::Instance(), nullptr) << "an empty scene holds none";
    GameObject* hidden = scene.createObject("hidden");
    hidden->addComponent<SceneManager>();
    hidden->setActive(false);
    EXPECT_EQ(SceneManager::Instance(), nullptr);

    auto* shown = scene.createObject("shown")->addComponent<SceneManager>();
    EXPECT_EQ(SceneManager::Instance(), shown);
    scene.destroy(shown->gameObject());
    // The step lets the destruction run its course before the cached instance is asked for again.
    engine.step();
    EXPECT_EQ(SceneManager::Instance(), nullptr) << "a destroyed cache is searched again";
    hidden->setActive(true);
    EXPECT_EQ(SceneManager::Instance(), hidden->getComponent<SceneManager>());
}

// A failed lookup is not remembered: each of the three calls returns null and adds exactly one log
// line, so the list size equals the attempt number.
TEST_F(Singletons, GlobalObjectWithoutTemplateLogsAnErrorEveryTime) {
    for (int attempt = 1; attempt <= 3; ++attempt) {
        EXPECT_EQ(UIDebug::GetInstance(), nullptr);
        ASSERT_EQ(Debug::logList().size(), static_cast<size_t>(attempt));
        const std::string& line = Debug::logList().back();
        EXPECT_EQ(line.rfind("[Error] ", 0), 0u) << line;
        EXPECT_NE(line.find("UIDebug"), std::string::npos) << line;
    }
    EXPECT_EQ(platformLines.size(), 3u) << "each error also reaches the platform's error stream";
    // The failed calls must not leave an empty holder object in the scene.
    EXPECT_EQ(objectsNamed("GameManagers"), 0);

    registerFrameworkTemplates();
    EXPECT_NE(UIDebug::GetInstance(), nullptr) << "the next call tries again";
}

TEST_F(Singletons, TemplateWithoutTheComponentLeavesNothingBehind) {
    // This template builds an object but adds no Keeper to it, so the lookup fails after the
    // object already exists and has to remove it again.
    Templates::add("Keeper", [](Scene& s) { return s.createObject("Keeper"); });
    EXPECT_EQ(Keeper::GetInstance(), nullptr);
    const std::string& line = Debug::logList().back();
    EXPECT_EQ(line.rfind("[Error] ", 0), 0u) << line;
    EXPECT_NE(line.find("Keeper"), std::string::npos) << line;
    EXPECT_EQ(objectsNamed("Keeper"), 0);
}

TEST_F(Singletons, GlobalObjectsShareOneHolderAndSurviveReloads) {
    int builds = 0;
    // The counter is captured by reference and rises each time the template runs, so it shows
    // whether a later call or a reload built a second Keeper.
    Templates::add("Keeper", [&builds](Scene& s) {
        ++builds;
        GameObject* root = s.createObject("Keeper");
        root->addComponent<Keeper>();
        return root;
    });
    registerFrameworkTemplates();
    loadManagerScene();

    Keeper* keeper = Keeper::GetInstance();
    LanguageLocalizationManager* lang = LanguageLocalizationManager::GetInstance();
    ASSERT_NE(keeper, nullptr);
    ASSERT_NE(lang, nullptr);
    EXPECT_EQ(Keeper::GetInstance(), keeper);
    EXPECT_EQ(builds, 1);

    Transform* holder = keeper->transform().parent();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->gameObject()->name(), "GameManagers");
    // Two unrelated global types hang under the same parent, so the holder is shared and not made
    // once per type.
    EXPECT_EQ(lang->transform().parent(), holder);
    EXPECT_EQ(objectsNamed("GameManagers"), 1);

    reload();
    reload();
    // The first load plus two reloads gives 3. The scene's manager is new while the Keeper below
    // is still the same pointer.
    EXPECT_EQ(SceneManager::Instance()->load, 3);
    EXPECT_EQ(Keeper::GetInstance(), keeper);
    EXPECT_TRUE(keeper->alive());
    EXPECT_EQ(LanguageLocalizationManager::GetInstance(), lang);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(objectsNamed("GameManagers"), 1);
    EXPECT_EQ(objectsNamed("other"), 1) << "the rest of the scene was rebuilt";
}

}  // namespace
}  // namespace rf
