/*
 * Keeps each object's local pose and its place in the parent tree, and works out world values by
 * walking up the parent chain on demand. Setters for world values convert into the parent's space
 * and then go through the local setters, so each change drops the cached matrices and, for a
 * watched transform, reports the move. Reported transforms wait in one list shared by all scenes
 * until takeMoved() collects those of a given scene.
 */
#include "platform/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/game_object.h"

namespace rf {

namespace {
// Never freed: transforms of a scene that outlives main's statics may still leave it.
std::vector<Transform*>& movedList() {
    static auto* list = new std::vector<Transform*>();
    return *list;
}
}  // namespace

// The moved list holds raw pointers, so a listed transform must take itself off before it dies.
// The flag spares unlisted ones the linear search.
Transform::~Transform() {
    if (listed_) {
        auto& list = movedList();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void Transform::listMoved() {
    listed_ = true;
    movedList().push_back(this);
}

// Compacts the list in place: entries of other scenes slide down to the front in their old order
// and keep their listed_ flag, so they are not added twice. Clearing the flag on those taken lets
// their next change list them again.
void Transform::takeMoved(std::vector<Transform*>& out, const Scene& scene) {
    auto& list = movedList();
    out.clear();
    size_t kept = 0;
    for (Transform* t : list) {
        if (&t->owner_->scene() == &scene) {
            t->listed_ = false;
            out.push_back(t);
        } else {
            list[kept++] = t;
        }
    }
    list.resize(kept);
}

void Transform::detach() {
    if (!parent_) return;
    moved();
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    indexedBelowBy_ = 0;
    ++GameObject::activityChanges;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // The walks up the parent chain end only at a null parent, so a cycle would make them loop
    // forever.
    if (parent && (parent == this || parent->isChildOf(this))) return;  // would make a cycle
    // The world pose is worked out only when it is to be kept: a build parents thousands of
    // fresh objects.
    Vec3 wp{0.0f}, ws{1.0f};
    Quat wr = identityQuat();
    if (worldPositionStays) {
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    detach();
    parent_ = parent;
    // Repeated here because detach() returns early for a transform that had no parent.
    indexedBelowBy_ = 0;
    ++GameObject::activityChanges;
    moved();
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.0f);
        // Divides out the new parent's scale per axis: world scale 6 under a parent scale of 2
        // gives local 3. On an axis where the parent's scale is zero, the world value is stored as
        // it is.
        setLocalScale(Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z));
    }
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

// Takes the first child with a matching name at each level and never backs up to try a later
// namesake. An empty path returns this transform.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_) {
            if (c->owner_->name() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(at);
}

bool Transform::isChildOf(const Transform* ancestor) const {
    for (const Transform* p = parent_; p; p = p->parent_) {
        if (p == ancestor) return true;
    }
    return false;
}

Mat4 Transform::localMatrix() const {
    if (!(cached_ & kLocalCached)) {
        // Applied to a point, this scales first, then rotates, then translates.
        Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
        m *= glm::mat4_cast(localRotation_);
        local_ = glm::scale(m, localScale_);
        cached_ |= kLocalCached;
    }
    return local_;
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 m = localMatrix();
    for (const Transform* p = parent_; p; p = p->parent_)
        m = p->localMatrix() * m;
    return m;
}

Mat4 Transform::worldToLocalMatrix() const {
    // Only a root's inverse is cached: a change to an ancestor clears that ancestor's own cache
    // bits and not those of its descendants, so a stored inverse here could go stale unnoticed.
    if (parent_) return glm::inverse(localToWorldMatrix());
    if (!(cached_ & kInverseCached)) {
        inverse_ = glm::inverse(localMatrix());
        cached_ |= kInverseCached;
    }
    return inverse_;
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->transformPoint(localPosition_);
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_)
        q = p->localRotation_ * q;
    return q;
}

// Multiplies scales axis by axis and ignores the rotations between levels.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_)
        s *= p->localScale_;
    return s;
}

void Transform::setPosition(const Vec3& world) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world);
}

void Transform::setRotation(const Quat& world) {
    // World rotation is the parent's times the local one, so the parent's inverse goes on the
    // left.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}

Vec3 Transform::transformDirection(const Vec3& local) const {
    return rotation() * local;
}

void Transform::rotate(const Vec3& e, Space space) {
    Quat q = euler(e);
    if (space == Space::Self) {
        // Multiplying on the right turns about the local axes; the world branch multiplies on the
        // left.
        setLocalRotation(localRotation_ * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::rotate(const Vec3& axis, float degrees, Space space) {
    Quat q = angleAxis(degrees, axis);
    if (space == Space::Self) {
        setLocalRotation(localRotation_ * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::translate(const Vec3& delta, Space space) {
    // The delta is rotated but not scaled, so a Self move of 2 covers 2 world units whatever the
    // object's scale.
    Vec3 world = space == Space::Self ? rotation() * delta : delta;
    setPosition(position() + world);
}

}  // namespace rf
