// Transform: the pose of a game object and its place in the hierarchy.
//
// Local position, rotation and scale are stored; world values are derived and cached, and a change
// invalidates the cache of the whole subtree. Directions follow the engine convention: +Z forward,
// +Y up, +X right; Euler angles are degrees applied Z, then X, then Y.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace tw {

class GameObject;
class PoseFeed;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }

    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalPosition(glm::vec3 p);
    void SetLocalRotation(glm::quat q);
    void SetLocalScale(glm::vec3 s);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    // World pose; inline, since game code reads poses far more often than it changes them.
    glm::vec3 position() const {
        if (dirty_) UpdateWorld();
        return worldPosition_;
    }
    glm::quat rotation() const {
        if (dirty_) UpdateWorld();
        return worldRotation_;
    }
    glm::vec3 lossyScale() const {
        if (dirty_) UpdateWorld();
        return worldScale_;
    }
    void SetPosition(glm::vec3 p);
    void SetRotation(glm::quat q);
    glm::vec3 eulerAngles() const;  // degrees, each in [0, 360)
    void SetEulerAngles(glm::vec3 degrees);
    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    glm::vec3 TransformPoint(glm::vec3 p) const;
    glm::vec3 InverseTransformPoint(glm::vec3 p) const;
    glm::vec3 TransformDirection(glm::vec3 d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(glm::vec3 d) const { return glm::inverse(rotation()) * d; }

    // Turns so that forward points at the target, keeping up as close to worldUp as possible.
    void LookAt(glm::vec3 target, glm::vec3 worldUp = glm::vec3(0, 1, 0));
    void Rotate(glm::vec3 eulerDegrees, Space space = Space::Self);
    void Translate(glm::vec3 delta, Space space = Space::Self);

    // Hierarchy. SetParent(nullptr) makes the object a root of its scene (appended last).
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    // nullptr when out of range.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // "a/b/c": children by name, inactive included, first match at each step; nullptr when absent.
    Transform* Find(std::string_view path) const;
    Transform* root() const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform* ancestor) const;

    // Grows whenever the world pose may have changed (own or an ancestor's change), so that a system
    // can skip objects that did not move.
    std::uint32_t changeVersion() const { return changeVersion_; }
    // From now on every change of the world pose moves the lookup epoch (tw::LookupEpoch), so that a
    // cache of this transform's position stamped with the epoch stays exact. For transforms that rarely
    // move and are read often by others, such as waypoints; never undone.
    void BumpEpochOnMove() { bumpsEpoch_ = true; }

private:
    friend class GameObject;
    friend class World;
    friend class PoseFeed;
    void Invalidate();
    void UpdateWorld() const;
    // The world matrix, composed on first use: a root's world pose is its local one, so reading the
    // position of a root that moved needs no matrix at all.
    const glm::mat4& WorldMatrix() const;
    glm::mat4 LocalMatrix() const;
    void Report();

    // Ordered so that moving a root and reading its pose back touch the first two cache lines only.
    GameObject* owner_;
    Transform* parent_ = nullptr;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1.0f};
    mutable glm::vec3 worldPosition_{0.0f};
    mutable glm::quat worldRotation_{1, 0, 0, 0};
    mutable glm::vec3 worldScale_{1.0f};

    mutable bool dirty_ = true;
    mutable bool matrixDirty_ = true;
    // Queued in the watching feed and not yet drained. While a watched transform is dirty it is reported:
    // Invalidate stops at dirty nodes, so a dirty one that was not queued would miss an ancestor's move.
    bool reported_ = false;
    bool bumpsEpoch_ = false;
    std::uint32_t changeVersion_ = 1;
    // The feed watching this transform (slot and generation in the table of feeds; slot 0 is none) and
    // the tag it hands back.
    std::uint32_t feedSlot_ = 0;
    std::uint32_t feedGeneration_ = 0;
    std::uint32_t feedTag_ = 0;
    std::vector<Transform*> children_;
    mutable glm::mat4 world_{1.0f};
};

// A queue of watched transforms whose world pose may have changed, for a system that mirrors poses (the
// physics system): it visits only what moved instead of every object it knows. A watched transform
// reports its first change (its own or an ancestor's) after each Drain. The queue holds generational ids,
// so an object destroyed while queued is skipped, and a feed destroyed before the transforms it watches
// is never reached again. One feed at most watches a transform.
class PoseFeed {
public:
    PoseFeed();
    ~PoseFeed();
    PoseFeed(const PoseFeed&) = delete;
    PoseFeed& operator=(const PoseFeed&) = delete;

    // Starts watching `t`; Drain hands `tag` back with it. Brings its world pose up to date. False (and
    // nothing changes) when another live feed watches it.
    bool Watch(Transform& t, std::uint32_t tag);
    // Stops watching `t` if this feed watches it; a queued report of it is dropped.
    void Unwatch(Transform& t);
    // Names this feed for as long as it lives; never 0, and never the name of another feed, live or gone.
    std::uint64_t Id() const { return (std::uint64_t(generation_) << 32) | slot_; }
    // Whether this feed watches `t`, and with which tag.
    bool Watching(const Transform& t, std::uint32_t& tag) const;
    // Changes the tag of a transform this feed watches, keeping any report of it due.
    void Retag(Transform& t, std::uint32_t tag);

    // Calls visit(transform, tag) once for every transform that reported since the last Drain and is
    // still alive and watched here, its world pose already up to date. `visit` must not destroy objects
    // nor move transforms.
    template <class Visit>
    void Drain(Visit&& visit) {
        draining_.swap(queue_);
        for (std::size_t i = 0; i < draining_.size(); ++i)
            if (Transform* t = Claim(i)) visit(*t, t->feedTag_);
        draining_.clear();
    }
    bool Empty() const { return queue_.empty(); }

private:
    friend class Transform;
    // The transform of draining_[i] if its report is due here, pose up to date, marked drained.
    Transform* Claim(std::size_t i);
    bool Owns(const Transform& t) const { return t.feedSlot_ == slot_ && t.feedGeneration_ == generation_; }

    std::uint32_t slot_;
    std::uint32_t generation_;
    std::vector<ObjectId> queue_;  // owners of the transforms that reported
    std::vector<ObjectId> draining_;
};

// Euler conversion in the engine's convention (degrees, Z then X then Y).
glm::quat EulerToQuat(glm::vec3 degrees);
glm::vec3 QuatToEuler(glm::quat q);  // each component in [0, 360)

}  // namespace tw
