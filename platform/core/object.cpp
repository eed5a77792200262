/*
 * Works out an object's world place, scale, visibility and facing from local values by walking the
 * parent links, and reports tag, parent and late part changes to the scene. No world value is
 * stored, so moving a parent shows in its children at the next query.
 */
#include "platform/core/object.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace sd {

// Needs the owner, which is set only after construction, so a component's constructor can't call
// this.
Engine& Component::Eng() const {
    return owner_->scene().engine();
}

void Behaviour::StartRoutine(Routine r) {
    scene().AddRoutine(this, std::move(r));
}

GameObject::~GameObject() {
    // Parts were built in place in the arena, so only their destructors run here; delete would be
    // wrong.
    for (Component* c : components_)
        c->~Component();
}

void GameObject::AttachToAwake(Component* c) {
    scene_->OnComponentAttached(c);
}

void GameObject::SetTag(std::string_view tag) {
    if (tag_ == tag) return;
    // Leaves the index while tag_ still holds the old text.
    if (tagId_ >= 0) scene_->TagRemove(this);
    tag_.assign(tag.data(), tag.size());
    scene_->TagAdd(this);
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void GameObject::PropagateActive() {
    for (Component* c : components_)
        c->OnActiveChanged();
    // A child hidden by itself stays hidden whatever its parents do, so its whole branch is
    // skipped.
    for (GameObject* ch : children_)
        if (ch->active_) ch->PropagateActive();
}

void GameObject::SetActive(bool on) {
    if (active_ == on) return;
    active_ = on;
    PropagateActive();
}

Vec3 GameObject::Position() const {
    if (!parent_) return localPosition;
    Vec3 l = localPosition;
    if (!parent_->parent_) {  // under a root, as a level's blocks are: no walk up
        const Vec3 ps = parent_->localScale;
        return parent_->localPosition + Vec3(l.x * ps.x, l.y * ps.y, l.z * ps.z);
    }
    // Scale stretches the offset, but rotationY doesn't turn it: a parent at x 10 with scale 2
    // puts a child at local x 3 at world x 16.
    Vec3 ps = parent_->LossyScale();
    return parent_->Position() + Vec3(l.x * ps.x, l.y * ps.y, l.z * ps.z);
}

void GameObject::SetPosition(Vec3 world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    // Under a root (a block under the generator) its own values are the world's.
    const bool rootParent = !parent_->parent_;
    Vec3 ps = rootParent ? parent_->localScale : parent_->LossyScale();
    Vec3 d = world - (rootParent ? parent_->localPosition : parent_->Position());
    // Undoes Position(): world x 16 gives (16 - 10) / 2 = 3. On an axis scaled to 0 the offset is
    // kept undivided, avoiding infinity or NaN.
    auto safe = [](float a, float s) { return s != 0 ? a / s : a; };
    localPosition = {safe(d.x, ps.x), safe(d.y, ps.y), safe(d.z, ps.z)};
}

Vec3 GameObject::LossyScale() const {
    Vec3 s = localScale;
    for (const GameObject* o = parent_; o; o = o->parent_)
        s = {s.x * o->localScale.x, s.y * o->localScale.y, s.z * o->localScale.z};
    return s;
}

bool GameObject::Mirrored() const {
    float turn = 0;
    for (const GameObject* o = this; o; o = o->parent_)
        turn += o->rotationY;
    // Turns add up before the test: 180 is mirrored, but 180 under a parent's 180 makes 360 and
    // faces front again.
    return std::cos(turn * 3.14159265f / 180.0f) < 0;
}

// A null p makes the object a root. p must not be the object or a descendant, or the parent walks
// would never end. Only the position can be kept; world scale follows the new parent.
void GameObject::SetParent(GameObject* p, bool keepWorldPosition) {
    if (p == parent_) return;
    ++scene_->uiTreeVersion;
    // Read through the old parent, before the links change; SetPosition below then converts it
    // through the new one.
    const Vec3 world = keepWorldPosition ? Position() : Vec3{};
    if (parent_) parent_->children_.erase(this);
    parent_ = p;
    if (p) p->children_.push_back(this, store_->arena);
    if (keepWorldPosition) SetPosition(world);
}

}  // namespace sd
