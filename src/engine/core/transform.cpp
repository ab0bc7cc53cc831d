/*
 * Keeps each object's local pose as the truth and derives its world pose on demand. The pose
 * setters here end in one of the three local setters, which mark the subtree dirty through
 * Invalidate; the next read cleans a node and its ancestors through UpdateWorld. So a clean node
 * has clean ancestors, and a dirty node has a dirty subtree. PoseFeed builds on this: a watched
 * transform queues its owner's id when it turns dirty, and Claim cleans it again while draining,
 * which arms the next report. Changes of parent and of sibling order are handed to the World.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/trig.h"
#include "engine/core/world.h"

namespace tw {
namespace {

// Brings an angle in degrees into [0, 360): 370 gives 10 and -30 gives 330.
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Adding 360 to a tiny negative such as -0.000001 rounds to exactly 360 in float, which lies
    // outside the range.
    if (r >= 360.0f) r -= 360.0f;
    // Values a hair below zero print as 360 after float rounding; fold them to 0.
    if (r > 359.9999f) r = 0.0f;
    return r;
}

}  // namespace

glm::quat EulerToQuat(glm::vec3 d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = tw::AngleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = tw::AngleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = tw::AngleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts on a vector first, so this product turns about Z, then X, then Y.
    // QuatToEuler reads its angles from the matrix of this same product; the two must change
    // together.
    return qy * qx * qz;
}

// Reads the angles back from the rotation matrix, where the entry in row 1, column 2 is -sin(x),
// and the other two angles come from ratios in which cos(x) cancels.
glm::vec3 QuatToEuler(glm::quat q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto R = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the sine just past 1, where Asin returns NaN.
    float sx = std::clamp(-R(1, 2), -1.0f, 1.0f);
    float x = tw::Asin(sx), y, z;
    // Within about a quarter of a degree of straight up or down, cos(x) is too small to divide
    // out, and Y and Z turn about the same line. Z is set to 0 and Y takes the whole turn: (90,
    // 30, 10) comes back as (90, 20, 0), the same rotation.
    if (std::abs(sx) > 0.99999f) {
        z = 0.0f;
        y = tw::Atan2(-R(2, 0), R(0, 0));
    } else {
        y = tw::Atan2(R(0, 2), R(2, 2));
        z = tw::Atan2(R(1, 0), R(1, 1));
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return {Wrap360(d.x), Wrap360(d.y), Wrap360(d.z)};
}

void Transform::Invalidate() {
    if (dirty_) return;  // a dirty node's subtree is dirty already
    dirty_ = true;
    matrixDirty_ = true;
    ++changeVersion_;
    // A clean transform is the only kind a cache can have read (reading cleans it), so bumping on the
    // clean-to-dirty change alone is enough.
    if (bumpsEpoch_) ++detail::g_lookupEpochs.moves;
    // An unwatched transform pays only for this comparison. One already queued is not queued
    // twice.
    if (feedSlot_ != 0 && !reported_) Report();
    for (Transform* c : children_) c->Invalidate();
}

glm::mat4 Transform::LocalMatrix() const {
    // Translation x rotation x scale, composed column by column: the rotation's columns scaled, then
    // the translation as the last column.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    return glm::mat4(glm::vec4(r[0] * localScale_.x, 0.0f), glm::vec4(r[1] * localScale_.y, 0.0f),
                     glm::vec4(r[2] * localScale_.z, 0.0f), glm::vec4(localPosition_, 1.0f));
}

// Recurses up through the parent's WorldMatrix until it meets a clean ancestor or a root.
void Transform::UpdateWorld() const {
    if (!dirty_) return;
    if (parent_) {
        // This call must come first: it cleans the parent, whose cached rotation and scale are
        // read directly below.
        world_ = parent_->WorldMatrix() * LocalMatrix();
        matrixDirty_ = false;
        worldPosition_ = glm::vec3(world_[3]);
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        // A product per axis, which leaves out the shear that a rotated child of an unevenly
        // scaled parent gets; only the matrix holds that.
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        // A root leaves matrixDirty_ set, so its matrix is composed only if WorldMatrix is asked
        // for it.
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
}

const glm::mat4& Transform::WorldMatrix() const {
    UpdateWorld();
    if (matrixDirty_) {
        world_ = LocalMatrix();  // only roots get here: UpdateWorld composes a child's matrix
        matrixDirty_ = false;
    }
    return world_;
}

void Transform::SetLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    // Without this, a second change before any read would return early from Invalidate and leave
    // changeVersion_ as it was.
    dirty_ = false;  // force the subtree walk below
    Invalidate();
}
void Transform::SetLocalRotation(glm::quat q) {
    // Normalizing here keeps rounding errors from growing when Rotate multiplies onto the stored
    // value again and again.
    localRotation_ = glm::normalize(q);
    dirty_ = false;
    Invalidate();
}
void Transform::SetLocalScale(glm::vec3 s) {
    localScale_ = s;
    dirty_ = false;
    Invalidate();
}
glm::vec3 Transform::localEulerAngles() const {
    return QuatToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(glm::vec3 d) {
    SetLocalRotation(EulerToQuat(d));
}

const glm::mat4& Transform::localToWorldMatrix() const {
    return WorldMatrix();
}
glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

void Transform::SetPosition(glm::vec3 p) {
    // Goes through the inverse of the parent's matrix, so the scales above this node must not be
    // zero.
    SetLocalPosition(parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.0f)) : p);
}
void Transform::SetRotation(glm::quat q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
glm::vec3 Transform::eulerAngles() const {
    return QuatToEuler(rotation());
}
void Transform::SetEulerAngles(glm::vec3 d) {
    SetRotation(EulerToQuat(d));
}

glm::vec3 Transform::TransformPoint(glm::vec3 p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(glm::vec3 p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
    const glm::vec3 dir = target - position();
    // A target closer than a millionth of a unit gives no usable direction; the rotation stays as
    // it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(LookRotation(dir, worldUp));
}

// In Self space the delta is multiplied on the right and turns about the object's own axes; in
// World space it goes on the left of the world rotation and turns about the world's axes.
void Transform::Rotate(glm::vec3 eulerDegrees, Space space) {
    glm::quat delta = EulerToQuat(eulerDegrees);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * delta);
    else
        SetRotation(delta * rotation());
}

void Transform::Translate(glm::vec3 delta, Space space) {
    // Self space applies the rotation but no scale: with a yaw of 90 degrees, (0, 0, 2) moves two
    // world units along +X however large the object is.
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    owner_->world()->Reparent(owner_, parent ? parent->owner_ : nullptr, worldPositionStays);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[std::size_t(index)];
}

// Walks one name per step. An empty path gives this transform itself, and a trailing slash is
// ignored, so "a/" finds the same child as "a".
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->owner_->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(at);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

// Counts among the parent's children, or among the World's roots when there is no parent; -1 if
// that list does not hold it. The search is linear.
int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : owner_->world()->RootTransforms();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : int(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    owner_->world()->SetSiblingIndex(owner_, index);
}

// A transform counts as a child of itself; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

// ---------------------------------------------------------------- pose feeds
namespace {

// A transform stores slot number and generation rather than a pointer, so it can tell that its
// feed has died even after the slot went to a new one.
struct FeedSlot {
    PoseFeed* feed = nullptr;
    std::uint32_t generation = 1;
};

// Slot 0 is never handed out, so a zero slot always reads as "not watched". Never freed: transforms
// may report during static destruction, after any destructor of this file would have run.
struct FeedTable {
    std::vector<FeedSlot> slots{FeedSlot{}};
    std::vector<std::uint32_t> freeList;
};

FeedTable& Feeds() {
    static FeedTable* table = new FeedTable();
    return *table;
}

}  // namespace

void Transform::Report() {
    const FeedTable& table = Feeds();
    const FeedSlot& slot = table.slots[feedSlot_];
    if (slot.feed == nullptr || slot.generation != feedGeneration_) {
        feedSlot_ = 0;  // the feed is gone: nobody listens any more
        return;
    }
    reported_ = true;
    // The id, not the pointer, is queued, since the object may be destroyed before the drain.
    slot.feed->queue_.push_back(owner_->id());
}

PoseFeed::PoseFeed() {
    FeedTable& table = Feeds();
    if (!table.freeList.empty()) {
        slot_ = table.freeList.back();
        table.freeList.pop_back();
    } else {
        slot_ = std::uint32_t(table.slots.size());
        table.slots.push_back(FeedSlot{});
    }
    table.slots[slot_].feed = this;
    generation_ = table.slots[slot_].generation;
}

PoseFeed::~PoseFeed() {
    FeedTable& table = Feeds();
    table.slots[slot_].feed = nullptr;
    // Transforms still holding the old generation no longer match whichever feed takes this slot
    // next.
    ++table.slots[slot_].generation;
    table.freeList.push_back(slot_);
}

bool PoseFeed::Watch(Transform& t, std::uint32_t tag) {
    // A claim left by a dead feed is taken over; only a live one refuses.
    if (t.feedSlot_ != 0 && !Owns(t)) {
        const FeedSlot& other = Feeds().slots[t.feedSlot_];
        if (other.feed != nullptr && other.generation == t.feedGeneration_) return false;
    }
    t.feedSlot_ = slot_;
    t.feedGeneration_ = generation_;
    t.feedTag_ = tag;
    // Watching again drops a report that was due; Retag keeps it. The old queue entry may remain,
    // but Claim passes over it or over its duplicate, so one visit results.
    t.reported_ = false;
    t.UpdateWorld();  // clean and unreported: the next change reports
    return true;
}

void PoseFeed::Unwatch(Transform& t) {
    // The queue is not searched; Claim later finds that the entry is no longer owned and skips it.
    if (!Owns(t)) return;
    t.feedSlot_ = 0;
    t.feedGeneration_ = 0;
    t.reported_ = false;
}

bool PoseFeed::Watching(const Transform& t, std::uint32_t& tag) const {
    if (!Owns(t)) return false;
    tag = t.feedTag_;
    return true;
}

void PoseFeed::Retag(Transform& t, std::uint32_t tag) {
    if (Owns(t)) t.feedTag_ = tag;
}

Transform* PoseFeed::Claim(std::size_t i) {
    // The queued objects lie scattered: their handle slots are fetched some entries ahead, and their
    // transforms (through the slots, read by then) a few.
    constexpr std::size_t kSlotAhead = 16;
    // Must stay below kSlotAhead, so that the slot read by Resolve was fetched several entries
    // earlier.
    constexpr std::size_t kObjectAhead = 8;
    const std::size_t n = draining_.size();
    if (i + kSlotAhead < n) {
        const std::uint32_t index = draining_[i + kSlotAhead].index;
        if (index < detail::g_objectSlotCount) __builtin_prefetch(&detail::g_objectSlots[index]);
    }
    if (i + kObjectAhead < n)
        if (auto* soon = static_cast<GameObject*>(Object::Resolve(draining_[i + kObjectAhead]))) {
            const char* at = reinterpret_cast<const char*>(soon->transform());
            __builtin_prefetch(at);
            __builtin_prefetch(at + 64);
        }
    // Only game objects are queued, and an id names one object for its whole life.
    auto* g = static_cast<GameObject*>(Object::Resolve(draining_[i]));
    if (g == nullptr) return nullptr;
    Transform* t = g->transform();
    // Skips entries that were unwatched, taken by another feed or already claimed through a
    // duplicate.
    if (!Owns(*t) || !t->reported_) return nullptr;
    t->reported_ = false;
    // Clearing the flag on a dirty node would silence it, as Invalidate stops there; cleaning it
    // lets the next change report.
    t->UpdateWorld();
    return t;
}

}  // namespace tw
