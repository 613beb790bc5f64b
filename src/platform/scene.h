// The one scene: owner of every object, the behaviour phases of a frame, template copies,
// deferred and delayed destruction, routines and scene reloads. Engine::step (engine.h) calls the
// phases by name, with input, physics and render around them.
//
// Objects are created at once (a recipe can configure what it just made). Behaviours created
// during a phase join the frame from the next phase on; destruction is applied in runDestroy().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/game_object.h"
#include "platform/templates.h"

namespace rf {

class Scene {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The loaded scene that game code reaches through singletons and finds.
    static Scene* current();
    static void setCurrent(Scene* scene);

    // The recipe of the scene's content, run by load() and by every reload.
    void setBuilder(std::function<void(Scene&)> builder) { builder_ = std::move(builder); }
    // Builds the scene now (first load).
    void load();
    // Requests a reload at the end of this frame: every object not marked to survive loads is
    // destroyed, their routines end, and the builder runs again.
    void reload() { reloadPending_ = true; }
    bool reloadPending() const { return reloadPending_; }
    int loadCount() const { return loadCount_; }

    GameObject* createObject(const std::string& name, Transform* parent = nullptr);
    // A copy of `t` under `parent` at a world position and rotation.
    GameObject* instantiate(const Template& t, Transform* parent, const Vec3& position,
                            const Quat& rotation);
    // A copy of `t` under `parent`, keeping the template's own local placement.
    GameObject* instantiate(const Template& t, Transform* parent = nullptr);

    // Destroys an object (with its subtree) or a component at the end of this frame, or after
    // `delaySeconds` of scaled time.
    void destroy(Object* target, float delaySeconds = 0.0f);
    // Takes the object out of the scene at once (hooks run now; memory goes at frame end).
    void destroyImmediate(GameObject* target);

    // Finds are of active objects only unless said otherwise. A name with '/' is a path from a
    // root object ("Canvas/FPS").
    GameObject* find(const std::string& nameOrPath) const;
    GameObject* findIncludingInactive(const std::string& name) const;
    GameObject* findWithTag(const std::string& tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag) const;
    // The components are looked at before the object's activity: finding that means walking up
    // to the root, and most objects of a tall tower have none of the type asked for.
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (!o->alive()) continue;
            T* t = o->getComponent<T>();
            if (t && (includeInactive || o->activeInHierarchy())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : objects_) {
            if (!o->alive()) continue;
            const size_t before = out.size();
            for (const auto& c : o->components()) {
                if (T* t = GameObject::as<T>(*c)) out.push_back(t);
            }
            if (out.size() != before && !includeInactive && !o->activeInHierarchy())
                out.resize(before);
        }
        return out;
    }
    // Every component of the final type T not yet destroyed, active or not, in the order of
    // findObjectsOfType(true). The list is made on the first call and then kept as components
    // come and go, for whoever asks every frame (the renderer): a scan of a tall tower's objects
    // is a few thousand cache misses. Valid until the next phase of the frame.
    template <class T>
    const std::vector<Component*>& componentsOfType() const {
        static_assert(std::is_final_v<T>, "kept lists are of exact types: make the class final");
        return kept(typeid(T));
    }
    size_t objectCount() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // The behaviour phases of one frame, in this order (Engine::step). Time has advanced first.
    // start() of behaviours created since the last frame, by executionOrder then creation.
    void runStart();
    // update() of every active, started behaviour, by executionOrder then creation.
    void runUpdate() { runUpdates(false); }
    // Routines whose wait is over resume; a wait never ends in the frame it began.
    void runRoutines();
    // lateUpdate(), in update order.
    void runLateUpdate() { runUpdates(true); }
    // Deferred and due delayed destruction, then a pending scene reload.
    void runDestroy();
    // onGUI() of every active behaviour; the frame loop calls it before drawing.
    void runGui();

    // While a BuildScope is open, awake() of new components waits until the outermost scope
    // closes, so a recipe can set fields before the component wakes.
    class BuildScope {
      public:
        explicit BuildScope(Scene& s) : scene_(s) { ++scene_.buildDepth_; }
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        Scene& scene_;
    };

    // Routines (used by Behaviour).
    RoutineId startRoutine(Behaviour* owner, Routine routine);
    void stopRoutine(RoutineId id);
    void stopRoutinesOf(const Behaviour* owner);
    size_t routineCount() const { return routines_.size(); }

  private:
    friend class GameObject;
    friend class Behaviour;

    struct RoutineEntry {
        uint64_t id;
        Routine::Handle handle;
        Handle<Behaviour> owner;
    };
    struct Delayed {
        Handle<Object> target;
        double due;
    };

    void registerComponent(Component* c, bool behaviour);
    const std::vector<Component*>& kept(const std::type_info& type) const;
    // The order of findObjectsOfType: the objects' creation, then their components'.
    static bool keptBefore(const Component* a, const Component* b);
    void wake(Component* c);
    void deliverEnable(GameObject* root, bool active);
    void runUpdates(bool late);
    void doReload();
    void mergePendingBehaviours();
    void tearDown(GameObject* o);  // hooks + mark, subtree included
    void tearDownComponent(Component* c);
    void compact();
    bool resume(RoutineEntry& e);
    void endRoutine(RoutineEntry& e);  // destroys its frame, or marks the running one

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;         // sorted by (order, sequence)
    std::vector<Behaviour*> pendingBehaviours_;  // created since the last merge
    std::vector<Handle<Behaviour>> pendingStart_;
    // How many at the front of pendingStart_ are in start order already (the inactive ones that
    // waited through the last start phase): a tall tower keeps hundreds waiting, and sorting them
    // all whenever one joined was most of a frame's cost.
    size_t startSorted_ = 0;
    uint64_t startLooked_ = ~0ull;  // activityChanges when the start phase last looked
    // Plain pointers: nothing is freed while a build is open (compact() waits for it), and a
    // handle for each of a tall tower's thousands of components cost a third of its build.
    std::vector<Component*> pendingAwake_;
    std::vector<Handle<Object>> pendingDestroy_;
    std::vector<Delayed> delayed_;
    std::vector<RoutineEntry> routines_;
    std::function<void(Scene&)> builder_;
    Routine::Handle running_;      // the routine being resumed now, if any
    bool runningStopped_ = false;  // it was stopped while it ran
    uint64_t nextSequence_ = 1;
    uint64_t nextRoutineId_ = 1;
    int buildDepth_ = 0;
    int loadCount_ = 0;
    bool reloadPending_ = false;
    bool needsCompact_ = false;
    // What compact() has to look at: objects that lost a component, and whether any behaviour
    // or object died.
    std::vector<GameObject*> componentsDiedOn_;
    bool behavioursDied_ = false;
    bool objectsDied_ = false;
    // The lists componentsOfType() keeps; `sorted` false once a component joined an older object.
    struct KeptList {
        std::vector<Component*> items;
        bool sorted = true;
    };
    mutable std::unordered_map<std::type_index, KeptList> kept_;
    uint64_t nextObjectSequence_ = 1;
};

}  // namespace rf
