// The scene's object model: hooks and their order, deferred destruction, handles, reloads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/statics.h"

namespace rf {
namespace {

// Runs an engine with scripted input and checks how its scene treats objects and components over
// whole frames. Probes append "id.hook" strings to one shared journal, which a test compares with
// the expected order after stepping the engine. Setup empties the journal and resets the statics,
// since both outlive a single test. Objects may be freed during a step, so the tests look at them
// afterwards through handles, fresh lookups or counts and not through old pointers.
std::vector<std::string> journal;

class Probe : public Behaviour {
  public:
    std::string id;
    // Set after addComponent, so it must be in place before the scene first sorts by it; the probe
    // helper's build scope gives that room.
    int order = kDefaultOrder;
    int executionOrder() const override { return order; }
    void awake() override { journal.push_back(id + ".awake"); }
    void onEnable() override { journal.push_back(id + ".enable"); }
    void start() override { journal.push_back(id + ".start"); }
    void update() override { journal.push_back(id + ".update"); }
    void lateUpdate() override { journal.push_back(id + ".late"); }
    void onDisable() override { journal.push_back(id + ".disable"); }
    void onDestroy() override { journal.push_back(id + ".destroy"); }
};

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Statics::resetAll();
        journal.clear();
    }
    Engine engine{std::make_shared<ScriptedInput>()};
    // Declared after engine because members initialise in declaration order and this reference
    // comes from it.
    Scene& scene = engine.scene();

    Probe* probe(const std::string& id, int order = Behaviour::kDefaultOrder,
                 Transform* parent = nullptr) {
        GameObject* go = scene.createObject(id, parent);
        // The scope closes as the helper returns, so awake and enable have already run when the
        // caller gets the pointer.
        Scene::BuildScope scope(scene);  // so the id is set before awake
        auto* p = go->addComponent<Probe>();
        p->id = id;
        p->order = order;
        return p;
    }
};

TEST_F(SceneTest, HooksRunInFrameOrderAndByExecutionOrder) {
    probe("late", 5);
    probe("early", 0);
    engine.step();
    // Awake and enable follow creation order, so "late" comes first there. Start, update and late
    // update go by execution order, 0 before 5, and each phase finishes for both probes before the
    // next begins.
    std::vector<std::string> want = {"late.awake",  "late.enable", "early.awake",  "early.enable",
                                     "early.start", "late.start",  "early.update", "late.update",
                                     "early.late",  "late.late"};
    EXPECT_EQ(journal, want);
}

TEST_F(SceneTest, InactiveObjectWakesOnFirstActivationAndGetsNoFrames) {
    GameObject* go = scene.createObject("sleeper");
    // Deactivating before the component is added holds awake back, so the id can be set here
    // without a build scope.
    go->setActive(false);
    auto* p = go->addComponent<Probe>();
    p->id = "p";
    engine.step();
    EXPECT_TRUE(journal.empty());
    go->setActive(true);
    engine.step();
    std::vector<std::string> want = {"p.awake", "p.enable", "p.start", "p.update", "p.late"};
    EXPECT_EQ(journal, want);
    journal.clear();
    go->setActive(false);
    engine.step();
    // Nothing but the disable hook: switching off neither destroys the object nor gives it a last
    // update.
    EXPECT_EQ(journal, std::vector<std::string>{"p.disable"});
}

TEST_F(SceneTest, DestroyIsDeferredToEndOfFrameAndHandlesReadEmpty) {
    Probe* p = probe("p");
    Handle<Probe> h(p);
    Handle<GameObject> hg(p->gameObject());
    engine.step();
    scene.destroy(p->gameObject());
    EXPECT_TRUE(h);  // still there until the frame's destroy phase
    engine.step();
    EXPECT_FALSE(h);
    EXPECT_FALSE(hg);
    EXPECT_EQ(journal.back(), "p.destroy");
    EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(SceneTest, DelayedDestroyUsesScaledTime) {
    GameObject* go = scene.createObject("x");
    Handle<GameObject> h(go);
    scene.destroy(go, 0.5f);
    // With a step of 1/60 s, 0.5 s is 30 frames: 29 frames fall short and 31 are past it, leaving
    // a frame of slack on each side for rounding.
    engine.run(29);
    EXPECT_TRUE(h);
    engine.run(2);
    EXPECT_FALSE(h);
}

TEST_F(SceneTest, DestroyingParentDestroysChildrenAndFindsSkipInactive) {
    GameObject* root = scene.createObject("root");
    GameObject* child = scene.createObject("child", &root->transform());
    child->setTag("Fail");
    EXPECT_EQ(scene.find("root/child"), child);
    EXPECT_EQ(scene.findWithTag("Fail"), child);
    root->setActive(false);
    // The child's own flag was never touched; an inactive parent is enough to hide it from find.
    EXPECT_EQ(scene.find("child"), nullptr);
    EXPECT_EQ(scene.findIncludingInactive("child"), child);
    Handle<GameObject> hc(child);
    scene.destroyImmediate(root);
    // No step in between: destroyImmediate empties the child's handle at once.
    EXPECT_FALSE(hc);
    engine.step();
    EXPECT_EQ(scene.objectCount(), 0u);
}

// The kept list must name what a scan finds, in the scan's order, through every way components
// come and go: a stale entry is a freed component the renderer would draw from.
TEST_F(SceneTest, KeptComponentListFollowsTheScanThroughAddsDestroysAndReloads) {
    auto scanned = [&] {
        std::vector<Component*> out;
        // True includes inactive objects, so the one named "hidden" counts on both sides.
        for (MeshRenderer* m : scene.findObjectsOfType<MeshRenderer>(true))
            out.push_back(m);
        return out;
    };
    auto kept = [&] {
        std::vector<Component*> out;
        for (Component* c : scene.componentsOfType<MeshRenderer>()) {
            // The list may still hold dead entries until they are dropped, so they are filtered
            // out before comparing.
            if (c->alive()) out.push_back(c);
        }
        return out;
    };
    scene.setBuilder([](Scene& s) { s.createObject("built")->addComponent<MeshRenderer>(); });
    scene.load();
    GameObject* a = scene.createObject("a");
    MeshRenderer* first = a->addComponent<MeshRenderer>();
    GameObject* b = scene.createObject("b");
    b->addComponent<MeshRenderer>();
    scene.createObject("hidden")->addComponent<MeshRenderer>()->gameObject()->setActive(false);
    EXPECT_EQ(kept(), scanned());

    a->addComponent<MeshRenderer>();  // an older object's second renderer goes before b's
    scene.createObject("late")->addComponent<MeshRenderer>();
    EXPECT_EQ(kept(), scanned());
    // One each on built, b, hidden and late, and two on a.
    EXPECT_EQ(kept().size(), 6u);

    scene.destroy(b);
    scene.destroy(first);
    EXPECT_EQ(kept(), scanned());  // gone at the end of the frame, not yet
    engine.step();
    EXPECT_EQ(kept(), scanned());
    // Six less b's and a's first. This reads the raw list without the alive filter, so a dead
    // entry left behind would show.
    EXPECT_EQ(scene.componentsOfType<MeshRenderer>().size(), 4u);  // the dead ones are dropped

    scene.reload();
    engine.step();
    EXPECT_EQ(kept(), scanned());
    // Only the renderer the builder makes anew remains, as no object here was marked to survive.
    EXPECT_EQ(scene.componentsOfType<MeshRenderer>().size(), 1u);
}

TEST_F(SceneTest, ReloadKeepsSurvivorsAndRebuilds) {
    int builds = 0;
    scene.setBuilder([&](Scene& s) {
        ++builds;
        s.createObject("level");
    });
    scene.load();
    GameObject* keeper = scene.createObject("GameManagers");
    keeper->setDontDestroyOnLoad(true);
    GameObject* kept = scene.createObject("child", &keeper->transform());
    // The child carries no mark of its own and must survive through its parent. The "level" handle
    // points at the first build, so it must empty even though a new object takes the same name.
    Handle<GameObject> hk(kept), hl(scene.find("level"));
    scene.reload();
    engine.step();
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(hk);
    EXPECT_FALSE(hl);
    EXPECT_NE(scene.find("level"), nullptr);
}

TEST_F(SceneTest, TemplatesBuildUnderParentAtWorldPlacement) {
    Template ring("ring", [](Scene& s) {
        GameObject* r = s.createObject("ring");
        s.createObject("piece", &r->transform())->transform().setLocalPosition({2, 0, 0});
        return r;
    });
    GameObject* tower = scene.createObject("tower");
    // A turned parent tells world from local placement: were the identity rotation taken as local,
    // the piece at local x = 2 would land near x = 0.
    tower->transform().setLocalRotation(angleAxis(90, {0, 1, 0}));
    GameObject* r = scene.instantiate(ring, &tower->transform(), {0, -15, 0}, identityQuat());
    EXPECT_EQ(r->transform().parent(), &tower->transform());
    Vec3 p = r->transform().position();
    EXPECT_NEAR(p.y, -15, 1e-5);
    Vec3 piece = r->transform().child(0)->position();
    EXPECT_NEAR(piece.x, 2, 1e-5);  // the world rotation was identity
    // A template with no builder yields null.
    EXPECT_FALSE(scene.instantiate(Template(), nullptr));
}

TEST_F(SceneTest, ExceptionInHookIsReportedAndPlayGoesOn) {
    struct Thrower : Behaviour {
        void update() override { throw std::runtime_error("bad cell"); }
    };
    std::vector<std::string> errors;
    setErrorReporter([&](const std::string& e) { errors.push_back(e); });
    scene.createObject("t")->addComponent<Thrower>();
    probe("after");
    engine.run(2);
    // The reporter holds a reference to the local errors, so it is removed before the ASSERT,
    // which can leave the test early.
    setErrorReporter({});
    // One report per frame: a throwing component is still updated in the next frame.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("bad cell"), std::string::npos);
    EXPECT_NE(errors[0].find("Thrower"), std::string::npos);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "after.update"), 2);
}

TEST_F(SceneTest, TypeNameIsTheShortClassName) {
    Probe* p = probe("p");
    EXPECT_EQ(p->typeName(), "Probe");
}

}  // namespace
}  // namespace rf
