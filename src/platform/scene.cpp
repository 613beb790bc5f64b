#include "platform/scene.h"

#include <algorithm>

#include "platform/assert.h"
#include "platform/hook_guard.h"
#include "platform/log.h"
#include "platform/time.h"

namespace rf {
namespace {

Scene*& currentScene() {
    static Scene* s = nullptr;
    return s;
}

}  // namespace

Scene::Scene() = default;

Scene::~Scene() {
    for (auto& r : routines_)
        r.handle.destroy();
    routines_.clear();
    for (auto& o : objects_) {
        if (o->alive() && !o->transform().parent()) tearDown(o.get());
    }
    if (currentScene() == this) currentScene() = nullptr;
}

Scene* Scene::current() {
    return currentScene();
}
void Scene::setCurrent(Scene* scene) {
    currentScene() = scene;
}

Scene::BuildScope::~BuildScope() {
    if (--scene_.buildDepth_ > 0) return;
    // Wake in creation order; waking may create more components, which wake at once now.
    std::vector<Component*> pending;
    while (!scene_.pendingAwake_.empty()) {
        pending.clear();
        pending.swap(scene_.pendingAwake_);
        for (Component* c : pending) {
            if (c->alive()) scene_.wake(c);
        }
    }
    // The list keeps its room for the next build (a tower instantiates a template per layer).
    if (pending.capacity() > scene_.pendingAwake_.capacity()) {
        pending.clear();
        scene_.pendingAwake_.swap(pending);
    }
}

void Scene::load() {
    ++loadCount_;
    if (!builder_) return;
    BuildScope scope(*this);
    builder_(*this);
}

GameObject* Scene::createObject(const std::string& name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(this, name));
    GameObject* o = objects_.back().get();
    o->sequence_ = nextObjectSequence_++;
    if (parent) o->transform().setParent(parent, false);
    return o;
}

GameObject* Scene::instantiate(const Template& t, Transform* parent) {
    if (!t) return nullptr;
    BuildScope scope(*this);
    GameObject* root = t.build(*this);
    if (root && parent) root->transform().setParent(parent, false);
    return root;
}

GameObject* Scene::instantiate(const Template& t, Transform* parent, const Vec3& position,
                               const Quat& rotation) {
    if (!t) return nullptr;
    BuildScope scope(*this);
    GameObject* root = t.build(*this);
    if (!root) return nullptr;
    if (parent) root->transform().setParent(parent, false);
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
    return root;
}

bool Scene::keptBefore(const Component* a, const Component* b) {
    const uint64_t oa = a->gameObject()->sequence_, ob = b->gameObject()->sequence_;
    if (oa != ob) return oa < ob;
    return a->sequence_ < b->sequence_;
}

const std::vector<Component*>& Scene::kept(const std::type_info& type) const {
    auto [it, made] = kept_.try_emplace(std::type_index(type));
    KeptList& list = it->second;
    if (made) {
        for (const auto& o : objects_) {
            for (const auto& owned : o->components()) {
                Component& c = *owned;
                if (c.alive() && typeid(c) == type) list.items.push_back(&c);
            }
        }
    } else if (!list.sorted) {
        std::stable_sort(list.items.begin(), list.items.end(), keptBefore);
    }
    list.sorted = true;
    return list.items;
}

void Scene::registerComponent(Component* c, bool behaviour) {
    c->sequence_ = nextSequence_++;
    if (!kept_.empty()) {
        auto it = kept_.find(std::type_index(typeid(*c)));
        if (it != kept_.end()) {
            KeptList& list = it->second;
            if (!list.items.empty() && keptBefore(c, list.items.back())) list.sorted = false;
            list.items.push_back(c);
        }
    }
    if (behaviour) {
        auto* b = static_cast<Behaviour*>(c);
        pendingBehaviours_.push_back(b);
        pendingStart_.emplace_back(b);
    }
    if (buildDepth_ > 0) {
        pendingAwake_.emplace_back(c);
    } else {
        wake(c);
    }
}

void Scene::wake(Component* c) {
    if (c->awoken_ || !c->alive()) return;
    if (!c->gameObject()->activeInHierarchy()) return;  // wakes on first activation
    c->awoken_ = true;
    ++GameObject::activityChanges;
    guarded(c, "awake", [&] { c->awake(); });
    if (!c->alive() || !c->gameObject()->activeInHierarchy()) return;
    auto* b = c->isBehaviour() ? static_cast<Behaviour*>(c) : nullptr;
    if (b && !b->enabled()) return;
    c->enabledNotified_ = true;
    guarded(c, "onEnable", [&] { c->onEnable(); });
}

void Scene::deliverEnable(GameObject* root, bool active) {
    // Collect first: hooks may change the hierarchy.
    std::vector<Handle<Component>> list;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o != root && !o->activeSelf()) continue;  // its subtree keeps its state
        for (auto& c : o->components())
            list.emplace_back(c.get());
        for (Transform* ch : o->transform().children())
            stack.push_back(ch->gameObject());
    }
    for (auto& h : list) {
        Component* c = h.get();
        if (!c) continue;
        if (active) {
            if (!c->awoken_) {
                if (buildDepth_ > 0) {
                    pendingAwake_.emplace_back(c);
                } else {
                    wake(c);
                }
                continue;
            }
            auto* b = c->isBehaviour() ? static_cast<Behaviour*>(c) : nullptr;
            if (c->enabledNotified_ || (b && !b->enabled())) continue;
            c->enabledNotified_ = true;
            guarded(c, "onEnable", [&] { c->onEnable(); });
        } else if (c->enabledNotified_) {
            c->enabledNotified_ = false;
            guarded(c, "onDisable", [&] { c->onDisable(); });
        }
    }
}

void Scene::mergePendingBehaviours() {
    if (pendingBehaviours_.empty()) return;
    auto before = [](Behaviour* a, Behaviour* b) {
        int oa = a->executionOrder(), ob = b->executionOrder();
        if (oa != ob) return oa < ob;
        return a->sequence_ < b->sequence_;
    };
    // The list is in order already: sort the newcomers and merge them in (a tall tower has
    // thousands of behaviours, and a bounce's effect adds a few every frame or so).
    const auto oldCount = static_cast<long>(behaviours_.size());
    behaviours_.insert(behaviours_.end(), pendingBehaviours_.begin(), pendingBehaviours_.end());
    pendingBehaviours_.clear();
    std::sort(behaviours_.begin() + oldCount, behaviours_.end(), before);
    std::inplace_merge(behaviours_.begin(), behaviours_.begin() + oldCount, behaviours_.end(),
                       before);
}

void Scene::runStart() {
    // Nothing joined and nothing was activated, enabled, woken or moved since the last look: the
    // ones still waiting would all wait again.
    if (pendingStart_.size() == startSorted_ && GameObject::activityChanges == startLooked_) return;
    startLooked_ = GameObject::activityChanges;
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    // Starts follow the same order as updates: execution order, then creation. The first
    // startSorted_ wait in that order already; only the newcomers behind them are sorted and
    // merged in (gone ones are dropped first, so what is left of the front stays in order).
    const size_t sorted = std::min(startSorted_, pending.size());
    if (sorted < pending.size()) {
        auto before = [](const Handle<Behaviour>& a, const Handle<Behaviour>& b) {
            Behaviour* x = a.get();
            Behaviour* y = b.get();
            if (!x || !y) return x != nullptr && y == nullptr;
            return x->executionOrder() < y->executionOrder();
        };
        const auto front =
            std::remove_if(pending.begin(), pending.begin() + static_cast<long>(sorted),
                           [](const Handle<Behaviour>& h) { return !h.get(); });
        const auto mid = pending.erase(front, pending.begin() + static_cast<long>(sorted));
        std::stable_sort(mid, pending.end(), before);
        std::inplace_merge(pending.begin(), mid, pending.end(), before);
    }
    std::vector<Handle<Behaviour>> later;
    for (auto& h : pending) {
        Behaviour* b = h.get();
        if (!b || b->started_) continue;
        if (!b->awoken_ || !b->isActiveAndEnabled()) {
            later.push_back(h);
            continue;
        }
        b->started_ = true;
        guarded(b, "start", [&] { b->start(); });
    }
    // Inactive ones start on the first frame they are active; keep them in creation order.
    // Behaviours made by a start above were appended unsorted (and cleared the flag).
    startSorted_ = later.size();
    later.insert(later.end(), pendingStart_.begin(), pendingStart_.end());
    pendingStart_ = std::move(later);
}

void Scene::runUpdates(bool late) {
    mergePendingBehaviours();
    // Index loop: the list is not changed structurally until the next merge.
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (!b->started_ || !b->isActiveAndEnabled()) continue;
        if (late) {
            guarded(b, "lateUpdate", [&] { b->lateUpdate(); });
        } else {
            guarded(b, "update", [&] { b->update(); });
        }
    }
}

void Scene::runGui() {
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (!b->started_ || !b->isActiveAndEnabled()) continue;
        guarded(b, "onGUI", [&] { b->onGUI(); });
    }
}

RoutineId Scene::startRoutine(Behaviour* owner, Routine routine) {
    Routine::Handle h = routine.release();
    RF_ASSERT(h,
              "a Routine starts once: call the routine function again for a new one (this one was "
              "started or moved from)");
    if (!h) return {};
    RoutineEntry e{nextRoutineId_++, h, Handle<Behaviour>(owner)};
    RoutineId id{e.id};
    if (resume(e)) routines_.push_back(e);
    return id;
}

// Resumes one routine; false when it has ended (its frame is then destroyed).
bool Scene::resume(RoutineEntry& e) {
    e.handle.promise().wait = WaitKind::None;
    // A routine may stop itself (or destroy its owner) while it runs; its frame is freed once it
    // has suspended, never under its own feet. Nested resumes (a routine starting another) keep
    // the outer one's mark.
    const Routine::Handle outer = running_;
    const bool outerStopped = runningStopped_;
    running_ = e.handle;
    runningStopped_ = false;
    e.handle.resume();
    const bool stopped = runningStopped_;
    running_ = outer;
    runningStopped_ = outerStopped;
    if (stopped) {
        e.handle.destroy();
        return false;
    }
    auto& p = e.handle.promise();
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& ex) {
            Behaviour* owner = e.owner.get();
            reportError("[" + (owner ? owner->typeName() : std::string("routine")) +
                        "] routine failed: " + ex.what());
        } catch (...) {
            reportError("[routine] failed");
        }
        e.handle.destroy();
        return false;
    }
    if (e.handle.done()) {
        e.handle.destroy();
        return false;
    }
    return true;
}

void Scene::runRoutines() {
    // Routines started during this phase already ran to their first wait; only entries that
    // existed before are considered, so a wait never ends in the frame it began.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        RoutineEntry& e = routines_[i];
        if (!e.handle) continue;
        if (!e.owner) {
            endRoutine(e);
            continue;
        }
        auto& p = e.handle.promise();
        if (p.suspendedFrame >= Time::frameCount) continue;
        bool due = false;
        switch (p.wait) {
            case WaitKind::NextFrame:
                due = true;
                break;
            case WaitKind::ScaledSeconds:
                due = Time::time >= p.until - 1e-9;
                break;
            case WaitKind::RealSeconds:
                due = Time::realtimeSinceStartup >= p.until - 1e-9;
                break;
            case WaitKind::None:
                due = true;
                break;
        }
        if (!due) continue;
        RoutineEntry copy = e;  // resume may append to routines_
        bool alive = resume(copy);
        routines_[i].handle = alive ? copy.handle : Routine::Handle{};
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const RoutineEntry& e) { return !e.handle; }),
                    routines_.end());
}

void Scene::endRoutine(RoutineEntry& e) {
    if (e.handle == running_) {
        runningStopped_ = true;  // resume() frees it once it has suspended
    } else {
        e.handle.destroy();
    }
    e.handle = {};
}

void Scene::stopRoutine(RoutineId id) {
    for (auto& e : routines_) {
        if (e.id == id.value && e.handle) endRoutine(e);
    }
}

void Scene::stopRoutinesOf(const Behaviour* owner) {
    for (auto& e : routines_) {
        if (e.handle && e.owner.get() == owner) endRoutine(e);
    }
}

void Scene::destroy(Object* target, float delaySeconds) {
    if (!target) return;
    if (delaySeconds > 0.0f) {
        // A later request for something already due to go changes nothing: the tower's flying
        // pieces are asked for again by every ring that breaks after them.
        const double due = Time::time + delaySeconds;
        if (due >= target->destroyDue_) return;
        target->destroyDue_ = due;
        delayed_.push_back({Handle<Object>(target), due});
    } else {
        pendingDestroy_.emplace_back(target);
    }
}

void Scene::tearDownComponent(Component* c) {
    if (!c->alive()) return;
    if (c->enabledNotified_) {
        c->enabledNotified_ = false;
        guarded(c, "onDisable", [&] { c->onDisable(); });
    }
    if (c->awoken_) guarded(c, "onDestroy", [&] { c->onDestroy(); });
    c->destroyRequested_ = true;
    if (c->isBehaviour()) {
        stopRoutinesOf(static_cast<Behaviour*>(c));
        behavioursDied_ = true;
    }
    if (c->gameObject()) componentsDiedOn_.push_back(c->gameObject());
    needsCompact_ = true;
}

void Scene::tearDown(GameObject* o) {
    if (!o->alive()) return;
    std::vector<Transform*> kids = o->transform().children();
    for (Transform* k : kids)
        tearDown(k->gameObject());
    for (auto& c : o->components())
        tearDownComponent(c.get());
    o->destroyRequested_ = true;
    objectsDied_ = true;
    needsCompact_ = true;
}

void Scene::destroyImmediate(GameObject* target) {
    if (!target || !target->alive()) return;
    tearDown(target);
    target->transform().detach();
}

void Scene::runDestroy() {
    // One pass, order kept: a run that breaks many layers keeps a few thousand waiting here, and
    // erasing each due one shifted the rest every frame.
    size_t kept = 0;
    for (size_t i = 0; i < delayed_.size(); ++i) {
        if (Time::time >= delayed_[i].due - 1e-9) {
            pendingDestroy_.push_back(std::move(delayed_[i].target));
        } else {
            if (kept != i) delayed_[kept] = std::move(delayed_[i]);
            ++kept;
        }
    }
    delayed_.resize(kept);
    std::vector<Handle<Object>> pending;
    pending.swap(pendingDestroy_);
    for (auto& h : pending) {
        Object* o = h.get();
        if (!o) continue;
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            destroyImmediate(go);
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            tearDownComponent(c);
        }
    }
    // The list keeps its room: a build removes a hundred pieces, a run a few most frames.
    if (pendingDestroy_.empty()) {
        pending.clear();
        pendingDestroy_.swap(pending);
    }
    if (reloadPending_) doReload();
    compact();
}

void Scene::doReload() {
    reloadPending_ = false;
    for (auto& o : objects_) {
        if (o->alive() && !o->transform().parent() && !o->dontDestroyOnLoad()) {
            destroyImmediate(o.get());
        }
    }
    for (auto& e : routines_) {
        if (e.handle && !e.owner) endRoutine(e);
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const RoutineEntry& e) { return !e.handle; }),
                    routines_.end());
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [](const Delayed& d) { return !d.target; }),
                   delayed_.end());
    compact();
    load();
}

void Scene::compact() {
    if (!needsCompact_ || buildDepth_ > 0) return;
    needsCompact_ = false;
    // Only what died is looked at: a tall tower has thousands of objects, and a run loses a few
    // flying pieces in most frames.
    if (behavioursDied_) {
        behavioursDied_ = false;
        auto deadB = [](Behaviour* b) { return !b->alive(); };
        behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(), deadB),
                          behaviours_.end());
        pendingBehaviours_.erase(
            std::remove_if(pendingBehaviours_.begin(), pendingBehaviours_.end(), deadB),
            pendingBehaviours_.end());
    }
    // Dead objects are only freed below, so these pointers are still good.
    if (!componentsDiedOn_.empty()) {
        for (auto& [_, list] : kept_)
            std::erase_if(list.items, [](const Component* c) { return !c->alive(); });
    }
    for (GameObject* o : componentsDiedOn_) {
        if (!o->alive()) continue;
        auto& cs = o->components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](const auto& c) { return !c->alive(); }),
                 cs.end());
    }
    componentsDiedOn_.clear();
    if (!objectsDied_) return;
    objectsDied_ = false;
    // Free dead objects children-first is unnecessary: dead subtrees are detached from live
    // parents, and a dead object's own children are dead too.
    for (auto& o : objects_) {
        if (!o->alive()) o->transform().children_.clear();
    }
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o->alive(); }),
        objects_.end());
}

GameObject* Scene::find(const std::string& nameOrPath) const {
    // The name first: walking up for the active state of every object of a tall tower was most of
    // a find's cost.
    const std::string_view whole = nameOrPath;
    const size_t slash = whole.find('/');
    if (slash == std::string_view::npos) {
        for (const auto& o : objects_) {
            if (o->name() == whole && o->alive() && o->activeInHierarchy()) return o.get();
        }
        return nullptr;
    }
    const std::string_view first = whole.substr(0, slash);
    for (const auto& o : objects_) {
        if (o->transform().parent() || o->name() != first) continue;
        if (!o->alive() || !o->activeInHierarchy()) continue;
        Transform* t = o->transform().find(whole.substr(slash + 1));
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}

GameObject* Scene::findIncludingInactive(const std::string& name) const {
    for (const auto& o : objects_) {
        if (o->alive() && o->name() == name) return o.get();
    }
    return nullptr;
}

// The tag before the activity, as in find(): the renderer asks for the camera every frame.
GameObject* Scene::findWithTag(const std::string& tag) const {
    for (const auto& o : objects_) {
        if (o->tag() == tag && o->alive() && o->activeInHierarchy()) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> Scene::findGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_) {
        if (o->tag() == tag && o->alive() && o->activeInHierarchy()) out.push_back(o.get());
    }
    return out;
}

size_t Scene::objectCount() const {
    size_t n = 0;
    for (const auto& o : objects_)
        n += o->alive() ? 1 : 0;
    return n;
}

}  // namespace rf
