/*
 * Carries objects through their life in a scene and keeps the lookups in step with it. Objects are
 * built in the arena by Create, woken by Awake, then driven by StartPending, StepBehaviours and
 * ResumeRoutines. Destroy marks and queues; FlushDestroyed cuts the links and runs the
 * destructors, so an object's memory stays readable in between. Registries, tag lists and collider
 * cells store each entry's slot or links in the entry itself, so leaving needs no search for it.
 * Hooks may add objects while a list is walked, hence the index loops and the side list for
 * routines.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <cmath>

#include "platform/core/collider.h"
#include "platform/core/engine.h"

namespace sd {

Scene::Scene(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), store_(&engine.sceneChunks_) {
    objects_.reserve(4096);
    stepping_.reserve(256);
}

Scene::~Scene() {
    // Routines go first, while the objects their suspended bodies may refer to still exist.
    routines_.clear();
    routinesAdded_.clear();
    // Placement new made the objects, so their destructors must be called by hand; the arena keeps
    // the bytes.
    for (GameObject* o : objects_)
        if (o) o->~GameObject();
}

// Here, beside its only caller, so that the two compile as one.
GameObject::GameObject(Scene& scene, std::string_view n)
    : name(n), scene_(&scene), store_(&scene.store_) {}

GameObject& Scene::Create(std::string_view name, GameObject* parent) {
    void* mem = store_.arena.allocate(sizeof(GameObject), alignof(GameObject));
    auto* o = ::new (mem) GameObject(*this, name);
    objects_.push_back(o);
    // Linked directly, without SetParent: the object has no components yet, so no UI rectangle
    // changes place.
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o, store_.arena);
    }
    return *o;
}

void Scene::RegisterSlow(Reg kind, Component* c) {
    // A component sits in one registry at a time, since it has room for a single kind and slot.
    // Leaving the old one first keeps that true.
    if (c->regKind_ >= 0) Unregister(c);
    if (kind == Reg::UiRect) ++uiTreeVersion;
    auto& v = registries_[std::size_t(kind)];
    c->regKind_ = std::int8_t(kind);
    c->regSlot_ = std::uint32_t(v.size());
    v.push_back(c);
}

// Removes in constant time by moving the last entry into the gap, so a registry has no lasting
// order. Taking B out of [A, B, C] gives [A, C] with C's slot now 1. An unfiled component is
// ignored.
void Scene::Unregister(Component* c) {
    if (c->regKind_ < 0) return;
    if (c->regKind_ == int(Reg::UiRect)) ++uiTreeVersion;
    auto& v = registries_[std::size_t(c->regKind_)];
    std::size_t slot = c->regSlot_;
    if (slot < v.size() && v[slot] == c) {
        v[slot] = v.back();
        v[slot]->regSlot_ = std::uint32_t(slot);
        v.pop_back();
    }
    c->regKind_ = -1;
}

void Scene::OnComponentAttached(Component* c) {
    // Added to an object that already lives: it is created at once.
    c->OnSceneAwake();
    if (Behaviour* b = c->AsBehaviour()) {
        // Set before OnCreate, so that an Awake reached from inside the hook does not create it a
        // second time.
        b->created_ = true;
        if (b->stepsEachFrame) stepping_.push_back(b);
        // A stepping behaviour is queued even without a start hook, because StepBehaviours skips
        // whatever StartPending has not marked as started.
        if (b->stepsEachFrame || b->hasStartHook) pendingStart_.push_back(b);
        b->OnCreate();
    }
}

// Two passes: each component gets OnSceneAwake before the first OnCreate runs, so a create hook
// finds its sibling components ready. Both loops go by index because a hook may add components.
void Scene::Awake(GameObject& obj) {
    if (!obj.awake_ && !obj.destroyed_) {
        obj.awake_ = true;
        for (std::size_t i = 0; i < obj.components_.size(); ++i)
            obj.components_[i]->OnSceneAwake();
        for (std::size_t i = obj.firstBehaviour_; i < obj.components_.size(); ++i) {
            Behaviour* b = obj.components_[i]->AsBehaviour();
            // A component attached by an earlier hook was already created in OnComponentAttached
            // and is passed over here.
            if (!b || b->created_) continue;
            b->created_ = true;
            if (b->stepsEachFrame) stepping_.push_back(b);
            if (b->stepsEachFrame || b->hasStartHook) pendingStart_.push_back(b);
            b->OnCreate();
        }
    }
    // Children are visited even if the parent woke earlier, so a branch added later is still
    // reached. Parents wake before their children.
    for (std::size_t i = 0; i < obj.children_.size(); ++i)
        Awake(*obj.children_[i]);
}

GameObject& Scene::Instantiate(const Template& t, Vec3 position, float rotationY,
                               GameObject* parent) {
    GameObject& o = t(*this);
    if (parent) o.SetParent(parent, false);
    // Placed after parenting, so the position is applied with the final parent in place, and
    // before Awake, so the hooks see the final placement.
    o.SetPosition(position);
    o.rotationY = rotationY;
    Awake(o);
    return o;
}

GameObject& Scene::InstantiateUnder(const Template& t, GameObject* parent) {
    GameObject& o = t(*this);
    if (parent) o.SetParent(parent, false);
    Awake(o);
    return o;
}

void Scene::Destroy(GameObject* obj) {
    if (!obj || obj->destroyed_) return;
    // Set before the recursion, so a repeated call returns early and nothing is queued twice. The
    // whole subtree ends up in the pending list, which DestroyNow counts on.
    obj->destroyed_ = true;
    // Gone from the picture at once, though it leaves only at the end of the frame: a
    // backend's cached terrain must not keep it for the frame drawn in between.
    for (Component* c : obj->components_)
        if (c->regKind_ == int(Reg::TerrainSprite)) ++terrainVersion;
    TagRemove(obj);
    pendingDestroy_.push_back(obj);
    for (GameObject* ch : obj->children_)
        Destroy(ch);
}

// Compares against each distinct tag in turn, so the cost follows the number of tags, not of
// objects. Gives -1 for a tag that was never filed, without adding it.
int Scene::FindTagId(std::string_view tag) const {
    for (std::size_t i = 0; i < tagNames_.size(); ++i)
        if (tagNames_[i] == tag) return int(i);
    return -1;
}

int Scene::TagId(std::string_view tag) {
    // Objects come in runs of one kind: the last tag filed is the likely one.
    if (lastTagId_ >= 0 && tagNames_[std::size_t(lastTagId_)] == tag) return lastTagId_;
    int id = FindTagId(tag);
    if (id < 0) {
        // The two vectors grow together: a tag's id is its index in both, and it stays valid
        // because tags are not removed when their last object leaves.
        tagNames_.emplace_back(tag);
        tagIndex_.emplace_back();
        id = int(tagNames_.size() - 1);
    }
    lastTagId_ = id;
    return id;
}

// The object must not be filed under another tag at this point: its id and slot are overwritten,
// and the old entry would stay behind. Objects with an empty tag are not indexed.
void Scene::TagAdd(GameObject* o) {
    if (o->tag_.empty() || o->destroyed_) return;
    // The likely tag, the last one filed, without the call: a level files a thousand blocks.
    const bool asLast = lastTagId_ >= 0 && tagNames_[std::size_t(lastTagId_)] == o->tag_;
    o->tagId_ = asLast ? lastTagId_ : TagId(o->tag_);
    auto& v = tagIndex_[std::size_t(o->tagId_)];
    o->tagSlot_ = v.size();
    v.push_back(o);
}

void Scene::TagRemove(GameObject* o) {
    if (o->tagId_ < 0) return;
    auto& v = tagIndex_[std::size_t(o->tagId_)];
    std::size_t slot = o->tagSlot_;
    if (slot < v.size() && v[slot] == o) {
        // Keep the index in creation order: lookups of "the first" stay stable.
        v.erase(v.begin() + std::ptrdiff_t(slot));
        // Entries behind the gap move down by one and need new slots: removing B from [A, B, C, D]
        // gives C slot 1 and D slot 2.
        for (std::size_t i = slot; i < v.size(); ++i)
            v[i]->tagSlot_ = i;
    }
    o->tagId_ = -1;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    int id = FindTagId(tag);
    if (id < 0) return nullptr;
    for (GameObject* o : tagIndex_[std::size_t(id)])
        if (!o->destroyed_ && o->ActiveInHierarchy()) return o;
    return nullptr;
}

void Scene::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    out.clear();
    int id = FindTagId(tag);
    if (id < 0) return;
    for (GameObject* o : tagIndex_[std::size_t(id)])
        if (!o->destroyed_ && o->ActiveInHierarchy()) out.push_back(o);
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    FindAllWithTag(tag, out);
    return out;
}

GameObject* Scene::FindByName(std::string_view name) const {
    for (GameObject* o : objects_)
        if (o && !o->destroyed_ && o->name == name) return o;
    return nullptr;
}

std::size_t Scene::LiveObjectCount() const {
    std::size_t n = 0;
    for (GameObject* o : objects_)
        if (o && !o->destroyed_) ++n;
    return n;
}

// Starts what can start and packs the rest to the front in order. With A and C shown and B hidden,
// [A, B, C] becomes [B], which is tried again on the next call. Behaviours of destroyed objects
// are dropped without a start.
void Scene::StartPending() {
    if (pendingStart_.empty()) return;
    std::size_t kept = 0;
    // Index loop: a start may create objects, whose behaviours join the list.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i];
        if (!b) continue;
        GameObject& o = b->gameObject();
        if (o.destroyed_) continue;
        if (!o.ActiveInHierarchy()) {
            pendingStart_[kept++] = b;
            continue;
        }
        b->started_ = true;
        b->OnStart();
    }
    pendingStart_.resize(kept);
}

void Scene::StepBehaviours() {
    // The count is taken once, so behaviours added by an OnFrame wait for a later call. The index
    // survives the reallocation such an addition can cause.
    std::size_t n = stepping_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = stepping_[i];
        if (!b || !b->started_ || !b->enabled) continue;
        GameObject& o = b->gameObject();
        if (o.destroyed_ || !o.ActiveInHierarchy()) continue;
        b->OnFrame();
    }
}

void Scene::AddRoutine(Behaviour* owner, Routine r) {
    if (!r.Valid()) return;
    r.Resume();  // the first segment runs inside the start call
    if (r.Done()) return;
    // A routine begun in a frame step is fresh, as this frame's ResumeRoutines still lies ahead.
    // One begun during that pass is not: it is first looked at in the next frame, whose time
    // counts in full. The side list keeps the vector under the loop from reallocating.
    RoutineSlot slot{owner, std::move(r), 0, !resuming_};
    if (resuming_)
        routinesAdded_.push_back(std::move(slot));
    else
        routines_.push_back(std::move(slot));
}

// A wait of 0.05 seconds begun in a frame step, at 0.02 per frame, skips the first pass, then
// gathers 0.02, 0.04 and 0.06, and resumes on the fourth pass.
void Scene::ResumeRoutines(float scaledDt) {
    resuming_ = true;
    for (auto& s : routines_) {
        if (s.routine.Done()) continue;
        if (s.owner && s.owner->gameObject().destroyed_) {
            s.routine.Reset();
            continue;
        }
        RoutineWait& w = s.routine.Wait();
        // A wait for the end of the frame (or none) is due now; a wait for seconds counts
        // the scaled time of the frames after the one it began in.
        bool due = true;
        if (w.kind == RoutineWait::Seconds) {
            if (s.fresh)
                s.fresh = false;
            else
                s.waited += scaledDt;
            due = s.waited >= w.seconds;
        }
        if (due) {
            // Cleared before Resume, so the next wait starts from zero; time past the end of the
            // last wait is not carried over.
            s.waited = 0;
            s.fresh = false;
            s.routine.Resume();
        }
    }
    resuming_ = false;
    std::erase_if(routines_, [](const RoutineSlot& s) { return s.routine.Done(); });
    for (auto& s : routinesAdded_)
        routines_.push_back(std::move(s));
    routinesAdded_.clear();
}

// Cuts the object out of everything that points at it but does not destruct it. FlushDestroyed
// does that once the whole pending list has been through here.
void Scene::DestroyNow(GameObject* o) {
    for (GameObject* ch : o->children_) {
        ch->parent_ = nullptr;  // each child is in the pending list too
    }
    o->children_.clear();
    if (o->parent_) {
        o->parent_->children_.erase(o);
        o->parent_ = nullptr;
    }
    for (Component* c : o->components_) {
        c->OnDetach();
        Unregister(c);
        if (Behaviour* b = c->AsBehaviour()) {
            // Entries are nulled rather than erased, so positions hold while hooks run;
            // FlushDestroyed sweeps the nulls out in one go.
            for (auto& p : pendingStart_)
                if (p == b) p = nullptr;
            for (auto& p : stepping_)
                if (p == b) p = nullptr;
            for (auto& r : routines_)
                if (r.owner == b) r.routine.Reset();
            for (auto& r : routinesAdded_)
                if (r.owner == b) r.routine.Reset();
        }
    }
}

void Scene::FlushDestroyed() {
    if (pendingDestroy_.empty()) return;
    // All detach hooks run before the first destructor, so a hook can still reach another dying
    // object. The index loop also takes in objects that a hook destroys on the way.
    for (std::size_t i = 0; i < pendingDestroy_.size(); ++i)
        DestroyNow(pendingDestroy_[i]);
    for (GameObject* o : pendingDestroy_) {
        auto it = std::find(objects_.begin(), objects_.end(), o);
        if (it != objects_.end()) *it = nullptr;
        o->~GameObject();
    }
    pendingDestroy_.clear();
    std::erase(objects_, nullptr);
    std::erase(stepping_, nullptr);
    std::erase(pendingStart_, nullptr);
    std::erase_if(routines_, [](const RoutineSlot& s) { return s.routine.Done(); });
}

namespace {
std::size_t CellSlot(std::int64_t key, std::size_t mask) {
    // The low bits of the product depend on the low half of the key alone, which is the cell's y.
    // Shifting by 32 picks bits that x influences too. The mask needs a table size that is a power
    // of two.
    return std::size_t((std::uint64_t(key) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}
}  // namespace

Scene::ColliderCell* Scene::FindCell(std::int64_t key) const {
    if (colliderCells_.empty()) return nullptr;
    const std::size_t mask = colliderCells_.size() - 1;
    // Ends at an unused slot, which CellFor guarantees by keeping half the table free. Cells are
    // never released, so an emptied cell does not break a probe chain. The pointer holds until
    // CellFor grows the table.
    for (std::size_t i = CellSlot(key, mask);; i = (i + 1) & mask) {
        const ColliderCell& c = colliderCells_[i];
        if (!c.used) return nullptr;
        if (c.key == key) return const_cast<ColliderCell*>(&c);
    }
}

Scene::ColliderCell& Scene::CellFor(std::int64_t key) {
    // At most half full, so a probe soon meets an empty slot.
    if (2 * (colliderCellsUsed_ + 1) > colliderCells_.size()) {
        // The first call makes 2048 slots; with 1024 in use the next call doubles them to 4096.
        // Only cells move: the colliders link to each other, so their lists need no repair.
        std::vector<ColliderCell> old(std::max<std::size_t>(2048, 2 * colliderCells_.size()));
        old.swap(colliderCells_);
        const std::size_t mask = colliderCells_.size() - 1;
        for (const ColliderCell& c : old) {
            if (!c.used) continue;
            std::size_t i = CellSlot(c.key, mask);
            while (colliderCells_[i].used)
                i = (i + 1) & mask;
            colliderCells_[i] = c;
        }
    }
    // One probe finds the cell or the empty slot it goes in.
    const std::size_t mask = colliderCells_.size() - 1;
    std::size_t i = CellSlot(key, mask);
    while (colliderCells_[i].used) {
        if (colliderCells_[i].key == key) return colliderCells_[i];
        i = (i + 1) & mask;
    }
    ColliderCell& c = colliderCells_[i];
    c.used = true;
    c.key = key;
    ++colliderCellsUsed_;
    return c;
}

void Scene::RegisterCollider(Collider2D* c) {
    ColliderCell& cell = CellFor(CellKey(c->cellX_, c->cellY_));
    c->prevInCell_ = cell.tail;
    c->nextInCell_ = nullptr;
    if (cell.tail)
        cell.tail->nextInCell_ = c;
    else
        cell.head = c;
    cell.tail = c;
}

// The collider must still hold the cell it was filed under, so this has to run before its cell
// changes. The head and tail checks leave the list alone when the collider is not in it.
void Scene::UnregisterCollider(Collider2D* c) {
    ColliderCell* cell = FindCell(CellKey(c->cellX_, c->cellY_));
    if (!cell) return;
    if (c->prevInCell_)
        c->prevInCell_->nextInCell_ = c->nextInCell_;
    else if (cell->head == c)
        cell->head = c->nextInCell_;
    if (c->nextInCell_)
        c->nextInCell_->prevInCell_ = c->prevInCell_;
    else if (cell->tail == c)
        cell->tail = c->prevInCell_;
    c->prevInCell_ = c->nextInCell_ = nullptr;
}

RaycastHit Scene::Raycast(Vec2 origin, Vec2 dir, float length) const {
    RaycastHit best;
    float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    // The negated test also refuses a length that is not a number.
    if (len <= 0 || !(length > 0)) return best;
    Vec2 d{dir.x / len, dir.y / len};
    Vec2 end = origin + d * length;
    // The cells of the ray's bounding rectangle plus one all round, to meet boxes filed in a
    // neighbouring cell. From (2.5, 1) to (5.5, 1) that is x 1 to 7 and y 0 to 2.
    int x0 = int(std::floor(std::min(origin.x, end.x))) - 1;
    int x1 = int(std::ceil(std::max(origin.x, end.x))) + 1;
    int y0 = int(std::floor(std::min(origin.y, end.y))) - 1;
    int y1 = int(std::ceil(std::max(origin.y, end.y))) + 1;
    float bestT = length;
    for (int cx = x0; cx <= x1; ++cx) {
        for (int cy = y0; cy <= y1; ++cy) {
            const ColliderCell* cell = FindCell(CellKey(cx, cy));
            if (!cell) continue;
            for (Collider2D* c = cell->head; c; c = c->nextInCell_) {
                if (c->layer == Collider2D::kIgnoreRaycastLayer || !c->enabled) continue;
                GameObject& o = c->gameObject();
                if (o.destroyed() || !o.ActiveInHierarchy()) continue;
                // Slab test of the segment against the box.
                float hx = c->size.x * 0.5f, hy = c->size.y * 0.5f;
                // Starting at 0 ignores boxes behind the origin and gives distance 0 when the ray
                // begins inside one.
                float tmin = 0, tmax = length;
                bool miss = false;
                const float lo[2] = {c->center_.x - hx, c->center_.y - hy};
                const float hi[2] = {c->center_.x + hx, c->center_.y + hy};
                const float o2[2] = {origin.x, origin.y};
                const float d2[2] = {d.x, d.y};
                for (int a = 0; a < 2 && !miss; ++a) {
                    // A ray parallel to this axis' slab would divide by almost nothing; it misses
                    // unless it runs between the edges or along one.
                    if (std::fabs(d2[a]) < 1e-9f) {
                        if (o2[a] < lo[a] || o2[a] > hi[a]) miss = true;
                    } else {
                        // For a ray from x 0 going right and a box 1 wide centred at 3, the entry
                        // is 2.5 and the exit 3.5. Going left the two come out reversed, hence the
                        // swap.
                        float t1 = (lo[a] - o2[a]) / d2[a], t2 = (hi[a] - o2[a]) / d2[a];
                        if (t1 > t2) std::swap(t1, t2);
                        tmin = std::max(tmin, t1);
                        tmax = std::min(tmax, t2);
                        if (tmin > tmax) miss = true;
                    }
                }
                // On a tie the first box found stays. The second condition admits a box touched
                // exactly at full length, where tmin equals the starting bestT.
                if (!miss && (tmin < bestT || !best.collider)) {
                    bestT = tmin;
                    best.collider = c;
                    best.object = &o;
                    best.distance = tmin;
                }
            }
        }
    }
    return best;
}

}  // namespace sd
