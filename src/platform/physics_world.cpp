// The physics step: broad phase over the scene's colliders, sub-stepped swept motion of each
// body's sphere, penetration push-out, bounce, and the contact and trigger reports.
//
// Tuning facts (the game's numbers rely on them):
//   - velocity: v += gravity·dt once per step, then v *= max(0, 1 − drag·dt), then locked axes
//     are zeroed; the step's motion is v·dt.
//   - sub-steps: n = ceil(|v|·dt / (kSubstepFraction·radius)), 1 ≤ n ≤ kMaxSubsteps. Each
//     sub-step is a swept test against every nearby triangle, so even a step longer than the
//     whole tower cannot pass through a surface.
//   - bounce: the normal part of the velocity is reflected times e, e = the larger bounciness of
//     the two materials (the one that exists if only one does, 0 without any). Approaches slower
//     than max(Physics::bounceThreshold, 2·|gravity·n|·dt) are stopped instead.
//   - locks: a body locked on some axes is pushed and bounced along the contact normal with the
//     locked parts removed. A surface whose normal is almost perpendicular to every free axis
//     (free part below kMinFreeNormal) cannot stop it: it only counts as touching.
//   - broad phase: an index keeps every collider's bounds in the space of the root of its
//     transform chain (the tower, for a ring piece), listed by height cells of that space. A body
//     looks up only the cells its sweep crosses, its box moved into each root's space, so a step
//     costs the same over a short tower and a long one, and turning the tower re-bounds nothing.
//     Bounds are made again only for colliders whose chain below the root moved (transforms
//     report their changes), made or gone. A collider found near a body has its geometry source
//     checked before every use; a far one when any mesh is marked changed, and otherwise in turn,
//     kGeometryChecksPerStep per step. World triangles are made only for colliders near a body,
//     again only when their world matrix changed, and given back kIdleSteps after a body was
//     last near (the ball passes ring after ring, and every piece it passed would hold its
//     triangles, tens of KB, until the level ends).
#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <unordered_map>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/physics_internal.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace rf {
namespace {

constexpr float kSlop = 1e-3f;         // gap kept from a surface after a swept hit
constexpr int kMaxHitsPerSubstep = 4;  // bounces followed within one sub-step
constexpr int kDepenetrationPasses = 4;
constexpr float kMinFreeNormal = 0.2f;  // see the file comment
constexpr float kInf = std::numeric_limits<float>::infinity();
// Far colliders whose geometry source is checked in turn at every step (see the file comment).
constexpr size_t kGeometryChecksPerStep = 16;
// Steps after a body was last near a collider before its world triangles are given back.
constexpr uint64_t kIdleSteps = 60;
// Height cells of the broad-phase index, in units of a root's space; a collider over more than
// kMaxCellsPerSlot cells goes on its frame's long list instead.
constexpr float kCell = 4.0f;
constexpr int kMaxCellsPerSlot = 64;

float maxAxisScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

void transformBounds(const Mat4& m, const Vec3& lo, const Vec3& hi, Vec3& outLo, Vec3& outHi) {
    Vec3 c = (lo + hi) * 0.5f;
    Vec3 e = (hi - lo) * 0.5f;
    Vec3 wc = Vec3(m * Vec4(c, 1.0f));
    Vec3 we = glm::abs(Vec3(m[0])) * e.x + glm::abs(Vec3(m[1])) * e.y + glm::abs(Vec3(m[2])) * e.z;
    outLo = wc - we;
    outHi = wc + we;
}

bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float combinedBounciness(const PhysicMaterial* a, const PhysicMaterial* b) {
    float e = 0.0f;
    if (a && b) {
        e = std::max(a->bounciness, b->bounciness);
    } else if (a) {
        e = a->bounciness;
    } else if (b) {
        e = b->bounciness;
    }
    return std::isfinite(e) ? clamp01(e) : 0.0f;
}

// Calls `hook` on every active, enabled Behaviour of `go`. The list is taken first: a handler may
// add or destroy components.
template <class F>
void forBehaviours(GameObject* go, const char* hookName, F&& hook) {
    if (!go) return;
    std::vector<Handle<Behaviour>> list;
    for (const auto& c : go->components()) {
        if (c->isBehaviour()) list.emplace_back(static_cast<Behaviour*>(c.get()));
    }
    for (auto& h : list) {
        Behaviour* b = h.get();
        if (!b || !b->isActiveAndEnabled()) continue;
        try {
            hook(*b);
        } catch (const std::exception& e) {
            reportError("[" + b->typeName() + "] " + hookName + " failed: " + e.what());
        }
    }
}

}  // namespace

class PhysicsWorldImpl {
  public:
    ~PhysicsWorldImpl();
    void step(Scene& scene, float dt);
    static Bounds worldBounds(Collider& c);

  private:
    struct Touch {
        Collider* other;
        Vec3 point, normal, relativeVelocity;
    };
    struct Event {
        bool trigger;
        Handle<Rigidbody> body;
        Handle<Collider> self;
        Handle<Collider> other;
        Vec3 point, normal, relativeVelocity;
    };
    struct BodySphere {
        SphereCollider* collider;
        Vec3 offset;  // world centre minus body position, fixed for the step
        float radius;
    };
    struct ParentSlot {
        const Transform* parent = nullptr;
        uint64_t stamp = 0;
        Mat4 matrix{1.0f};
        bool active = true;
    };

    static ColliderCache& cache(Collider& c) { return *c.cache_; }
    static bool refreshLocal(Collider& c);
    static bool refreshPose(Collider& c, bool recheckGeometry);
    static void refreshWorld(Collider& c);
    static bool poseBounds(Collider& c, const Mat4& m);

    // The index: colliders by cell of the space of their chain's root.
    struct Frame {
        const Transform* root = nullptr;  // null: colliders at the scene root
        bool used = false;
        size_t count = 0;
        std::unordered_map<int, std::vector<ColliderSlot*>> cells;
        std::vector<ColliderSlot*> large;
    };
    void updateIndex(Scene& scene);
    void adoptAndDrop(Scene& scene);
    void markDirty(ColliderSlot& s);
    void markObject(GameObject* go, bool subtree);
    void checkGeometry(ColliderSlot& s);
    void bound(ColliderSlot& s);
    void unlist(ColliderSlot& s);
    int frameFor(const Transform* root);
    void query(const Vec3& lo, const Vec3& hi);
    bool prepare(Collider& c, Scene& scene);

    void dropIdleTriangles();
    void simulate(Rigidbody& rb, float dt);
    void findCandidates(Rigidbody& rb, const Vec3& lo, const Vec3& hi);
    bool sweep(const Vec3& p, const Vec3& d, float r, const Vec3& free, geom::Hit& hit,
               Collider*& hitCollider);
    void depenetrate(Vec3& c, float r, Vec3& v, const Vec3& free, float dt, bool gravityOn,
                     const PhysicMaterial* ownMaterial);
    void noteTouch(Collider* other, const Vec3& point, const Vec3& normal, const Vec3& v);
    void collectTriggers(const std::vector<BodySphere>& spheres, const Vec3& bodyPos);
    void collectProximity(const Vec3& c, float r, const Vec3& v);
    static float surfaceDistance(Collider& c, const Vec3& p, float limit, Vec3& closest);
    static bool overlapsVolume(Collider& c, const Vec3& p, float r);
    void dispatch();

    uint64_t stamp_ = 0;
    // Told apart from every other index, for Transform::indexedBelowBy.
    const uint64_t serial_ = ++serials_;
    static inline uint64_t serials_ = 0;
    Scene* scene_ = nullptr;
    std::deque<ColliderSlot> slots_;
    std::vector<ColliderSlot*> freeSlots_;
    std::vector<ColliderSlot*> dirty_;
    std::vector<ColliderSlot*> parked_;  // slots that were parked, some perhaps not any more
    std::vector<Frame> frames_;
    std::unordered_map<const Transform*, int> frameOf_;
    std::vector<Transform*> moved_;
    uint64_t seenGeneration_ = ~0ull;
    uint64_t seenMeshChanges_ = ~0ull;
    size_t geometryCursor_ = 0;
    uint64_t queryStamp_ = 0;
    std::vector<Collider*> found_;        // what the index gave the last query
    std::vector<Collider*> solids_;       // candidates that block the body being simulated
    std::vector<Collider*> candidates_;   // every candidate near it (triggers included)
    std::vector<ColliderSlot*> holding_;  // of colliders whose world triangles are kept
    std::vector<Touch> touches_;
    std::vector<Rigidbody::Pair> overlaps_;
    std::vector<Event> events_;
    ParentSlot parents_[256];
};

// ---- Collider geometry ----------------------------------------------------------------------

namespace {

std::shared_ptr<const LocalShape> makeShape(const Mesh& mesh) {
    auto shape = std::make_shared<LocalShape>();
    shape->vertices = mesh.vertices;
    const auto& idx = mesh.triangles;
    const int nv = static_cast<int>(shape->vertices.size());
    size_t bad = idx.size() % 3;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        int a = idx[i], b = idx[i + 1], d = idx[i + 2];
        if (a < 0 || b < 0 || d < 0 || a >= nv || b >= nv || d >= nv ||
            !finite(shape->vertices[static_cast<size_t>(a)]) ||
            !finite(shape->vertices[static_cast<size_t>(b)]) ||
            !finite(shape->vertices[static_cast<size_t>(d)])) {
            ++bad;
            continue;
        }
        shape->triangles.insert(shape->triangles.end(), {a, b, d});
    }
    shape->bad = bad;
    if (!shape->triangles.empty()) {
        Vec3 lo(kInf), hi(-kInf);
        for (int i : shape->triangles) {
            lo = glm::min(lo, shape->vertices[static_cast<size_t>(i)]);
            hi = glm::max(hi, shape->vertices[static_cast<size_t>(i)]);
        }
        shape->lo = lo;
        shape->hi = hi;
    }
    return shape;
}

// The shape of `mesh` as it is now, shared with every other collider of that mesh version while
// any of them holds it: a tower's thousand pieces come from a few dozen meshes. Kept by address;
// the mesh's owner tells a later mesh at a freed address apart.
std::shared_ptr<const LocalShape> sharedShapeOf(const MeshRef& mesh) {
    struct Entry {
        std::weak_ptr<Mesh> mesh;
        uint64_t version = 0;
        std::weak_ptr<const LocalShape> shape;
    };
    static std::unordered_map<const Mesh*, Entry> shapes;
    static size_t prunedAt = 64;
    Entry& e = shapes[mesh.get()];
    if (e.version == mesh->version && !e.mesh.owner_before(mesh) && !mesh.owner_before(e.mesh)) {
        if (auto shape = e.shape.lock()) return shape;
    }
    std::shared_ptr<const LocalShape> shape = makeShape(*mesh);
    e = {mesh, mesh->version, shape};
    if (shapes.size() > 2 * prunedAt) {
        // Meshes come and go (a cut column makes a new one): forget those no collider holds.
        std::erase_if(shapes, [](const auto& kv) { return kv.second.shape.expired(); });
        prunedAt = std::max<size_t>(64, shapes.size());
    }
    return shape;
}

}  // namespace

bool PhysicsWorldImpl::refreshLocal(Collider& c) {
    ColliderCache& k = cache(c);
    if (c.shape() == Collider::Shape::Sphere) return true;
    if (c.shape() == Collider::Shape::Box) {
        auto& box = static_cast<BoxCollider&>(c);
        if (k.localValid && k.boxCenter == box.center && k.boxSize == box.size) {
            return !k.localEmpty;
        }
        k.boxCenter = box.center;
        k.boxSize = box.size;
        ++k.geometryVersion;
        k.localValid = true;
        k.worldValid = false;
        k.shape.reset();
        Vec3 h = glm::abs(box.size) * 0.5f;
        k.localEmpty = !finite(box.center) || !finite(h);
        if (k.localEmpty) return false;
        auto shape = std::make_shared<LocalShape>();
        for (int i = 0; i < 8; ++i) {
            shape->vertices.push_back(box.center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y,
                                                        (i & 4) ? h.z : -h.z));
        }
        static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                        {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
        for (const auto& f : faces) {
            shape->triangles.insert(shape->triangles.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
        }
        k.shape = std::move(shape);
        k.localLo = box.center - h;
        k.localHi = box.center + h;
        return true;
    }

    auto& mc = static_cast<MeshCollider&>(c);
    const MeshRef* ref = &mc.sharedMesh;
    MeshFilter* filter = nullptr;
    if (!*ref) {
        filter = mc.filter_.get();
        if (!filter) {
            filter = c.gameObject()->getComponent<MeshFilter>();
            mc.filter_ = filter;
        }
        ref = filter ? &filter->sharedMesh : nullptr;
    }
    const MeshRef none;
    const MeshRef& mesh = ref ? *ref : none;
    if (ColliderSlot* s = c.slot_) {
        s->ahead[0] = &c.cache_;
        s->ahead[1] = &mc.filter_;
        s->ahead[2] = &k.mesh;
        s->ahead[3] = &k.geometryVersion;
        s->ahead[4] = filter ? static_cast<const Object*>(filter) : nullptr;
        s->ahead[5] = filter ? &filter->sharedMesh : nullptr;
        s->ahead[6] = mesh ? &mesh->version : nullptr;
        s->ahead[7] = filter ? filter->handleTarget() : nullptr;
    }
    if (k.localValid && k.mesh == mesh && (!mesh || k.meshVersion == mesh->version)) {
        return !k.localEmpty;
    }
    k.mesh = mesh;
    k.meshVersion = mesh ? mesh->version : 0;
    ++k.geometryVersion;
    k.localValid = true;
    k.worldValid = false;
    k.shape.reset();
    k.localEmpty = true;
    if (!mesh) return false;

    k.shape = sharedShapeOf(mesh);
    if (k.shape->bad > 0) {
        PlatformLog::error("[MeshCollider] mesh \"" + mesh->name + "\" on \"" +
                           c.gameObject()->name() + "\": " + std::to_string(k.shape->bad) +
                           " bad triangle entries ignored");
    }
    if (k.shape->triangles.empty()) return false;
    k.localLo = k.shape->lo;
    k.localHi = k.shape->hi;
    k.localEmpty = false;
    return true;
}

namespace {
// translate · rotate · scale, as Transform::localMatrix, without the general products.
Mat4 composeTRS(const Vec3& p, const Quat& q, const Vec3& s) {
    Mat4 m = glm::mat4_cast(q);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(p, 1.0f);
    return m;
}
}  // namespace

// Bounds of a box or mesh collider in its parent's space; false if it has no geometry. The
// source of the geometry (the mesh in use, its version, the box size) is looked at again only
// when `recheckGeometry`: reaching each mesh costs more than all the rest of the broad phase.
bool PhysicsWorldImpl::refreshPose(Collider& c, bool recheckGeometry) {
    if (recheckGeometry || !cache(c).localValid) {
        if (!refreshLocal(c)) return false;
    } else if (cache(c).localEmpty) {
        return false;
    }
    Collider::Pose& q = c.pose_;
    const Transform& t = c.transform();
    if (q.valid && t.localPosition() == q.position && t.localRotation() == q.rotation &&
        t.localScale() == q.scale && q.geometry == cache(c).geometryVersion) {
        return true;
    }
    const ColliderCache& k = cache(c);
    q.position = t.localPosition();
    q.rotation = t.localRotation();
    q.scale = t.localScale();
    q.geometry = k.geometryVersion;
    q.valid = true;
    transformBounds(composeTRS(q.position, q.rotation, q.scale), k.localLo, k.localHi, q.parentLo,
                    q.parentHi);
    return true;
}

void PhysicsWorldImpl::refreshWorld(Collider& c) {
    ColliderCache& k = cache(c);
    if (c.shape() == Collider::Shape::Sphere) return;
    const Transform* parent = c.transform().parent();
    const Collider::Pose& q = c.pose_;
    const Mat4 local = composeTRS(q.position, q.rotation, q.scale);
    k.stepMatrix = parent ? parent->localToWorldMatrix() * local : local;
    if (k.worldValid && k.worldMatrix == k.stepMatrix) return;
    k.worldMatrix = k.stepMatrix;
    k.worldValid = true;
    k.triangles.clear();
    if (!k.shape) return;
    const std::vector<Vec3>& vertices = k.shape->vertices;
    const std::vector<int>& tri = k.shape->triangles;
    std::vector<Vec3> world;
    world.reserve(vertices.size());
    for (const Vec3& v : vertices)
        world.push_back(Vec3(k.worldMatrix * Vec4(v, 1.0f)));
    geom::Triangle t;
    for (size_t i = 0; i + 2 < tri.size(); i += 3) {
        if (geom::makeTriangle(world[static_cast<size_t>(tri[i])],
                               world[static_cast<size_t>(tri[i + 1])],
                               world[static_cast<size_t>(tri[i + 2])], t)) {
            k.triangles.push_back(t);
        }
    }
}

// Places a sphere collider at world matrix `m` for this step; false if it is not finite.
bool PhysicsWorldImpl::poseBounds(Collider& c, const Mat4& m) {
    ColliderCache& k = cache(c);
    auto& s = static_cast<SphereCollider&>(c);
    k.stepMatrix = m;
    k.sphereCentre = Vec3(m * Vec4(s.center, 1.0f));
    k.sphereRadius = std::fabs(s.radius) * maxAxisScale(m);
    if (!finite(k.sphereCentre) || !std::isfinite(k.sphereRadius)) return false;
    c.pose_.lo = k.sphereCentre - Vec3(k.sphereRadius);
    c.pose_.hi = k.sphereCentre + Vec3(k.sphereRadius);
    return true;
}

// Outside the step: leaves this step's pose alone, so a handler may ask at any time.
Bounds PhysicsWorldImpl::worldBounds(Collider& c) {
    if (!c.gameObject()) return {};
    const Mat4 m = c.transform().localToWorldMatrix();
    Vec3 lo, hi;
    if (c.shape() == Collider::Shape::Sphere) {
        auto& s = static_cast<SphereCollider&>(c);
        Vec3 centre = Vec3(m * Vec4(s.center, 1.0f));
        return {centre, Vec3(std::fabs(s.radius) * maxAxisScale(m))};
    }
    if (!refreshLocal(c)) return {c.transform().position(), Vec3(0.0f)};
    transformBounds(m, cache(c).localLo, cache(c).localHi, lo, hi);
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

Bounds Collider::bounds() const {
    return PhysicsWorldImpl::worldBounds(const_cast<Collider&>(*this));
}

// ---- The step -------------------------------------------------------------------------------

// ---- The index ------------------------------------------------------------------------------

PhysicsWorldImpl::~PhysicsWorldImpl() {
    for (ColliderSlot& s : slots_) {
        if (s.collider && s.collider->slot_ == &s) s.collider->slot_ = nullptr;
    }
    // Another world may take these colliders now.
    ++physics_detail::registryGeneration();
}

void PhysicsWorldImpl::markDirty(ColliderSlot& s) {
    if (s.dirty) return;
    s.dirty = true;
    dirty_.push_back(&s);
}

// Marks the colliders of `go` (and, with `subtree`, of everything below it) to be bound again.
void PhysicsWorldImpl::markObject(GameObject* go, bool subtree) {
    for (const auto& comp : go->components()) {
        if (!comp->isCollider()) continue;
        auto* c = static_cast<Collider*>(comp.get());
        if (c->slot_ && c->slot_->owner == this) markDirty(*c->slot_);
    }
    if (!subtree) return;
    for (Transform* child : go->transform().children())
        markObject(child->gameObject(), true);
}

int PhysicsWorldImpl::frameFor(const Transform* root) {
    auto it = frameOf_.find(root);
    if (it != frameOf_.end()) return it->second;
    int index = -1;
    for (size_t i = 0; i < frames_.size(); ++i) {
        if (!frames_[i].used) {
            index = static_cast<int>(i);
            break;
        }
    }
    if (index < 0) {
        index = static_cast<int>(frames_.size());
        frames_.emplace_back();
    }
    Frame& f = frames_[static_cast<size_t>(index)];
    f.root = root;
    f.used = true;
    f.count = 0;
    frameOf_.emplace(root, index);
    return index;
}

void PhysicsWorldImpl::unlist(ColliderSlot& s) {
    if (s.list < 0) return;
    Frame& f = frames_[static_cast<size_t>(s.list)];
    auto drop = [&](std::vector<ColliderSlot*>& v) {
        auto it = std::find(v.begin(), v.end(), &s);
        if (it != v.end()) {
            *it = v.back();
            v.pop_back();
        }
    };
    if (s.large) {
        drop(f.large);
    } else {
        for (int cell = s.firstCell; cell <= s.lastCell; ++cell) {
            auto it = f.cells.find(cell);
            if (it == f.cells.end()) continue;
            drop(it->second);
            if (it->second.empty()) f.cells.erase(it);
        }
    }
    s.list = -1;
    if (--f.count == 0) {
        // A root nothing is listed under any more is forgotten: its address may be reused.
        frameOf_.erase(f.root);
        f.used = false;
        f.root = nullptr;
        f.cells.clear();
        f.large.clear();
    }
}

namespace {
int cellOf(float y) {
    const float c = std::floor(y / kCell);
    if (!(c > -1e9f)) return -1000000000;
    if (!(c < 1e9f)) return 1000000000;
    return static_cast<int>(c);
}
}  // namespace

// Bounds of the collider in the space of its chain's root, from the local matrices below the
// root; every transform of the chain is watched from now on.
void PhysicsWorldImpl::bound(ColliderSlot& s) {
    Collider& c = *s.collider;
    GameObject* go = c.gameObject();
    unlist(s);
    if (!go) return;
    if (!c.enabled) {
        if (!s.parked) parked_.push_back(&s);
        s.parked = true;
        return;
    }
    s.parked = false;
    Transform* t = &go->transform();
    t->watch();
    Mat4 m = t->localMatrix();
    const Transform* root = nullptr;
    for (Transform* p = t->parent(); p; p = p->parent()) {
        p->watch();
        if (!p->parent()) {
            root = p;
            break;
        }
        m = p->localMatrix() * m;
    }
    Vec3 lo, hi;
    if (c.shape() == Collider::Shape::Sphere) {
        auto& sphere = static_cast<SphereCollider&>(c);
        const Vec3 centre = Vec3(m * Vec4(sphere.center, 1.0f));
        const float r = std::fabs(sphere.radius) * maxAxisScale(m);
        lo = centre - Vec3(r);
        hi = centre + Vec3(r);
    } else {
        if (!refreshLocal(c)) return;
        transformBounds(m, cache(c).localLo, cache(c).localHi, lo, hi);
    }
    if (!finite(lo) || !finite(hi)) return;  // never near anything, as before the index
    // Room for the rounding between this product and the world matrix a step uses.
    const float pad = 1e-3f + 1e-4f * std::max({glm::length(lo), glm::length(hi)});
    s.lo = lo - Vec3(pad);
    s.hi = hi + Vec3(pad);
    s.frame = root;
    s.list = frameFor(root);
    Frame& f = frames_[static_cast<size_t>(s.list)];
    ++f.count;
    s.firstCell = cellOf(s.lo.y);
    s.lastCell = cellOf(s.hi.y);
    s.large = static_cast<int64_t>(s.lastCell) - s.firstCell >= kMaxCellsPerSlot;
    if (s.large) {
        f.large.push_back(&s);
    } else {
        for (int cell = s.firstCell; cell <= s.lastCell; ++cell)
            f.cells[cell].push_back(&s);
    }
}

void PhysicsWorldImpl::checkGeometry(ColliderSlot& s) {
    Collider* c = s.collider;
    if (!c || c->shape() == Collider::Shape::Sphere || !c->gameObject()) return;
    const uint64_t before = cache(*c).geometryVersion;
    const bool wasEmpty = cache(*c).localEmpty;
    refreshLocal(*c);
    if (cache(*c).geometryVersion != before || cache(*c).localEmpty != wasEmpty) markDirty(s);
}

// Colliders made since the last look join the index; slots of gone ones are freed.
void PhysicsWorldImpl::adoptAndDrop(Scene& scene) {
    for (ColliderSlot& s : slots_) {
        if (s.owner != this || s.collider) continue;
        unlist(s);
        s.owner = nullptr;
        s.dirty = false;
        s.parked = false;
        freeSlots_.push_back(&s);
    }
    for (Collider* c : physics_detail::colliders()) {
        if (c->slot_) continue;
        GameObject* go = c->gameObject();
        if (!go || &go->scene() != &scene) continue;
        ColliderSlot* s;
        if (!freeSlots_.empty()) {
            s = freeSlots_.back();
            freeSlots_.pop_back();
        } else {
            s = &slots_.emplace_back();
        }
        *s = ColliderSlot{};
        s->collider = c;
        s->owner = this;
        c->slot_ = s;
        markDirty(*s);
    }
}

void PhysicsWorldImpl::updateIndex(Scene& scene) {
    if (scene_ != &scene) {
        // Another scene: start over (its colliders are adopted below).
        for (ColliderSlot& s : slots_) {
            if (s.collider && s.collider->slot_ == &s) {
                s.collider->slot_ = nullptr;
                cache(*s.collider).holding = false;
            }
        }
        slots_.clear();
        freeSlots_.clear();
        holding_.clear();
        dirty_.clear();
        parked_.clear();
        frames_.clear();
        frameOf_.clear();
        scene_ = &scene;
        seenGeneration_ = ~0ull;
    }
    if (physics_detail::registryGeneration() != seenGeneration_) {
        seenGeneration_ = physics_detail::registryGeneration();
        adoptAndDrop(scene);
    }
    Transform::takeMoved(moved_, scene);
    for (Transform* t : moved_) {
        // A root turning or moving carries everything under it: only its own colliders change,
        // once what is below it is bound relative to it (the ball, a root with a hundred
        // pieces of trail and effects, moves at every step).
        if (t->parent()) {
            markObject(t->gameObject(), true);
        } else if (frameOf_.count(t) != 0 || t->indexedBelowBy() == serial_) {
            markObject(t->gameObject(), false);
        } else {
            markObject(t->gameObject(), true);
            t->setIndexedBelowBy(serial_);
        }
    }
    if (Mesh::changes != seenMeshChanges_) {
        seenMeshChanges_ = Mesh::changes;
        for (ColliderSlot& s : slots_) {
            if (s.owner == this) checkGeometry(s);
        }
    } else if (!slots_.empty()) {
        const size_t n = std::min(kGeometryChecksPerStep, slots_.size());
        for (size_t i = 0; i < n; ++i) {
            ColliderSlot& s = slots_[geometryCursor_++ % slots_.size()];
            if (s.owner == this) checkGeometry(s);
        }
        // The next step's checks reach colliders scattered over a tall tower's heap, one cache
        // miss after another; asked for now, that memory arrives while this step runs.
        for (size_t i = 0; i < n; ++i) {
            const ColliderSlot& s = slots_[(geometryCursor_ + i) % slots_.size()];
            __builtin_prefetch(s.collider);
            for (const void* p : s.ahead) {
                if (p) __builtin_prefetch(p);
            }
        }
    }
    // A parked collider enabled again is bound before anything looks for it.
    size_t kept = 0;
    for (ColliderSlot* s : parked_) {
        if (!s->parked) continue;  // freed, or bound since
        if (s->collider && s->collider->enabled) {
            s->parked = false;
            markDirty(*s);
            continue;
        }
        parked_[kept++] = s;
    }
    parked_.resize(kept);
    for (ColliderSlot* s : dirty_) {
        s->dirty = false;
        if (s->owner == this && s->collider) bound(*s);
    }
    dirty_.clear();
}

// Every collider whose indexed bounds meet the world box [lo, hi], in registry order (the order
// a scan of every collider gives, so contacts resolve the same).
void PhysicsWorldImpl::query(const Vec3& lo, const Vec3& hi) {
    found_.clear();
    ++queryStamp_;
    for (Frame& f : frames_) {
        if (!f.used || f.count == 0) continue;
        Vec3 flo = lo, fhi = hi;
        if (f.root) transformBounds(f.root->worldToLocalMatrix(), lo, hi, flo, fhi);
        auto visit = [&](ColliderSlot* s) {
            if (s->seen == queryStamp_) return;
            s->seen = queryStamp_;
            if (s->collider && geom::boxesOverlap(flo, fhi, s->lo, s->hi))
                found_.push_back(s->collider);
        };
        for (ColliderSlot* s : f.large)
            visit(s);
        const int c0 = cellOf(flo.y), c1 = cellOf(fhi.y);
        if (static_cast<int64_t>(c1) - c0 >= static_cast<int64_t>(f.cells.size())) {
            for (auto& [cell, list] : f.cells) {
                if (cell < c0 || cell > c1) continue;
                for (ColliderSlot* s : list)
                    visit(s);
            }
        } else {
            for (int cell = c0; cell <= c1; ++cell) {
                auto it = f.cells.find(cell);
                if (it == f.cells.end()) continue;
                for (ColliderSlot* s : it->second)
                    visit(s);
            }
        }
    }
    std::sort(found_.begin(), found_.end(), [](const Collider* a, const Collider* b) {
        return a->registryIndex_ < b->registryIndex_;
    });
}

// This step's world pose of a collider the index found, if it takes part: what a scan of every
// collider used to work out for all of them.
bool PhysicsWorldImpl::prepare(Collider& cref, Scene& scene) {
    Collider* c = &cref;
    GameObject* go = c->gameObject();
    if (!go || &go->scene() != &scene) return false;
    if (!c->enabled || !c->alive() || !go->alive() || !go->activeSelf()) return false;
    const Transform& t = go->transform();
    const Transform* p = t.parent();
    Mat4 m;
    if (p) {
        // Pieces share their layer: its world matrix and activity are worked out once a step.
        auto key = reinterpret_cast<uintptr_t>(p);
        ParentSlot& slot = parents_[((key >> 4) ^ (key >> 12)) & 255u];
        if (slot.parent != p || slot.stamp != stamp_) {
            slot.parent = p;
            slot.stamp = stamp_;
            slot.matrix = p->localToWorldMatrix();
            slot.active = p->gameObject()->activeInHierarchy();
        }
        if (!slot.active) return false;
        m = slot.matrix;
    } else {
        m = Mat4(1.0f);
    }
    if (c->shape() == Collider::Shape::Sphere) {
        ColliderCache& k = cache(*c);
        if (k.posedStep == stamp_) return finite(k.sphereCentre) && std::isfinite(k.sphereRadius);
        k.posedStep = stamp_;
        return poseBounds(*c, m * t.localMatrix());
    }
    if (!refreshPose(*c, true)) return false;
    Collider::Pose& q = c->pose_;
    transformBounds(m, q.parentLo, q.parentHi, q.lo, q.hi);
    return true;
}

void PhysicsWorldImpl::findCandidates(Rigidbody& rb, const Vec3& lo, const Vec3& hi) {
    candidates_.clear();
    solids_.clear();
    query(lo, hi);
    for (Collider* c : found_) {
        if (!prepare(*c, *scene_)) continue;
        Collider::Pose& q = c->pose_;
        if (!geom::boxesOverlap(lo, hi, q.lo, q.hi)) continue;
        if (c->attachedRigidbody() == &rb) continue;
        refreshWorld(*c);
        ColliderCache& k = cache(*c);
        k.nearStep = stamp_;
        if (!k.holding && k.triangles.capacity() != 0 && c->slot_) {
            k.holding = true;
            holding_.push_back(c->slot_);
        }
        candidates_.push_back(c);
        if (!c->isTrigger) solids_.push_back(c);
    }
}

bool PhysicsWorldImpl::sweep(const Vec3& p, const Vec3& d, float r, const Vec3& free,
                             geom::Hit& best, Collider*& hitCollider) {
    Vec3 lo = glm::min(p, p + d) - Vec3(r + kSlop);
    Vec3 hi = glm::max(p, p + d) + Vec3(r + kSlop);
    bool found = false;
    best.t = kInf;
    geom::Hit h;
    auto consider = [&](Collider* c) {
        if (h.t >= best.t) return;
        if (glm::length(h.normal * free) < kMinFreeNormal) return;  // cannot stop this body
        best = h;
        hitCollider = c;
        found = true;
    };
    for (Collider* c : solids_) {
        const ColliderCache& k = cache(*c);
        if (!geom::boxesOverlap(lo, hi, c->pose_.lo, c->pose_.hi)) continue;
        if (c->shape() == Collider::Shape::Sphere) {
            if (geom::sweepSphereSphere(k.sphereCentre, k.sphereRadius, p, d, r, h)) consider(c);
            continue;
        }
        for (const geom::Triangle& t : k.triangles) {
            if (!geom::boxesOverlap(lo, hi, t.lo, t.hi)) continue;
            if (geom::sweepSphereTriangle(t, p, d, r, h)) consider(c);
        }
    }
    return found;
}

namespace {

// Removes the part of v that goes into the surface, reflected times e when fast enough. Only
// the free axes change: the impulse follows the normal with its locked parts removed.
void respond(Vec3& v, const Vec3& normal, float e, const Vec3& free, float dt, bool gravityOn) {
    Vec3 m = normal * free;
    float len = glm::length(m);
    if (len < kMinFreeNormal) return;
    Vec3 u = m / len;
    float vn = glm::dot(v, u);
    if (vn >= 0.0f) return;
    float threshold = Physics::bounceThreshold;
    if (gravityOn)
        threshold = std::max(threshold, 2.0f * std::fabs(glm::dot(Physics::gravity, u)) * dt);
    float bounce = -vn >= threshold ? e : 0.0f;
    v -= u * ((1.0f + bounce) * vn);
}

}  // namespace

void PhysicsWorldImpl::noteTouch(Collider* other, const Vec3& point, const Vec3& normal,
                                 const Vec3& v) {
    for (const Touch& t : touches_) {
        if (t.other == other) return;  // the first touch of the step is the one reported
    }
    touches_.push_back({other, point, normal, v});
}

void PhysicsWorldImpl::depenetrate(Vec3& c, float r, Vec3& v, const Vec3& free, float dt,
                                   bool gravityOn, const PhysicMaterial* ownMaterial) {
    for (int pass = 0; pass < kDepenetrationPasses; ++pass) {
        float deepest = 0.0f;
        Vec3 pushNormal(0.0f);
        Collider* pushed = nullptr;
        for (Collider* col : solids_) {
            Vec3 q;
            float dist = surfaceDistance(*col, c, r, q);
            if (dist >= r - 1e-5f) continue;
            Vec3 off = c - q;
            float len = glm::length(off);
            Vec3 n;
            if (col->shape() == Collider::Shape::Sphere) {
                Vec3 fromCentre = c - cache(*col).sphereCentre;
                float fl = glm::length(fromCentre);
                n = fl > 1e-9f ? fromCentre / fl : Vec3(0, 1, 0);
            } else {
                n = len > 1e-9f ? off / len : Vec3(0, 1, 0);
            }
            noteTouch(col, q, n, v);
            float depth = r - dist;
            if (glm::length(n * free) < kMinFreeNormal || depth <= deepest) continue;
            deepest = depth;
            pushNormal = n;
            pushed = col;
        }
        if (!pushed) return;
        Vec3 m = pushNormal * free;
        float len = glm::length(m);
        float distance = std::min((deepest + kSlop) / len, 2.0f * r);
        c += (m / len) * distance;
        respond(v, pushNormal, combinedBounciness(ownMaterial, pushed->sharedMaterial.get()), free,
                dt, gravityOn);
    }
}

// Distance from p to the collider's surface (spheres: negative inside), looking only at parts
// within `limit`; infinity when none is that near.
float PhysicsWorldImpl::surfaceDistance(Collider& c, const Vec3& p, float limit, Vec3& closest) {
    const ColliderCache& k = cache(c);
    if (c.shape() == Collider::Shape::Sphere) {
        Vec3 off = p - k.sphereCentre;
        float len = glm::length(off);
        closest = k.sphereCentre + (len > 1e-9f ? off / len : Vec3(0, 1, 0)) * k.sphereRadius;
        return len - k.sphereRadius;
    }
    Vec3 lo = p - Vec3(limit), hi = p + Vec3(limit);
    if (!geom::boxesOverlap(lo, hi, c.pose_.lo, c.pose_.hi)) return kInf;
    float best2 = kInf;
    for (const geom::Triangle& t : k.triangles) {
        if (!geom::boxesOverlap(lo, hi, t.lo, t.hi)) continue;
        Vec3 q = geom::closestPointOnTriangle(p, t.a, t.b, t.c);
        Vec3 off = p - q;
        float d2 = glm::dot(off, off);
        if (d2 < best2) {
            best2 = d2;
            closest = q;
        }
    }
    return best2 == kInf ? kInf : std::sqrt(best2);
}

// Does a sphere at p overlap the collider's volume? Boxes are solid; meshes are surfaces.
bool PhysicsWorldImpl::overlapsVolume(Collider& c, const Vec3& p, float r) {
    const ColliderCache& k = cache(c);
    if (c.shape() == Collider::Shape::Box) {
        Vec3 local = Vec3(glm::inverse(k.stepMatrix) * Vec4(p, 1.0f));
        Vec3 d = glm::abs(local - k.boxCenter);
        Vec3 h = glm::abs(k.boxSize) * 0.5f;
        if (d.x <= h.x && d.y <= h.y && d.z <= h.z) return true;
    }
    Vec3 q;
    return surfaceDistance(c, p, r, q) < r;
}

void PhysicsWorldImpl::collectTriggers(const std::vector<BodySphere>& spheres,
                                       const Vec3& bodyPos) {
    for (const BodySphere& s : spheres) {
        Vec3 centre = bodyPos + s.offset;
        for (Collider* other : candidates_) {
            if (!s.collider->isTrigger && !other->isTrigger) continue;
            Rigidbody::Pair pair{s.collider->serial(), other->serial()};
            if (std::find(overlaps_.begin(), overlaps_.end(), pair) != overlaps_.end()) continue;
            if (overlapsVolume(*other, centre, s.radius)) overlaps_.push_back(pair);
        }
    }
}

void PhysicsWorldImpl::collectProximity(const Vec3& c, float r, const Vec3& v) {
    float reach = r + std::max(0.0f, Physics::contactOffset);
    for (Collider* col : solids_) {
        Vec3 q;
        float dist = surfaceDistance(*col, c, reach, q);
        if (dist > reach) continue;
        Vec3 off = c - q;
        float len = glm::length(off);
        noteTouch(col, q, len > 1e-9f ? off / len : Vec3(0, 1, 0), v);
    }
}

void PhysicsWorldImpl::simulate(Rigidbody& rb, float dt) {
    GameObject* go = rb.gameObject();
    Transform& bt = go->transform();
    const Vec3 start = bt.position();

    std::vector<BodySphere> spheres;
    SphereCollider* primary = nullptr;
    Vec3 primaryOffset(0.0f);
    float radius = 0.0f;
    for (SphereCollider* s : go->getComponentsInChildren<SphereCollider>()) {
        if (!s->takesPart() || s->attachedRigidbody() != &rb) continue;
        poseBounds(*s, s->transform().localToWorldMatrix());
        cache(*s).posedStep = stamp_;
        const ColliderCache& k = cache(*s);
        spheres.push_back({s, k.sphereCentre - start, k.sphereRadius});
        if (!primary && !s->isTrigger) {
            primary = s;
            primaryOffset = k.sphereCentre - start;
            radius = k.sphereRadius;
        }
    }

    const Vec3 free(rb.freezePositionX ? 0.0f : 1.0f, rb.freezePositionY ? 0.0f : 1.0f,
                    rb.freezePositionZ ? 0.0f : 1.0f);
    Vec3 v = rb.velocity;
    if (!finite(v)) v = Vec3(0.0f);
    if (!rb.isKinematic) {
        if (rb.useGravity) v += Physics::gravity * dt;
        float drag = std::isfinite(rb.drag) ? std::max(0.0f, rb.drag) : 0.0f;
        v *= std::max(0.0f, 1.0f - drag * dt);
        v *= free;
    }
    const float travel = rb.isKinematic ? 0.0f : glm::length(v) * dt;

    float reach = 0.0f;
    for (const BodySphere& s : spheres)
        reach = std::max(reach, glm::length(s.offset) + s.radius);
    Vec3 margin(travel + reach + radius + std::max(0.0f, Physics::contactOffset) + kSlop);
    findCandidates(rb, start - margin, start + margin);

    touches_.clear();
    overlaps_.clear();
    Vec3 pos = start;
    if (rb.isKinematic) {
        collectTriggers(spheres, pos);
    } else {
        int n = 1;
        if (primary && radius > 0.0f) {
            float steps = std::ceil(travel / (PhysicsWorld::kSubstepFraction * radius));
            n = static_cast<int>(
                std::clamp(steps, 1.0f, static_cast<float>(PhysicsWorld::kMaxSubsteps)));
        }
        const float h = dt / static_cast<float>(n);
        const PhysicMaterial* own = primary ? primary->sharedMaterial.get() : nullptr;
        for (int i = 0; i < n; ++i) {
            if (!primary) {
                pos += v * h;
                collectTriggers(spheres, pos);
                continue;
            }
            Vec3 c = pos + primaryOffset;
            float remaining = 1.0f;
            for (int k = 0; k < kMaxHitsPerSubstep && remaining > 0.0f; ++k) {
                Vec3 move = v * (h * remaining);
                float len = glm::length(move);
                if (len <= 0.0f) break;
                geom::Hit hit;
                Collider* other = nullptr;
                if (!sweep(c, move, radius, free, hit, other)) {
                    c += move;
                    break;
                }
                c += move * std::max(0.0f, hit.t - kSlop / len);
                noteTouch(other, hit.point, hit.normal, v);
                respond(v, hit.normal, combinedBounciness(own, other->sharedMaterial.get()), free,
                        dt, rb.useGravity);
                remaining *= 1.0f - hit.t;
            }
            depenetrate(c, radius, v, free, dt, rb.useGravity, own);
            pos = c - primaryOffset;
            collectTriggers(spheres, pos);
        }
        if (primary) collectProximity(pos + primaryOffset, radius, v);
        // Locked axes stay exactly where they were.
        if (rb.freezePositionX) pos.x = start.x;
        if (rb.freezePositionY) pos.y = start.y;
        if (rb.freezePositionZ) pos.z = start.z;
        if (finite(pos)) bt.setPosition(pos);
        rb.velocity = v;
    }

    // Contacts that begin now, in a fixed order.
    std::vector<Rigidbody::Pair> touching;
    if (primary && !rb.isKinematic) {
        for (const Touch& t : touches_)
            touching.push_back({primary->serial(), t.other->serial()});
    }
    auto bySerial = [](const Rigidbody::Pair& a, const Rigidbody::Pair& b) {
        return a.self != b.self ? a.self < b.self : a.other < b.other;
    };
    std::sort(touching.begin(), touching.end(), bySerial);
    for (const Rigidbody::Pair& p : touching) {
        if (std::binary_search(rb.touching_.begin(), rb.touching_.end(), p, bySerial)) continue;
        for (const Touch& t : touches_) {
            if (t.other->serial() != p.other) continue;
            events_.push_back(
                {false, &rb, primary, t.other, t.point, t.normal, t.relativeVelocity});
        }
    }
    rb.touching_ = std::move(touching);

    std::sort(overlaps_.begin(), overlaps_.end(), bySerial);
    for (const Rigidbody::Pair& p : overlaps_) {
        if (std::binary_search(rb.inTrigger_.begin(), rb.inTrigger_.end(), p, bySerial)) continue;
        Collider* self = nullptr;
        for (const BodySphere& s : spheres) {
            if (s.collider->serial() == p.self) self = s.collider;
        }
        Collider* other = nullptr;
        for (Collider* c : candidates_) {
            if (c->serial() == p.other) other = c;
        }
        events_.push_back({true, &rb, self, other, Vec3(0.0f), Vec3(0.0f), Vec3(0.0f)});
    }
    rb.inTrigger_ = overlaps_;
}

void PhysicsWorldImpl::dispatch() {
    // Handlers run after every body has moved; they may disable colliders, destroy objects or
    // make a body kinematic, so each report checks again that both sides still take part.
    auto events = std::move(events_);
    events_.clear();
    for (const Event& e : events) {
        auto stillThere = [&] {
            Collider* s = e.self.get();
            Collider* o = e.other.get();
            return s && o && s->takesPart() && o->takesPart();
        };
        if (!stillThere()) continue;
        Collider* self = e.self.get();
        Collider* other = e.other.get();
        Rigidbody* body = e.body.get();
        GameObject* ours[2] = {body ? body->gameObject() : self->gameObject(), self->gameObject()};
        if (ours[1] == ours[0]) ours[1] = nullptr;
        Rigidbody* otherBody = other->attachedRigidbody();
        GameObject* theirs[2] = {other->gameObject(),
                                 otherBody ? otherBody->gameObject() : nullptr};
        if (theirs[1] == theirs[0]) theirs[1] = nullptr;

        if (e.trigger) {
            for (GameObject* go : ours) {
                forBehaviours(go, "onTriggerEnter", [&](Behaviour& b) {
                    if (Collider* o = e.other.get()) b.onTriggerEnter(*o);
                });
            }
            for (GameObject* go : theirs) {
                forBehaviours(go, "onTriggerEnter", [&](Behaviour& b) {
                    if (Collider* s = e.self.get()) b.onTriggerEnter(*s);
                });
            }
            continue;
        }
        for (GameObject* go : ours) {
            forBehaviours(go, "onCollisionEnter", [&](Behaviour& b) {
                Collider* o = e.other.get();
                if (!o) return;
                Collision c{o, o->gameObject(), e.point, e.normal, e.relativeVelocity};
                b.onCollisionEnter(c);
            });
        }
        for (GameObject* go : theirs) {
            forBehaviours(go, "onCollisionEnter", [&](Behaviour& b) {
                Collider* s = e.self.get();
                if (!s) return;
                Collision c{s, s->gameObject(), e.point, -e.normal, -e.relativeVelocity};
                b.onCollisionEnter(c);
            });
        }
    }
}

void PhysicsWorldImpl::step(Scene& scene, float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    ++stamp_;
    updateIndex(scene);
    // Bodies are taken first: a body made or destroyed by a handler joins or leaves next step.
    std::vector<Handle<Rigidbody>> bodies;
    for (Rigidbody* rb : physics_detail::bodies()) {
        GameObject* go = rb->gameObject();
        if (!go || &go->scene() != &scene) continue;
        if (!rb->alive() || !go->alive() || !go->activeInHierarchy()) {
            rb->touching_.clear();
            rb->inTrigger_.clear();
            continue;
        }
        bodies.emplace_back(rb);
    }
    for (auto& h : bodies) {
        if (Rigidbody* rb = h.get()) simulate(*rb, dt);
    }
    dropIdleTriangles();
    dispatch();
}

// Looks at the colliders holding triangles a few times a second: a handful near the ball, and
// those it left behind since.
void PhysicsWorldImpl::dropIdleTriangles() {
    if (stamp_ % (kIdleSteps / 4) != 0) return;
    size_t kept = 0;
    for (ColliderSlot* s : holding_) {
        Collider* c = s->owner == this ? s->collider : nullptr;  // gone, or its slot taken
        ColliderCache* k = c ? &cache(*c) : nullptr;
        if (!k || !k->holding) continue;
        if (stamp_ - k->nearStep < kIdleSteps) {
            holding_[kept++] = s;
            continue;
        }
        std::vector<geom::Triangle>().swap(k->triangles);
        k->worldValid = false;
        k->holding = false;
    }
    holding_.resize(kept);
}

// ---- PhysicsWorld ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_shared<PhysicsWorldImpl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(Scene& scene, float dt) {
    impl_->step(scene, dt);
}

}  // namespace rf
