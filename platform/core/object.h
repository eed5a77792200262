// Objects and components: the scene graph that every subsystem hangs its behaviours on.
#pragma once

#include <cstdint>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/arena.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

namespace sd {

class Scene;
class Engine;
class GameObject;
class Behaviour;

// Anything attached to an object. Plain components (sprites, texts, colliders) have no frame
// step; behaviours do.
class Component {
    // First, so the public flag below packs into the tail: a scene holds thousands of parts.
    friend class GameObject;
    friend class Scene;
    friend class Behaviour;
    GameObject* owner_ = nullptr;
    std::uint32_t seq_ = 0;
    std::uint32_t regSlot_ = 0;
    std::int8_t regKind_ = -1;
    bool isBehaviour_ = false;  // set by Behaviour: scenes of thousands of parts skip a cast

  public:
    virtual ~Component() = default;
    GameObject& gameObject() const { return *owner_; }
    Scene& scene() const;
    Engine& Eng() const;
    bool enabled = true;

    // Engine-side hooks for plain components (register with an index, and so on).
    virtual void OnSceneAwake() {}  // before the created hooks; position is final here
    virtual void OnDetach() {}
    virtual void OnActiveChanged() {}

    std::uint32_t seq() const { return seq_; }  // creation order, for stable sorting

  private:
    Behaviour* AsBehaviour();
};

// A component with the three hooks: created (once, when its object has been built or
// copied), started (once, before its first frame step) and the frame step.
class Behaviour : public Component {
  public:
    Behaviour() { isBehaviour_ = true; }
    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void OnFrame() {}

    // Starts a timed routine owned by this behaviour; its first segment runs now.
    void StartRoutine(Routine r);

  protected:
    // Behaviours without a frame step say so, so a scene of thousands of blocks steps only
    // the few that do something each frame.
    bool stepsEachFrame = true;
    // And those without a start hook (nor a frame step) are not queued to start: a level's
    // thousand blocks would be walked for nothing.
    bool hasStartHook = true;

  private:
    friend class Scene;
    bool created_ = false;
    bool started_ = false;
};

// What `hasStartHook = false` promises: the behaviour keeps Behaviour's empty start hook.
template <typename T>
inline constexpr bool kKeepsEmptyStart =
    std::is_same_v<decltype(&T::OnStart), void (Behaviour::*)()>;

inline Behaviour* Component::AsBehaviour() {
    return isBehaviour_ ? static_cast<Behaviour*>(this) : nullptr;
}

// What a scene's objects share: the arena they live in and the count that orders their parts.
struct SceneStore {
    explicit SceneStore(ChunkPool* pool) : arena(pool) {}
    BumpArena arena;
    std::uint32_t nextSeq = 1;
};

class GameObject {
  public:
    GameObject(Scene& scene, std::string_view name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    Scene& scene() const { return *scene_; }

    // Tag, kept in the scene's tag index.
    const std::string& tag() const { return tag_; }
    void SetTag(std::string_view tag);

    // Shown / hidden. A hidden object hides its children, takes no frame steps and is skipped
    // by tag lookups.
    bool activeSelf() const { return active_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool on);
    bool destroyed() const { return destroyed_; }

    // Transform: local to the parent. A turn of 180 degrees about the up axis mirrors.
    Vec3 localPosition{};
    Vec3 localScale{1, 1, 1};
    float rotationY = 0;  // degrees about the up axis
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Vec3 LossyScale() const;
    bool Mirrored() const;  // true when the summed turn about the up axis shows the back

    GameObject* parent() const { return parent_; }
    std::span<GameObject* const> children() const { return children_.span(); }
    void SetParent(GameObject* p, bool keepWorldPosition = true);

    template <class T, class... Args>
    T& Add(Args&&... args) {
        void* mem = store_->arena.allocate(sizeof(T), alignof(T));
        T* c = ::new (mem) T(std::forward<Args>(args)...);
        Attach(c);
        return *c;
    }
    // n parts of one kind, made in one piece of the arena and attached in order, as n calls of
    // Add would: a block of the terrain has nine sprites. Default-initialised, not zeroed first
    // (about 6 % of a level's build): every member of a part kind made this way has its own
    // initialiser.
    template <class T>
    std::span<T> AddMany(std::size_t n) {
        T* first = static_cast<T*>(store_->arena.allocate(n * sizeof(T), alignof(T)));
        components_.reserve(components_.size() + n, store_->arena);
        for (std::size_t i = 0; i < n; ++i)
            Attach(::new (first + i) T);
        return {first, n};
    }
    template <class T>
    T* Get() const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    T* GetInChildren() const {
        if (T* t = Get<T>()) return t;
        for (GameObject* ch : children_)
            if (T* t = ch->GetInChildren<T>()) return t;
        return nullptr;
    }
    std::span<Component* const> components() const { return components_.span(); }
    // For templates that know how many parts they attach: the list is not copied as it grows.
    void ReserveComponents(std::size_t n) { components_.reserve(n, store_->arena); }

  private:
    friend class Scene;
    // In line: a block of the terrain attaches a dozen parts.
    void Attach(Component* c) {
        c->owner_ = this;
        components_.push_back(c, store_->arena);
        c->seq_ = store_->nextSeq++;
        if (c->isBehaviour_ && firstBehaviour_ > components_.size() - 1)
            firstBehaviour_ = std::uint32_t(components_.size() - 1);
        if (awake_) AttachToAwake(c);
    }
    void AttachToAwake(Component* c);
    void PropagateActive();
    Scene* scene_;
    SceneStore* store_;  // the scene's: the object, its parts and their lists live there
    std::string tag_;
    int tagId_ = -1;
    std::size_t tagSlot_ = 0;
    bool active_ = true;
    bool destroyed_ = false;
    bool awake_ = false;
    // Where the created hooks start: an object of plain parts (a tile, a block's nine) has none.
    std::uint32_t firstBehaviour_ = UINT32_MAX;
    GameObject* parent_ = nullptr;
    // In the scene's arena, like the object itself.
    ArenaList<GameObject*> children_;
    ArenaList<Component*> components_;
};

inline Scene& Component::scene() const {
    return owner_->scene();
}

}  // namespace sd
