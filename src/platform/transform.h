// Position, rotation and scale of an object relative to its parent, with the ordered list of its
// children. World values are derived on demand from the parent chain.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace rf {

class GameObject;
class Scene;

enum class Space { Self, World };

class Transform {
  public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }

    Transform* parent() const { return parent_; }
    // Re-parents this transform (null = scene root), appended as the last child. With
    // `worldPositionStays` the world position, rotation and scale are kept.
    void setParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    // Room for `count` children in all, for a builder that knows how many it will parent here.
    void reserveChildren(size_t count) { children_.reserve(count); }
    size_t childCount() const { return children_.size(); }
    Transform* child(size_t index) const {
        return index < children_.size() ? children_[index] : nullptr;
    }
    int siblingIndex() const;
    // The descendant at a path of child names ("revive2/ADLOAD"), active or not; null if none.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform* ancestor) const;

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p) {
        localPosition_ = p;
        moved();
    }
    void setLocalRotation(const Quat& q) {
        localRotation_ = q;
        moved();
    }
    void setLocalScale(const Vec3& s) {
        localScale_ = s;
        moved();
    }
    void setLocalEulerAngles(const Vec3& e) {
        localRotation_ = euler(e);
        moved();
    }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(const Vec3& world);
    void setRotation(const Quat& world);

    Mat4 localMatrix() const;
    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

    // Turns by Euler angles in degrees about the local axes (Space::Self) or the world axes.
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void translate(const Vec3& delta, Space space = Space::Self);

    // A watched transform puts itself on the moved list at its first change of local pose or
    // parent since the list was last taken; the physics keeps collider bounds this way instead of
    // reading every transform at every step. Watching stays on once set.
    void watch() { watched_ = true; }
    bool watched() const { return watched_; }
    // The physics index (by its serial number) that has bounds for everything below this root
    // relative to it, so that moving the root changes none of them; 0 for none. A change of
    // parent clears it.
    uint64_t indexedBelowBy() const { return indexedBelowBy_; }
    void setIndexedBelowBy(uint64_t index) { indexedBelowBy_ = index; }
    // Hands over (and empties) the list of watched transforms moved since the last call.
    // Only the transforms of `scene` are taken; the others stay listed for their own scene.
    static void takeMoved(std::vector<Transform*>& out, const Scene& scene);

  private:
    friend class Scene;
    // Every change of the local pose or the parent comes here.
    void moved() {
        cached_ = 0;
        if (watched_ && !listed_) listMoved();
    }
    void listMoved();
    friend class GameObject;
    void detach();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_ = identityQuat();
    Vec3 localScale_{1.0f};
    bool watched_ = false;
    bool listed_ = false;
    uint64_t indexedBelowBy_ = 0;
    // localMatrix() and, for a root, worldToLocalMatrix() as last worked out (bits of cached_
    // say which are current): a piece flying off a smashed ring, or one being built, asks for
    // its parent's matrices several times a step while the parent stays where it is.
    enum : uint8_t { kLocalCached = 1, kInverseCached = 2 };
    mutable uint8_t cached_ = 0;
    mutable Mat4 local_{1.0f};
    mutable Mat4 inverse_{1.0f};
};

}  // namespace rf
